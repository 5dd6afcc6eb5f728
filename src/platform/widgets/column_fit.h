#pragma once

#include <QList>

class QAbstractItemView;
class QApplication;

// How the program's lists size their columns: to what they show, within the list's width.
//
// Each column wants the width of its title and of the widest text of the rows in view. When
// all of them fit, each gets what it wants and the room left over goes to the last column.
// When they do not, the columns that want little (a kind, a date, a tax id) keep what they
// want, and the wide ones (a name, an error text) share the rest equally up to what each
// wants: only their text is cut, with an ellipsis. A title is never cut unless the titles
// alone are wider than the list; then the list scrolls sideways.
//
// The columns follow the list: when rows arrive, change or go, when the list is resized or
// its model replaced. A column the person drags to another width stops the fitting of that
// list, so the person's arrangement stays.
namespace murav::widgets {

// The widths for columns that want `wanted` pixels and should not go below `floors` (each
// floor no more than its wanted width), within `available` pixels, by the rules above. A
// column that wants 0 pixels is left at 0 (a hidden one).
QList<int> fitWidths(const QList<int>& wanted, const QList<int>& floors, int available);

// Makes the columns of a table or tree view follow their content from now on (once per
// view; calling it again does nothing). The first fit comes as soon as events are processed.
void fitColumnsToContent(QAbstractItemView* view);
// Whether the view's columns follow their content.
bool fitsColumnsToContent(const QAbstractItemView* view);
// A column that will hold texts up to `width` pixels wide (the widest name of a list that
// fills while the person watches) wants that width from the start, so the list does not
// widen its columns row by row.
void setColumnWidthHint(QAbstractItemView* view, int column, int width);
// The width a column of the view wants by the rules above: its title's and that of the
// widest text of its rows in view (or of the widest text it was told it holds); 0 for a
// hidden column.
int wantedColumnWidth(const QAbstractItemView* view, int column);
// Fits the columns now, whatever is pending.
void fitColumnsNow(QAbstractItemView* view);
// The widths in the view now are the person's own (restored from a saved arrangement): the
// fitting of that view stops.
void keepColumnWidths(QAbstractItemView* view);
// Whether the view's widths are the person's: dragged by hand or kept as above.
bool columnWidthsKept(const QAbstractItemView* view);

// Every table and tree view of the application with a visible header fits its columns when
// it is first shown, Qt's own dialogs included (the file dialog's list). Views whose
// sections are sized by another rule (stretched or sized by Qt to their contents) are left
// alone.
void fitEveryListsColumns(QApplication* app);

}  // namespace murav::widgets
