#include "app/navigation.h"
#include "app/screens.h"
#include "core/base/app_exception.h"
#include "core/util/tamanho_arquivo.h"
#include "exports/licon/ui/frm_gera_arquivo_excel_licon.h"
#include "exports/licon/ui/frm_selecao_licit.h"
#include "licon_fixture.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/ini/ini_file.h"
#include "core/dialogs/lookups/localiza_emp_grupo.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "support/modal.h"
#include "support/statement_log.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QIdentityProxyModel>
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
  // The screen filled for a run of entity 1 up to 31/03/2024 into the output folder.
  TfrmGeraArquivoExcelLiCon& pronta() {
    TfrmGeraArquivoExcelLiCon& t = tela();
    t.editfim->setText(QStringLiteral("31/03/2024"));
    t.edCaminho->setText(saida.path());
    t.edEmpresa->setText(QStringLiteral("1"));
    return t;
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
  // Hidden, and not drawn anywhere, until there are errors to show.
  ASSERT_GE(t.paginas->indexOf(t.tsErro), 0);
  EXPECT_FALSE(t.paginas->isTabVisible(t.paginas->indexOf(t.tsErro)));
  EXPECT_FALSE(t.tsErro->isVisible());
  t.editfim->setText(QStringLiteral("31/03/2024"));
  t.edCaminho->setText(saida.path());
  t.btnGeraArq->click();  // no entity
  t.btnGeraArq->click();
  EXPECT_EQ(t.paginas->currentWidget(), t.tsErro);
  EXPECT_TRUE(t.paginas->isTabVisible(t.paginas->indexOf(t.tsErro)));
  EXPECT_TRUE(t.tsErro->isVisible());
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
  // Each row as the SAGRES list shows its files: the written icon and the size in Kb.
  const QTreeWidgetItem* linha = t.lstStatus->topLevelItem(0);
  EXPECT_FALSE(linha->icon(0).isNull());
  EXPECT_EQ(linha->text(3), textoTamanho(linha->data(0, Qt::UserRole).toString()));
  EXPECT_TRUE(linha->text(3).endsWith(QStringLiteral(" Kb")));
}

// An output folder that is not there is named once, before anything runs: no pre-check
// report, no workbook, no second box.
TEST_F(LiconScreenTest, AFolderThatDoesNotExistIsNamedOnceBeforeTheRun) {
  TfrmGeraArquivoExcelLiCon& t = tela();
  t.editfim->setText(QStringLiteral("31/03/2024"));
  t.edEmpresa->setText(QStringLiteral("1"));
  const QString ausente = out(QStringLiteral("nao-existe"));
  const struct {
    QString pasta;
    QString mensagem;
  } casos[] = {
      {ausente, QStringLiteral("A pasta \"%1\" não existe.\nCrie a pasta ou escolha outra em \"Salvar Arquivos do LiCon "
                               "em:\".").arg(ausente)},
      {QStringLiteral("   "), QStringLiteral("Informe a pasta em \"Salvar Arquivos do LiCon em:\".")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pasta.toStdString());
    person.clear();
    t.edCaminho->setText(c.pasta);
    t.btnGeraArq->click();
    ASSERT_EQ(person.texts().size(), 1);
    EXPECT_EQ(person.texts().first(), c.mensagem);
    EXPECT_EQ(murav::testing::dropPendingModals(), 0);
    EXPECT_TRUE(t.edCaminho->hasFocus());
    EXPECT_TRUE(t.mErro->toPlainText().isEmpty());
    EXPECT_EQ(t.lstStatus->topLevelItemCount(), 0);
  }
  EXPECT_TRUE(written().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(ausente));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
}

namespace {

// Notes, at each message, whether the whole program shows the busy cursor.
class CursorWatcher : public murav::testing::ScriptedPerson {
 public:
  QList<bool> busy;
  void show(const QString& caption, const QString& text, MessageIcon icon, bool owned) override {
    busy << (QApplication::overrideCursor() != nullptr);
    ScriptedPerson::show(caption, text, icon, owned);
  }
};

}  // namespace

// The busy cursor is the screen's alone while it works: the messages of the run, and the
// screen once the run is over, show the ordinary one.
TEST_F(LiconScreenTest, TheMessagesOfARunKeepTheOrdinaryCursor) {
  TfrmGeraArquivoExcelLiCon& t = pronta();
  CursorWatcher observador;
  const PersonScope escopo(observador);
  Qt::CursorShape durante = Qt::ArrowCursor;
  const auto anterior = t.dataModule().aoGerar;
  t.dataModule().aoGerar = [&](const QString& arquivo, int feitos, int registro, int registros) {
    anterior(arquivo, feitos, registro, registros);
    durante = t.cursor().shape();
  };
  t.btnGeraArq->click();
  EXPECT_EQ(durante, Qt::BusyCursor);
  ASSERT_EQ(observador.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso.")});
  EXPECT_EQ(observador.busy, QList<bool>{false});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(t.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(LiconScreenTest, ClosingDuringARunAsksAndCancelsInsteadOfClosing) {
  TfrmGeraArquivoExcelLiCon& t = pronta();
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

namespace {

// A person whose program lets its events run (the runs' cancel checks call this) and who
// does what the test asks meanwhile, once per call, in order.
class BusyWatcher : public murav::testing::ScriptedPerson {
 public:
  QList<std::function<void()>> steps;
  int calls = 0;
  void processEvents() override {
    ++calls;
    if (!steps.isEmpty()) steps.takeFirst()();
    // The old wait went round and round here: stop it rather than wait for its limit.
    if (calls == 100000) program::requestStop();
  }
};

}  // namespace

// From the press of "Gerar Arquivos", the pre-check converting the templates included, the
// screen is busy: busy cursor, its status line, the run's buttons off, a second press
// ignored, and a close asks as during the run; going on goes on, cancelling leaves the
// screen idle and open, and it closes afterwards without harm.
TEST_F(LiconScreenTest, TheScreenIsBusyFromThePressAndAClosingDuringThePreCheckAsks) {
  ScreenRegistry telas;
  registraTelas(telas);
  QMdiArea area;
  area.show();
  QPointer<QMdiSubWindow> janela = AbreMdi(area, telas.mdi(QStringLiteral("spGerarLicon")));
  ASSERT_TRUE(janela);
  QPointer<TfrmGeraArquivoExcelLiCon> t = qobject_cast<TfrmGeraArquivoExcelLiCon*>(janela->widget());
  ASSERT_TRUE(t);
  t->editfim->setText(QStringLiteral("31/03/2024"));
  t->edCaminho->setText(saida.path());
  t->edEmpresa->setText(QStringLiteral("1"));
  BusyWatcher pessoa;
  const PersonScope escopo(pessoa);
  struct {
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QString status;
    bool gerar = true, liberar = true;
  } durante;
  bool fechou = true;
  pessoa.steps = {
      [&] {
        durante = {t->cursor().shape(), t->lblStatus->text(), t->btnGeraArq->isEnabled(), t->btnLiberar->isEnabled()};
        // A second press, as a double click gives it, starts nothing.
        QTest::mouseClick(t->btnGeraArq, Qt::LeftButton);
        t->btnGeraArqClick();
        pessoa.answer(mrNo);  // go on
        fechou = janela->close();
      },
      [&] {
        EXPECT_FALSE(fechou);
        ASSERT_TRUE(t) << "the screen went while its pre-check worked";
        pessoa.answer(mrYes);  // cancel
        fechou = janela->close();
      },
  };
  t->btnGeraArq->click();
  ASSERT_TRUE(t) << "the screen went while its pre-check worked";
  EXPECT_FALSE(fechou);
  EXPECT_EQ(durante.cursor, Qt::BusyCursor);
  EXPECT_EQ(durante.status, QStringLiteral("Verificando os modelos..."));
  EXPECT_FALSE(durante.gerar);
  EXPECT_FALSE(durante.liberar);
  const QString pergunta = QStringLiteral("A geração dos arquivos está em andamento. Deseja cancelá-la?");
  EXPECT_EQ(pessoa.texts(), (QStringList{pergunta, pergunta, QStringLiteral("Operação cancelada.")}));
  EXPECT_TRUE(written().isEmpty());
  EXPECT_TRUE(t->mErro->toPlainText().isEmpty()) << "a cancel is no fault of the templates";
  EXPECT_TRUE(t->btnGeraArq->isEnabled());
  EXPECT_EQ(t->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(t->lblStatus->text().isEmpty());
  EXPECT_LT(pessoa.calls, 100000) << "the wait went round without end";
  // Idle again, it closes and goes.
  EXPECT_TRUE(janela->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(t);
}

// A second press while the run writes its workbooks starts nothing: one run, one message.
TEST_F(LiconScreenTest, ASecondPressDuringARunStartsNothing) {
  TfrmGeraArquivoExcelLiCon& t = pronta();
  BusyWatcher pessoa;
  const PersonScope escopo(pessoa);
  int workbooks = 0;
  const auto anterior = t.dataModule().aoGerar;
  t.dataModule().aoGerar = [&](const QString& arquivo, int feitos, int registro, int registros) {
    anterior(arquivo, feitos, registro, registros);
    if (workbooks++ == 0) {
      QTest::mouseClick(t.btnGeraArq, Qt::LeftButton);
      t.btnGeraArqClick();
    }
  };
  t.btnGeraArq->click();
  EXPECT_EQ(workbooks, 7);
  EXPECT_EQ(pessoa.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso.")});
  EXPECT_EQ(listed().size(), 7);
  EXPECT_TRUE(t.btnGeraArq->isEnabled());
}

// The run is the one its pre-check passed: from the press to the run's end the folder, the
// date and the entity or group take no typing, and a field changed meanwhile all the same
// changes nothing of what the run writes, nor where.
TEST_F(LiconScreenTest, WhatTheRunReadsIsFrozenFromThePressToItsEnd) {
  TfrmGeraArquivoExcelLiCon& t = pronta();
  BusyWatcher pessoa;
  const PersonScope escopo(pessoa);
  const QString outra = out(QStringLiteral("outra"));
  QString status;
  QStringList editaveis;
  QString digitado;
  pessoa.steps = {[&] {
    status = t.lblStatus->text();
    for (QWidget* w : std::initializer_list<QWidget*>{t.edCaminho, t.btnAbrir, t.editfim, t.cbGeraLiConPor, t.edEmpresa,
                                                      t.btnEntidade, t.edgrupo, t.spGrupo})
      if (w->isEnabled()) editaveis << w->objectName();
    t.editfim->selectAll();
    QTest::keyClicks(t.editfim, QStringLiteral("31132024"));
    digitado = t.editfim->text();
    // Whatever reaches the fields now, the run goes on with what was there at the press.
    t.editfim->setText(QStringLiteral("31/13/2024"));
    t.edCaminho->setText(outra);
    t.edEmpresa->setText(QStringLiteral("2"));
    t.cbGeraLiConPor->setCurrentIndex(1);
    t.edgrupo->setText(QStringLiteral("9"));
  }};
  EXPECT_NO_THROW(t.btnGeraArqClick());
  EXPECT_EQ(status, QStringLiteral("Verificando os modelos..."));
  EXPECT_EQ(editaveis, QStringList());
  EXPECT_EQ(digitado, QStringLiteral("31/03/2024"));
  EXPECT_EQ(pessoa.texts(), QStringList{QStringLiteral("Arquivos Gerados Com Sucesso.")});
  EXPECT_TRUE(t.mErro->toPlainText().isEmpty());
  EXPECT_EQ(written().size(), 7);
  EXPECT_FALSE(written().contains(QStringLiteral("Licitacao_por_itens_Modalidade_PREGÃO PRESENCIAL_Proc_000050_AnoNro_2024_9.xls")))
      << "entity 2's bid";
  EXPECT_FALSE(QFileInfo::exists(outra));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE DTENVIO_TCE = '2024-03-31'")), QStringLiteral("3"));
  for (QWidget* w : std::initializer_list<QWidget*>{t.edCaminho, t.editfim, t.cbGeraLiConPor, t.edgrupo})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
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

// A search date that is no date, or a process or contract number without a digit, reaches
// the application exception handler as the program's event dispatch passes it on; the person
// reads what was typed, quoted, in Portuguese, and the field keeps it.
TEST_F(LiconScreenTest, TypedTextTheReleaseScreenCannotReadIsToldInPortuguese) {
  TdmLicon& d = D();
  d.FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");
  TFrmSelecaoLicit selecao(d);
  const QString inicio = QStringLiteral(
      "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
      "Ocorreu:");
  const auto pesquisa = [&selecao] { selecao.pesquisaLicitacaoClick(); };
  const auto pesquisaContrato = [&selecao] { selecao.pesquisaContratoClick(); };
  const auto sai = [](QLineEdit* campo) { return [campo] { Q_EMIT campo->editingFinished(); }; };
  const struct {
    QLineEdit* campo;
    const char* digitado;
    std::function<void()> acao;
    const char* mensagem;
  } casos[] = {
      {selecao.DtEnvioDe, "31/13/2024", pesquisa, "'31/13/2024' não é uma data válida"},
      {selecao.DtEnvioAte1, "30/02/2024", pesquisaContrato, "'30/02/2024' não é uma data válida"},
      {selecao.edtlicitacao, "/24", sai(selecao.edtlicitacao), "'/24' não é um número inteiro válido"},
      {selecao.edContrato, "ab/24", sai(selecao.edContrato), "'ab/24' não é um número inteiro válido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo->objectName().toStdString());
    person.clear();
    c.campo->setText(QString::fromUtf8(c.digitado));
    try {
      c.acao();
      ADD_FAILURE() << "nothing raised";
    } catch (...) {
      AppException(std::current_exception());
    }
    EXPECT_EQ(person.texts(), QStringList{inicio + QString::fromUtf8(c.mensagem)});
    EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.digitado));
    c.campo->clear();
  }
}

// The workbook bar shows how far the current writer is through its records, starting over
// with each writer, then how far the conversion is; the run leaves both bars at rest.
TEST_F(LiconScreenTest, ThePartBarFollowsEachWriterThroughItsRecords) {
  TfrmGeraArquivoExcelLiCon& t = pronta();
  QStringList seen;
  const auto anterior = t.dataModule().aoGerar;
  t.dataModule().aoGerar = [&](const QString& arquivo, int feitos, int registro, int registros) {
    anterior(arquivo, feitos, registro, registros);
    seen << QStringLiteral("%1 %2/%3").arg(QFileInfo(arquivo).fileName()).arg(t.gParte->value()).arg(t.gParte->maximum());
  };
  // Then the conversion, the run's last step, in the same label and bar.
  QStringList convertendo;
  const auto converte = t.dataModule().aoConverter;
  t.dataModule().aoConverter = [&](int convertidas, int total) {
    converte(convertidas, total);
    convertendo << QStringLiteral("%1 %2/%3").arg(t.lblStatus->text()).arg(t.gParte->value()).arg(t.gParte->maximum());
  };
  t.btnGeraArq->click();
  ASSERT_FALSE(convertendo.isEmpty());
  EXPECT_EQ(convertendo.first(), QStringLiteral("Convertendo as planilhas para o formato .xls: 0 de 7 0/7"));
  EXPECT_EQ(convertendo.last(), QStringLiteral("Convertendo as planilhas para o formato .xls: 7 de 7 7/7"));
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

// A title click sorts the list it heads, ascending then descending, keeping the search and
// going back to the first row.
TEST_F(LiconScreenTest, ClickingAColumnTitleSortsThatList) {
  ASSERT_TRUE(run());
  TdmLicon& d = D();
  d.FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");
  TFrmSelecaoLicit selecao(d);
  selecao.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&selecao));
  const auto coluna = [](QTableView* g, const QString& titulo) {
    for (int i = 0; i < g->model()->columnCount(); ++i)
      if (g->model()->headerData(i, Qt::Horizontal).toString() == titulo) return i;
    return -1;
  };
  const auto clica = [](QTableView* g, int c) {
    QHeaderView* h = g->horizontalHeader();
    g->scrollTo(g->model()->index(0, c));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
  };
  const auto valores = [](QTableView* g, int c) {
    QStringList v;
    for (int r = 0; r < g->model()->rowCount(); ++r) v << g->model()->index(r, c).data().toString();
    return v;
  };
  // The bids come in the reverse order of their process; the second click shows it on contracts.
  const struct {
    int pagina;
    QTableView* grade;
    const char* titulo;
    QStringList crescente;
  } casos[] = {
      {0, selecao.gridLicitacao, "Proc. Licitatório", {"000010/24", "000020/24", "000030/24"}},
      {1, selecao.gridContrato, "Contrato", {"001/24", "002/24"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.titulo);
    selecao.paginas->setCurrentIndex(c.pagina);
    const int i = coluna(c.grade, QString::fromUtf8(c.titulo));
    ASSERT_GE(i, 0);
    auto* modelo = static_cast<QIdentityProxyModel*>(c.grade->model());
    db::ClientDataSet* lista = static_cast<db::DataSetTableModel*>(modelo->sourceModel())->dataSet();
    lista->last();
    clica(c.grade, i);
    EXPECT_EQ(valores(c.grade, i), c.crescente);
    EXPECT_EQ(lista->recNo(), 1) << "back on the first row";
    clica(c.grade, i);
    QStringList decrescente = c.crescente;
    std::reverse(decrescente.begin(), decrescente.end());
    EXPECT_EQ(valores(c.grade, i), decrescente);
  }
  d.cdsLic.last();
  selecao.edDesc->setText(QStringLiteral("vias"));
  selecao.pesquisaLicitacaoClick();
  ASSERT_EQ(selecao.gridLicitacao->model()->rowCount(), 1);
  clica(selecao.gridLicitacao, coluna(selecao.gridLicitacao, QStringLiteral("Dt.Envio")));
  EXPECT_EQ(selecao.gridLicitacao->model()->rowCount(), 1) << "the search stays";
}

// Enter and Down go to the next search field, Up to the one before; a combo moves on with
// Enter only, its arrows still choose its rows; Enter never searches nor closes the screen.
TEST_F(LiconScreenTest, EnterAndTheArrowsWalkTheSearchFields) {
  ASSERT_TRUE(run());
  TdmLicon& d = D();
  d.FILTRO_EMPRESA = QStringLiteral(" AND TABEMPRESA.EMPRESA = '1' ");
  TFrmSelecaoLicit selecao(d);
  selecao.show();
  QApplication::setActiveWindow(&selecao);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&selecao));
  const struct {
    int pagina;
    QWidget* de;
    Qt::Key tecla;
    QWidget* para;
  } casos[] = {
      {0, selecao.edCodTCE, Qt::Key_Return, selecao.DtEnvioDe},
      {0, selecao.DtEnvioDe, Qt::Key_Down, selecao.DtEnvioAte},
      {0, selecao.DtEnvioAte, Qt::Key_Up, selecao.DtEnvioDe},
      {0, selecao.edAno, Qt::Key_Enter, selecao.cboModalidade},
      {0, selecao.cboModalidade, Qt::Key_Return, selecao.edModalidade},
      {0, selecao.cboModalidade, Qt::Key_Up, selecao.cboModalidade},
      {0, selecao.edModalidade, Qt::Key_Up, selecao.cboModalidade},
      {0, selecao.edDesc, Qt::Key_Down, selecao.cboSituacao},
      {1, selecao.edContrato, Qt::Key_Return, selecao.DtEnvioDe1},
      {1, selecao.MaskEdit9, Qt::Key_Up, selecao.MaskEdit4},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.de->objectName().toStdString() + " " + std::to_string(c.tecla));
    selecao.paginas->setCurrentIndex(c.pagina);
    c.de->setFocus();
    ASSERT_TRUE(c.de->hasFocus());
    QTest::keyClick(c.de, c.tecla);
    EXPECT_TRUE(c.para->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
  }
  const int modalidade = selecao.cboModalidade->currentIndex();
  selecao.cboModalidade->setFocus();
  QTest::keyClick(selecao.cboModalidade, Qt::Key_Up);
  EXPECT_EQ(selecao.cboModalidade->currentIndex(), modalidade - 1);
  selecao.paginas->setCurrentIndex(0);
  selecao.edDesc->setText(QStringLiteral("vias"));
  selecao.edDesc->setFocus();
  QTest::keyClick(selecao.edDesc, Qt::Key_Return);
  EXPECT_TRUE(selecao.isVisible());
  EXPECT_EQ(selecao.gridLicitacao->model()->rowCount(), 3) << "Enter only moves on";
}

// A code the entity or group column cannot hold names none: leaving its edit opens the
// lookup as for any unknown code, without the engine seeing it, and the run refuses it by
// name in its errors before anything is written.
TEST_F(LiconScreenTest, ACodeTooLargeForItsColumnReachesNoStatement) {
  TfrmGeraArquivoExcelLiCon& t = tela();
  const QString grande = QStringLiteral("99999999999");
  murav::testing::StatementLog log;
  murav::testing::onNextModal<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* p) { p->cancelButton()->click(); });
  t.edEmpresa->setText(grande);
  t.edEmpresaExit();
  murav::testing::onNextModal<TFLocalizaEmpGrupo>([](TFLocalizaEmpGrupo* p) { p->cancelButton()->click(); });
  t.edgrupo->setText(grande);
  t.edgrupoExit();
  EXPECT_EQ(murav::testing::dropPendingModals(), 0);
  EXPECT_TRUE(person.texts().isEmpty());
  EXPECT_FALSE(log.reached(grande));

  t.editfim->setText(QStringLiteral("31/03/2024"));
  t.edCaminho->setText(saida.path());
  t.cbGeraLiConPor->setCurrentIndex(1);
  t.edgrupo->setText(grande);
  t.btnGeraArq->click();
  t.cbGeraLiConPor->setCurrentIndex(0);
  t.edEmpresa->setText(grande);
  t.btnGeraArq->click();
  EXPECT_EQ(t.mErro->toPlainText(),
            QStringLiteral("O Código do Grupo de Entidade Contábil (99999999999) é grande demais: o maior possível é "
                           "2147483647!\n\nO Código da Entidade Contábil (99999999999) é grande demais: o maior possível é "
                           "2147483647!\n"));
  EXPECT_FALSE(log.reached(grande));
  EXPECT_TRUE(written().isEmpty());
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
      {0, "77", "", "O Código da Entidade Contábil (77) não está cadastrado!"},
      {0, "1 OR 1=1", "", "O Código da Entidade Contábil (1 OR 1=1) deve ser numérico!"},
      {0, "99999999999", "", "O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"},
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

// What the person typed is refused before anything is written, and told once: a folder
// that is not what the screen shows (a NUL, half a surrogate pair) in a message box of its
// own, an end date that is no date in the pre-check's tab "Erros" only.
TEST_F(LiconScreenTest, ABadFolderOrEndDateIsToldOnceBeforeAnythingIsWritten) {
  TfrmGeraArquivoExcelLiCon& t = tela();
  t.edEmpresa->setText(QStringLiteral("1"));
  const QString pasta = saida.filePath(QStringLiteral("b"));
  struct Case {
    QString pasta, fim, caixa, aba;
  };
  const Case cases[] = {
      {pasta + QChar(u'\0') + QStringLiteral("resto"), QStringLiteral("31/03/2024"),
       QStringLiteral("O caminho tem um caractere de controle na posição %1 (código 0). Corrija o caminho.")
           .arg(pasta.size() + 1),
       {}},
      {pasta + QChar(char16_t(0xD800)), QStringLiteral("31/03/2024"),
       QStringLiteral("O caminho tem um caractere inválido na posição %1 (metade de um par UTF-16, U+D800). "
                      "Corrija o caminho.")
           .arg(pasta.size() + 1),
       {}},
      {saida.path(), QStringLiteral("31/02/2024"), {},
       QStringLiteral("ERRO: Data final [ 31/02/2024 ] inválida.\nSOLUÇÃO: Informe a data final no formato dd/mm/aaaa.\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.caixa + c.aba).toStdString());
    person.clear();
    t.mErro->clear();
    t.edCaminho->setText(c.pasta);
    t.editfim->setText(c.fim);
    t.btnGeraArq->click();
    EXPECT_EQ(person.texts(), c.caixa.isEmpty() ? QStringList() : QStringList{c.caixa});
    EXPECT_EQ(t.mErro->toPlainText(), c.aba);
    EXPECT_TRUE(t.btnGeraArq->isEnabled());
  }
  EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
}
