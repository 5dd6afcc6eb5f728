#include "text_height.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <algorithm>

namespace murav::report {
namespace {

double laidOutHeight(const QFontMetricsF& metrics, int flags, double widthPx, const QString& text) {
  return metrics.boundingRect(QRectF(0, 0, widthPx, 1e9), flags, text).height();
}

// Printable Latin-1, but the soft hyphen, which may break a line.
bool plainCharacter(char16_t c) { return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff && c != 0xad); }

}  // namespace

TextHeights::Font& TextHeights::fontOf(const QFont& font) {
  for (Font& f : fonts_)
    if (f.font == font) return f;
  Font f;
  f.font = font;
  const QRawFont own = QRawFont::fromFont(QFont(font, &device_));
  const QFontMetricsF metrics(font, &device_);
  for (char16_t c = 0; c < 256; ++c) {
    f.own[c] = plainCharacter(c) && own.isValid() && own.supportsCharacter(QChar(c));
    // Line breaking counts the last glyph's ink past its advance (an italic or a final "f"
    // overhangs by several device pixels), so a text that fits by its advance alone may
    // still wrap.
    if (f.own[c]) f.overhang = std::max(f.overhang, -metrics.rightBearing(QChar(c)));
  }
  f.ascent = metrics.ascent();
  f.decorated = font.underline() || font.strikeOut() || font.overline();
  fonts_.push_back(std::move(f));
  return fonts_.back();
}

bool TextHeights::drawnByItself(const Font& f, const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 256 || !f.own[c.unicode()]) return false;
  return true;
}

double TextHeights::of(const QFont& font, int flags, double widthPx, const QString& text, double* lineWidth) {
  if (text.isEmpty()) return 0;
  const QFontMetricsF metrics(font, &device_);
  Font& f = fontOf(font);
  if (!drawnByItself(f, text)) return laidOutHeight(metrics, flags, widthPx, text);
  // A pixel to spare beyond the font's widest overhang: a line that may touch its box's edge
  // is left to the full layout.
  const double width = metrics.horizontalAdvance(text);
  if (width > widthPx - 1 - f.overhang) return laidOutHeight(metrics, flags, widthPx, text);
  if (!f.own[u'X']) return laidOutHeight(metrics, flags, widthPx, text);
  auto line = f.oneLine.constFind(flags);
  if (line == f.oneLine.cend()) line = f.oneLine.insert(flags, laidOutHeight(metrics, flags, 1e9, QStringLiteral("X")));
  if (lineWidth) *lineWidth = width;
  return *line;
}

std::optional<double> TextHeights::ownLineAscent(const QFont& font, const QString& text) {
  const Font& f = fontOf(font);
  if (f.decorated || text.isEmpty() || !drawnByItself(f, text)) return std::nullopt;
  return f.ascent;
}

}  // namespace murav::report
