#pragma once

#include "layout.h"

#include <QStringList>

// Captions on the page: a label is drawn whole in its own font, so one wider than its box
// runs into what stands beside it. Each layout's captions are checked to fit their boxes and
// keep clear of the strip or frame they sit in, so that captions that run together are found
// by the tests and not by the person reading the page.
namespace murav::report {

// How far a caption's text keeps from the sides of the strip or frame it is drawn in, in
// millimetres: nearer, it reads as touching the frame.
constexpr double kCaptionClearanceMm = 1.0;

// Where a label's text is drawn across its band, in millimetres: its width in its font (the
// widest of its lines), placed in its box as its alignment says; a text wider than its box
// overhangs it. Needs a QGuiApplication (fonts).
struct SpanMm {
  double left = 0;
  double right = 0;
};
SpanMm captionSpan(const Component& caption);

// One finding per caption (a label with a text of its own) of the layout (and its
// sub-reports) whose text, in its font, is wider than its box, and per side of the box it is
// drawn in (a rectangle of its band, a shaded strip or a frame of column titles, or a cell of
// one that vertical rules part) that its text comes nearer than kCaptionClearanceMm to. A
// label drawn wider than its box is not cut: it runs into what stands beside it. Needs a
// QGuiApplication (fonts).
QStringList checkCaptionBoxes(const ReportLayout& layout);

}  // namespace murav::report
