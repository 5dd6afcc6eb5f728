#include "platform/widgets/column_fit.h"
#include "support/header_drag.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <numeric>

using namespace murav::widgets;

namespace {

int sum(const QList<int>& widths) { return std::accumulate(widths.begin(), widths.end(), 0); }

}  // namespace

TEST(FitWidths, NarrowColumnsKeepWhatTheyWantAndWideOnesShareTheRest) {
  const struct {
    const char* what;
    QList<int> wanted, floors;
    int available;
    QList<int> widths;
  } cases[] = {
      {"all fit: the room left goes to the last column", {40, 100, 60}, {30, 30, 30}, 300, {40, 100, 160}},
      {"a hidden last column leaves the room to the one before", {40, 100, 0}, {30, 30, 0}, 300, {40, 260, 0}},
      // A tax id and a kind keep their 120 and 50; the name and the error share 330.
      {"two wide texts share what the narrow ones leave", {120, 400, 50, 600}, {40, 40, 40, 40}, 500, {120, 165, 50, 165}},
      {"a column that wants less than its share keeps it", {60, 400, 50, 140}, {40, 40, 40, 40}, 400, {60, 150, 50, 140}},
      {"the pixels a share cannot split go to the cut columns", {300, 300, 300}, {10, 10, 10}, 100, {34, 33, 33}},
      {"titles alone wider than the list: the titles whole", {200, 200}, {90, 80}, 100, {90, 80}},
      {"a cut column never goes below its title", {20, 500}, {20, 150}, 160, {20, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<int> widths = fitWidths(c.wanted, c.floors, c.available);
    EXPECT_EQ(widths, c.widths);
    if (sum(c.floors) < c.available) EXPECT_EQ(sum(widths), c.available);
  }
}

namespace {

// A register's list as the person sees it: a code, a tax id, a long name, a short kind.
QStandardItemModel* register_(QObject* parent) {
  auto* model = new QStandardItemModel(0, 4, parent);
  model->setHorizontalHeaderLabels({"Código", "CPF", "Nome", "Tipo"});
  for (const char* name : {"MARIA DAS DORES FICTÍCIA DE ALBUQUERQUE E SILVA NETA DA COSTA PEREIRA",
                           "JOSÉ INVENTADO DOS SANTOS"})
    model->appendRow({new QStandardItem("1"), new QStandardItem("123.456.789-09"), new QStandardItem(name),
                      new QStandardItem("P")});
  return model;
}

int wholeWidth(QAbstractItemView* view, int column) {
  QHeaderView* header = qobject_cast<QTableView*>(view) ? static_cast<QTableView*>(view)->horizontalHeader()
                                                        : static_cast<QTreeView*>(view)->header();
  int widest = header->sectionSizeHint(column);
  for (int r = 0; r < view->model()->rowCount(); ++r) {
    const QString text = view->model()->index(r, column).data().toString();
    widest = std::max(widest, view->fontMetrics().horizontalAdvance(text));
  }
  return widest;
}

}  // namespace

TEST(ColumnFit, AListSharesItsWidthByWhatItsColumnsHold) {
  QTableView view;
  view.setModel(register_(&view));
  view.resize(520, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  fitColumnsToContent(&view);
  fitColumnsNow(&view);
  QHeaderView* h = view.horizontalHeader();
  // The code, the tax id and the kind whole; the name takes the rest of the list.
  for (int c : {0, 1, 3}) EXPECT_GE(h->sectionSize(c), wholeWidth(&view, c)) << c;
  EXPECT_LT(h->sectionSize(2), wholeWidth(&view, 2));
  EXPECT_EQ(h->length(), view.viewport()->width());
  EXPECT_LT(h->sectionSize(3), 2 * wholeWidth(&view, 3)) << "the kind is not left half empty";

  // Wider, every text whole, and the list still filled to its edge.
  view.resize(1400, 200);
  EXPECT_TRUE(QTest::qWaitFor([&] { return h->sectionSize(2) >= wholeWidth(&view, 2); }));
  EXPECT_EQ(h->length(), view.viewport()->width());

  // New rows with a longer tax id widen its column when events run.
  auto* model = static_cast<QStandardItemModel*>(view.model());
  model->appendRow({new QStandardItem("2"), new QStandardItem("12.345.678/0001-95 (matriz)"),
                    new QStandardItem("ÓRGÃO"), new QStandardItem("J")});
  EXPECT_TRUE(QTest::qWaitFor([&] { return h->sectionSize(1) >= wholeWidth(&view, 1); }));
}

// A column the person drags keeps its width: new rows, a resize, nothing refits the list.
TEST(ColumnFit, APersonsDragStopsTheFitting) {
  QTableView view;
  view.setModel(register_(&view));
  view.resize(900, 200);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  fitColumnsToContent(&view);
  fitColumnsNow(&view);
  QHeaderView* h = view.horizontalHeader();
  EXPECT_FALSE(columnWidthsKept(&view));

  // The edge between the tax id and the name, dragged 60 pixels to the right.
  const int before = h->sectionSize(1);
  murav::testing::dragColumnEdge(h, 1, before + 60);
  ASSERT_EQ(h->sectionSize(1), before + 60);
  EXPECT_TRUE(columnWidthsKept(&view));

  static_cast<QStandardItemModel*>(view.model())->appendRow({new QStandardItem("3")});
  view.resize(700, 200);
  QTest::qWait(400);
  EXPECT_EQ(h->sectionSize(1), before + 60);
}

// Shown, a tree or table with a visible header fits its columns; lists with a rule of their
// own (stretched sections) or without titles (a calendar, the folder tree) are left alone.
TEST(ColumnFit, EveryListOfTheApplicationFitsWhenShown) {
  fitEveryListsColumns(qApp);
  QTreeView tree;
  tree.setModel(register_(&tree));
  QTableView stretched;
  stretched.setModel(register_(&stretched));
  stretched.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  QTreeView untitled;
  untitled.setModel(register_(&untitled));
  untitled.setHeaderHidden(true);
  for (QWidget* w : std::initializer_list<QWidget*>{&tree, &stretched, &untitled}) {
    w->resize(600, 200);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  EXPECT_TRUE(fitsColumnsToContent(&tree));
  EXPECT_FALSE(fitsColumnsToContent(&stretched));
  EXPECT_FALSE(fitsColumnsToContent(&untitled));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tree.header()->sectionSize(1) >= wholeWidth(&tree, 1); }));
  EXPECT_EQ(tree.header()->length(), tree.viewport()->width());
}
