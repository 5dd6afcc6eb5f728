#include "grid_style.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace murav {

bool CellTextDelegate::textCut(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  if (!opt.features.testFlag(QStyleOptionViewItem::HasDisplay) || opt.text.isEmpty()) return false;
  if (opt.text.contains(u'\n') || opt.text.contains(QChar::LineSeparator)) return true;
  const QWidget* widget = opt.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // As the style draws it: the text's own rectangle less a margin on each side.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
  return opt.fontMetrics.horizontalAdvance(opt.text) > area.width() - 2 * margin;
}

bool CellTextDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid())
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  QStringList tip;
  if (textCut(option, index)) tip << index.data(Qt::DisplayRole).toString();
  const QString own = index.data(Qt::ToolTipRole).toString();
  if (!own.isEmpty()) tip << own;
  if (tip.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
    return false;
  }
  QToolTip::showText(event->globalPos(), tip.join(u'\n'), view);
  return true;
}

GridDelegate::GridDelegate(QObject* parent, GridColours colours)
    : CellTextDelegate(parent), colours_(std::move(colours)) {}

QColor GridDelegate::background(int row, bool selectedOrFocused) const {
  if (selectedOrFocused) return colours_.selected;
  return row % 2 == 0 ? colours_.oddRow : colours_.evenRow;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
  painter->fillRect(option.rect, background(index.row(), highlighted));

  // The style would paint its own selection over ours; the cell keeps our colours instead.
  QStyleOptionViewItem plain(option);
  plain.state &= ~QStyle::State_Selected;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    plain.palette.setColor(group, QPalette::Text, colours_.text);
    plain.palette.setColor(group, QPalette::HighlightedText, colours_.text);
  }
  CellTextDelegate::paint(painter, plain, index);
}

GridDelegate* applyGridStyle(QAbstractItemView* view, GridColours colours) {
  auto* delegate = new GridDelegate(view, std::move(colours));
  view->setItemDelegate(delegate);
  return delegate;
}

}  // namespace murav
