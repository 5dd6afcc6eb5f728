/*
 * Checks the adapters that fill Qt widgets with pick lists. A combo box gets a caption per item
 * with its code as item data. A checkable list reports which rows are ticked. A grid gets a
 * ListaDeEscolhaDaColuna delegate on the column matched by header name. The captions and codes
 * come from complementosFonte2022, or from a TPCASP engine built over the fake test data.
 */
#include "pcasp/ui/listas_qt.h"

#include "../fake_pcasp_data.h"

#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

using namespace murav::pcasp;

TEST(ListasQt, AComboBoxKeepsEachCaptionsCode) {
  QComboBox combo;
  // The combo starts with an item of its own, so the count checked below shows whether filling
  // replaces the items or adds to them.
  combo.addItem(QStringLiteral("antiga"));
  EscolhasEmCombo escolhas(&combo);
  const ComplementosDaFonte c = complementosFonte2022(QStringLiteral("1.600.0000"), 0, 2023);
  escolhas.preenche(c.legendas, c.codigos);
  // Three items, not four, so the "antiga" item was dropped before the complements went in.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("0000-Não se Aplica"));
  // The caption carries its code as a prefix, but the item data holds the bare code as text:
  // "0000-Não se Aplica" stores "0".
  EXPECT_EQ(combo.itemData(0).toString(), QStringLiteral("0"));
  EXPECT_EQ(combo.itemData(2).toString(), QStringLiteral("3120"));
}

TEST(ListasQt, ACheckableListGivesTheTickedGroupsNumbers) {
  QListWidget lista;
  GruposEmLista grupos(&lista);
  grupos.preenche({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")});
  ASSERT_EQ(lista.count(), 3);
  EXPECT_TRUE(grupos.marcados().isEmpty());
  // The items are ticked out of order, 2 then 0, yet marcados() returns {0, 2}, which is row
  // order.
  lista.item(2)->setCheckState(Qt::Checked);
  lista.item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(grupos.marcados(), QList<int>({0, 2}));
  // Filling again builds new unticked rows, so the earlier ticks are gone.
  grupos.preenche({QStringLiteral("só")});
  EXPECT_TRUE(grupos.marcados().isEmpty());
}

// A grid's pick list goes to its first column named for the complement's code (the
// description's column only where the operation accepts it); a grid without one is left as
// it is; filling again replaces the captions; editing a cell offers them and writes the one
// chosen.
TEST(ListasQt, AGridsComplementColumnGetsThePickList) {
  const ComplementosDaFonte c = complementosFonte2022(QStringLiteral("1.600.0000"), 0, 2023);
  const struct {
    const char* caso;
    QStringList colunas;
    bool comDescricao;
    int coluna;  // the column with the pick list; -1: none
  } casos[] = {
      {"code column", {QStringLiteral("FICHA"), QStringLiteral("compfr_stn"), QStringLiteral("COMPFR_STN")}, false, 1},
      {"description only, not accepted", {QStringLiteral("FICHA"), QStringLiteral("DESC_COMPFR_STN")}, false, -1},
      {"description accepted", {QStringLiteral("DESC_COMPFR_STN"), QStringLiteral("FICHA")}, true, 0},
      {"no such column", {QStringLiteral("FICHA"), QStringLiteral("COMPFR")}, true, -1},
  };
  for (const auto& t : casos) {
    SCOPED_TRACE(t.caso);
    // One data row, with one column per header label of the case.
    QStandardItemModel modelo(1, int(t.colunas.size()));
    modelo.setHorizontalHeaderLabels(t.colunas);
    QTableView grade;
    grade.setModel(&modelo);
    EscolhasEmColunaDeGrade escolhas(&grade);
    if (t.comDescricao)
      escolhas.preencheComDescricao(c.legendas, c.codigos);
    else
      escolhas.preenche(c.legendas, c.codigos);
    for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
      // qobject_cast yields nullptr both when a column has no delegate of its own and when its
      // delegate is of another type, so exactly one column, or none, may pass.
      auto* lista = qobject_cast<ListaDeEscolhaDaColuna*>(grade.itemDelegateForColumn(coluna));
      EXPECT_EQ(lista != nullptr, coluna == t.coluna) << coluna;
      // In the "code column" case both "compfr_stn" (column 1) and "COMPFR_STN" (column 2) match
      // regardless of case, and only the first of them gets the list.
      if (lista) EXPECT_EQ(lista->legendas(), c.legendas);
    }
  }

  QStandardItemModel modelo(1, 1);
  modelo.setHorizontalHeaderLabels({QStringLiteral("COMPFR_STN")});
  QTableView grade;
  grade.setModel(&modelo);
  EscolhasEmColunaDeGrade escolhas(&grade);
  // A first fill with a single caption, followed by the full list, shows that the delegate's
  // captions are replaced and not merged.
  escolhas.preenche({QStringLiteral("antiga")}, {QStringLiteral("9")});
  escolhas.preenche(c.legendas, c.codigos);
  auto* lista = qobject_cast<ListaDeEscolhaDaColuna*>(grade.itemDelegateForColumn(0));
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(lista->legendas(), c.legendas);
  const QModelIndex celula = modelo.index(0, 0);
  std::unique_ptr<QWidget> editor(lista->createEditor(&grade, QStyleOptionViewItem(), celula));
  auto* combo = qobject_cast<QComboBox*>(editor.get());
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), int(c.legendas.size()));
  combo->setCurrentIndex(2);
  // The cell receives the caption chosen in the editor, not its code.
  lista->setModelData(combo, &modelo, celula);
  EXPECT_EQ(modelo.data(celula).toString(), c.legendas.at(2));
}

// The engine hands its complements to a grid through the same list: the operation of
// 2022 on fills only the code column, the older one the description's too.
TEST(ListasQt, TheEngineFillsTheGridsPickList) {
  QStandardItemModel modelo(1, 1);
  modelo.setHorizontalHeaderLabels({QStringLiteral("DESC_COMPFR_STN")});
  QTableView grade;
  grade.setModel(&modelo);
  EscolhasEmColunaDeGrade escolhas(&grade);
  // Built for "PB" and "2023" over the fake data, with -1 as its last argument.
  TPCASP motor(QStringLiteral("PB"), QStringLiteral("2023"), teste::data(), -1);
  motor.ComplementosFonte2022(&escolhas, QStringLiteral("1.600.0000"), 0);
  // The grid has only the description column, and the 2022 operation does not accept it, so no
  // delegate is set.
  EXPECT_EQ(grade.itemDelegateForColumn(0), nullptr);
  motor.ComplementosFonte(&escolhas, QStringLiteral("1.600.0000"), QStringLiteral("D"), QString(), QString(), 0);
  auto* lista = qobject_cast<ListaDeEscolhaDaColuna*>(grade.itemDelegateForColumn(0));
  ASSERT_NE(lista, nullptr);
  EXPECT_FALSE(lista->legendas().isEmpty());
}
