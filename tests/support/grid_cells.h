#pragma once

#include <QStringList>

class QAbstractItemView;
class QHeaderView;

// What a person sees of a grid's text: every cell is either wide enough for its text or
// shows the whole text as its tool tip, and every title fits its column; or, where the
// window has room for them, every cell is wide enough.
namespace murav::testing {

// The cells and titles that fail that, as "row,column: text" and "title: text"; empty when
// none does. Each row is scrolled into view and its cut cells hovered for their tool tip.
QStringList cutWithoutToolTip(QAbstractItemView* view, QHeaderView* header);
// The cells and titles that do not show their text whole, tool tip or not, in the same form.
QStringList cut(QAbstractItemView* view, QHeaderView* header);

}  // namespace murav::testing
