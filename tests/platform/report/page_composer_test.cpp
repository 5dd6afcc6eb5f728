// Where bands land on the pages: the page breaks around group headers, groups kept together
// and the closing band, on bands made by hand (heights in the composer's units).

#include "platform/report/page_composer.h"

#include <gtest/gtest.h>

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
  Pages()
      : composer_(PageGeometry{QPageLayout(), kTop, kBottom}, [](int) { return band(QStringLiteral("PAGE"), kPageHeader); },
                  {}, 0, [this](PageContent&& page) { pages_.push_back(std::move(page)); }) {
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
  void rows(const QString& prefix, int count, double height = 10) {
    for (int i = 1; i <= count; ++i) composer_.place(band(prefix + QString::number(i), height));
  }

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

TEST(PageComposer, HeadersThatFillAPageFromItsTopStayThere) {
  // Nothing but headers above a row taller than what is left: moving them would leave the
  // page empty, so the row goes to the next page alone, under them repeated.
  Pages pages;
  pages.open(QStringLiteral("A"), 40);
  pages.open(QStringLiteral("B"), 40);
  pages->place(band(QStringLiteral("alto"), 20));
  EXPECT_EQ(pages.finish(), (QList<QStringList>{list({"A@10", "B@50"}), list({"+A@10", "+B@50", "alto@90"})}));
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

}  // namespace
}  // namespace murav::report
