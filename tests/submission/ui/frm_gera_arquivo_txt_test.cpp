#include "core/database/config_file.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "core/dialogs/open_diretorio.h"
#include "platform/widgets/column_fit.h"
#include "screen_fixture.h"
#include "submission/file_registry.h"
#include "submission/status_list.h"
#include "submission/ui/error_grid.h"
#include "core/dialogs/frm_help.h"
#include "platform/files/file_writing.h"
#include "support/file_bytes.h"
#include "support/grid_cells.h"
#include "support/header_drag.h"
#include "support/statement_log.h"

#include <cerrno>

#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace murav::submission {
namespace {

using murav::testing::onNextModal;

const QString kAvisoUnidadeAoSair = QStringLiteral(
    "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\rEstão Corretos e de "
    "Acordo Com os Códigos do S A G R E S!\r\rPara isso Utilize o Menu:\r   > Relacionamento das Tabelas\r   >> "
    "Relacionamento das Entidades Contábeis (DORV - SAGRES)");
const QString kAvisoUnidadeNaPesquisa = QStringLiteral(
    "Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade Gestora\"\rEstão Corretos e de "
    "Acordo Com os Códigos do S A G R E S!\r\rPara isso Utilize o Menu:\r   >Relacionamento das Tabelas\r   >    "
    ">Relacionamento das Entidades Contábeis (DORV - SAGRES)");
const QString kAvisoTipo = QStringLiteral(
    "Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro Auxiliares\" - \"14-Entidades "
    "Contábeis\" - \"TIPO DE ENTIDADE\"");
const QString kPrefeitura = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO");

class TelaTest : public testing::ScreenTest {
 protected:
  // Entity 2: a fund without a court unit code; 3: an entity whose kind was never set.
  void outrasEntidades() {
    sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'FUNDO MUNICIPAL DE SAUDE', 2, NULL)");
    sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'CAMARA MUNICIPAL', NULL, 301001)");
  }
  // The screen's status list as "file|lines|date|size|path or note|state tooltip".
  QStringList linhasDaLista() {
    QStringList l;
    for (int i = 0; i < tela().lstStatus->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* it = tela().lstStatus->topLevelItem(i);
      l << QStringList{it->text(0), it->text(1), it->text(2), it->text(3), it->text(4)}.join(u'|');
    }
    return l;
  }
  QStringList titulosDaGrade() {
    QStringList t;
    const QAbstractItemModel* m = tela().DBGridLog->model();
    for (int c = 0; c < m->columnCount(); ++c) t << m->headerData(c, Qt::Horizontal).toString();
    return t;
  }
  // Closes the screen and lets it go, as the main window's MDI area does.
  void fecha() {
    ASSERT_TRUE(tela().close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(telaViva());
  }
  QString arquivo(const QString& nome) const { return saida.path() + QStringLiteral("/201001032024") + nome; }
  // A March run of entity 1 that sends the initial files, with a programme of the month:
  // the programme has its row, and the budget file finds no budget register and logs it.
  void corridaDeMarco() {
    sql("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'EDUCACAO', '01.03.2024')");
    // The town hall is its own payroll's supplier, as the court knows it.
    sql("INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO) VALUES (0, 'FOLHA DE PAGAMENTO', "
        "'12.784.309/0000-18', '12784309000018', 2)");
    escolheMes(2);
    escolheEntidade(QStringLiteral("1"));
    tela().edCaminho->setText(saida.path());
    tela().chINICIAL->setChecked(false);
    semDiario();
    tela().btnGeraArq->click();
  }
  QList<ColunaGrade> colunasAtuais() {
    return colunasDaGrade(tela().DBGridLog, qobject_cast<const ModeloGradeLog*>(tela().DBGridLog->model()));
  }
};

TEST_F(TelaTest, ShowingFillsTheTitleTheLastChoicesAndTheCurrentMonth) {
  gravaParametro(QStringLiteral("CAMINHO"), QStringLiteral("C:\\SAGRES\\"));
  gravaParametro(QStringLiteral("UNIDADE"), QStringLiteral("201001"));
  TfrmGeraArquivoTXT& t = tela();
  EXPECT_EQ(t.pTitulo->text(), QStringLiteral("S A G R E S  -  2024"));
  EXPECT_EQ(t.edCaminho->text(), QStringLiteral("C:\\SAGRES\\"));
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("201001"));
  const int mes = QDate::currentDate().month();
  EXPECT_EQ(t.mesIndex(), mes - 1);
  EXPECT_EQ(t.dataModule().vMES, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(t.cboMesSAGRES->count(), 12);
  EXPECT_EQ(t.cboMesSAGRES->itemText(2), QStringLiteral("03 - Março"));
  EXPECT_TRUE(t.edEmpresa->text().isEmpty());
  EXPECT_TRUE(t.lblNome->text().isEmpty());
  EXPECT_FALSE(t.rzChEmpresa->isVisible());
  EXPECT_FALSE(t.btnVisualizar->isVisible());
  EXPECT_EQ(t.posicaoDivisor(), 100);
  EXPECT_TRUE(person_.shown().isEmpty());
}

TEST_F(TelaTest, JanuarySendsTheInitialFilesAndEveryOtherMonthLeavesThemOut) {
  const struct {
    int indice;
    const char *inicio, *fim;
    bool naoExportarIniciais, elenco;
  } casos[] = {
      {0, "'01.01.2024'", "'31.01.2024'", false, true},
      {1, "'01.02.2024'", "'29.02.2024'", true, false},
      {0, "'01.01.2024'", "'31.01.2024'", false, true},
      {11, "'01.12.2024'", "'31.12.2024'", true, false},
  };
  TfrmGeraArquivoTXT& t = tela();
  for (const auto& c : casos) {
    // What the person ticked before changes nothing: the month decides.
    t.chINICIAL->setChecked(!c.naoExportarIniciais);
    t.chElenco->setChecked(!c.elenco);
    escolheMes(c.indice);
    EXPECT_EQ(t.dataModule().sDtIni, QString::fromLatin1(c.inicio));
    EXPECT_EQ(t.dataModule().sDtFim, QString::fromLatin1(c.fim));
    EXPECT_EQ(t.naoExportarIniciais(), c.naoExportarIniciais) << c.indice;
    EXPECT_EQ(t.exportarElenco(), c.elenco) << c.indice;
  }
  // The person may still change both before the run.
  t.chINICIAL->setChecked(false);
  EXPECT_FALSE(t.naoExportarIniciais());

  // A typed text that names no month neither fails nor chooses one.
  t.cboMesSAGRES->setEditText(QStringLiteral("xx - Mês"));
  EXPECT_EQ(t.mesIndex(), -1);
  EXPECT_EQ(t.dataModule().sDtFim, QStringLiteral("'31.12.2024'"));
  EXPECT_TRUE(person_.shown().isEmpty());
}

TEST_F(TelaTest, LeavingTheEntityEditBringsItsNameUnitAndKind) {
  outrasEntidades();
  TfrmGeraArquivoTXT& t = tela();

  escolheEntidade(QStringLiteral("1"));
  EXPECT_EQ(t.lblNome->text(), kPrefeitura);
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("201001"));
  EXPECT_TRUE(t.rzChEmpresa->isVisible()) << "a town hall may export its own data alone";
  EXPECT_TRUE(person_.shown().isEmpty());

  // Without a court unit code the unit typed before stays, and the person is told.
  t.edUnidade->setText(QStringLiteral("555"));
  escolheEntidade(QStringLiteral("2"));
  EXPECT_EQ(t.lblNome->text(), QStringLiteral("FUNDO MUNICIPAL DE SAUDE"));
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("555"));
  EXPECT_FALSE(t.rzChEmpresa->isVisible());
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_EQ(person_.shown()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(person_.shown()[0].text, kAvisoUnidadeAoSair);

  // An entity of no kind: its unit comes, the option stays as it was, and the person is told.
  person_.clear();
  t.rzChEmpresa->show();
  escolheEntidade(QStringLiteral("3"));
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("301001"));
  EXPECT_TRUE(t.rzChEmpresa->isVisible());
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown()[0].caption, QStringLiteral("Lançamento interrompido!!!"));
  EXPECT_EQ(person_.shown()[0].text, kAvisoTipo);

  // A blank code only clears the name.
  person_.clear();
  escolheEntidade(QStringLiteral("   "));
  EXPECT_TRUE(t.lblNome->text().isEmpty());
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("301001"));
  EXPECT_TRUE(person_.shown().isEmpty());
}

TEST_F(TelaTest, AnUnknownEntityOpensTheLookup) {
  outrasEntidades();
  tela().edUnidade->setText(QStringLiteral("555"));
  onNextModal<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* pesquisa) {
    EXPECT_EQ(pesquisa->windowTitle(), QStringLiteral("Pesquisa de Empresas"));
    ASSERT_TRUE(pesquisa->cdsLocEmpresa.locate(u"EMPRESA", Value(2)));
    pesquisa->okButton()->click();
  });
  escolheEntidade(QStringLiteral("99"));
  TfrmGeraArquivoTXT& t = tela();
  EXPECT_EQ(t.edEmpresa->text(), QStringLiteral("2"));
  EXPECT_EQ(t.lblNome->text(), QStringLiteral("FUNDO MUNICIPAL DE SAUDE"));
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("555"));
  EXPECT_FALSE(t.rzChEmpresa->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(t.focusWidget(), t.edEmpresa);
  ASSERT_EQ(person_.shown().size(), 2);
  EXPECT_EQ(person_.shown()[0].text, kAvisoUnidadeNaPesquisa);
  EXPECT_EQ(person_.shown()[1].caption, QStringLiteral("Atenção!"));
  EXPECT_TRUE(person_.shown()[1].text.startsWith(
      QStringLiteral("Ficam obrigados ao envio de remessa de dados e informações individualizados:")));

  // A code that is no number, or one the entity column cannot hold, reaches no SQL: it
  // names no entity, and the lookup opens.
  for (const QString& codigo : {QStringLiteral("1' OR '1'='1"), QStringLiteral("99999999999")}) {
    SCOPED_TRACE(codigo.toStdString());
    person_.clear();
    onNextModal<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* pesquisa) { pesquisa->cancelButton()->click(); });
    murav::testing::StatementLog log;
    escolheEntidade(codigo);
    EXPECT_EQ(t.edEmpresa->text(), codigo);
    ASSERT_EQ(person_.shown().size(), 1);
    EXPECT_EQ(person_.shown()[0].caption, QStringLiteral("Atenção!"));
    EXPECT_FALSE(log.reached(codigo));
  }
}

TEST_F(TelaTest, TheLookupButtonStopsAtAnEntityOfNoKind) {
  outrasEntidades();
  TfrmGeraArquivoTXT& t = tela();
  onNextModal<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* pesquisa) {
    ASSERT_TRUE(pesquisa->cdsLocEmpresa.locate(u"EMPRESA", Value(3)));
    pesquisa->okButton()->click();
  });
  t.btnEntidade->click();
  EXPECT_EQ(t.edEmpresa->text(), QStringLiteral("3"));
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("301001"));
  // The kind warning ends the handler: no reminder of who must send.
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown()[0].text, kAvisoTipo);

  person_.clear();
  onNextModal<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* pesquisa) {
    ASSERT_TRUE(pesquisa->cdsLocEmpresa.locate(u"EMPRESA", Value(1)));
    pesquisa->okButton()->click();
  });
  t.btnEntidade->click();
  EXPECT_EQ(t.lblNome->text(), kPrefeitura);
  EXPECT_EQ(t.edUnidade->text(), QStringLiteral("201001"));
  EXPECT_TRUE(t.rzChEmpresa->isVisible());
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown()[0].caption, QStringLiteral("Atenção!"));
}

TEST_F(TelaTest, TheFolderChooserFillsTheFolderOnlyWhenOneIsChosen) {
  TfrmGeraArquivoTXT& t = tela();
  t.edCaminho->setText(QStringLiteral("antes"));
  onNextModal<TfrmOpenDiretorio>([](TfrmOpenDiretorio* escolha) { escolha->sair(); });
  t.btnAbrir->click();
  EXPECT_EQ(t.edCaminho->text(), QStringLiteral("antes"));

  onNextModal<TfrmOpenDiretorio>([this](TfrmOpenDiretorio* escolha) {
    ASSERT_TRUE(escolha->selectFolder(saida.path()));
    escolha->selecionar();
  });
  t.btnAbrir->click();
  EXPECT_EQ(t.edCaminho->text(), saida.path() + u'/');
}

TEST_F(TelaTest, ARunThroughTheScreenWritesTheFilesAndShowsTheirRowsAndErrors) {
  TfrmGeraArquivoTXT& t = tela();
  corridaDeMarco();
  EXPECT_FALSE(person_.answersLeft());

  // The files 1 to 4 are on disk; every file of the run has its row, as the run reports it.
  for (const char* nome : {"Orcamento.txt", "UnidadeOrcamentaria.txt", "Programas.txt", "Acao.txt"})
    EXPECT_TRUE(QFile::exists(arquivo(QString::fromLatin1(nome)))) << nome;
  const QList<StatusRow>& status = t.run().status();
  ASSERT_EQ(status.size(), 43);
  QStringList esperadas;
  for (const StatusRow& r : status)
    esperadas << QStringList{r.arquivo, r.linhas, r.data, r.tamanho, r.caminho}.join(u'|');
  EXPECT_EQ(linhasDaLista(), esperadas);
  const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  const QString programas = arquivo(QStringLiteral("Programas.txt"));
  EXPECT_EQ(linhasDaLista().at(2), QStringLiteral("201001032024Programas.txt|1|") + hoje + u'|' +
                                       textoTamanho(programas) + u'|' + programas);
  EXPECT_EQ(linhasDaLista().at(0), QStringLiteral("201001032024Orcamento.txt||||"));
  EXPECT_EQ(t.lstStatus->topLevelItem(0)->toolTip(0), QStringLiteral("Nenhuma Informação Encontrada"));
  EXPECT_EQ(t.lstStatus->topLevelItem(2)->toolTip(0), QStringLiteral("Gerado com Sucesso"));

  // The budget file logged its error: the grid shows it at the default position, and the
  // error report is offered.
  EXPECT_EQ(titulosDaGrade(), (QStringList{QStringLiteral("..."), QStringLiteral("SEQ"), QStringLiteral("TIPO"),
                                           QStringLiteral("CHAVE"), QStringLiteral("ERRO"), QStringLiteral("SOLUÇÃO")}));
  const QAbstractItemModel* grade = t.DBGridLog->model();
  ASSERT_EQ(grade->rowCount(), 1);
  EXPECT_EQ(grade->index(0, 0).data().toString(), QStringLiteral("E"));
  EXPECT_EQ(grade->index(0, 4).data().toString(), QStringLiteral("CADASTRO NÃO ENCONTRADO"));
  EXPECT_EQ(t.posicaoDivisor(), 70);
  EXPECT_TRUE(t.btnVisualizar->isVisible());
  EXPECT_TRUE(t.btnVisualizar->isEnabled());
  EXPECT_TRUE(t.btnGeraArq->isEnabled());
  EXPECT_TRUE(t.lblStatus->text().isEmpty());
  EXPECT_TRUE(mostrou(QStringLiteral("Resultado..."),
                      QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));

  // The choices are kept for the next showing.
  EXPECT_EQ(parametro(QStringLiteral("CAMINHO")), saida.path());
  EXPECT_EQ(parametro(QStringLiteral("UNIDADE")), QStringLiteral("201001"));

  t.btnVisualizar->click();
  ASSERT_EQ(relatorios.size(), 1);
  const QString texto = relatorios.first();
  for (const QString& parte :
       {QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES"), QStringLiteral("Exercício: 2024"), kPrefeitura,
        QStringLiteral("PRAÇA DA MATRIZ, 50"), QStringLiteral("12.784.309/0000-18"),
        QStringLiteral("Referência: 03 - Março"), QStringLiteral("Tipo:"), QStringLiteral("Erro:"),
        QStringLiteral("CADASTRO NÃO ENCONTRADO"), QStringLiteral("Solução:")})
    EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();

  fecha();
  EXPECT_EQ(tela().edCaminho->text(), saida.path());
  EXPECT_EQ(tela().edUnidade->text(), QStringLiteral("201001"));
}

// Notes, at each question the run asks, whether the screen shows the busy cursor then.
class PessoaQueObserva : public murav::testing::ScriptedPerson {
 public:
  explicit PessoaQueObserva(const QWidget& tela) : tela_(tela) {}
  QList<bool> ocupadaAoPerguntar;
  int ask(const QString& c, const QString& t, MessageIcon i, Buttons b) override {
    ocupadaAoPerguntar << ocupada(tela_);
    return ScriptedPerson::ask(c, t, i, b);
  }
  static bool ocupada(const QWidget& w) {
    return w.testAttribute(Qt::WA_SetCursor) && w.cursor().shape() == Qt::BusyCursor;
  }

 private:
  const QWidget& tela_;
};

TEST_F(TelaTest, ARunShowsThatItWorksAndHowFarItGot) {
  TfrmGeraArquivoTXT& t = tela();
  escolheMes(2);
  escolheEntidade(QStringLiteral("1"));
  t.edCaminho->setText(saida.path());
  PessoaQueObserva pessoa(t);
  PersonScope escopo(pessoa);
  pessoa.answer(mrYes);
  pessoa.answer(mrYes);

  QList<int> todos;
  QList<int> parte;
  QObject::connect(t.GTodos, &QProgressBar::valueChanged, [&](int v) { todos << v; });
  QObject::connect(t.GParte, &QProgressBar::valueChanged, [&](int v) { parte << v; });
  int maximo = 0;
  bool ocupadaAoEscrever = false;
  QTimer escrevendo;
  escrevendo.setInterval(0);
  QObject::connect(&escrevendo, &QTimer::timeout, [&] {
    if (!t.btnGeraArq->isEnabled()) {
      ocupadaAoEscrever = PessoaQueObserva::ocupada(t);
      maximo = t.GTodos->maximum();
    }
  });
  escrevendo.start();
  t.btnGeraArq->click();
  escrevendo.stop();

  // Busy from the checks (the journal's questions) through the writing, and no more after.
  EXPECT_EQ(pessoa.ocupadaAoPerguntar, (QList<bool>{true, true}));
  EXPECT_TRUE(ocupadaAoEscrever);
  EXPECT_FALSE(PessoaQueObserva::ocupada(t));
  // The overall bar went through the run's files one by one and is back at 0; the bar per
  // row never moved (no writer knows its row count before the end).
  const int arquivos = int(arquivosSagres().size());
  EXPECT_EQ(maximo, arquivos);
  QList<int> esperados;
  for (int i = 1; i <= arquivos; ++i) esperados << i;
  esperados << 0;
  EXPECT_EQ(todos, esperados);
  EXPECT_EQ(t.GTodos->value(), 0);
  EXPECT_TRUE(parte.isEmpty());
  EXPECT_EQ(t.GParte->value(), 0);
}

// On a 1366 by 768 screen the main window gives the screen about this room.
TEST_F(TelaTest, NoCellOfTheStatusListOrTheErrorGridIsCutWithoutItsToolTip) {
  TfrmGeraArquivoTXT& t = tela();
  t.resize(1170, 670);
  corridaDeMarco();
  ASSERT_EQ(t.lstStatus->topLevelItemCount(), 43);
  ASSERT_GT(t.DBGridLog->model()->rowCount(), 0);
  QCoreApplication::processEvents();

  for (const QString& cortado : murav::testing::cutWithoutToolTip(t.lstStatus, t.lstStatus->header()))
    ADD_FAILURE() << "status list " << cortado.toStdString();
  for (const QString& cortado : murav::testing::cutWithoutToolTip(t.DBGridLog, t.DBGridLog->horizontalHeader()))
    ADD_FAILURE() << "error grid " << cortado.toStdString();
  // The last columns reach the right edge: no text is cut beside an empty strip.
  EXPECT_GE(t.lstStatus->header()->length(), t.lstStatus->viewport()->width());
  EXPECT_GE(t.DBGridLog->horizontalHeader()->length(), t.DBGridLog->viewport()->width());
}

TEST_F(TelaTest, TheScreenRefusesToCloseWhileItWritesAndOffersToCancel) {
  TfrmGeraArquivoTXT& t = tela();
  escolheMes(2);
  escolheEntidade(QStringLiteral("1"));
  t.edCaminho->setText(saida.path());

  for (const int resposta : {mrNo, mrYes}) {
    person_.clear();
    semDiario();
    person_.answer(resposta);
    bool tentou = false;
    bool fechou = true;
    bool escolhasLivres = true;
    QTimer tentativa;
    tentativa.setInterval(0);
    QObject::connect(&tentativa, &QTimer::timeout, [&] {
      if (tentou || !t.run().emExecucao() || t.lstStatus->topLevelItemCount() < 2) return;
      tentou = true;
      // Nor can the month, the entity or the folder change under the run.
      escolhasLivres = t.cboMesSAGRES->isEnabled() || t.edEmpresa->isEnabled() || t.btnAbrir->isEnabled() ||
                       t.BitVerificacao->isEnabled();
      fechou = t.close();
    });
    tentativa.start();
    t.btnGeraArq->click();
    tentativa.stop();

    ASSERT_TRUE(tentou);
    EXPECT_FALSE(fechou);
    EXPECT_FALSE(escolhasLivres);
    EXPECT_TRUE(t.cboMesSAGRES->isEnabled());
    ASSERT_TRUE(telaViva());
    EXPECT_TRUE(t.isVisible());
    EXPECT_TRUE(mostrou(QStringLiteral("Atenção"),
                        QStringLiteral("A geração dos arquivos está em andamento.\rDeseja cancelar a geração?")));
    if (resposta == mrNo) {
      EXPECT_EQ(t.lstStatus->topLevelItemCount(), 43) << "the run went on to the end";
    } else {
      EXPECT_LT(t.lstStatus->topLevelItemCount(), 43);
      EXPECT_TRUE(mostrou(QStringLiteral("Gerando Arquivo"), QStringLiteral("Operação Cancelada pelo Usuário!")));
    }
    EXPECT_FALSE(person_.answersLeft());
  }
  // Once the run is over the screen closes.
  fecha();
}

TEST_F(TelaTest, ClosingKeepsTheSplitterPositionForTheNextRunsErrors) {
  tela().mostraGradeErros(70);
  fecha();
  EXPECT_EQ(parametro(QStringLiteral("PNLERRO")), QStringLiteral("70"));

  // Shown again, the error grid starts hidden, and is still hidden when closed so.
  EXPECT_EQ(tela().posicaoDivisor(), 100);
  fecha();
  EXPECT_EQ(parametro(QStringLiteral("PNLERRO")), QStringLiteral("100"));
}

TEST_F(TelaTest, TheErrorGridKeepsThePersonsArrangement) {
  const QString layout = caminhoLayoutGrade(QStringLiteral("DBGridLog"));
  EXPECT_TRUE(layout.startsWith(inst.programFolder()));
  EXPECT_TRUE(layout.endsWith(QStringLiteral("_DBGridLOG.GRD"), Qt::CaseInsensitive));

  // Untouched, the columns follow the log's texts, and nothing of theirs is kept.
  tela().mostraGradeErros(50);
  QHeaderView* cabecalho = tela().DBGridLog->horizontalHeader();
  widgets::fitColumnsNow(tela().DBGridLog);
  for (int c = 0; c < cabecalho->count(); ++c) EXPECT_GE(cabecalho->sectionSize(c), cabecalho->sectionSizeHint(c)) << c;
  fecha();
  for (const ColunaGrade& c : colunasAtuais()) EXPECT_EQ(c.largura, 0) << c.campo.toStdString();
  EXPECT_FALSE(widgets::columnWidthsKept(tela().DBGridLog));

  tela().mostraGradeErros(50);
  cabecalho = tela().DBGridLog->horizontalHeader();
  cabecalho->moveSection(5, 0);  // SOLUÇÃO first
  murav::testing::dragColumnEdge(cabecalho, 2, 250);
  const int solucao = cabecalho->sectionSize(5);
  fecha();
  ASSERT_TRUE(QFile::exists(layout));

  const QList<ColunaGrade> salvas = colunasAtuais();
  QStringList ordem;
  for (const ColunaGrade& c : salvas) ordem << c.campo;
  EXPECT_EQ(ordem, (QStringList{QStringLiteral("CORRIGIR"), QStringLiteral("STATUS"), QStringLiteral("SEQ"),
                                QStringLiteral("TIPO"), QStringLiteral("ID"), QStringLiteral("ERRO")}));
  EXPECT_EQ(salvas.at(3).largura, 250);
  EXPECT_EQ(salvas.at(0).titulo, QStringLiteral("SOLUÇÃO"));
  EXPECT_EQ(salvas.at(0).largura, solucao);
  EXPECT_TRUE(widgets::columnWidthsKept(tela().DBGridLog));
  fecha();

  // A damaged file gives the shipped arrangement back: the shipped order and titles, the
  // widths following the texts again.
  QFile danificado(layout);
  ASSERT_TRUE(danificado.open(QIODevice::WriteOnly | QIODevice::Truncate));
  danificado.write("\x01\x02 not a layout");
  danificado.close();
  const QList<ColunaGrade> atuais = colunasAtuais();
  const QList<ColunaGrade> padrao = colunasGradeLog();
  ASSERT_EQ(atuais.size(), padrao.size());
  for (qsizetype i = 0; i < padrao.size(); ++i) {
    EXPECT_EQ(atuais[i].campo, padrao[i].campo);
    EXPECT_EQ(atuais[i].titulo, padrao[i].titulo);
    EXPECT_EQ(atuais[i].largura, 0) << padrao[i].campo.toStdString();
  }
}

// A disk that refuses the arrangement keeps the old file, and the person hears of it; the
// screen closes all the same.
TEST_F(TelaTest, AnArrangementThatCannotBeSavedIsToldAndTheOldOneStays) {
  const QString layout = caminhoLayoutGrade(QStringLiteral("DBGridLog"));
  tela().DBGridLog->setColumnWidth(2, 250);
  fecha();
  const QByteArray antes = murav::testing::readBytes(layout);
  ASSERT_FALSE(antes.isEmpty());
  person_.clear();
  tela().DBGridLog->setColumnWidth(2, 300);
  {
    const files::testing::WriteFailure cheio(QFileInfo(layout).path(), ENOSPC);
    fecha();
  }
  EXPECT_EQ(murav::testing::readBytes(layout), antes);
  ASSERT_FALSE(person_.shown().isEmpty());
  EXPECT_EQ(person_.shown().last().icon, MessageIcon::Warning);
  EXPECT_EQ(person_.shown().last().text,
            QStringLiteral("A disposição das colunas da grade de erros não foi gravada; a anterior continua valendo.\r\r"
                           "Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco.")
                .arg(layout));
}

// Notes the files handed to the desktop instead of opening them.
class Desktop : public QObject {
  Q_OBJECT

 public:
  Desktop() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abre"); }
  ~Desktop() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QStringList abertos;

 public Q_SLOTS:
  void abre(const QUrl& url) { abertos << url.toLocalFile(); }
};

TEST_F(TelaTest, DoubleClickingARowOpensItsFileInTheConfiguredEditorOrTheDesktopsProgram) {
  // The "editor" notes which file it was given; its path holds a blank, as Windows paths do.
  const QString editor = saida.filePath(QStringLiteral("meu editor.sh"));
  const QString anotado = saida.filePath(QStringLiteral("aberto.txt"));
  {
    QFile f(editor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(anotado).toUtf8());
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  const QString gerado = saida.filePath(QStringLiteral("201001032024Acao.txt"));
  {
    QFile f(gerado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("000000\r\n");
  }
  TfrmGeraArquivoTXT& t = tela();
  StatusRow comArquivo{QStringLiteral("201001032024Acao.txt"), QStringLiteral("1"), QStringLiteral("01/03/2024"),
                       QStringLiteral("0,01 Kb"), gerado, 1};
  StatusRow semArquivo{QStringLiteral("201001032024Dotacao.txt"), {}, {}, {}, {}, 3};
  t.statusMudou({semArquivo, comArquivo});

  // Without an editor of its own, or with one this machine does not have, the file goes to
  // the desktop; a row without a file opens nothing.
  const struct {
    const char* caso;
    QString editor;
    int linha;
    QStringList desktop;
  } casos[] = {
      {"no editor", {}, 1, {gerado}},
      {"an editor of another machine", QStringLiteral("C:\\WINDOWS\\notepad.exe"), 1, {gerado}},
      {"a row without a file", {}, 0, {}},
      {"a row without a file, with an editor", editor, 0, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Desktop desktop;
    ini::writeString(dorvIniPath(), QStringLiteral("MURAV_2014"), QStringLiteral("BLOCO_NOTAS"), c.editor);
    t.lstStatus->setCurrentItem(t.lstStatus->topLevelItem(c.linha));
    t.lstStatusDblClick();
    EXPECT_EQ(desktop.abertos, c.desktop);
  }
  QTest::qWait(200);
  EXPECT_FALSE(QFile::exists(anotado));

  // With the editor: a double click on the row starts it with the file, and the desktop
  // is left out.
  Desktop desktop;
  ini::writeString(dorvIniPath(), QStringLiteral("MURAV_2014"), QStringLiteral("BLOCO_NOTAS"), editor);
  const QRect celula = t.lstStatus->visualItemRect(t.lstStatus->topLevelItem(1));
  QTest::mouseClick(t.lstStatus->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(t.lstStatus->viewport(), Qt::LeftButton, {}, celula.center());
  for (int i = 0; i < 100 && !QFile::exists(anotado); ++i) QTest::qWait(50);
  QFile f(anotado);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), gerado);
  EXPECT_TRUE(desktop.abertos.isEmpty());
  EXPECT_TRUE(person_.shown().isEmpty());
}

// A row whose file nothing on this machine can open says so, once, instead of doing
// nothing: an editor of its own that does not start, or no desktop program for text.
TEST_F(TelaTest, DoubleClickingARowThatNothingCanOpenSaysSo) {
  const QString gerado = saida.filePath(QStringLiteral("201001032024Acao.txt"));
  const QString parado = saida.filePath(QStringLiteral("editor parado.sh"));
  for (const QString& caminho : {gerado, parado}) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("000000\r\n");
  }
  QFile::setPermissions(parado, QFile::ReadOwner | QFile::WriteOwner);  // not a program
  TfrmGeraArquivoTXT& t = tela();
  t.statusMudou({StatusRow{QStringLiteral("201001032024Acao.txt"), QStringLiteral("1"), QStringLiteral("01/03/2024"),
                           QStringLiteral("0,01 Kb"), gerado, 1}});
  t.lstStatus->setCurrentItem(t.lstStatus->topLevelItem(0));
  // No desktop launcher to be found, as on a machine without one.
  QTemporaryDir vazia;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(vazia.path()));
  for (const QString& editor : {parado, QString()}) {
    SCOPED_TRACE(editor.toStdString());
    person_.clear();
    ini::writeString(dorvIniPath(), QStringLiteral("MURAV_2014"), QStringLiteral("BLOCO_NOTAS"), editor);
    t.lstStatusDblClick();
    ASSERT_EQ(person_.shown().size(), 1);
    EXPECT_EQ(person_.shown()[0].text, QStringLiteral("Não há programa de textos para abrir \"%1\".").arg(gerado));
    EXPECT_EQ(person_.shown()[0].icon, MessageIcon::Warning);
  }
  qputenv("PATH", path);
}

TEST_F(TelaTest, TheBudgetUnitCheckRunsAtAnyTime) {
  tela().BitVerificacao->click();
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown()[0].text,
            QStringLiteral("Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!"));
  EXPECT_TRUE(relatorios.isEmpty());
}

TEST_F(TelaTest, AJanuaryRunEndsWithThePictureHelp) {
  TfrmGeraArquivoTXT& t = tela();
  escolheMes(0);
  escolheEntidade(QStringLiteral("1"));
  t.edCaminho->setText(saida.path());
  semDiario();
  bool mostrouAjuda = false;
  onNextModal<TFrmHelp>([&](TFrmHelp* ajuda) {
    mostrouAjuda = true;
    EXPECT_EQ(ajuda->size(), QSize(788, 593));
    EXPECT_TRUE(ajuda->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(ajuda->lblTitulo->text(), QStringLiteral("Configurando Conta Caixa no SAGRES"));
    EXPECT_TRUE(ajuda->lblInstrucao->text().contains(QStringLiteral("\"111210100000000 - CAIXA\"")));
    ajuda->btnVoltar->click();
  });
  t.btnGeraArq->click();
  EXPECT_TRUE(mostrouAjuda);
  EXPECT_EQ(person_.shown().last().caption, QStringLiteral("Instruções"));
  // In January the initial files are sent.
  EXPECT_FALSE(t.naoExportarIniciais());
  EXPECT_EQ(t.lstStatus->topLevelItem(0)->text(0), QStringLiteral("201001012024Orcamento.txt"));
}

}  // namespace
}  // namespace murav::submission

#include "frm_gera_arquivo_txt_test.moc"
