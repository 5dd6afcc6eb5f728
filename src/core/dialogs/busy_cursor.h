#pragma once

class QWidget;

namespace murav {

// A screen at long work shows the busy cursor over itself until the work ends. Not over
// the whole program: the dialogs the work opens meanwhile are windows of their own and keep
// the ordinary cursor, so a question never looks busy. The window system gets the change
// at once, also when the work's first step lets no event through.
void mostraOcupada(QWidget* tela, bool ocupada);

}  // namespace murav
