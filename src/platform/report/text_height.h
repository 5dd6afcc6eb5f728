#pragma once

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QString>

#include <bitset>
#include <optional>
#include <vector>

namespace murav::report {

// The height a text needs in a box of a given width, as the painter will draw it there. A
// band measures every growing text of every row, and most of them are one short line: those
// are told from their width alone. A text of the characters the font itself draws (no
// fallback font, whose ascent may differ), with no line break and narrower than its box, is
// one line as tall as any other such line of the font; any other text is laid out in full.
//
// The painter asks the same of a text it draws: one line of the font's own glyphs can be
// drawn at a point it computes (lineOrigin), without laying the text out again.
class TextHeights {
 public:
  explicit TextHeights(const QPaintDevice& device) : device_(device) {}
  // When the text is told one line from its width, `lineWidth` (if given) receives that
  // width; otherwise it is left as it was.
  double of(const QFont& font, int flags, double widthPx, const QString& text, double* lineWidth = nullptr);
  // Whether `text` is drawn in one line of `font`'s own glyphs when nothing wraps it: no line
  // break, tab or soft hyphen, no character of a fallback font, and no underline or strike
  // through (drawn apart from the glyphs). Gives the font's ascent on the device, or nothing.
  std::optional<double> ownLineAscent(const QFont& font, const QString& text);

 private:
  struct Font {
    QFont font;
    std::bitset<256> own;         // characters below 256 the font draws itself
    double overhang = 0;          // the most any of them reaches past its advance
    double ascent = 0;
    bool decorated = false;       // underlined, struck through or overlined
    QHash<int, double> oneLine;   // by flags
  };
  static bool drawnByItself(const Font& f, const QString& text);
  Font& fontOf(const QFont& font);

  const QPaintDevice& device_;
  std::vector<Font> fonts_;
};

}  // namespace murav::report
