#include "pcasp/ui/listas_qt.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace murav::pcasp;

TEST(ListasQt, AComboBoxKeepsEachCaptionsCode) {
  QComboBox combo;
  combo.addItem(QStringLiteral("antiga"));
  EscolhasEmCombo escolhas(&combo);
  const ComplementosDaFonte c = complementosFonte2022(QStringLiteral("1.600.0000"), 0, 2023);
  escolhas.preenche(c.legendas, c.codigos);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(0), QStringLiteral("0000-Não se Aplica"));
  EXPECT_EQ(combo.itemData(0).toString(), QStringLiteral("0"));
  EXPECT_EQ(combo.itemData(2).toString(), QStringLiteral("3120"));
}

TEST(ListasQt, ACheckableListGivesTheTickedGroupsNumbers) {
  QListWidget lista;
  GruposEmLista grupos(&lista);
  grupos.preenche({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")});
  ASSERT_EQ(lista.count(), 3);
  EXPECT_TRUE(grupos.marcados().isEmpty());
  lista.item(2)->setCheckState(Qt::Checked);
  lista.item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(grupos.marcados(), QList<int>({0, 2}));
  grupos.preenche({QStringLiteral("só")});
  EXPECT_TRUE(grupos.marcados().isEmpty());
}
