#include "captions.h"

#include "check_device.h"
#include "fonts.h"

#include <QFontMetricsF>

#include <algorithm>

namespace murav::report {
namespace {

// The rectangle of the band a caption is drawn in: one that holds the middle of its box.
const Component* frameOf(const Band& band, const Component& caption) {
  const double x = caption.rect.left + caption.rect.width / 2;
  const double y = caption.rect.top + caption.rect.height / 2;
  for (const Component& c : band.components) {
    if (c.kind != ComponentKind::Shape || c.shape != ShapeKind::Rectangle) continue;
    if (x > c.rect.left && x < c.rect.left + c.rect.width && y > c.rect.top && y < c.rect.top + c.rect.height) return &c;
  }
  return nullptr;
}

}  // namespace

SpanMm captionSpan(const Component& c) {
  const QImage device = checkDevice();
  const QFontMetricsF metrics(makeFont(c.font), &device);
  double width = 0;
  for (const QString& line : c.text.split(u'\n')) width = std::max(width, metrics.horizontalAdvance(line) / kCheckPxPerMm);
  const double left = c.align == Align::Left    ? c.rect.left
                      : c.align == Align::Right ? c.rect.left + c.rect.width - width
                                                : c.rect.left + (c.rect.width - width) / 2;
  return {left, left + width};
}

QStringList checkCaptionBoxes(const ReportLayout& layout) {
  QStringList findings;
  forEachLayout(layout, [&](const ReportLayout& l) {
    const QString where = nameOf(l.name);
    forEachBand(l, [&](const Band& band, const Group*) {
      for (const Component& c : band.components) {
        if (c.kind != ComponentKind::Label || c.text.trimmed().isEmpty()) continue;
        const SpanMm span = captionSpan(c);
        const double width = span.right - span.left;
        const QString name = nameOf(c.name);
        if (width > c.rect.width + 1e-6)
          findings << QStringLiteral("%1, %2: \"%3\" precisa de %4 mm em %5 pt; a caixa tem %6 mm")
                          .arg(where, name, c.text)
                          .arg(width, 0, 'f', 1)
                          .arg(c.font.size, 0, 'f', 1)
                          .arg(c.rect.width, 0, 'f', 1);
        const Component* frame = frameOf(band, c);
        if (!frame) continue;
        const double clearance = std::min(span.left - frame->rect.left, frame->rect.left + frame->rect.width - span.right);
        if (clearance < kCaptionClearanceMm - 1e-6)
          findings << QStringLiteral("%1, %2: \"%3\" fica a %4 mm do lado de %5")
                          .arg(where, name, c.text)
                          .arg(clearance, 0, 'f', 1)
                          .arg(nameOf(frame->name));
      }
    });
  });
  return findings;
}

}  // namespace murav::report
