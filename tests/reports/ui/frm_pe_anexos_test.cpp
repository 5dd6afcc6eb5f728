#include "reports/annexes/ui/frm_pe_anexos.h"

#include "app/annex_globals.h"
#include "app/navigation.h"
#include "app/screens.h"
#include "core/database/main_data_module.h"
#include "platform/report/output.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace murav::reports {
namespace {

class AnnexScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreencheNomesMeses();
    tdm_.DataModuleCreate();
    tela = new TfrmPE_ANEXOS;
    tela->mostraRelatorio = [this](report::Report& r) {
      aguardeDuranteImpressao = tela->aguarde() ? tela->aguarde()->legenda() : QString();
      if (falhaAoMostrar) throw Error(QStringLiteral("impressora desligada"));
      const QString pdf = pasta.filePath(QStringLiteral("r.pdf"));
      report::printToPdf({&r}, pdf);
      ++impressos;
    };
    tela->show();
  }
  void TearDown() override { delete tela.data(); }

  void clica(int linha) { tela->ListView1Click(linha); }
  bool marcada(int linha) const { return !tela->ListView1->topLevelItem(linha)->icon(0).isNull(); }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson pessoa;
  PersonScope escopo{pessoa};
  Tdm tdm_;
  QTemporaryDir pasta;
  QPointer<TfrmPE_ANEXOS> tela;
  int impressos = 0;
  bool falhaAoMostrar = false;
  QString aguardeDuranteImpressao;
};

TEST_F(AnnexScreenTest, TheMainWindowEntryOpensTheChooser) {
  ScreenRegistry telas;
  registraTelas(telas);
  ASSERT_TRUE(telas.mdi(QStringLiteral("ANEXOS1")));
  std::unique_ptr<QWidget> aberta(telas.mdi(QStringLiteral("ANEXOS1"))());
  EXPECT_TRUE(qobject_cast<TfrmPE_ANEXOS*>(aberta.get()));
}

TEST_F(AnnexScreenTest, AMonthFillsThePeriodAndARowPrintsUnderItsWaitNoticeAndIsMarked) {
  EXPECT_EQ(tela->ListView1->topLevelItemCount(), 30);
  EXPECT_FALSE(tela->cbEntidade->isVisible());
  tela->cbMesRef->setCurrentIndex(2);
  EXPECT_EQ(tela->edtDataInicial->text(), QStringLiteral("01/02/2024"));
  EXPECT_EQ(tela->edtDataFinal->text(), QStringLiteral("29/02/2024"));
  clica(1);
  EXPECT_EQ(impressos, 1);
  EXPECT_EQ(aguardeDuranteImpressao, QStringLiteral("Aguarde !!!"));
  EXPECT_EQ(tela->aguarde(), nullptr);
  EXPECT_TRUE(marcada(1));
  EXPECT_FALSE(marcada(7));
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(AnnexScreenTest, StopsAndRowsWithoutTheirReportSayWhyAndMarkNothing) {
  clica(1);
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_EQ(pessoa.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_EQ(pessoa.shown()[0].text, QStringLiteral("Especifique um Periodo ou Escolha o Mês de Referência!"));
  EXPECT_EQ(pessoa.shown()[0].icon, MessageIcon::Information);
  tela->cbMesRef->setCurrentIndex(4);
  pessoa.clear();
  clica(3);
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_TRUE(pessoa.shown()[0].text.contains(QStringLiteral("ANEXO IV")));
  EXPECT_FALSE(marcada(3));
  EXPECT_EQ(impressos, 0);
}

TEST_F(AnnexScreenTest, TheBankAccountRowShowsTheEntityListFirst) {
  tela->cbMesRef->setCurrentIndex(5);
  clica(kLinhaContasBancarias);
  EXPECT_TRUE(tela->cbEntidade->isVisible());
  EXPECT_TRUE(marcada(kLinhaContasBancarias));
  clica(kLinhaSeparador);
  EXPECT_FALSE(tela->cbEntidade->isVisible());
  EXPECT_TRUE(marcada(kLinhaSeparador));
}

TEST_F(AnnexScreenTest, AFailedPrintClosesTheNoticeLeavesTheRowUnmarkedAndTheScreenUsable) {
  tela->cbMesRef->setCurrentIndex(3);
  falhaAoMostrar = true;
  clica(7);
  EXPECT_EQ(tela->aguarde(), nullptr);
  EXPECT_TRUE(tela->findChildren<TFrmAguardeAnexo*>().isEmpty());
  EXPECT_FALSE(marcada(7));
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_TRUE(pessoa.shown()[0].text.contains(QStringLiteral("impressora desligada")));
  falhaAoMostrar = false;
  clica(7);
  EXPECT_EQ(impressos, 1);
  EXPECT_TRUE(marcada(7));
}

}  // namespace
}  // namespace murav::reports
