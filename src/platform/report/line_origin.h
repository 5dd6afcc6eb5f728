#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

namespace murav::report {

// QPainter::drawText(rect, flags, text) lays every text out in lines before drawing it, even
// one that is surely a single line; drawText(point, text) only shapes and draws. For a text
// known to be one line, this is the point drawText(rect, flags) would start it at: its
// first line's baseline at the top of the box cut to the 64th of a pixel the text engine
// works in, at the box's left, at its right less the text's width, or centred on it. A
// right-aligned or centred text needs its width (the advance of its glyphs, shaped);
// `widthPx` below 0 means it is not known. Flags other than a horizontal alignment, the top,
// word wrap (the caller knows the text fits) and not clipping, or a box left of or above the
// page's origin, give nothing: the caller lays the text out as before.
std::optional<QPointF> lineOrigin(const QRectF& rect, int flags, double ascentPx, double widthPx);

}  // namespace murav::report
