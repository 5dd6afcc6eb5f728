/*
 * Tests the LC101 chooser the same way as the annex chooser. SetUp replaces mostraRelatorio with a
 * hook that records the wait notice's caption, throws when falhaAoMostrar is set, and otherwise
 * prints to a temporary PDF and counts it. Rows are clicked with ListView2Click and checked
 * through produzido. The work files the rows write are looked for under the folder CaminhoSistema
 * gives for "D".
 */
#include "reports/lc101/ui/frm_pe_lc101.h"

#include "app/navigation.h"
#include "app/screens.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "platform/report/output.h"
#include "reports/annexes/ui/frm_pe_anexos.h"
#include "reports/lc101/net_current_revenue.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace murav::reports::lc101 {
namespace {

class Lc101ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
      tdm_.DataModuleCreate();
    tela = new TfrmPE_LC101;
    tela->mostraRelatorio = [this](report::Report& r) {
      aguardeDuranteImpressao = tela->aguarde() ? tela->aguarde()->legenda() : QString();
      if (falhaAoMostrar) throw Error(QStringLiteral("impressora desligada"));
      report::printToPdf({&r}, pasta.filePath(QStringLiteral("r.pdf")));
      ++impressos;
    };
    tela->show();
  }
  void TearDown() override { delete tela.data(); }

  // Path of the work file arquivoAnexo3 names for a year, so tests can check whether a row wrote
  // it.
  QString arquivo(int ano) const { return arquivoAnexo3(CaminhoSistema(QStringLiteral("D")), ano); }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson pessoa;
  PersonScope escopo{pessoa};
  Tdm tdm_;
  QTemporaryDir pasta;
  QPointer<TfrmPE_LC101> tela;
  int impressos = 0;
  bool falhaAoMostrar = false;
  QString aguardeDuranteImpressao;
};

TEST_F(Lc101ScreenTest, TheMainWindowEntryOpensTheChooser) {
  ScreenRegistry telas;
  registraTelas(telas);
  ASSERT_TRUE(telas.mdi(QStringLiteral("LC1011")));
  std::unique_ptr<QWidget> aberta(telas.mdi(QStringLiteral("LC1011"))());
  auto* chooser = qobject_cast<TfrmPE_LC101*>(aberta.get());
  ASSERT_TRUE(chooser);
  // Thirteen entries, with month n at index n, as "03 - Março" at index 3 shows.
  EXPECT_EQ(chooser->cbMesRef->count(), 13);
  EXPECT_EQ(chooser->cbMesRef->itemText(3), QStringLiteral("03 - Março"));
  EXPECT_EQ(chooser->ListView2->topLevelItem(1)->text(1), QStringLiteral("DTP - Despesa Total com Pessoal"));
}

TEST_F(Lc101ScreenTest, WithoutAMonthNothingRunsAndNoFileIsWritten) {
  tela->ListView2Click(0);
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_EQ(pessoa.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_EQ(pessoa.shown()[0].text, QStringLiteral("Escolha o Mês de Referência !"));
  EXPECT_EQ(pessoa.shown()[0].icon, MessageIcon::Information);
  EXPECT_EQ(impressos, 0);
  EXPECT_FALSE(tela->produzido(0));
  // The month check runs before any work file is written.
  EXPECT_FALSE(QFile::exists(arquivo(2024)));
}

TEST_F(Lc101ScreenTest, TheNetRevenueRowPrintsUnderItsNoticeCreatesBothWorkFilesAndIsMarked) {
  // Index 7 is July 2024; the row writes files for both 2024 and the year before.
  tela->cbMesRef->setCurrentIndex(7);
  tela->ListView2Click(0);
  EXPECT_EQ(impressos, 1);
  EXPECT_EQ(aguardeDuranteImpressao, QStringLiteral("Aguarde !!!"));
  EXPECT_EQ(tela->aguarde(), nullptr);
  EXPECT_TRUE(tela->produzido(0));
  EXPECT_TRUE(QFile::exists(arquivo(2024)));
  EXPECT_TRUE(QFile::exists(arquivo(2023)));
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(Lc101ScreenTest, ThePersonnelRowReadsTheEntryAsAMonthAndKeepsTheFourMonthCopy) {
  // Index 8 is August, giving the file named with 08.
  tela->cbMesRef->setCurrentIndex(8);
  tela->ListView2Click(1);
  EXPECT_EQ(impressos, 1);
  EXPECT_EQ(tela->aguarde(), nullptr);
  EXPECT_TRUE(tela->produzido(1));
  // Clicking row 1 does not mark row 0.
  EXPECT_FALSE(tela->produzido(0));
  const QString pasta = CaminhoSistema(QStringLiteral("D"));
  EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("LC101_DP08.XML")));
  EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("LC101_ANX10C.XML")));
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(Lc101ScreenTest, AFailedPrintClosesTheNoticeAndMarksNothing) {
  // Index 2 is February.
  tela->cbMesRef->setCurrentIndex(2);
  falhaAoMostrar = true;
  tela->ListView2Click(0);
  EXPECT_EQ(tela->aguarde(), nullptr);
  EXPECT_TRUE(tela->findChildren<TFrmAguardeAnexo*>().isEmpty());
  EXPECT_FALSE(tela->produzido(0));
  ASSERT_FALSE(pessoa.shown().isEmpty());
  // The last message is checked, so other messages may come before the error text.
  EXPECT_TRUE(pessoa.shown().last().text.contains(QStringLiteral("impressora desligada")));
}

}  // namespace
}  // namespace murav::reports::lc101
