#pragma once

#include <QList>
#include <QString>

#include <utility>

class QAbstractItemView;
class QHeaderView;

// How wide the columns of the program's grids are. The screens were drawn in pixels for
// another system's fonts, which are narrower than this one's: a column keeps the width it
// was drawn with, in proportion to the others, unless that would cut its title or the
// widest text it is known to hold, and then takes what the font needs; a column drawn
// without a width takes what its rows need; the last column takes the room left over.
// Text that is still cut (a long error text, a long path) shows whole in the cell's tool
// tip (CellTextDelegate).
namespace murav {

struct ColumnWidth {
  ColumnWidth(int designed = 0, QString widest = {}, bool icon = false)
      : designed(designed), widest(std::move(widest)), icon(icon) {}
  int designed;   // pixels as drawn; 0: as wide as the rows need
  QString widest; // the widest text the column is known to hold, if any
  bool icon;      // whether that text is shown beside an icon
};

// The pixels a cell of the view needs to show `text` whole (with the view's icon beside it).
int cellWidthFor(const QAbstractItemView* view, const QString& text, bool icon = false);

// Sizes the header's sections by the rules above; columns past the list fit their rows.
void fitColumns(QAbstractItemView* view, QHeaderView* header, const QList<ColumnWidth>& columns);

}  // namespace murav
