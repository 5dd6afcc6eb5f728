#pragma once

#include "render_items.h"

#include <functional>
#include <utility>

// Breaking a band taller than a page at the page's foot, so that it runs on over the next
// page rather than be cut there.
namespace murav::report {

// The height a text needs in a box of the given width, as the painter draws it (what
// TextHeights::of measures on the device the report prints on).
using MeasureText = std::function<double(const QFont& font, int flags, double widthPx, const QString& text)>;

// The part of `band` above `cut` (device pixels from its top) and the part below, moved up
// to begin at 0. A word-wrapped text lying across the cut is split between its lines, a
// frame or a vertical rule runs on in both parts; any other item lying across it (a line of
// text, a picture, a rich text) cannot be broken, and the cut moves up to its top, so that
// it goes whole to the lower part. On a page with nothing else on it (`bare`), an item that
// cannot be broken and begins at the band's top stays in the upper part and is cut at the
// page's foot: lower down it would not fit either. Without `measure` no text is split.
// The upper part is as tall as the cut it ended at; it holds no item when nothing fits above
// the cut.
std::pair<BandInstance, BandInstance> splitBand(const BandInstance& band, double cut, const MeasureText& measure, bool bare);

}  // namespace murav::report
