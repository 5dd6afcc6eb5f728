#pragma once

#include <QStringList>

class QAbstractItemView;
class QHeaderView;

// What a person sees of a grid's text: every cell is either wide enough for its text or
// shows the whole text as its tool tip, and every title fits its column.
namespace murav::testing {

// The cells and titles that fail that, as "row,column: text" and "title: text"; empty when
// none does. Each row is scrolled into view and its cut cells hovered for their tool tip.
QStringList cutWithoutToolTip(QAbstractItemView* view, QHeaderView* header);

}  // namespace murav::testing
