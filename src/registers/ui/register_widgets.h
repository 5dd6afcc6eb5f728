#pragma once

#include "core/dialogs/grid_style.h"
#include "core/dialogs/lookups/grid_sort.h"

#include <QAbstractItemView>
#include <QColor>
#include <QString>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace murav::db {
class DataSetTableModel;
}

// The pieces the register screens are built of.
namespace murav {

// A push button that Enter does not press by default, named as the screen names it.
QPushButton* botaoRegistro(const char* nome, const QString& texto, QWidget* parent);
QLineEdit* campoRegistro(const char* nome, QWidget* parent);
// The dark title panel at the top of a register.
QLabel* painelTitulo(const QString& texto, QWidget* parent);
// A grid of whole rows, one selected at a time, without row headers, over `modelo`, its
// columns as wide as their titles and rows need within the grid. A dataset grid that can
// be typed in tells each refused value (avisaValoresRecusados).
void preparaGradeRegistro(QTableView* grade, QAbstractItemModel* modelo, QAbstractItemView::EditTriggers edicao);
// Each value the grid's dataset refuses is told to the person in a warning: the column, the
// value and why.
void avisaValoresRecusados(db::DataSetTableModel* modelo);

// Sizes a register window so that its list shows whole: as wide as the list's columns
// need (never narrower than it was made), as tall as the screen allows when the rows need
// it, and within the available area of its screen (a 1366x768 screen included), moved
// back onto it when it would stand out. Called once the list is read and its columns sized.
void ajustaJanelaALista(QWidget* janela, QTableView* lista);

// The calendar button of a date field: enabled in edit mode only; it opens a month
// calendar on the field's date (today when it has none) and writes the chosen day as
// dd/mm/yyyy.
QPushButton* botaoCalendario(QLineEdit* campo, QWidget* parent);

// A read-only register grid drawn in the given colours, its current row the dataset's
// cursor, sorted by a click on a column title.
void preparaGradeLista(QTableView* grade, db::DataSetTableModel* modelo, const GridColours& cores);

// The colours of the register lists: alternate rows by record number, the chosen row orange.
inline GridColours coresRegistro() { return {{0xDA, 0xDA, 0xC5}, {0xF9, 0xF9, 0xF7}, {0xFF, 0xB6, 0x6C}, {0, 0, 0}}; }

// A grid cell drawn over a background of the register's choosing, with its text in the
// given colour and without the style's own selection.
class CelulaColoridaDelegate : public CellTextDelegate {
  Q_OBJECT

 public:
  using CellTextDelegate::CellTextDelegate;

 protected:
  void pintaCelula(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, const QColor& fundo,
                   const QColor& texto = Qt::black) const;
};

}  // namespace murav
