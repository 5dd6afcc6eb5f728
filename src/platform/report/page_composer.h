#pragma once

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
// - a group kept together moves to the next page rather than split, with the headers
//   directly above it; but one longer than a page, or one with only headers above it on its
//   page, starts where it is and breaks. Whether a group is longer than a page is known
//   only once it has run over the next page too: until it closes, the page it left is held,
//   so that it can be put back there;
// - the closing band needs only the room down to its lowest component, and when it must go
//   to the next page it takes the band above it (and the headers above that) along.
// Nothing is taken along when it would leave the page without a body, and bands placed side
// by side stay where they are.
class PageComposer : public BandSink {
 public:
  using PageBand = std::function<BandInstance(int page)>;
  using Emit = std::function<void(PageContent&& page)>;

  // `header` and `footer` evaluate the page header and footer of a page (either may be
  // empty); `footerHeight` is the room kept for the footer at the bottom of every page.
  PageComposer(PageGeometry geometry, PageBand header, PageBand footer, double footerHeight, Emit emit);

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
  size_t takenAlong(size_t index) const;
  size_t firstFrameFrom(size_t index) const;
  void turnPage(BandRole next);
  void moveToNextPage(size_t from);
  bool moveKeptGroup();
  void moveTentatively(size_t frame, size_t from, size_t stay);
  void keepMove();
  void undoMove();

  PageGeometry geometry_;
  PageBand header_;
  PageBand footer_;
  double footerHeight_;
  Emit emit_;
  PageContent page_;
  int number_ = 0;
  double y_ = 0;
  size_t bodyStart_ = 0;
  size_t fixed_ = 0;  // the bands above this one on the page never move to the next page
  std::vector<Frame> frames_;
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
