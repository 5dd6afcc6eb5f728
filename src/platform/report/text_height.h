#pragma once

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QString>

#include <bitset>
#include <vector>

namespace murav::report {

// The height a text needs in a box of a given width, as the painter will draw it there. A
// band measures every growing text of every row, and most of them are one short line: those
// are told from their width alone. A text of the characters the font itself draws (no
// fallback font, whose ascent may differ), with no line break and narrower than its box, is
// one line as tall as any other such line of the font; any other text is laid out in full.
class TextHeights {
 public:
  explicit TextHeights(const QPaintDevice& device) : device_(device) {}
  double of(const QFont& font, int flags, double widthPx, const QString& text);

 private:
  struct Font {
    QFont font;
    std::bitset<256> own;         // characters below 256 the font draws itself
    double overhang = 0;          // the most any of them reaches past its advance
    QHash<int, double> oneLine;   // by flags
  };
  Font& fontOf(const QFont& font);

  const QPaintDevice& device_;
  std::vector<Font> fonts_;
};

}  // namespace murav::report
