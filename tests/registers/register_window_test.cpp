/*
 * Checks ajustaJanelaALista on a bare dialog whose table has fixed column widths. Janela builds
 * the dialog, the table and the model. Each case sizes and places the dialog, shows it, calls the
 * function and processes events. It then checks that the frame stays inside the screen's available
 * area and that a window narrower than the screen never shrinks. It also checks that the
 * horizontal scroll bar disappears exactly when the columns fit the screen.
 */
#include "registers/ui/register_widgets.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// A register window takes the size its list needs to show whole, within its screen.
namespace murav {
namespace {

struct Janela {
  Janela(int colunas, int largura, int linhas) : modelo(linhas, colunas) {
    auto* layout = new QVBoxLayout(&dialogo);
    layout->addWidget(lista);
    lista->setModel(&modelo);
    lista->horizontalHeader()->setStretchLastSection(true);
    // Every column is set to largura. For example, 5 columns of 110 px need about 550 px, more
    // than a 300 px window gives.
    for (int c = 0; c < colunas; ++c) lista->horizontalHeader()->resizeSection(c, largura);
  }
  QRect area() const { return dialogo.screen()->availableGeometry(); }
  QDialog dialogo;
  // Parented to the dialog, which deletes it; the model is a member and outlives neither.
  QTableView* lista = new QTableView(&dialogo);
  QStandardItemModel modelo;
};

TEST(RegisterWindows, AWindowGrowsUntilItsListShowsWholeAndStaysOnItsScreen) {
  const struct {
    const char* caso;
    int colunas, largura, linhas;
    QSize inicial;
    bool inteira;  // whether the screen has room for every column
  } casos[] = {
      {"narrow window, list that fits the screen", 5, 110, 8, {300, 200}, true},
      {"window wider than its list keeps its width", 2, 60, 3, {500, 300}, true},
      {"list wider than the screen", 20, 120, 200, {300, 200}, false},
      {"window larger than the screen", 2, 60, 3, {3000, 2000}, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Janela j(c.colunas, c.largura, c.linhas);
    j.dialogo.resize(c.inicial);
    // Placed 400 px right and 300 px down inside the area, so a window that grows from there must
    // also move to stay on the screen.
    j.dialogo.move(j.area().topLeft() + QPoint(400, 300));
    j.dialogo.show();
    ajustaJanelaALista(&j.dialogo, j.lista);
    QApplication::processEvents();
    EXPECT_TRUE(j.area().contains(j.dialogo.frameGeometry())) << j.dialogo.frameGeometry().width() << "x"
                                                              << j.dialogo.frameGeometry().height();
    // Skipped when the starting width exceeds the screen, as in the 3000 px case, which has to
    // shrink.
    if (c.inicial.width() <= j.area().width()) EXPECT_GE(j.dialogo.width(), c.inicial.width());
    // A maximum of 0 means nothing scrolls sideways. Twenty columns of 120 px (2400 px) are
    // expected to keep the scroll bar.
    EXPECT_EQ(j.lista->horizontalScrollBar()->maximum() == 0, c.inteira)
        << "window " << j.dialogo.width() << ", columns " << j.lista->horizontalHeader()->length() << ", screen "
        << j.area().width();
  }
}

}  // namespace
}  // namespace murav
