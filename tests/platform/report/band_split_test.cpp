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

DrawItem picture(const QString& name, double top, double height) {
  DrawItem item = text(name, top, height);
  item.kind = DrawItem::Kind::Image;
  return item;
}

// A part's height, then each item as "text@top+height" (frames as "[]"), and "|shown" for an
// item cut at the part's foot.
QStringList described(const BandInstance& part) {
  QStringList out{QStringLiteral("%1").arg(part.height)};
  for (const DrawItem& item : part.items) {
    const QString name = item.kind == DrawItem::Kind::Shape ? QStringLiteral("[]") : item.text;
    out << QStringLiteral("%1@%2+%3").arg(name).arg(item.rect.top()).arg(item.rect.height()) +
               (item.shown >= 0 ? QStringLiteral("|%1").arg(item.shown) : QString());
  }
  return out;
}

TEST(BandSplit, TheCutSparesWhatCannotBeBrokenAndBreaksTextsBetweenLines) {
  // Each part is as tall as what it draws: a text broken between its lines ends its part
  // under its last whole line, and what lies under an item cut at the foot begins the lower
  // part where that item ends.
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
      {"a wrapped text breaks after the last line that fits, its part ending under that line",
       {text("um\ndois\ntres\nquatro", 5, 40, true)}, 30, false,
       {"25", "um\ndois@5+20"}, {"75", "tres\nquatro@0+20"}},
      {"a frame runs on in both parts",
       {frame, text("a", 0, 10), text("b", 50, 10)}, 40, false,
       {"40", "[]@0+40", "a@0+10"}, {"60", "[]@0+60", "b@10+10"}},
      {"a frame around a broken text breaks where the text does",
       {frame, text("um\ndois\ntres\nquatro", 5, 40, true)}, 30, false,
       {"25", "[]@0+25", "um\ndois@5+20"}, {"75", "[]@0+75", "tres\nquatro@0+20"}},
      {"nothing fits above the cut: the upper part holds nothing",
       {frame, text("a", 0, 50)}, 40, false,
       {"0"}, {"100", "[]@0+100", "a@0+50"}},
      {"on a page of its own what cannot be broken stays, cut at the foot, what is under it follows",
       {text("a", 0, 50), text("b", 60, 10)}, 40, true,
       {"40", "a@0+50|40"}, {"50", "b@10+10"}},
      {"a picture that is all the band leaves nothing below",
       {picture("foto", 0, 100)}, 40, true,
       {"40", "foto@0+100|40"}, {"0"}},
      {"a frame around a picture cut at the foot runs on only around what is under the picture",
       {frame, picture("foto", 0, 80), text("legenda", 85, 10)}, 40, true,
       {"40", "[]@0+40", "foto@0+80|40"}, {"20", "[]@0+20", "legenda@5+10"}},
      {"a text beside a picture cut at the foot runs on at the top of the lower part",
       {picture("foto", 0, 100), text("um\ndois\ntres\nquatro\ncinco", 0, 50, true)}, 35, true,
       {"30", "foto@0+100|30", "um\ndois\ntres@0+30"}, {"70", "quatro\ncinco@0+20"}},
      {"on a page of its own a blank top does not take the page: the picture under it stays",
       {picture("foto", 5, 90)}, 40, true,
       {"40", "foto@5+90|35"}, {"5"}},
      {"on a page of its own a line under a blank top goes whole below, where it fits",
       {text("a", 30, 20)}, 40, true,
       {"30"}, {"70", "a@0+20"}},
      {"on a page of its own a wrapped text with no line above the cut runs on below",
       {text("um\ndois\ntres", 35, 30, true)}, 40, true,
       {"35"}, {"65", "um\ndois\ntres@0+30"}},
      {"a line beside a picture cut at the foot goes below, the picture cut above it",
       {picture("foto", 0, 100), text("a", 35, 10)}, 40, true,
       {"35", "foto@0+100|35"}, {"65", "a@0+10"}},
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
