#include "line_origin.h"

#include <cmath>

namespace murav::report {

std::optional<QPointF> lineOrigin(const QRectF& rect, int flags, double ascentPx, double widthPx) {
  constexpr int kTaken = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip;
  if ((flags & ~kTaken) != 0 || rect.x() < 0 || rect.y() < 0) return std::nullopt;
  const int across = flags & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter);
  // The line's top is placed in 64ths of a pixel, the fraction cut off (not rounded); its
  // glyphs hang from the font's ascent.
  const double top = std::trunc(rect.y() * 64) / 64;
  const double baseline = top + ascentPx;
  if (across == Qt::AlignLeft || across == 0) return QPointF(rect.x(), baseline);
  if (widthPx < 0) return std::nullopt;
  // The same arithmetic, in the same order, as the layout's: the offset first, then the box.
  if (across == Qt::AlignRight) {
    const double offset = rect.width() - widthPx;
    return QPointF(rect.x() + offset, baseline);
  }
  if (across == Qt::AlignHCenter) {
    const double offset = (rect.width() - widthPx) / 2;
    return QPointF(rect.x() + offset, baseline);
  }
  return std::nullopt;
}

}  // namespace murav::report
