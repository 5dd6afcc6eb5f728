#pragma once

class QAbstractItemView;

namespace murav {

// Puts what the person is typing in a grid cell into the model and ends the cell's editing,
// as leaving the cell would. A button pressed without taking the focus (its shortcut, a
// click from code) does not end the editing, so a save or a print would go without the cell
// just typed: such handlers call this first.
void confirmaCelulaEmEdicao(QAbstractItemView* grade);

}  // namespace murav
