#pragma once

class QEvent;

namespace murav {

// Which way a key press moves the focus through a form's fields: +1 to the next control for
// Enter and (when `setas`) Down, -1 to the previous one for Up (when `setas`), 0 for any
// other event. The screen then calls its own focusNextPrevChild.
int passoDoFoco(const QEvent* evento, bool setas = true);

}  // namespace murav
