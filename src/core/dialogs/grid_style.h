#pragma once

#include <QColor>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVariant>

class QAbstractItemView;

// How the program's grids are drawn: rows in two alternating light colours by record
// number (the first row counts as odd), the selected or focused cell in a warm yellow,
// text in black, then the cell drawn the ordinary way. A model's own BackgroundRole and
// ForegroundRole still win, for grids that colour particular rows. A cell too narrow for
// its text shows the whole text as its tool tip.
namespace murav {

// The editor of a grid cell that holds a date (or a date and time): the date typed as text,
// dd/mm/aaaa, never corrected on the way. The text goes to the model as typed, so the model
// judges it as it judges any other typed value: an impossible date (31/02) is refused with
// its message, not turned into another day. The editor is at least as wide as a whole date,
// whatever the width of its column.
class DateCellEditor : public QLineEdit {
  Q_OBJECT
  // What the item delegate reads and writes: a date in, the typed text out.
  Q_PROPERTY(QVariant value READ value WRITE setValue USER true)

 public:
  explicit DateCellEditor(bool withTime, QWidget* parent = nullptr);

  QVariant value() const;
  // A date as dd/mm/yyyy; a date and time with its time, unless that is midnight; nothing
  // for a null value.
  void setValue(const QVariant& value);
};

// The plain drawing of a cell, with the whole text as the tool tip of a cell that cuts it
// (before the model's own tool tip, when it has one), and the editing of a cell that holds a
// date with a DateCellEditor. Every grid's delegate derives from it.
class CellTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Whether the cell, drawn with this option, shows less than its whole text.
  bool textCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // A cell whose edit value is a date or a date and time (a null one included) gets a
  // DateCellEditor; every other cell the editor Qt chooses.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A date editor wider than its cell stays inside the grid: at the grid's right edge it
  // reaches leftwards over the cell before.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

struct GridColours {
  QColor oddRow{239, 239, 230};
  QColor evenRow{247, 247, 239};
  QColor selected{247, 222, 156};
  QColor text{0, 0, 0};
};

class GridDelegate : public CellTextDelegate {
  Q_OBJECT

 public:
  explicit GridDelegate(QObject* parent = nullptr, GridColours colours = {});

  const GridColours& colours() const { return colours_; }
  // The background of a cell in the given state (row counted from 0).
  QColor background(int row, bool selectedOrFocused) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  GridColours colours_;
};

// Draws the view's cells with a GridDelegate owned by the view.
GridDelegate* applyGridStyle(QAbstractItemView* view, GridColours colours = {});

}  // namespace murav
