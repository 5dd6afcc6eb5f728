#include "band_split.h"

#include <algorithm>
#include <optional>

namespace murav::report {
namespace {

// A hundredth of a device pixel: items that only touch the cut lie on one side of it.
constexpr double kTouch = 0.01;

bool wraps(const DrawItem& item) { return item.kind == DrawItem::Kind::Text && (item.flags & Qt::TextWordWrap); }

// A frame or a vertical rule continues on the next page; a horizontal rule does not.
bool runsOn(const DrawItem& item) {
  return item.kind == DrawItem::Kind::Shape || (item.kind == DrawItem::Kind::Line && item.vertical);
}

struct TextParts {
  QString upper;
  QString lower;  // empty when the whole text fits above the cut
};

// A wrapped text split where its lines break, its first part taking at most `room`; nothing
// when not even its first line fits. Lines are broken greedily, so the lines of the lower part,
// laid out anew, are the lines the whole text had there.
std::optional<TextParts> splitText(const DrawItem& item, double room, const MeasureText& measure) {
  const QString& text = item.text;
  const auto height = [&](const QString& part) { return measure(item.font, item.flags, item.rect.width(), part); };
  if (height(text) <= room + kTouch) return TextParts{text, {}};
  // A line begins only at a word that follows a blank or a line break.
  std::vector<qsizetype> starts;
  for (qsizetype i = 1; i < text.size(); ++i)
    if (text[i - 1].isSpace() && !text[i].isSpace()) starts.push_back(i);
  const auto upperPart = [&](qsizetype length) {
    QString part = text.left(length);
    while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
    return part;
  };
  // The most words that fit: the first part grows with them, a line at a time.
  size_t fitting = 0, over = starts.size();
  while (fitting < over) {
    const size_t mid = (fitting + over) / 2;
    if (height(upperPart(starts[mid])) <= room + kTouch) fitting = mid + 1;
    else over = mid;
  }
  if (fitting == 0) return std::nullopt;
  const qsizetype at = starts[fitting - 1];
  return TextParts{upperPart(at), text.mid(at)};
}

}  // namespace

std::pair<BandInstance, BandInstance> splitBand(const BandInstance& band, double cut, const MeasureText& measure, bool bare) {
  const auto across = [](const QRectF& r, double at) { return r.bottom() > at + kTouch && r.top() < at - kTouch; };
  const auto breaks = [&](const DrawItem& item, double at) {
    return runsOn(item) || (wraps(item) && measure && splitText(item, at - item.rect.top(), measure));
  };
  // The cut moves up to the top of what cannot be broken; moved, it may cross other items.
  double at = std::max(0.0, cut);
  for (bool moved = true; moved;) {
    moved = false;
    for (const DrawItem& item : band.items) {
      if (!across(item.rect, at) || breaks(item, at) || (bare && item.rect.top() <= kTouch)) continue;
      at = item.rect.top();
      moved = true;
    }
  }
  // On a page of its own, something must go there: what cannot be broken is cut at the foot.
  if (bare && at <= kTouch) at = cut;

  BandInstance upper, lower;
  upper.role = lower.role = band.role;
  upper.height = at;
  lower.height = std::max(0.0, band.height - at);
  bool held = false;  // the upper part holds more than the tops of frames and rules
  for (const DrawItem& item : band.items) {
    const QRectF& r = item.rect;
    if (!across(r, at)) {
      if (r.top() >= at - kTouch) {
        lower.items.push_back(item);
        lower.items.back().rect.translate(0, -at);
      } else {
        upper.items.push_back(item);
        held = true;
      }
      continue;
    }
    std::optional<TextParts> text;
    if (wraps(item) && measure) text = splitText(item, at - r.top(), measure);
    if (!text && !runsOn(item)) {
      upper.items.push_back(item);
      held = true;
      continue;
    }
    DrawItem above = item;
    DrawItem below = item;
    above.rect.setBottom(at);
    below.rect = QRectF(r.left(), 0, r.width(), r.bottom() - at);
    if (text) {
      held = true;
      above.text = text->upper;
      below.text = text->lower;
      above.lineWidth = below.lineWidth = -1;
    }
    upper.items.push_back(std::move(above));
    if (!text || !text->lower.isEmpty()) lower.items.push_back(std::move(below));
  }
  if (!held && !bare) return {BandInstance{0, {}, band.role}, band};
  return {std::move(upper), std::move(lower)};
}

}  // namespace murav::report
