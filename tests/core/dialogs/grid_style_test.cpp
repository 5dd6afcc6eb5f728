#include "core/dialogs/grid_style.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <utility>

#include <gtest/gtest.h>

namespace murav {
namespace {

// Colour in the middle of an empty cell, as the person sees it.
QColor cellColour(QTableView& view, int row) {
  const QRect r = view.visualRect(view.model()->index(row, 0));
  return view.viewport()->grab().toImage().pixelColor(r.center());
}

TEST(GridStyle, RowsAlternateTheCurrentCellStandsOutAndTheModelMayColourARow) {
  GridColours lista;  // the court-table picker's own set
  lista.oddRow = QColor(218, 218, 197);
  lista.evenRow = QColor(249, 249, 247);
  lista.selected = QColor(255, 182, 108);
  const QColor synthetic(83, 166, 167);

  for (const GridColours& colours : {GridColours{}, lista}) {
    QStandardItemModel model(5, 2);
    model.setData(model.index(3, 0), synthetic, Qt::BackgroundRole);
    QTableView view;
    view.setModel(&model);
    applyGridStyle(&view, colours);
    view.resize(300, 220);
    view.show();
    view.setCurrentIndex(model.index(2, 0));

    EXPECT_EQ(cellColour(view, 0), colours.oddRow);
    EXPECT_EQ(cellColour(view, 1), colours.evenRow);
    EXPECT_EQ(cellColour(view, 2), colours.selected);
    EXPECT_EQ(cellColour(view, 3), synthetic);
    EXPECT_EQ(cellColour(view, 4), colours.oddRow);
  }
}

// The grid's open editor (a closed one stays hidden until it is deleted).
QLineEdit* openEditor(QTableView& view) {
  for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
    if (e->isVisibleTo(view.viewport())) return e;
  return nullptr;
}

// Whether the editor shows its whole text at once: scrolled to its start, the character at
// its right edge is past the text's end.
bool showsWholeText(QLineEdit* editor) {
  editor->setCursorPosition(0);
  return editor->cursorPositionAt(QPoint(editor->width() - 1, editor->height() / 2)) == editor->text().size();
}

// A date cell is typed as text in an editor that shows the whole date, in a column narrower
// than a date, also at the grid's right edge; the text reaches the model as typed, an
// impossible date included (the model is the one to refuse it). Other cells keep Qt's
// editors.
TEST(GridStyle, ADateCellIsTypedAsTextInAnEditorThatShowsTheWholeDate) {
  const QString data = QStringLiteral("31/02/2024"), dataHora = QStringLiteral("31/02/2024 23:59:59");
  const struct {
    const char* caso;
    QVariant valor;
    int coluna;  // 0 and 2 are 20 px wide, 2 at the grid's right edge
    QString mostra;
    QString digitado;
  } casos[] = {
      {"date, narrow column", QDate(2024, 1, 31), 0, QStringLiteral("31/01/2024"), data},
      {"date, at the right edge", QDate(2024, 1, 31), 2, QStringLiteral("31/01/2024"), data},
      {"empty date", QVariant(QMetaType::fromType<QDate>()), 2, QString(), data},
      {"date and time", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), 2, QStringLiteral("05/03/2024 14:07:09"),
       dataHora},
      {"date and time at midnight", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 0, QStringLiteral("05/03/2024"),
       dataHora},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QStandardItemModel model(1, 3);
    model.setData(model.index(0, c.coluna), c.valor, Qt::EditRole);
    QTableView view;
    view.setModel(&model);
    applyGridStyle(&view);
    view.verticalHeader()->hide();
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const auto& [coluna, largura] : {std::pair{0, 20}, {1, 200}, {2, 20}}) view.setColumnWidth(coluna, largura);
    view.resize(240 + 2 * view.frameWidth(), 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const QModelIndex cell = model.index(0, c.coluna);
    view.edit(cell);
    QLineEdit* editor = openEditor(view);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(qobject_cast<DateCellEditor*>(editor));
    EXPECT_EQ(editor->text(), c.mostra);
    editor->setText(c.digitado);
    EXPECT_TRUE(showsWholeText(editor)) << editor->width() << " px";
    EXPECT_TRUE(view.viewport()->rect().contains(editor->geometry()))
        << editor->geometry().x() << "+" << editor->width() << " in " << view.viewport()->width();

    editor->setText(u' ' + c.digitado + u' ');
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view takes the text after the key
    EXPECT_EQ(model.data(cell, Qt::EditRole), QVariant(c.digitado));
  }

  // A cell that holds no date keeps the editor Qt gives it.
  QStandardItemModel model(1, 1);
  model.setData(model.index(0, 0), QStringLiteral("texto"), Qt::EditRole);
  QTableView view;
  view.setModel(&model);
  applyGridStyle(&view);
  view.show();
  view.edit(model.index(0, 0));
  QLineEdit* editor = openEditor(view);
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(qobject_cast<DateCellEditor*>(editor));
}

}  // namespace
}  // namespace murav
