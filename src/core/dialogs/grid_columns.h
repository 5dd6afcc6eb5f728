#pragma once

#include <QList>
#include <QString>

#include <utility>

class QAbstractItemView;
class QHeaderView;

// How wide the columns of the program's grids are: as their titles and rows need, within
// the grid's width (widgets::fitColumnsToContent). A column may name the widest text it is
// known to hold, so that a list filling while the person watches does not widen its columns
// row by row. Text that is still cut (a long error text, a long path) ends in an ellipsis
// and shows whole in the cell's tool tip (CellTextDelegate).
namespace murav {

struct ColumnWidth {
  ColumnWidth(QString widest = {}, bool icon = false) : widest(std::move(widest)), icon(icon) {}
  QString widest;  // the widest text the column is known to hold, if any
  bool icon;       // whether that text is shown beside an icon
};

// The pixels a cell of the view needs to show `text` whole (with the view's icon beside it).
int cellWidthFor(const QAbstractItemView* view, const QString& text, bool icon = false);

// Makes the view's columns follow their content, with the widest texts given; columns past
// the list have no known widest text.
void fitColumns(QAbstractItemView* view, const QList<ColumnWidth>& columns = {});

}  // namespace murav
