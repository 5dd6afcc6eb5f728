#pragma once

#include "core/dialogs/grid_style.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace murav::db {
class DataSetTableModel;
}

// Pieces the register screens build alike.
namespace murav {

// The calendar button of a date field: enabled in edit mode only; it opens a month
// calendar on the field's date (today when it has none) and writes the chosen day as
// dd/mm/yyyy.
QPushButton* botaoCalendario(QLineEdit* campo, QWidget* parent);

// A read-only register grid (register_widgets.h) drawn in the given colours, its current row
// the dataset's cursor, sorted by a click on a column title.
void preparaGradeLista(QTableView* grade, db::DataSetTableModel* modelo, const GridColours& cores);

// The colours of the register lists: alternate rows by record number, the chosen row orange.
inline GridColours coresRegistro() { return {{0xDA, 0xDA, 0xC5}, {0xF9, 0xF9, 0xF7}, {0xFF, 0xB6, 0x6C}, {0, 0, 0}}; }

}  // namespace murav
