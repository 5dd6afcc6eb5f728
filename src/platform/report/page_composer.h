#pragma once

#include "band_split.h"
#include "render_items.h"

#include <functional>
#include <optional>
#include <vector>

// Placing evaluated bands on pages: page breaks, page header and footer, group headers
// repeated on the pages a group continues on, and groups kept together.
namespace murav::report {

// An open group as the pages see it.
struct GroupFrame {
  std::function<BandInstance()> reprint;  // the header again, on a following page; empty: not repeated
  bool keepTogether = false;
};

// Where a report's bands go: onto pages, or into a column of a side-by-side sub-report.
class BandSink {
 public:
  virtual ~BandSink() = default;
  virtual void place(BandInstance band) = 0;
  // Sub-reports side by side: each column fills from the same top; the pages break for all
  // of them together.
  virtual void placeColumns(std::vector<std::vector<BandInstance>> columns) = 0;
  // Starts a new page unless nothing has been placed on the current one yet.
  virtual void breakPage() = 0;
  virtual void openGroup(GroupFrame frame) = 0;
  virtual void closeGroup() = 0;
};

// The page's printable limits in device pixels.
struct PageGeometry {
  QPageLayout layout;
  double top = 0;     // below the top margin
  double bottom = 0;  // above the bottom margin
};

// Where a band that does not fit goes:
// - a group header, or a title, never ends a page: it moves to the next page with the band
//   that did not fit under it (and so do the headers directly above it);
// - a total (a group footer, a sub-report's summary) or the closing band never begins a page:
//   it takes along the totals directly above it and the row they close, with the headers
//   directly above that row; the groups that row belonged to are repeated over it, though
//   they have closed;
// - a group kept together moves to the next page rather than split, with the headers
//   directly above it; but one longer than a page, or one with only headers above it on its
//   page, starts where it is and breaks. Whether a group is longer than a page is known
//   only once it has run over the next page too: until it closes, the page it left is held,
//   so that it can be put back there; put back, it leaves for the next page what the band
//   that moved it takes along (a total, its row). One that began under rows and closed on
//   the page goes along whole with a total after it that does not fit;
// - the closing band needs only the room down to its lowest component;
// - a band taller than a page starts on a new page with what goes along with it, and breaks
//   at the page's foot to run on over the next (band_split.h); the first row of a kept group
//   starts under the group's header where that is;
// - the headers repeated on a page give way, innermost first, to a band that does not fit
//   under them: they never push it past the page's foot.
// Nothing is taken along when it would leave the page without a body, and bands placed side
// by side stay where they are.
class PageComposer : public BandSink {
 public:
  using PageBand = std::function<BandInstance(int page)>;
  using Emit = std::function<void(PageContent&& page)>;

  // `header` and `footer` evaluate the page header and footer of a page (either may be
  // empty); `footerHeight` is the room kept for the footer at the bottom of every page;
  // `measure` lets a band taller than a page break between the lines of its texts.
  PageComposer(PageGeometry geometry, PageBand header, PageBand footer, double footerHeight, Emit emit,
               MeasureText measure = {});

  void start();
  void finish();
  // One page with nothing on it.
  void emitBlankPage();
  int pageNumber() const { return number_; }

  void place(BandInstance band) override;
  void placeColumns(std::vector<std::vector<BandInstance>> columns) override;
  void breakPage() override;
  void openGroup(GroupFrame frame) override;
  void closeGroup() override;

 private:
  struct Frame {
    GroupFrame group;
    int page = 0;
    size_t start = 0;  // its first band on that page
    quint64 id = 0;    // tells the group from one opened later at the same depth
  };

  // A group kept together moved to the next page before it was known to fit there: the page
  // it left, as it was, and what the next page would begin with had the group stayed.
  struct Tentative {
    quint64 group = 0;
    std::vector<Frame> frames;  // as they were before the move
    PageContent left;           // the page the group left, whole
    PageContent leftWithout;    // the same page without the group, closed
    BandInstance footer;        // of the page left
    BandInstance header;        // of the next page
    std::vector<BandInstance> reprints;  // the headers repeated on the next page had the group stayed
    size_t stay = 0;            // had the group stayed, the bands from here on went to the next page
    size_t continuation = 0;    // on the next page, the first band placed after the move
  };

  void startPage(size_t framesToReprint);
  void openPage(int number, BandInstance header, std::vector<BandInstance> reprints);
  void endPage();
  PageContent closed(PageContent page, BandInstance footer) const;
  std::vector<BandInstance> reprints(size_t frames) const;
  void put(BandInstance band);
  bool fits(double height) const { return y_ + height <= bodyBottom() + 0.5; }
  double bodyBottom() const { return geometry_.bottom - footerHeight_; }
  bool bodyHasContent() const { return page_.bands.size() > bodyStart_; }
  // The room of a page's body under its page header: a band that needs more never fits.
  double pageRoom() const { return bodyBottom() - underHeader_; }
  size_t takenAlong(size_t index) const;
  size_t goesAlong(BandRole next) const;
  size_t pageEnd(BandRole next) const;
  size_t firstFrameFrom(size_t index) const;
  bool startsKeptGroup() const;
  void turnPage(BandRole next);
  void moveToNextPage(size_t from);
  bool moveKeptGroup(BandRole next);
  void moveTentatively(size_t frame, size_t from, size_t stay);
  void keepMove();
  void undoMove();
  bool makeRoom(double room, bool tall);
  bool dropRepeatedHeader();
  void breakAcross(BandInstance band, bool tall);
  void forgetClosedGroups();

  PageGeometry geometry_;
  PageBand header_;
  PageBand footer_;
  double footerHeight_;
  Emit emit_;
  MeasureText measure_;
  PageContent page_;
  int number_ = 0;
  double y_ = 0;
  double underHeader_ = 0;  // where the page header ends
  size_t repeatStart_ = 0;  // the first header repeated on the page
  size_t bodyStart_ = 0;
  size_t fixed_ = 0;  // the bands above this one on the page never move to the next page
  // The open groups, outermost first, and after them the groups that closed since the last
  // row: a total that takes that row to the next page repeats their headers over it.
  std::vector<Frame> frames_;
  size_t open_ = 0;
  quint64 nextFrameId_ = 0;
  std::optional<Tentative> tentative_;
};

// Collects the bands of a sub-report that prints beside another, to be laid out in columns.
class ColumnBuffer : public BandSink {
 public:
  std::vector<BandInstance> bands;

  void place(BandInstance band) override { bands.push_back(std::move(band)); }
  void placeColumns(std::vector<std::vector<BandInstance>> columns) override;
  void breakPage() override {}
  void openGroup(GroupFrame) override {}
  void closeGroup() override {}
};

}  // namespace murav::report
