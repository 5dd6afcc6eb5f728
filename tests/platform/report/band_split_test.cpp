// Breaking a band taller than a page at the page's foot: what goes above the cut, what runs
// on below it, and where the cut moves to spare what cannot be broken.

#include "platform/report/band_split.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace murav::report {
namespace {

// A text's height: 10 a line, its lines those its line breaks make.
const MeasureText kLines = [](const QFont&, int, double, const QString& text) { return 10.0 * (text.count(u'\n') + 1); };

DrawItem text(const QString& body, double top, double height, bool wraps = false) {
  DrawItem item;
  item.text = body;
  item.flags = Qt::AlignLeft | Qt::AlignTop | (wraps ? Qt::TextWordWrap : 0);
  item.rect = QRectF(0, top, 50, height);
  return item;
}

// A part as "text@top+height" of each item, frames as "[]@top+height", and the part's height.
QStringList described(const BandInstance& part) {
  QStringList out{QStringLiteral("%1").arg(part.height)};
  for (const DrawItem& item : part.items) {
    const QString name = item.kind == DrawItem::Kind::Shape ? QStringLiteral("[]") : item.text;
    out << QStringLiteral("%1@%2+%3").arg(name).arg(item.rect.top()).arg(item.rect.height());
  }
  return out;
}

TEST(BandSplit, TheCutSparesWhatCannotBeBrokenAndBreaksTextsBetweenLines) {
  struct Case {
    const char* what;
    std::vector<DrawItem> items;
    double cut;
    bool bare;
    QStringList upper;
    QStringList lower;
  };
  DrawItem frame;
  frame.kind = DrawItem::Kind::Shape;
  frame.rect = QRectF(0, 0, 60, 100);
  const Case cases[] = {
      {"a line of text across the cut goes below, the cut moving up to it",
       {text("a", 0, 10), text("b", 10, 10), text("c", 20, 10)}, 25, false,
       {"20", "a@0+10", "b@10+10"}, {"80", "c@0+10"}},
      {"a wrapped text breaks after the last line that fits",
       {text("um\ndois\ntres\nquatro", 5, 40, true)}, 30, false,
       {"30", "um\ndois@5+25"}, {"70", "tres\nquatro@0+15"}},
      {"a frame runs on in both parts",
       {frame, text("a", 0, 10), text("b", 50, 10)}, 40, false,
       {"40", "[]@0+40", "a@0+10"}, {"60", "[]@0+60", "b@10+10"}},
      {"nothing fits above the cut: the upper part holds nothing",
       {frame, text("a", 0, 50)}, 40, false,
       {"0"}, {"100", "[]@0+100", "a@0+50"}},
      {"on a page of its own what cannot be broken stays, cut at the foot",
       {text("a", 0, 50), text("b", 60, 10)}, 40, true,
       {"40", "a@0+50"}, {"60", "b@20+10"}},
  };
  for (const Case& c : cases) {
    BandInstance band;
    band.height = 100;
    band.items = c.items;
    const auto [upper, lower] = splitBand(band, c.cut, kLines, c.bare);
    EXPECT_EQ(described(upper), c.upper) << c.what;
    EXPECT_EQ(described(lower), c.lower) << c.what;
  }
}

}  // namespace
}  // namespace murav::report
