// Where bands land on the pages: the page breaks around group headers, totals, groups kept
// together, the closing band and bands taller than a page, on bands made by hand (heights in
// the composer's units).

#include "platform/report/page_composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <tuple>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace murav::report {
namespace {

// A page's body runs from 10 (under a page header 10 tall) to 100.
constexpr double kTop = 0;
constexpr double kBottom = 100;
constexpr double kPageHeader = 10;

BandInstance band(const QString& name, double height, BandRole role = BandRole::Body) {
  BandInstance b;
  b.height = height;
  b.role = role;
  DrawItem item;
  item.text = name;
  item.rect = QRectF(0, 0, 10, height);
  b.items.push_back(item);
  return b;
}

BandInstance heading(const QString& name, double height = 10) { return band(name, height, BandRole::Heading); }
BandInstance total(const QString& name, double height = 10) { return band(name, height, BandRole::Total); }

// A band of `lines` lines of text 10 tall, each an item of its own ("name.1", "name.2"...):
// it breaks between them.
BandInstance lines(const QString& name, int lines, BandRole role = BandRole::Body) {
  BandInstance b;
  b.height = 10.0 * lines;
  b.role = role;
  for (int i = 0; i < lines; ++i) {
    DrawItem item;
    item.text = QStringLiteral("%1.%2").arg(name).arg(i + 1);
    item.rect = QRectF(0, 10.0 * i, 10, 10);
    b.items.push_back(item);
  }
  return b;
}

// A closing band `height` tall whose lowest component ends at `contentBottom`.
BandInstance closing(const QString& name, double height, double contentBottom) {
  BandInstance b = band(name, height, BandRole::Closing);
  b.items.front().rect.setHeight(contentBottom);
  return b;
}

// The composer and the pages it gave: each page as "name@y" of its bands after the page
// header, the headers repeated on it marked "+".
class Pages {
 public:
  explicit Pages(MeasureText measure = {}, double bottom = kBottom)
      : composer_(PageGeometry{QPageLayout(), kTop, bottom}, [](int) { return band(QStringLiteral("PAGE"), kPageHeader); },
                  {}, 0, [this](PageContent&& page) { pages_.push_back(std::move(page)); }, std::move(measure)) {
    composer_.start();
  }

  PageComposer& operator*() { return composer_; }
  PageComposer* operator->() { return &composer_; }

  // A group whose header is `name`, repeated as "+name" on the pages it continues on.
  void open(const QString& name, double height = 10, bool keepTogether = false) {
    GroupFrame f;
    f.keepTogether = keepTogether;
    f.reprint = [name, height] { return band(QStringLiteral("+") + name, height); };
    composer_.openGroup(std::move(f));
    composer_.place(heading(name, height));
  }
  // Closes the innermost group under its footer `name`, if any.
  void close(const QString& footer = {}) {
    if (!footer.isEmpty()) composer_.place(total(footer));
    composer_.closeGroup();
  }
  void rows(const QString& prefix, int count, double height = 10) {
    for (int i = 1; i <= count; ++i) composer_.place(band(prefix + QString::number(i), height));
  }

  // The pages as they were given, once finish() has run.
  const std::vector<PageContent>& given() const { return pages_; }

  QList<QStringList> finish() {
    composer_.finish();
    QList<QStringList> out;
    for (const PageContent& p : pages_) {
      QStringList bands;
      for (const PlacedBand& b : p.bands) {
        const QString name = b.band.items.empty() ? QString() : b.band.items.front().text;
        if (name != QStringLiteral("PAGE")) bands << QStringLiteral("%1@%2").arg(name).arg(b.y);
      }
      out.append(bands);
    }
    return out;
  }

 private:
  PageComposer composer_;
  std::vector<PageContent> pages_;
};

QStringList list(std::initializer_list<const char*> names) {
  QStringList out;
  for (const char* n : names) out << QString::fromUtf8(n);
  return out;
}

TEST(PageComposer, AGroupHeaderNeverEndsAPageAndIsNeverRepeatedOverItself) {
  // Rows of 10 above an account's header and a day's header, then two rows of the day.
  struct Case {
    int rowsAbove;
    QList<QStringList> pages;
  };
  const Case cases[] = {
      // Both headers fit at 80 and 90, the day's first row does not: they go to the next page
      // with it, and are not repeated there over themselves.
      {7,
       {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60", "r7@70"}),
        list({"CONTA@10", "DIA@20", "d1@30", "d2@40"})}},
      // The day's first row fits under them: they stay, and are repeated over the second.
      {6,
       {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60", "CONTA@70", "DIA@80", "d1@90"}),
        list({"+CONTA@10", "+DIA@20", "d2@30"})}},
      // The account's header itself does not fit: it starts the next page, once.
      {9,
       {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60", "r7@70", "r8@80", "r9@90"}),
        list({"CONTA@10", "DIA@20", "d1@30", "d2@40"})}},
  };
  for (const Case& c : cases) {
    Pages pages;
    pages.rows(QStringLiteral("r"), c.rowsAbove);
    pages.open(QStringLiteral("CONTA"));
    pages.open(QStringLiteral("DIA"));
    pages.rows(QStringLiteral("d"), 2);
    EXPECT_EQ(pages.finish(), c.pages) << c.rowsAbove << " rows above";
  }
}

TEST(PageComposer, ATotalNeverBeginsAPageWithoutTheRowItCloses) {
  // An account's header and a day's, `rows` rows of the day, the day's footer and the
  // account's: a total that does not fit takes the totals above it and the last row along,
  // under the headers of the groups that row was in, though the day's has closed.
  struct Case {
    int rows;
    QList<QStringList> pages;
  };
  const Case cases[] = {
      // Room for both totals under the last row.
      {5, {list({"CONTA@10", "DIA@20", "d1@30", "d2@40", "d3@50", "d4@60", "d5@70", "SALDO@80", "RESUMO@90"})}},
      // The account's total does not fit: it takes the day's and the last row along.
      {6,
       {list({"CONTA@10", "DIA@20", "d1@30", "d2@40", "d3@50", "d4@60", "d5@70"}),
        list({"+CONTA@10", "+DIA@20", "d6@30", "SALDO@40", "RESUMO@50"})}},
      // Neither fits: the day's takes the last row along.
      {7,
       {list({"CONTA@10", "DIA@20", "d1@30", "d2@40", "d3@50", "d4@60", "d5@70", "d6@80"}),
        list({"+CONTA@10", "+DIA@20", "d7@30", "SALDO@40", "RESUMO@50"})}},
  };
  for (const Case& c : cases) {
    Pages pages;
    pages.open(QStringLiteral("CONTA"));
    pages.open(QStringLiteral("DIA"));
    pages.rows(QStringLiteral("d"), c.rows);
    pages.close(QStringLiteral("SALDO"));
    pages.close(QStringLiteral("RESUMO"));
    EXPECT_EQ(pages.finish(), c.pages) << c.rows << " rows";
  }
}

TEST(PageComposer, AKeptGroupThatClosedMovesWholeWithTheTotalAfterIt) {
  // The kept group began under rows and closed on this page; its function's total does not
  // fit under it: the group goes to the next page whole rather than lose its last row.
  Pages pages;
  pages.open(QStringLiteral("FUNCAO"));
  pages.rows(QStringLiteral("a"), 3);
  pages.open(QStringLiteral("RECURSO"), 10, true);
  pages.rows(QStringLiteral("b"), 3);
  pages.close(QStringLiteral("SUBRECURSO"));
  pages.close(QStringLiteral("SUBFUNCAO"));
  EXPECT_EQ(pages.finish(), (QList<QStringList>{
                                list({"FUNCAO@10", "a1@20", "a2@30", "a3@40"}),
                                list({"+FUNCAO@10", "RECURSO@20", "b1@30", "b2@40", "b3@50", "SUBRECURSO@60", "SUBFUNCAO@70"}),
                            }));
}

TEST(PageComposer, AGrandTotalTakenToTheNextPageStaysUnderTheCaptions) {
  // The captions head the rows as a group over all of them, closed by the time the closing
  // band comes: it takes the last row along, and the captions are repeated over them.
  Pages pages;
  pages.open(QStringLiteral("TITULOS"));
  pages.rows(QStringLiteral("r"), 8);
  pages.close();
  pages->place(closing(QStringLiteral("fim"), 30, 15));
  EXPECT_EQ(pages.finish(), (QList<QStringList>{list({"TITULOS@10", "r1@20", "r2@30", "r3@40", "r4@50", "r5@60", "r6@70", "r7@80"}),
                                                list({"+TITULOS@10", "r8@20", "fim@30"})}));
}

TEST(PageComposer, BandsTallerThanAPageAndHeadersThatLeaveNoRoom) {
  // A page's body is 90 tall. A band of 12 lines (120) never fits on one: it starts on a new
  // page with what goes along with it and breaks between its lines, running on under the
  // headers repeated; the first row of a kept group starts under its header where that is.
  // Headers repeated over a page give way, innermost first, to a row they leave no room for.
  struct Case {
    const char* what;
    std::function<void(Pages&)> print;
    QList<QStringList> pages;
  };
  const Case cases[] = {
      {"after a group's header",
       [](Pages& p) {
         p.rows(QStringLiteral("r"), 5);
         p.open(QStringLiteral("H"));
         p->place(lines(QStringLiteral("T"), 12));
       },
       {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50"}), list({"H@10", "T.1@20"}), list({"+H@10", "T.9@20"})}},
      {"the first row of a kept group",
       [](Pages& p) {
         p.rows(QStringLiteral("r"), 5);
         p.open(QStringLiteral("K"), 10, true);
         p->place(lines(QStringLiteral("T"), 12));
       },
       {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "K@60", "T.1@70"}), list({"+K@10", "T.4@20"}),
        list({"+K@10", "T.12@20"})}},
      {"the closing band, with the last row",
       [](Pages& p) {
         p.rows(QStringLiteral("r"), 8);
         p->place(lines(QStringLiteral("C"), 12, BandRole::Closing));
       },
       {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60", "r7@70"}), list({"r8@10", "C.1@20"}), list({"C.9@10"})}},
      {"headers repeated 80 tall over rows of 20",
       [](Pages& p) {
         p.open(QStringLiteral("A"), 40);
         p.open(QStringLiteral("B"), 40);
         p.rows(QStringLiteral("x"), 3, 20);
       },
       {list({"A@10", "B@50"}), list({"+A@10", "x1@50", "x2@70"}), list({"+A@10", "x3@50"})}},
      {"headers that went along leaving no room for the row, repeated over it",
       [](Pages& p) {
         p.rows(QStringLiteral("r"), 1);
         p.open(QStringLiteral("A"), 25);
         p.open(QStringLiteral("B"), 25);
         p.open(QStringLiteral("C"), 25);
         p.rows(QStringLiteral("x"), 1, 30);
       },
       {list({"r1@10"}), list({"A@10", "B@35", "C@60"}), list({"+A@10", "+B@35", "x1@60"})}},
  };
  for (const Case& c : cases) {
    Pages pages;
    c.print(pages);
    EXPECT_EQ(pages.finish(), c.pages) << c.what;
  }
}

TEST(PageComposer, ABandTallerThanAPageBreaksItsTextBetweenLinesAndRunsItsFrameOn) {
  // A framed memo of twelve lines with a note at its foot, after five rows. The measure
  // counts a text's lines, 10 each.
  const MeasureText measure = [](const QFont&, int, double, const QString& text) { return 10.0 * (text.count(u'\n') + 1); };
  QStringList text;
  for (int i = 1; i <= 12; ++i) text << QStringLiteral("linha %1").arg(i);
  BandInstance memo;
  memo.height = 130;
  DrawItem frame;
  frame.kind = DrawItem::Kind::Shape;
  frame.rect = QRectF(0, 0, 50, 130);
  DrawItem words;
  words.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  words.text = text.join(u'\n');
  words.rect = QRectF(1, 0, 48, 120);
  DrawItem note;
  note.text = QStringLiteral("nota");
  note.rect = QRectF(1, 120, 48, 10);
  memo.items = {frame, words, note};

  Pages pages(measure);
  pages.rows(QStringLiteral("r"), 5);
  pages->place(memo);
  pages.finish();
  const std::vector<PageContent>& given = pages.given();
  ASSERT_EQ(given.size(), 3u);
  // Each page: the y of the memo's part, its frame's height, its text and what else it holds.
  struct Part {
    double y;
    double frame;
    QString text;
  };
  const auto part = [](const PageContent& page) {
    const PlacedBand& b = page.bands.back();
    QStringList texts;
    double frameHeight = 0;
    for (const DrawItem& item : b.band.items) {
      if (item.kind == DrawItem::Kind::Shape) frameHeight = item.rect.height();
      else texts << QStringLiteral("%1@%2").arg(item.text).arg(item.rect.top());
    }
    return std::tuple{b.y, frameHeight, texts};
  };
  EXPECT_EQ(part(given[1]), std::tuple(10.0, 90.0, QStringList{text.mid(0, 9).join(u'\n') + QStringLiteral("@0")}));
  EXPECT_EQ(part(given[2]),
            std::tuple(10.0, 40.0, QStringList{text.mid(9).join(u'\n') + QStringLiteral("@0"), QStringLiteral("nota@30")}));
}

// Pages with a body 1000 tall, from 10 to 1010, for bands many pages tall.
constexpr double kTallBottom = 1010;

// The items drawn below their band's foot (over the band under it) or the page's, as
// "text on page n": a wrapped text as far down as `measure` says its lines reach.
QStringList drawnOutside(const std::vector<PageContent>& pages, const MeasureText& measure = {}) {
  QStringList out;
  for (const PageContent& page : pages)
    for (const PlacedBand& b : page.bands)
      for (const DrawItem& item : b.band.items) {
        double bottom = item.shown >= 0 ? item.rect.top() + item.shown : item.rect.bottom();
        if (measure && (item.flags & Qt::TextWordWrap))
          bottom = std::max(bottom, item.rect.top() + measure(item.font, item.flags, item.rect.width(), item.text));
        if (bottom > b.band.height + 0.01 || b.y + bottom > kTallBottom + 0.01)
          out << QStringLiteral("%1 on page %2").arg(item.text.left(20)).arg(page.number);
      }
  return out;
}

TEST(PageComposer, WhatFollowsAPictureTallerThanAPageBeginsRightUnderIt) {
  // Three rows, then a picture 2500 tall, maybe with a caption under it, then a row. The
  // picture starts a page and is cut at its foot; no blank page follows it: the next row, or
  // the caption, begins the next page.
  struct Case {
    const char* what;
    bool caption;
    QList<QStringList> pages;
  };
  const Case cases[] = {
      {"the picture alone", false, {list({"r1@10", "r2@110", "r3@210"}), list({"foto@10"}), list({"depois@10"})}},
      {"a caption under it", true,
       {list({"r1@10", "r2@110", "r3@210"}), list({"foto@10"}), list({"legenda@10", "depois@30"})}},
  };
  for (const Case& c : cases) {
    BandInstance tall = band(QStringLiteral("foto"), 2500);
    tall.items.front().kind = DrawItem::Kind::Image;
    if (c.caption) {
      DrawItem caption;
      caption.text = QStringLiteral("legenda");
      caption.rect = QRectF(0, 2500, 10, 20);
      tall.items.push_back(caption);
      tall.height = 2520;
    }
    Pages pages({}, kTallBottom);
    pages.rows(QStringLiteral("r"), 3, 100);
    pages->place(tall);
    pages->place(band(QStringLiteral("depois"), 20));
    EXPECT_EQ(pages.finish(), c.pages) << c.what;
    EXPECT_EQ(drawnOutside(pages.given()), QStringList()) << c.what;
  }
}

TEST(PageComposer, ATextOfManyPagesBreaksUnderItsLastWholeLineOnEachPage) {
  // 400 lines of 12: 83 lines (996) a page, and the 68 left (816) on the fifth, where the
  // next row follows them.
  const MeasureText measure = [](const QFont&, int, double, const QString& text) { return 12.0 * (text.count(u'\n') + 1); };
  QStringList lines;
  for (int i = 1; i <= 400; ++i) lines << QStringLiteral("l%1").arg(i, 3, 10, QLatin1Char('0'));
  BandInstance memo;
  memo.height = 4800;
  DrawItem words;
  words.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
  words.text = lines.join(u'\n');
  words.rect = QRectF(0, 0, 50, 4800);
  memo.items = {words};

  Pages pages(measure, kTallBottom);
  pages->place(memo);
  pages->place(band(QStringLiteral("depois"), 20));
  pages.finish();
  const std::vector<PageContent>& given = pages.given();
  ASSERT_EQ(given.size(), 5u);
  QStringList printed;
  for (const PageContent& page : given) {
    const DrawItem& part = page.bands[1].band.items.front();
    // The part's box holds its lines.
    EXPECT_GE(part.rect.height(), measure({}, 0, 0, part.text)) << "page " << page.number;
    printed += part.text.split(u'\n');
  }
  EXPECT_EQ(printed, lines);
  EXPECT_EQ(given[4].bands[1].band.items.front().text.count(u'\n') + 1, 68);
  ASSERT_EQ(given[4].bands.size(), 3u);
  EXPECT_EQ(given[4].bands[2].y, 826);
  EXPECT_EQ(drawnOutside(given, measure), QStringList());
}

TEST(PageComposer, AKeptGroupMovesWholeOnlyWhenItFitsOnThePageItMovesTo) {
  // A function's header and five rows, then an entity's header and a kept group of a header
  // and `rows` rows, that does not fit in what is left of the page.
  struct Case {
    int rows;
    QList<QStringList> pages;
  };
  const Case cases[] = {
      // Five rows fit on a page of their own: the group moves there, the entity's header with it.
      {5,
       {list({"FUNCAO@10", "a1@20", "a2@30", "a3@40", "a4@50", "a5@60"}),
        list({"+FUNCAO@10", "ENTIDADE@20", "RECURSO@30", "b1@40", "b2@50", "b3@60", "b4@70", "b5@80"})}},
      // Twelve do not fit on any page: the group starts where it is and continues under its
      // headers repeated.
      {12,
       {list({"FUNCAO@10", "a1@20", "a2@30", "a3@40", "a4@50", "a5@60", "ENTIDADE@70", "RECURSO@80", "b1@90"}),
        list({"+FUNCAO@10", "+ENTIDADE@20", "+RECURSO@30", "b2@40", "b3@50", "b4@60", "b5@70", "b6@80", "b7@90"}),
        list({"+FUNCAO@10", "+ENTIDADE@20", "+RECURSO@30", "b8@40", "b9@50", "b10@60", "b11@70", "b12@80"})}},
  };
  for (const Case& c : cases) {
    Pages pages;
    pages.open(QStringLiteral("FUNCAO"));
    pages.rows(QStringLiteral("a"), 5);
    pages.open(QStringLiteral("ENTIDADE"));
    pages.open(QStringLiteral("RECURSO"), 10, true);
    pages.rows(QStringLiteral("b"), c.rows);
    for (int i = 0; i < 3; ++i) pages->closeGroup();
    EXPECT_EQ(pages.finish(), c.pages) << c.rows << " rows";
  }
}

TEST(PageComposer, AKeptGroupUnderHeadingsAloneStartsWhereItIs) {
  // A function's first page: its header and the entity's are all that is above the kept
  // group, so the group starts under them rather than leave them alone on the page.
  Pages pages;
  pages.open(QStringLiteral("FUNCAO"));
  pages.open(QStringLiteral("ENTIDADE"));
  pages.open(QStringLiteral("RECURSO"), 10, true);
  pages.rows(QStringLiteral("b"), 8);
  EXPECT_EQ(pages.finish(),
            (QList<QStringList>{
                list({"FUNCAO@10", "ENTIDADE@20", "RECURSO@30", "b1@40", "b2@50", "b3@60", "b4@70", "b5@80", "b6@90"}),
                list({"+FUNCAO@10", "+ENTIDADE@20", "+RECURSO@30", "b7@40", "b8@50"}),
            }));
}

TEST(PageComposer, AKeptGroupPutBackKeepsTheGroupsOpenedAfterItMoved) {
  // The kept group moves, opens a nested group on the page it moved to, and only then runs
  // over that page: it goes back, and the nested group is repeated on the page after,
  // together with the kept one.
  Pages pages;
  pages.rows(QStringLiteral("a"), 6);
  pages.open(QStringLiteral("K"), 10, true);
  pages.rows(QStringLiteral("k"), 3);
  pages.open(QStringLiteral("N"));
  pages.rows(QStringLiteral("n"), 7);
  EXPECT_EQ(pages.finish(), (QList<QStringList>{
                                list({"a1@10", "a2@20", "a3@30", "a4@40", "a5@50", "a6@60", "K@70", "k1@80", "k2@90"}),
                                list({"+K@10", "k3@20", "N@30", "n1@40", "n2@50", "n3@60", "n4@70", "n5@80", "n6@90"}),
                                list({"+K@10", "+N@20", "n7@30"}),
                            }));
}

TEST(PageComposer, TheClosingBandNeedsOnlyTheRoomOfItsContent) {
  // Seven rows fill 10..80. A closing band 30 tall whose signatures end at 15 stays on the
  // page; one whose signatures end at 25 does not fit, and takes the last row along.
  struct Case {
    double contentBottom;
    QList<QStringList> pages;
  };
  const Case cases[] = {
      {15, {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60", "r7@70", "fim@80"})}},
      {25, {list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60"}), list({"r7@10", "fim@20"})}},
  };
  for (const Case& c : cases) {
    Pages pages;
    pages.rows(QStringLiteral("r"), 7);
    pages->place(closing(QStringLiteral("fim"), 30, c.contentBottom));
    EXPECT_EQ(pages.finish(), c.pages) << "content to " << c.contentBottom;
  }
}

TEST(PageComposer, TheClosingBandTakesTheHeadingsAboveTheBandItTakesAlong) {
  // The band above the closing one is a list's only row under its title: both go along.
  Pages pages;
  pages.rows(QStringLiteral("r"), 6);
  pages->place(heading(QStringLiteral("titulo")));
  pages.rows(QStringLiteral("t"), 1);
  pages->place(closing(QStringLiteral("fim"), 20, 20));
  EXPECT_EQ(pages.finish(), (QList<QStringList>{list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60"}),
                                                list({"titulo@10", "t1@20", "fim@30"})}));
}

TEST(PageComposer, BandsSideBySideNeverMoveWithALaterBand) {
  // Two columns end the page; the closing band that does not fit under them goes alone
  // rather than take the last band of a column out of its place.
  Pages pages;
  pages.rows(QStringLiteral("r"), 5);
  std::vector<std::vector<BandInstance>> columns(2);
  for (int i = 1; i <= 3; ++i) columns[0].push_back(band(QStringLiteral("a%1").arg(i), 10));
  columns[1].push_back(band(QStringLiteral("b1"), 10));
  pages->placeColumns(std::move(columns));
  pages->place(closing(QStringLiteral("fim"), 20, 20));
  EXPECT_EQ(pages.finish(), (QList<QStringList>{list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "a1@60", "a2@70", "a3@80",
                                                      "b1@60"}),
                                                list({"fim@10"})}));
}

TEST(PageComposer, OtherBandsNeedTheirWholeHeight) {
  // A row whose blank bottom would run past the page goes to the next page whole.
  Pages pages;
  pages.rows(QStringLiteral("r"), 8);
  BandInstance row = band(QStringLiteral("r9"), 20);
  row.items.front().rect.setHeight(5);
  pages->place(std::move(row));
  EXPECT_EQ(pages.finish(), (QList<QStringList>{list({"r1@10", "r2@20", "r3@30", "r4@40", "r5@50", "r6@60", "r7@70", "r8@80"}),
                                                list({"r9@10"})}));
}

// A report of random shape: nested groups, some kept together, some with their headers
// repeated, some with footers, rows of various heights, maybe a title and a summary. What
// is placed is recorded with the groups open around each band.
class RandomReport {
 public:
  struct Placed {
    QString name;
    BandRole role;
    double height;
    std::vector<int> groups;  // open around it, outermost first; a header's own group last
  };
  struct Group {
    bool keep = false;
    double reprint = 0;  // the height of its header repeated; 0 when not repeated
  };

  RandomReport(unsigned seed, Pages& pages) : random_(seed), pages_(pages) {
    if (chance(0.5)) put(heading(QStringLiteral("T")));
    for (int i = between(1, 5); i > 0; --i) chance(0.8) ? group(1) : row();
    if (chance(0.4)) put(total(QStringLiteral("S"), oneOf({5, 10, 15})));
    else if (chance(0.5)) put(closing(QStringLiteral("S"), 30, 15));
  }

  std::vector<Placed> placed;
  std::vector<Group> groups;

 private:
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double oneOf(std::initializer_list<double> values) { return values.begin()[between(0, int(values.size()) - 1)]; }

  void put(BandInstance band) {
    placed.push_back({band.items.front().text, band.role, band.height, open_});
    pages_->place(std::move(band));
  }
  void row() { put(band(QStringLiteral("r%1").arg(++rows_), oneOf({5, 10, 15, 20, 30}))); }

  void group(int depth) {
    const int id = int(groups.size());
    const QString name = QString::number(id);
    Group g;
    g.keep = chance(0.4);
    const bool header = chance(0.85);
    const double height = oneOf({5, 10, 15});
    if (header && chance(0.7)) g.reprint = height;
    groups.push_back(g);
    GroupFrame frame;
    frame.keepTogether = g.keep;
    if (g.reprint > 0) frame.reprint = [name, height] { return band(QStringLiteral("+H") + name, height); };
    open_.push_back(id);
    pages_->openGroup(std::move(frame));
    if (header) put(heading(QStringLiteral("H") + name, height));
    for (int i = between(1, 5); i > 0; --i) depth < 3 && chance(0.35) ? group(depth + 1) : row();
    if (chance(0.75)) put(total(QStringLiteral("F") + name, oneOf({5, 10, 15})));
    pages_->closeGroup();
    open_.pop_back();
  }

  std::mt19937 random_;
  Pages& pages_;
  std::vector<int> open_;
  int rows_ = 0;
};

// What the pages of a random report break of the composer's promises, each as "what on page n".
QStringList brokenPromises(const RandomReport& report, const std::vector<PageContent>& pages, double bottom) {
  QStringList broken;
  const auto isTotal = [](BandRole r) { return r == BandRole::Total || r == BandRole::Closing; };
  QStringList printed;      // the bands placed, as the pages hold them
  std::vector<int> pageOf;  // of each of them
  std::vector<std::pair<qsizetype, qsizetype>> bodies;  // of each page, its first band and the one after its last
  for (size_t p = 0; p < pages.size(); ++p) {
    const QString where = QStringLiteral(" on page %1").arg(p + 1);
    double y = kPageHeader;
    const qsizetype start = printed.size();
    for (const PlacedBand& b : pages[p].bands) {
      const QString name = b.band.items.front().text;
      if (name == QStringLiteral("PAGE")) continue;
      if (std::abs(b.y - y) > 0.01)
        broken << QStringLiteral("%1 at %2, not under what is above it").arg(name).arg(b.y) + where;
      y = b.y + b.band.height;
      for (const DrawItem& item : b.band.items)
        if (b.y + item.rect.bottom() > bottom + 0.5) broken << QStringLiteral("%1 drawn past the foot").arg(name) + where;
      if (!name.startsWith(u'+')) {
        printed << name;
        pageOf.push_back(int(p));
      } else if (printed.size() > start) {
        broken << QStringLiteral("%1 repeated under the body").arg(name) + where;
      } else if (std::any_of(pages[p].bands.begin(), pages[p].bands.end(),
                             [&](const PlacedBand& o) { return o.band.items.front().text == name.mid(1); })) {
        broken << QStringLiteral("%1 repeated over itself").arg(name) + where;
      }
    }
    if (printed.size() == start) broken << QStringLiteral("no body") + where;
    bodies.emplace_back(start, printed.size());
  }
  QStringList placed;
  for (const RandomReport::Placed& b : report.placed) placed << b.name;
  if (printed != placed) return broken << QStringLiteral("printed: ") + printed.join(u' ');

  for (size_t p = 0; p < bodies.size(); ++p) {
    const auto [first, end] = bodies[p];
    if (first == end) continue;
    const QString where = QStringLiteral(" on page %1").arg(p + 1);
    if (isTotal(report.placed[size_t(first)].role))
      broken << printed[first] + QStringLiteral(" opens the page") + where;
    if (report.placed[size_t(end - 1)].role == BandRole::Heading && p + 1 < pages.size())
      broken << printed[end - 1] + QStringLiteral(" ends the page") + where;
  }

  // An outermost kept group over more than one page began under headings alone, or is longer
  // than a page with what goes along with it: the headings right above it, the repeated
  // headers of the groups around it and the totals right after it.
  for (size_t g = 0; g < report.groups.size(); ++g) {
    const auto in = [&](size_t i) {
      const std::vector<int>& open = report.placed[i].groups;
      return std::find(open.begin(), open.end(), int(g)) != open.end();
    };
    const size_t count = report.placed.size();
    size_t first = 0;
    while (first < count && !in(first)) ++first;
    if (!report.groups[g].keep || first == count) continue;
    const std::vector<int>& around = report.placed[first].groups;
    if (std::any_of(around.begin(), around.end(), [&](int o) { return o != int(g) && report.groups[size_t(o)].keep; })) continue;
    size_t last = first;
    double need = 0;
    for (size_t i = first; i < count && (in(i) || isTotal(report.placed[i].role)); ++i) {
      need += report.placed[i].height;
      if (in(i)) last = i;
    }
    if (pageOf[first] == pageOf[last]) continue;
    bool underHeadings = true;
    for (size_t i = first; i > 0 && pageOf[i - 1] == pageOf[first]; --i)
      underHeadings = underHeadings && report.placed[i - 1].role == BandRole::Heading;
    size_t above = first;
    while (above > 0 && report.placed[above - 1].role == BandRole::Heading) need += report.placed[--above].height;
    for (int o : around) {
      const bool moves = std::any_of(report.placed.begin() + qsizetype(above), report.placed.begin() + qsizetype(first),
                                     [&](const RandomReport::Placed& h) { return !h.groups.empty() && h.groups.back() == o; });
      if (o != int(g) && !moves) need += report.groups[size_t(o)].reprint;
    }
    if (!underHeadings && need <= bottom - kPageHeader)
      broken << QStringLiteral("group %1 split over pages %2 to %3").arg(g).arg(pageOf[first] + 1).arg(pageOf[last] + 1);
  }
  return broken;
}

TEST(PageComposer, RandomReportsKeepThePromisesOfThePages) {
  // Some thousands of random reports on pages whose body is 140 tall: every band once, in
  // order, right under the one above it and above the foot; no page begins with a total
  // (its rows all on earlier pages) or ends with a heading; no header repeated over itself;
  // a kept group split only where it began under headings alone or is longer than a page.
  constexpr double bottom = 150;
  int failing = 0;
  for (unsigned seed = 1; seed <= 3000; ++seed) {
    Pages pages({}, bottom);
    const RandomReport report(seed, pages);
    pages.finish();
    const QStringList broken = brokenPromises(report, pages.given(), bottom);
    if (broken.isEmpty()) continue;
    if (++failing <= 3) ADD_FAILURE() << "seed " << seed << ": " << broken.join(QStringLiteral("; ")).toStdString();
  }
  EXPECT_EQ(failing, 0) << "of 3000 reports";
}

}  // namespace
}  // namespace murav::report
