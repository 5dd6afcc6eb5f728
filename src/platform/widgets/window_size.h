#pragma once

class QWidget;

namespace murav::widgets {

// Gives a top-level window that is to open maximised the available area of its screen as
// its own size, before it is shown. A window manager maximises it as asked; without one (a
// bare X server, a kiosk session) nothing honours the maximised state, and the window
// would open at whatever size its layout suggests, a strip of a report or a corner of the
// main window. Either way it fills the screen.
void fitToScreen(QWidget* window);

}  // namespace murav::widgets
