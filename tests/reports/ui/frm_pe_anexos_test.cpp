#include "reports/annexes/ui/frm_pe_anexos.h"

#include "reports/annexes/ui/frm_anexo_i.h"

#include "app/annex_globals.h"
#include "app/navigation.h"
#include "app/screens.h"
#include "core/database/main_data_module.h"
#include "platform/report/output.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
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
  bool marcada(int linha) const { return tela->escolha().produzido(linha) && shownMark(linha); }
  // The row shows the mark, not the empty picture of the rows still to print.
  bool shownMark(int linha) const {
    const QImage i = tela->ListView1->topLevelItem(linha)->icon(0).pixmap(16, 16).toImage();
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x)
        if (qAlpha(i.pixel(x, y)) > 0) return true;
    return false;
  }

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

TEST_F(AnnexScreenTest, TheTypesOfCreditRowAsksForTheEntitiesThenPrints) {
  int perguntas = 0;
  tela->pedeFiltroEntidade = [&perguntas] {
    ++perguntas;
    return QStringLiteral(" WHERE d.EMPRESA = 1 ");
  };
  clica(kLinhaTiposDeCredito);  // no month: refused before the question
  EXPECT_EQ(perguntas, 0);
  tela->cbMesRef->setCurrentIndex(3);
  pessoa.clear();
  clica(kLinhaTiposDeCredito);
  EXPECT_EQ(perguntas, 1);
  EXPECT_EQ(impressos, 1);
  EXPECT_TRUE(pessoa.shown().isEmpty());
  EXPECT_TRUE(marcada(kLinhaTiposDeCredito));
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

TEST_F(AnnexScreenTest, TheFinancialBalanceRowOpensItsOptionsWithThePeriodAndTheMonth) {
  PedidoAnexo recebido;
  tela->abreOpcoesDoAnexoI = [&recebido](const PedidoAnexo& p) { recebido = p; };
  tela->cbMesRef->setCurrentIndex(1);
  clica(0);
  EXPECT_EQ(recebido.linha, 0);
  EXPECT_EQ(recebido.DTAINICIO, QStringLiteral("02.01.2024"));
  EXPECT_EQ(recebido.DTAFIM, QStringLiteral("31.01.2024"));
  EXPECT_EQ(recebido.FormTag, 1);
  EXPECT_TRUE(marcada(0));
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(AnnexScreenTest, TheOptionsFormPrintsTheChosenWayAndStaysOpen) {
  TFrmAnexo_I opcoes;
  opcoes.DTAINICIO = QStringLiteral("01.03.2024");
  opcoes.DTAFIM = QStringLiteral("31.03.2024");
  opcoes.Tag = 3;
  QStringList titulos;
  opcoes.mostraRelatorio = [&titulos](report::Report& r) { titulos << r.component(u"Titulo").text; };
  opcoes.show();
  EXPECT_EQ(opcoes.rd->checkedId(), 0);
  opcoes.btnprint->click();
  opcoes.rd->button(1)->setChecked(true);
  opcoes.btnprint->click();
  opcoes.rd->button(2)->setChecked(true);
  opcoes.btnprint->click();
  EXPECT_EQ(titulos, (QStringList{"BALANCETE FINANCEIRO E ORÇAMENTÁRIO", "BALANCETE FINANCEIRO POR FUNÇÃO",
                                  "BALANCETE FINANCEIRO"}));
  EXPECT_TRUE(opcoes.isVisible());
  EXPECT_TRUE(pessoa.shown().isEmpty());
  opcoes.BitBtn2->click();
  EXPECT_FALSE(opcoes.isVisible());
}

// MURAV_SCREENSHOTS names a folder where the chooser, as a person sees it, is saved.
TEST_F(AnnexScreenTest, TheChooserAsAPersonSeesIt) {
  const QString pasta = qEnvironmentVariable("MURAV_SCREENSHOTS");
  if (pasta.isEmpty()) GTEST_SKIP() << "MURAV_SCREENSHOTS not set";
  tela->resize(1170, 670);
  tela->cbMesRef->setCurrentIndex(3);
  clica(1);
  clica(kLinhaContasBancarias);
  QApplication::processEvents();
  EXPECT_TRUE(tela->grab().save(QDir(pasta).filePath(QStringLiteral("annex-chooser.png"))));
}

}  // namespace
}  // namespace murav::reports
