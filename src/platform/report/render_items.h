#pragma once

#include "layout.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPen>
#include <QRectF>
#include <QTextDocument>

#include <memory>
#include <vector>

// What the layout pass hands to the painter: bands already evaluated (texts formatted, sizes
// measured) as lists of drawing items in device pixels. Only page numbers are left for the
// painter, because a band may still move to the next page after it was evaluated.
namespace murav::report {

struct DrawItem {
  enum class Kind { Text, RichText, Image, Line, Shape, PageVariable };

  Kind kind = Kind::Text;
  QRectF rect;  // relative to the band's top-left corner
  QString text;
  QFont font;
  QColor color;
  int flags = 0;      // Qt alignment and wrapping flags of a text
  bool clip = false;  // a field's text is cut at its box
  bool fit = false;   // an amount: drawn whole, in a smaller font when wider than its box
  // The width of a wrapping text measured while its band was evaluated, when that showed it
  // is one line; below 0 when not known.
  double lineWidth = -1;
  std::shared_ptr<QTextDocument> document;
  QImage image;
  bool keepAspect = true;
  QPen pen;
  QBrush brush;
  ShapeKind shape = ShapeKind::Rectangle;
  bool vertical = false;
  bool stretch = false;
  // Of an item that cannot break, cut at the page's foot: how far down its box it is drawn;
  // below 0 when it is drawn whole.
  double shown = -1;
  SystemVariableKind variable = SystemVariableKind::PageNumber;
  QString format;
};

// What a band is to the pages it is placed on.
enum class BandRole {
  Body,     // rows
  Heading,  // a group header or a title: never the last thing on a page, it goes with what follows it
  Total,    // a group footer or a sub-report's summary: never the first thing on a page, it goes
            // with the row it closes
  Closing,  // the report's last band (totals, signatures): a total that needs only the room its
            // content takes
};

struct BandInstance {
  double height = 0;
  std::vector<DrawItem> items;
  BandRole role = BandRole::Body;
};

struct PlacedBand {
  double y = 0;
  BandInstance band;
};

struct PageContent {
  QPageLayout layout;
  int number = 0;
  std::vector<PlacedBand> bands;
};

}  // namespace murav::report
