#include "grid_columns.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace murav {

int cellWidthFor(const QAbstractItemView* view, const QString& text, bool icon) {
  if (!view || text.isEmpty()) return 0;
  QStyleOptionViewItem opt;
  opt.initFrom(view);
  opt.widget = view;
  opt.font = view->font();
  opt.fontMetrics = QFontMetrics(opt.font);
  opt.text = text;
  opt.features = QStyleOptionViewItem::HasDisplay;
  opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  const QStyle* style = view->style() ? view->style() : QApplication::style();
  if (icon) {
    opt.features |= QStyleOptionViewItem::HasDecoration;
    const int side = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    opt.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(side, side);
  }
  return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), view).width();
}

void fitColumns(QAbstractItemView* view, QHeaderView* header, const QList<ColumnWidth>& columns) {
  if (!view || !header) return;
  for (int c = 0; c < header->count(); ++c) {
    const ColumnWidth column = columns.value(c);
    int width = column.designed > 0 ? column.designed : view->sizeHintForColumn(c);
    width = std::max({width, header->sectionSizeHint(c), cellWidthFor(view, column.widest, column.icon)});
    header->resizeSection(c, width);
  }
  header->setStretchLastSection(true);
}

}  // namespace murav
