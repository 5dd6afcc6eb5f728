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
// to begin at 0. A word-wrapped text lying across the cut is split between its lines, and the
// cut moves up to the foot of its last line above it; a frame or a vertical rule runs on in
// both parts; any other item lying across it (a line of text, a picture, a rich text) cannot
// be broken, and the cut moves up to its top, so that it goes whole to the lower part. On a
// page with nothing else on it (`bare`), when nothing of the band would be left above the
// cut, an item that cannot be broken there and would do no better lower down (it begins at
// the band's top or, a wrapped text apart, is taller than the cut) stays in the upper part,
// drawn only down to the cut (DrawItem::shown); what lies under it begins the lower part,
// beside the frames and rules running on. Without `measure` no text is split.
// Each part is as tall as what it draws: the upper part ends at the cut it settled at, and
// holds no item when nothing fits above the cut; a lower part with no item is blank.
std::pair<BandInstance, BandInstance> splitBand(const BandInstance& band, double cut, const MeasureText& measure, bool bare);

}  // namespace murav::report
