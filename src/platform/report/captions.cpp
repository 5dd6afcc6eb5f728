#include "captions.h"

#include "check_device.h"
#include "fonts.h"

#include <QFontMetricsF>

#include <algorithm>

namespace murav::report {
namespace {

// A side of the box a caption is drawn in: where it stands across the band, and what draws it.
struct Side {
  double x = 0;
  const Component* by = nullptr;
};

// The box a caption is drawn in: the nearest sides either side of the middle of its box,
// drawn by a rectangle of its band that holds that middle (a shaded strip, a frame) or by a
// vertical rule that runs past it (one that parts a frame into cells). A side may be missing.
struct Cell {
  Side left;
  Side right;
};

Cell cellOf(const Band& band, const Component& caption) {
  const double x = caption.rect.left + caption.rect.width / 2;
  const double y = caption.rect.top + caption.rect.height / 2;
  Cell cell;
  const auto side = [&](double at, const Component& by) {
    if (at <= x && (!cell.left.by || at > cell.left.x)) cell.left = {at, &by};
    if (at >= x && (!cell.right.by || at < cell.right.x)) cell.right = {at, &by};
  };
  for (const Component& c : band.components) {
    const bool down = y > c.rect.top && y < c.rect.top + c.rect.height;
    if (c.kind == ComponentKind::Shape && c.shape == ShapeKind::Rectangle) {
      if (!down || x <= c.rect.left || x >= c.rect.left + c.rect.width) continue;
      side(c.rect.left, c);
      side(c.rect.left + c.rect.width, c);
    } else if (c.kind == ComponentKind::Line && c.vertical && down) {
      side(c.rect.left, c);  // a vertical rule is drawn along its box's left edge
    }
  }
  return cell;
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
        const Cell cell = cellOf(band, c);
        const std::pair<Side, double> sides[] = {{cell.left, span.left - cell.left.x}, {cell.right, cell.right.x - span.right}};
        for (const auto& [side, clearance] : sides) {
          if (side.by && clearance < kCaptionClearanceMm - 1e-6)
            findings << QStringLiteral("%1, %2: \"%3\" fica a %4 mm do lado de %5")
                            .arg(where, name, c.text)
                            .arg(clearance, 0, 'f', 1)
                            .arg(nameOf(side.by->name));
        }
      }
    });
  });
  return findings;
}

}  // namespace murav::report
