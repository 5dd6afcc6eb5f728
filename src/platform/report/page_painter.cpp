#include "page_painter.h"

#include "amount_fit.h"
#include "band_evaluator.h"
#include "line_origin.h"

#include "platform/value/errors.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>

namespace murav::report {

void PagePainter::paint(const PageContent& page, int pageCount) {
  if (pages_ == 0) {
    device_.setPageLayout(page.layout);
    if (!painter_.begin(&device_)) throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
    font_.reset();
  } else {
    if (!device_.pageLayout().isEquivalentTo(page.layout)) device_.setPageLayout(page.layout);
    device_.newPage();
  }
  ++pages_;
  for (const PlacedBand& placed : page.bands)
    for (const DrawItem& item : placed.band.items) draw(item, placed.y, page.number, pageCount);
}

void PagePainter::finish() {
  if (painter_.isActive()) painter_.end();
}

void PagePainter::draw(const DrawItem& item, double y, int page, int pageCount) {
  const QRectF rect = item.rect.translated(0, y);
  if (item.shown < 0) {
    drawWhole(item, rect, page, pageCount);
    return;
  }
  // Cut at the page's foot: nothing of it below, across the page's width.
  const QRectF window = painter_.window();
  painter_.save();
  painter_.setClipRect(QRectF(window.left(), rect.top(), window.width(), item.shown), Qt::IntersectClip);
  drawWhole(item, rect, page, pageCount);
  painter_.restore();
}

void PagePainter::drawWhole(const DrawItem& item, const QRectF& rect, int page, int pageCount) {
  switch (item.kind) {
    case DrawItem::Kind::Text: drawText(item, rect, item.text); break;
    case DrawItem::Kind::PageVariable: drawText(item, rect, pageVariableText(item, page, pageCount)); break;
    case DrawItem::Kind::RichText: {
      painter_.save();
      painter_.translate(rect.topLeft());
      QAbstractTextDocumentLayout::PaintContext context;
      context.palette.setColor(QPalette::Text, item.color);
      context.clip = QRectF(QPointF(0, 0), rect.size());
      item.document->documentLayout()->draw(&painter_, context);
      painter_.restore();
      break;
    }
    case DrawItem::Kind::Image: drawImage(item, rect); break;
    case DrawItem::Kind::Line:
      painter_.setPen(item.pen);
      painter_.drawLine(rect.topLeft(), item.vertical ? rect.bottomLeft() : rect.topRight());
      break;
    case DrawItem::Kind::Shape:
      painter_.setPen(item.pen);
      painter_.setBrush(item.brush);
      if (item.shape == ShapeKind::Ellipse) painter_.drawEllipse(rect);
      else if (item.shape == ShapeKind::RoundRect) painter_.drawRoundedRect(rect, 15, 15, Qt::RelativeSize);
      else painter_.drawRect(rect);
      painter_.setBrush(Qt::NoBrush);
      break;
  }
}

void PagePainter::drawText(const DrawItem& item, const QRectF& rect, const QString& text) {
  if (text.isEmpty()) return;
  painter_.setPen(item.color);
  if (item.fit) {
    drawAmount(item, rect, text);
    return;
  }
  useFont(item.font);
  if (!item.clip) {
    if (!drawOneLine(item.font, rect, item.flags | Qt::TextDontClip, text, item.lineWidth))
      painter_.drawText(rect, item.flags | Qt::TextDontClip, text);
    return;
  }
  // A field is cut at the sides of its box, never at a box drawn lower than its font.
  const double lineHeight = QFontMetricsF(item.font, &device_).height();
  const QRectF box(rect.topLeft(), QSizeF(rect.width(), std::max(rect.height(), lineHeight)));
  painter_.save();
  painter_.setClipRect(box, Qt::IntersectClip);
  if (!drawOneLine(item.font, box, item.flags, text, item.lineWidth)) painter_.drawText(box, item.flags, text);
  painter_.restore();
}

// Most texts on a page are one line: those are drawn where the line layout would put them
// (lineOrigin), without running it. False when the text is not known to be one line of the
// font's own glyphs, or its width is needed and not known; the caller lays it out.
bool PagePainter::drawOneLine(const QFont& font, const QRectF& rect, int flags, const QString& text, double widthPx) {
  if ((flags & Qt::TextWordWrap) && widthPx < 0) return false;
  const std::optional<double> ascent = lines_.ownLineAscent(font, text);
  if (!ascent) return false;
  const std::optional<QPointF> origin = lineOrigin(rect, flags, *ascent, widthPx);
  if (!origin) return false;
  painter_.drawText(*origin, text);
  return true;
}

// An amount wider than its box is drawn whole in a smaller font, on the line the box's own
// font would have put it on.
void PagePainter::drawAmount(const DrawItem& item, const QRectF& rect, const QString& text) {
  const QFont font = amounts_.fitted(item.font, text, rect.width());
  useFont(font);
  if (font == item.font && drawOneLine(font, rect, item.flags | Qt::TextDontClip, text, amounts_.width(font, text))) return;
  QRectF box = rect;
  if (font != item.font)
    box.translate(0, QFontMetricsF(item.font, &device_).ascent() - QFontMetricsF(font, &device_).ascent());
  painter_.drawText(box, item.flags | Qt::TextDontClip, text);
}

void PagePainter::useFont(const QFont& font) {
  if (font_ && *font_ == font) return;
  painter_.setFont(font);
  font_ = font;
}

void PagePainter::drawImage(const DrawItem& item, const QRectF& rect) {
  if (item.image.isNull()) return;
  if (!item.keepAspect) {
    painter_.drawImage(rect, item.image);
    return;
  }
  QSizeF size = item.image.size();
  size.scale(rect.size(), Qt::KeepAspectRatio);
  const QRectF target(rect.topLeft() + QPointF((rect.width() - size.width()) / 2, (rect.height() - size.height()) / 2), size);
  painter_.drawImage(target, item.image);
}

}  // namespace murav::report
