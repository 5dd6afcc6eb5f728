#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class QAbstractItemView;

// How the program's grids are drawn: rows in two alternating light colours by record
// number (the first row counts as odd), the selected or focused cell in a warm yellow,
// text in black, then the cell drawn the ordinary way. A model's own BackgroundRole and
// ForegroundRole still win, for grids that colour particular rows. A cell too narrow for
// its text shows the whole text as its tool tip.
namespace murav {

// The plain drawing of a cell, with the whole text as the tool tip of a cell that cuts it
// (before the model's own tool tip, when it has one). Every grid's delegate derives from it.
class CellTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Whether the cell, drawn with this option, shows less than its whole text.
  bool textCut(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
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
