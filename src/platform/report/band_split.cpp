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
  QString lower;      // empty when the whole text fits above the cut
  double height = 0;  // what the upper part takes, down to the foot of its last line
};

// A wrapped text split where its lines break, its first part taking at most `room`; nothing
// when not even its first line fits. Lines are broken greedily, so the lines of the lower part,
// laid out anew, are the lines the whole text had there.
std::optional<TextParts> splitText(const DrawItem& item, double room, const MeasureText& measure) {
  const QString& text = item.text;
  const auto height = [&](const QString& part) { return measure(item.font, item.flags, item.rect.width(), part); };
  if (const double whole = height(text); whole <= room + kTouch) return TextParts{text, {}, whole};
  // A line begins only at a word that follows a blank or a line break.
  std::vector<qsizetype> starts;
  for (qsizetype i = 1; i < text.size(); ++i)
    if (text[i - 1].isSpace() && !text[i].isSpace()) starts.push_back(i);
  const auto upperPart = [&](qsizetype length) {
    QString part = text.left(length);
    while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
    return part;
  };
  // The most words that fit: the first part grows with them, a line at a time. The last
  // part found to fit is the longest.
  size_t fitting = 0, over = starts.size();
  double fittingHeight = 0;
  while (fitting < over) {
    const size_t mid = (fitting + over) / 2;
    const double h = height(upperPart(starts[mid]));
    if (h <= room + kTouch) {
      fitting = mid + 1;
      fittingHeight = h;
    } else {
      over = mid;
    }
  }
  if (fitting == 0) return std::nullopt;
  const qsizetype at = starts[fitting - 1];
  return TextParts{upperPart(at), text.mid(at), fittingHeight};
}

}  // namespace

std::pair<BandInstance, BandInstance> splitBand(const BandInstance& band, double cut, const MeasureText& measure, bool bare) {
  const auto across = [](const QRectF& r, double at) { return r.bottom() > at + kTouch && r.top() < at - kTouch; };
  // Whether an item that cannot break at the cut does better at the top of the lower part:
  // one that begins under the band's top and there has room for its lines (a wrapped text)
  // or for the whole of it.
  const auto betterBelow = [&](const DrawItem& item) {
    return item.rect.top() > kTouch && ((wraps(item) && measure) || item.rect.height() <= cut + kTouch);
  };
  // Where an item lying across `at` lets the band break: anywhere for a frame or a vertical
  // rule, under the last line of a wrapped text that fits above it, above anything else,
  // unless it `stays` (and is cut there) where it would do no better below.
  const auto breakPoint = [&](const DrawItem& item, double at, bool stays) {
    if (runsOn(item)) return at;
    if (wraps(item) && measure)
      if (const std::optional<TextParts> text = splitText(item, at - item.rect.top(), measure))
        return text->lower.isEmpty() ? at : item.rect.top() + text->height;
    return stays && !betterBelow(item) ? at : item.rect.top();
  };
  // The cut moves up to where the items across it break; moved, it may cross other items.
  const auto settle = [&](bool stays) {
    double at = std::max(0.0, cut);
    for (bool moved = true; moved;) {
      moved = false;
      for (const DrawItem& item : band.items) {
        if (!across(item.rect, at)) continue;
        const double to = breakPoint(item, at, stays);
        if (to < at - kTouch) {
          at = to;
          moved = true;
        }
      }
    }
    return at;
  };
  double at = settle(false);
  // On a page with nothing else, something must go there: when nothing of the band lies
  // above the cut, what cannot be broken and would do no better lower down stays and is cut
  // at the page's foot.
  const bool stays = bare && std::none_of(band.items.begin(), band.items.end(), [&](const DrawItem& item) {
                       return !runsOn(item) && item.rect.top() < at - kTouch;
                     });
  if (stays) at = settle(true);

  BandInstance upper, lower;
  upper.role = lower.role = band.role;
  upper.height = at;
  bool held = false;  // the upper part holds more than the tops of frames and rules
  // How far below the cut the items cut there reach: the lower part begins under them, as
  // far as nothing of it lies beside them.
  double hidden = 0;
  std::vector<bool> runOn;  // of each item of the lower part, whether it is a frame or a rule run on
  for (const DrawItem& item : band.items) {
    const QRectF& r = item.rect;
    if (!across(r, at)) {
      if (r.top() >= at - kTouch) {
        lower.items.push_back(item);
        lower.items.back().rect.translate(0, -at);
        runOn.push_back(false);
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
      upper.items.back().shown = at - r.top();
      hidden = std::max(hidden, r.bottom() - at);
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
    if (!text || !text->lower.isEmpty()) {
      lower.items.push_back(std::move(below));
      runOn.push_back(!text);
    }
  }
  if (!held && !bare) return {BandInstance{0, {}, band.role}, band};

  // What lies under the items cut at the foot moves up to begin where they end; the frames
  // and rules that run on around them are shortened as much.
  double up = hidden;
  for (size_t i = 0; i < lower.items.size(); ++i)
    if (!runOn[i]) up = std::min(up, lower.items[i].rect.top());
  std::vector<DrawItem> kept;
  for (size_t i = 0; i < lower.items.size(); ++i) {
    DrawItem& item = lower.items[i];
    if (!runOn[i]) item.rect.translate(0, -up);
    else item.rect.setBottom(item.rect.bottom() - up);
    if (!runOn[i] || item.rect.height() > kTouch) kept.push_back(std::move(item));
  }
  lower.items = std::move(kept);
  lower.height = std::max(0.0, band.height - at - up);
  return {std::move(upper), std::move(lower)};
}

}  // namespace murav::report
