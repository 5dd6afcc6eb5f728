#include "app/navigation.h"
#include "app/screens.h"
#include "exports/licon/ui/frm_gera_arquivo_excel_licon.h"
#include "exports/licon/ui/frm_selecao_licit.h"
#include "licon_fixture.h"
#include "platform/ini/ini_file.h"
#include "support/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace murav;
using murav::licon::testing::LiconTest;

namespace {

class LiconScreenTest : public LiconTest {
 protected:
  void TearDown() override {
    delete tela_.data();
    LiconTest::TearDown();
  }
  TfrmGeraArquivoExcelLiCon& tela() {
    if (!tela_) {
      tela_ = new TfrmGeraArquivoExcelLiCon;
      tela_->setAttribute(Qt::WA_DeleteOnClose, false);
      tela_->show();
      QApplication::setActiveWindow(tela_);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(tela_));
    }
    return *tela_;
  }
  QStringList listed() {
    QStringList names;
    for (int i = 0; i < tela().lstStatus->topLevelItemCount(); ++i) names << tela().lstStatus->topLevelItem(i)->text(0);
    return names;
  }
  QPointer<TfrmGeraArquivoExcelLiCon> tela_;
};

}  // namespace

TEST_F(LiconScreenTest, TheMainWindowEntryOpensTheScreenWithItsSettings) {
  ini::writeString(TdmLicon::arquivoParametros(), QStringLiteral("MURAVLICON"), QStringLiteral("CAMINHOLC"), saida.path());
  ini::writeString(TdmLicon::arquivoParametros(), QStringLiteral("MURAVLICON"), QStringLiteral("GERALICONPOR"),
                   QStringLiteral("GRUPO DE ENTIDADE"));
  ScreenRegistry telas;
  registraTelas(telas);
  ASSERT_TRUE(telas.mdi(QStringLiteral("spGerarLicon")));
  QMdiArea area;
  area.show();
  QMdiSubWindow* janela = AbreMdi(area, telas.mdi(QStringLiteral("spGerarLicon")));
  ASSERT_TRUE(janela);
  auto* aberta = qobject_cast<TfrmGeraArquivoExcelLiCon*>(janela->widget());
  ASSERT_TRUE(aberta);
  EXPECT_EQ(aberta->pTitulo->text(), QStringLiteral("L I C O N .::: 2024 :::. "));
  EXPECT_EQ(aberta->edCaminho->text(), saida.path());
  EXPECT_EQ(aberta->cbGeraLiConPor->currentIndex(), 1);
  EXPECT_TRUE(aberta->PAINELGRUPO->isVisibleTo(aberta));
  EXPECT_FALSE(aberta->PAINELEMPRESA->isVisibleTo(aberta));

  aberta->cbGeraLiConPor->setCurrentIndex(0);
  EXPECT_TRUE(janela->close());
  EXPECT_EQ(ini::readString(TdmLicon::arquivoParametros(), QStringLiteral("MURAVLICON"), QStringLiteral("GERALICONPOR")),
            QStringLiteral("ENTIDADE"));
}

TEST_F(LiconScreenTest, PreCheckErrorsAccumulateInTheirTabAndARunListsItsWorkbooks) {
  TfrmGeraArquivoExcelLiCon& t = tela();
  EXPECT_EQ(t.paginas->indexOf(t.tsErro), -1);
  t.editfim->setText(QStringLiteral("31/03/2024"));
  t.edCaminho->setText(saida.path());
  t.btnGeraArq->click();  // no entity
  t.btnGeraArq->click();
  EXPECT_EQ(t.paginas->currentWidget(), t.tsErro);
  EXPECT_EQ(t.mErro->toPlainText(),
            QStringLiteral("Entidade Contábil não Informada.\n\nEntidade Contábil não Informada.\n"));
  EXPECT_TRUE(written().isEmpty());

  t.edEmpresa->setText(QStringLiteral("1"));
  t.edEmpresaExit();
  EXPECT_EQ(t.lblNome->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO"));
  t.btnGeraArq->click();
  EXPECT_EQ(listed().size(), 7);
  EXPECT_TRUE(listed().contains(QStringLiteral("Contrato_por_itens_2024_5_002-24.xls")));
  EXPECT_TRUE(t.btnGeraArq->isEnabled());
}

TEST_F(LiconScreenTest, ClosingDuringARunAsksAndCancelsInsteadOfClosing) {
  TfrmGeraArquivoExcelLiCon& t = tela();
  t.editfim->setText(QStringLiteral("31/03/2024"));
  t.edCaminho->setText(saida.path());
  t.edEmpresa->setText(QStringLiteral("1"));
  bool fechou = true;
  int vezes = 0;
  const auto anterior = t.dataModule().aoGerar;
  t.dataModule().aoGerar = [&](const QString& arquivo, int feitos, int registro, int registros) {
    anterior(arquivo, feitos, registro, registros);
    if (vezes++ == 0) {
      person.answer(mrYes);
      fechou = t.close();
    }
  };
  t.btnGeraArq->click();
  EXPECT_FALSE(fechou);
  EXPECT_TRUE(tela_);
  EXPECT_EQ(written().size(), 0) << "cancelled before its first workbook";
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
  EXPECT_TRUE(t.btnGeraArq->isEnabled());
  EXPECT_TRUE(t.close());
}

TEST_F(LiconScreenTest, TheReleaseScreenListsTheSentRowsAndReleasesOne) {
  ASSERT_TRUE(run());
  TdmLicon& d = D();
  d.FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");
  TFrmSelecaoLicit selecao(d);
  EXPECT_EQ(selecao.gridLicitacao->model()->rowCount(), 3);
  EXPECT_EQ(selecao.gridContrato->model()->rowCount(), 2);
  EXPECT_EQ(selecao.gridLicitacao->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Status"));
  selecao.edDesc->setText(QStringLiteral("vias"));
  selecao.pesquisaLicitacaoClick();
  ASSERT_EQ(selecao.gridLicitacao->model()->rowCount(), 1);
  d.cdsLic.first();
  selecao.desbloqueiaLicitacaoClick();
  EXPECT_EQ(selecao.gridLicitacao->model()->rowCount(), 0);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(ENVIOU_TCE, '-') FROM CADLICITACAO WHERE NLICITACAO = 130")), QStringLiteral("-"));
}

// The workbook bar shows how far the current writer is through its records, starting over
// with each writer; the run leaves both bars at rest.
TEST_F(LiconScreenTest, ThePartBarFollowsEachWriterThroughItsRecords) {
  TfrmGeraArquivoExcelLiCon& t = tela();
  t.editfim->setText(QStringLiteral("31/03/2024"));
  t.edCaminho->setText(saida.path());
  t.edEmpresa->setText(QStringLiteral("1"));
  QStringList seen;
  const auto anterior = t.dataModule().aoGerar;
  t.dataModule().aoGerar = [&](const QString& arquivo, int feitos, int registro, int registros) {
    anterior(arquivo, feitos, registro, registros);
    seen << QStringLiteral("%1 %2/%3").arg(QFileInfo(arquivo).fileName()).arg(t.gParte->value()).arg(t.gParte->maximum());
  };
  t.btnGeraArq->click();
  EXPECT_EQ(seen, (QStringList{
                      "Licitacao_por_lotes_Modalidade_TOMADA-PREÇOS_Proc_000020_AnoNro_2024_6.xls 0/1",
                      "Licitacao_por_itens_Modalidade_PREGÃO PRESENCIAL_Proc_000010_AnoNro_2024_5.xls 0/1",
                      "Licitacao_engenharia_Modalidade_CONCORRÊNCIA_Proc_000030_AnoNro_2024_7.xls 0/1",
                      "Contrato_por_lotes_2024_5.xls 0/2",
                      "Contrato_por_lotes_2024_5_002-24.xls 1/2",
                      "Contrato_por_itens_2024_5.xls 0/2",
                      "Contrato_por_itens_2024_5_002-24.xls 1/2",
                  }));
  EXPECT_EQ(t.gParte->value(), 0);
  EXPECT_EQ(t.GTodos->value(), 0);
}

// The release lists follow the entity or group shown now; one that does not exist opens
// nothing, whatever an earlier run left.
TEST_F(LiconScreenTest, TheReleaseIsRefusedForAnEntityOrGroupThatDoesNotExist) {
  TfrmGeraArquivoExcelLiCon& t = tela();
  t.dataModule().FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");
  const struct {
    int mode;
    const char* entity;
    const char* group;
    const char* message;
  } cases[] = {
      {0, "", "", "Informe a Entidade Contábil!"},
      {1, "", "", "Informe o Grupo de Entidade Contábil!"},
      {0, "77", "", "Entidade Contábil não encontrada: \"77\"."},
      {0, "1 OR 1=1", "", "Entidade Contábil não encontrada: \"1 OR 1=1\"."},
      {1, "1", "9", "Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    person.clear();
    // The fields first: switching the mode hides the focused one, which leaves it.
    t.edEmpresa->setText(QString::fromUtf8(c.entity));
    t.edgrupo->setText(QString::fromUtf8(c.group));
    t.cbGeraLiConPor->setCurrentIndex(c.mode);
    t.btnLiberarClick();
    ASSERT_EQ(person.texts().size(), 1);
    EXPECT_EQ(person.texts().first(), QString::fromUtf8(c.message));
    EXPECT_EQ(murav::testing::dropPendingModals(), 0);
  }
}
