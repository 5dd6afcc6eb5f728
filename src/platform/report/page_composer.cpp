#include "page_composer.h"

#include <algorithm>

namespace murav::report {

PageComposer::PageComposer(PageGeometry geometry, PageBand header, PageBand footer, double footerHeight, Emit emit,
                           MeasureText measure)
    : geometry_(std::move(geometry)),
      header_(std::move(header)),
      footer_(std::move(footer)),
      footerHeight_(footerHeight),
      emit_(std::move(emit)),
      measure_(std::move(measure)) {}

void PageComposer::start() { startPage(frames_.size()); }

void PageComposer::finish() {
  if (tentative_) keepMove();
  endPage();
}

void PageComposer::emitBlankPage() {
  PageContent blank;
  blank.layout = geometry_.layout;
  blank.number = ++number_;
  emit_(std::move(blank));
}

std::vector<BandInstance> PageComposer::reprints(size_t frames) const {
  std::vector<BandInstance> out;
  for (size_t i = 0; i < frames; ++i)
    if (frames_[i].group.reprint) out.push_back(frames_[i].group.reprint());
  return out;
}

void PageComposer::startPage(size_t framesToReprint) {
  const int number = number_ + 1;
  BandInstance header = header_ ? header_(number) : BandInstance();
  openPage(number, std::move(header), reprints(framesToReprint));
}

void PageComposer::openPage(int number, BandInstance header, std::vector<BandInstance> repeated) {
  page_ = PageContent();
  page_.layout = geometry_.layout;
  page_.number = number_ = number;
  y_ = geometry_.top;
  if (header_) put(std::move(header));
  underHeader_ = y_;
  repeatStart_ = page_.bands.size();
  for (BandInstance& band : repeated) put(std::move(band));
  bodyStart_ = fixed_ = page_.bands.size();
}

PageContent PageComposer::closed(PageContent page, BandInstance footer) const {
  if (footer_) {
    const double y = geometry_.bottom - footer.height;
    page.bands.push_back({y, std::move(footer)});
  }
  return page;
}

void PageComposer::endPage() {
  BandInstance footer = footer_ ? footer_(number_) : BandInstance();
  emit_(closed(std::move(page_), std::move(footer)));
  page_ = PageContent();
}

void PageComposer::put(BandInstance band) {
  const double height = band.height;
  page_.bands.push_back({y_, std::move(band)});
  y_ += height;
}

namespace {

// The room a band needs: the closing band, which nothing follows, only down to its lowest
// component, so that the blank under its signatures never sends them to a page of their own.
double roomNeeded(const BandInstance& band) {
  if (band.role != BandRole::Closing) return band.height;
  double bottom = 0;
  for (const DrawItem& item : band.items) bottom = std::max(bottom, item.stretch ? band.height : item.rect.bottom());
  return bottom;
}

}  // namespace

void PageComposer::place(BandInstance band) {
  if (band.role == BandRole::Body || band.role == BandRole::Heading) forgetClosedGroups();
  const double room = roomNeeded(band);
  const bool tall = room > pageRoom() + 0.5;
  bool fresh = false;  // the page was begun for this band: what is on it came along with it
  while (!fits(room)) {
    if (tentative_) {
      // The group moved to this page runs over it too: it is longer than a page.
      undoMove();
      fresh = false;
      continue;
    }
    if (fresh || !bodyHasContent()) {
      if (makeRoom(room, tall)) break;
      breakAcross(std::move(band), tall);
      return;
    }
    if (tall) {
      // No group moves whole for it: a group that holds it is longer than a page. It starts
      // on a new page with what goes along with it, unless that is all this page holds or it
      // is the first row of a kept group whose header stands here.
      const size_t from = goesAlong(band.role);
      if (from > bodyStart_ && !startsKeptGroup()) moveToNextPage(from);
      breakAcross(std::move(band), tall);
      return;
    }
    if (!moveKeptGroup(band.role)) turnPage(band.role);
    fresh = true;
  }
  put(std::move(band));
}

// Where the bands that go to the next page with the one at `index` begin: the headings
// directly above it go along. Never above the body of the page, nor into columns.
size_t PageComposer::takenAlong(size_t index) const {
  while (index > fixed_ && page_.bands[index - 1].band.role == BandRole::Heading) --index;
  return index;
}

// Where the bands that go to the next page with a band of role `next` begin: the headings
// directly above it; for a total, the totals directly above it and the row they close,
// with the headings above that row.
size_t PageComposer::goesAlong(BandRole next) const {
  size_t from = page_.bands.size();
  if (next == BandRole::Total || next == BandRole::Closing) {
    while (from > fixed_ && page_.bands[from - 1].band.role == BandRole::Total) --from;
    if (from > fixed_) --from;
  }
  return takenAlong(from);
}

// Whether the band to come is the first row of a group kept together whose headers are all
// that stands above it, on this page, of that group.
bool PageComposer::startsKeptGroup() const {
  const size_t end = page_.bands.size();
  const size_t headings = takenAlong(end);
  for (size_t i = 0; i < open_; ++i) {
    const Frame& f = frames_[i];
    if (f.group.keepTogether && f.page == number_ && f.start >= headings && f.start < end) return true;
  }
  return false;
}

// The first open group whose bands on this page begin at `index` or below; the groups before
// it began above, and are repeated on the next page should the bands from `index` move.
size_t PageComposer::firstFrameFrom(size_t index) const {
  size_t k = 0;
  while (k < frames_.size() && !(frames_[k].page == number_ && frames_[k].start >= index)) ++k;
  return k;
}

// Where the page ends before a band of role `next` that does not fit on it: what goes along
// with that band, unless that would leave the page without a body.
size_t PageComposer::pageEnd(BandRole next) const {
  const size_t from = goesAlong(next);
  return from <= bodyStart_ ? page_.bands.size() : from;
}

// Ends the page before a band of the given role that does not fit on it.
void PageComposer::turnPage(BandRole next) { moveToNextPage(pageEnd(next)); }

// Starts the next page with the bands of this one from `from` on. The groups those bands
// begin are not repeated there: their own headers move.
void PageComposer::moveToNextPage(size_t from) {
  std::vector<PlacedBand> moved(std::make_move_iterator(page_.bands.begin() + qsizetype(from)),
                                std::make_move_iterator(page_.bands.end()));
  page_.bands.erase(page_.bands.begin() + qsizetype(from), page_.bands.end());
  const size_t k = firstFrameFrom(from);
  endPage();
  startPage(k);
  const size_t newStart = page_.bands.size();
  for (PlacedBand& p : moved) put(std::move(p.band));
  for (size_t j = k; j < frames_.size(); ++j) {
    frames_[j].start = frames_[j].start - from + newStart;
    frames_[j].page = number_;
  }
}

// The outermost group kept together that began on this page under something other than
// headings moves to the next page, before a band of role `next` that does not fit. True when
// one moved.
bool PageComposer::moveKeptGroup(BandRole next) {
  for (size_t i = 0; i < frames_.size(); ++i) {
    const Frame& f = frames_[i];
    if (!f.group.keepTogether || f.page != number_ || f.start <= bodyStart_ || f.start < fixed_) continue;
    const size_t from = takenAlong(f.start);
    if (from <= bodyStart_) continue;  // only headings above it: it starts where it is
    // A group that has closed fitted on this page: it moves whole, with the totals after it.
    if (i >= open_) {
      moveToNextPage(from);
      return true;
    }
    // Had it stayed, the page would end where it ends for that band: a total takes its row
    // along, also when the group comes back here, longer than a page.
    const size_t stay = pageEnd(next);
    // A group with nothing but headings yet moves whatever its length: they would go anyway.
    if (stay <= from) moveToNextPage(from);
    else moveTentatively(i, from, stay);
    return true;
  }
  return false;
}

// Moves the kept group of frame `frame` (with the headings above it, from `from` on) to the
// next page, keeping what it takes to put it back: had it stayed, the bands from `stay` on
// would have gone to the next page.
void PageComposer::moveTentatively(size_t frame, size_t from, size_t stay) {
  Tentative t;
  t.group = frames_[frame].id;
  t.frames = frames_;
  t.left = page_;
  t.stay = stay;
  // The footer of this page and the beginning of the next are the same either way; only the
  // headers repeated differ. Made now, as the page turns, so that they read what a page
  // turned here reads.
  t.footer = footer_ ? footer_(number_) : BandInstance();
  const int next = number_ + 1;
  t.header = header_ ? header_(next) : BandInstance();
  const size_t kMove = firstFrameFrom(from);
  const size_t kStay = firstFrameFrom(stay);
  t.reprints = reprints(kStay);
  std::vector<BandInstance> repeated;
  size_t counted = 0;
  for (size_t i = 0; i < kMove; ++i)
    if (frames_[i].group.reprint) repeated.push_back(t.reprints[counted++]);

  std::vector<PlacedBand> moved(std::make_move_iterator(page_.bands.begin() + qsizetype(from)),
                                std::make_move_iterator(page_.bands.end()));
  page_.bands.erase(page_.bands.begin() + qsizetype(from), page_.bands.end());
  t.leftWithout = closed(std::move(page_), t.footer);
  openPage(next, t.header, std::move(repeated));
  const size_t newStart = page_.bands.size();
  for (PlacedBand& p : moved) put(std::move(p.band));
  for (size_t j = kMove; j < frames_.size(); ++j) {
    frames_[j].start = frames_[j].start - from + newStart;
    frames_[j].page = number_;
  }
  t.continuation = page_.bands.size();
  tentative_ = std::move(t);
}

// The moved group stays moved: the page it left is final.
void PageComposer::keepMove() {
  emit_(std::move(tentative_->leftWithout));
  tentative_.reset();
}

// The moved group is longer than a page: it goes back where it began and breaks there, as if
// it had never moved.
void PageComposer::undoMove() {
  Tentative t = std::move(*tentative_);
  tentative_.reset();
  std::vector<PlacedBand> after(std::make_move_iterator(page_.bands.begin() + qsizetype(t.continuation)),
                                std::make_move_iterator(page_.bands.end()));
  const int left = t.left.number;
  std::vector<PlacedBand> tail(std::make_move_iterator(t.left.bands.begin() + qsizetype(t.stay)),
                               std::make_move_iterator(t.left.bands.end()));
  t.left.bands.erase(t.left.bands.begin() + qsizetype(t.stay), t.left.bands.end());
  emit_(closed(std::move(t.left), std::move(t.footer)));

  openPage(left + 1, std::move(t.header), std::move(t.reprints));
  const size_t tailStart = page_.bands.size();
  for (PlacedBand& p : tail) put(std::move(p.band));
  const size_t afterStart = page_.bands.size();
  for (PlacedBand& p : after) put(std::move(p.band));
  // The groups open now began before the move (where they were then, or moved with the
  // bands that went to this page) or after it, among the bands placed since.
  for (size_t j = 0; j < frames_.size(); ++j) {
    Frame& f = frames_[j];
    if (j < t.frames.size() && t.frames[j].id == f.id) {
      f.page = t.frames[j].page;
      f.start = t.frames[j].start;
      if (f.page == left && f.start >= t.stay) {
        f.page = number_;
        f.start = f.start - t.stay + tailStart;
      }
    } else {
      f.page = number_;
      f.start = f.start - t.continuation + afterStart;
    }
  }
}

// The headers repeated on this page give way, innermost first, to a band no taller than a
// page that does not fit under them. True when it fits.
bool PageComposer::makeRoom(double room, bool tall) {
  while (!tall && !fits(room) && dropRepeatedHeader()) {
  }
  return fits(room);
}

// A repeated header the band to come has no room under goes: the innermost one. False when
// the page repeats none.
bool PageComposer::dropRepeatedHeader() {
  if (bodyStart_ <= repeatStart_) return false;
  const size_t gone = bodyStart_ - 1;
  const double height = page_.bands[gone].band.height;
  page_.bands.erase(page_.bands.begin() + qsizetype(gone));
  for (size_t i = gone; i < page_.bands.size(); ++i) page_.bands[i].y -= height;
  y_ -= height;
  --bodyStart_;
  --fixed_;
  for (Frame& f : frames_)
    if (f.page == number_ && f.start > gone) --f.start;
  if (tentative_) --tentative_->continuation;
  return true;
}

// Places a band that does not fit whole on this page: as much of it as fits here, the rest on
// the next pages under the headers repeated there. A band taller than a page that only what
// goes along with it stands above cannot do better on another page.
void PageComposer::breakAcross(BandInstance band, bool tall) {
  while (!fits(roomNeeded(band))) {
    const bool bare = !bodyHasContent() || (tall && goesAlong(band.role) <= bodyStart_);
    const double cut = bodyBottom() - y_;
    if (bare && cut <= 0) {
      if (dropRepeatedHeader()) continue;
      break;  // what stands above it takes the whole page: it is drawn as it is
    }
    auto [upper, lower] = splitBand(band, cut, measure_, bare);
    if (upper.items.empty() && !bare) {
      // Nothing of it fits under what is above it: it begins on the next page.
      turnPage(band.role);
      makeRoom(roomNeeded(band), tall);
      continue;
    }
    if (upper.items.empty() && dropRepeatedHeader()) continue;
    put(std::move(upper));
    // Nothing drawn below: the band ends here, its blank rest takes no page.
    if (lower.items.empty()) return;
    band = std::move(lower);
    moveToNextPage(page_.bands.size());
  }
  put(std::move(band));
}

void PageComposer::placeColumns(std::vector<std::vector<BandInstance>> columns) {
  if (tentative_) keepMove();
  forgetClosedGroups();
  std::vector<size_t> next(columns.size(), 0);
  // When not one column can begin here, the page turns as before any band that does not fit.
  bool anyFits = false;
  for (const std::vector<BandInstance>& column : columns) anyFits = anyFits || column.empty() || fits(column.front().height);
  if (!anyFits && bodyHasContent()) turnPage(BandRole::Body);
  std::vector<double> y(columns.size(), y_);
  auto done = [&] {
    for (size_t c = 0; c < columns.size(); ++c)
      if (next[c] < columns[c].size()) return false;
    return true;
  };
  bool freshPage = !bodyHasContent();
  while (true) {
    for (size_t c = 0; c < columns.size(); ++c) {
      while (next[c] < columns[c].size()) {
        BandInstance& band = columns[c][next[c]];
        // On a fresh page the first band of a column goes in even when it is too tall.
        if (y[c] + band.height > bodyBottom() + 0.5 && !(freshPage && y[c] == y_)) break;
        const double height = band.height;
        page_.bands.push_back({y[c], std::move(band)});
        y[c] += height;
        ++next[c];
      }
    }
    if (done()) break;
    moveToNextPage(page_.bands.size());
    freshPage = true;
    std::fill(y.begin(), y.end(), y_);
  }
  y_ = *std::max_element(y.begin(), y.end());
  // Bands side by side stay where they are: none of them moves to the next page with a later band.
  fixed_ = page_.bands.size();
}

void PageComposer::breakPage() {
  if (tentative_) keepMove();
  forgetClosedGroups();
  if (bodyHasContent()) moveToNextPage(page_.bands.size());
}

void PageComposer::openGroup(GroupFrame frame) {
  forgetClosedGroups();
  frames_.push_back({std::move(frame), number_, page_.bands.size(), ++nextFrameId_});
  open_ = frames_.size();
}

void PageComposer::closeGroup() {
  // The moved group ended on the page it moved to: it fits there.
  if (tentative_ && tentative_->group == frames_[open_ - 1].id) keepMove();
  --open_;
}

void PageComposer::forgetClosedGroups() { frames_.resize(open_); }

void ColumnBuffer::placeColumns(std::vector<std::vector<BandInstance>> columns) {
  // Within a column there are no pages: the columns become one band as tall as the longest.
  BandInstance merged;
  for (std::vector<BandInstance>& column : columns) {
    double y = 0;
    for (BandInstance& band : column) {
      for (DrawItem& item : band.items) {
        item.rect.translate(0, y);
        merged.items.push_back(std::move(item));
      }
      y += band.height;
    }
    merged.height = std::max(merged.height, y);
  }
  bands.push_back(std::move(merged));
}

}  // namespace murav::report
