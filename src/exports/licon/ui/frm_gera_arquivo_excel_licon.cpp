/*
 * The LICON export screen builds its widgets in code, loads saved parameters on its first show,
 * and drives a TdmLicon it owns for its whole life. A run goes from btnGeraArqClick through the
 * path checks to the data module's TEM_ERRO pre-check and then GERA_LICON. Progress comes back
 * through the aoGerar and aoConverter callbacks set in the constructor, and emExecucao switches
 * the busy state on and off. The gerando_ flag is shared by the generate button, closeEvent and
 * eventFilter, so a working run is not restarted, closed or interrupted by field checks. The
 * global frmGeraArquivoExcelLiCon points at the live instance.
 */
#include "exports/licon/ui/frm_gera_arquivo_excel_licon.h"

#include "core/database/entity_code.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/busy_cursor.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/grid_columns.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/lookups/localiza_emp_grupo.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "core/dialogs/open_diretorio.h"
#include "core/dialogs/status_icons.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "core/util/tamanho_arquivo.h"
#include "exports/licon/ui/frm_selecao_licit.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"
#include "platform/value/errors.h"
#include "platform/workbook/desktop.h"


#include <algorithm>


#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace murav {

// Set by the constructor. The destructor clears it only while it still points at that instance, so
// destroying an older screen never erases a newer screen's pointer.
TfrmGeraArquivoExcelLiCon* frmGeraArquivoExcelLiCon = nullptr;

namespace {
// The ini section that every parameter of this screen is read from and written to.
const QString kSecao = QStringLiteral("MURAVLICON");
const QString kAtencao = QStringLiteral("Atenção");

// Names a widget and returns it unchanged, so creating, naming and assigning fit in one
// expression; the names let findChild reach the widgets.
template <typename W>
W* nomeado(W* w, const char* nome) {
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}
}  // namespace

TfrmGeraArquivoExcelLiCon::TfrmGeraArquivoExcelLiCon(QWidget* parent)
    : QWidget(parent), _dmLicon(std::make_unique<TdmLicon>()) {
  setObjectName(QStringLiteral("frmGeraArquivoExcelLiCon"));
  // Once a close is accepted, the widget is deleted, which also frees _dmLicon through its
  // unique_ptr.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Gerar Arquivos para o LICON"));
  frmGeraArquivoExcelLiCon = this;

  auto* coluna = new QVBoxLayout(this);
  pTitulo = nomeado(new QLabel(this), "pTitulo");
  QFont grande = pTitulo->font();
  grande.setPointSize(grande.pointSize() + 6);
  grande.setBold(true);
  pTitulo->setFont(grande);
  pTitulo->setAlignment(Qt::AlignCenter);
  coluna->addWidget(pTitulo);

  // The folder, date and entity/group boxes share this one parent, so emExecucao can freeze them
  // all with a single setEnabled.
  auto* parametros = parametros_ = new QWidget(this);
  auto* grade = new QGridLayout(parametros);
  auto* caminho = new QGroupBox(QStringLiteral(" Salvar Arquivos do LiCon em: "), parametros);
  auto* linhaCaminho = new QHBoxLayout(caminho);
  edCaminho = nomeado(new QLineEdit(caminho), "edCaminho");
  btnAbrir = nomeado(new QPushButton(QStringLiteral("..."), caminho), "btnAbrir");
  linhaCaminho->addWidget(edCaminho);
  linhaCaminho->addWidget(btnAbrir);
  grade->addWidget(caminho, 0, 0, 1, 3);

  auto* data = new QGroupBox(QStringLiteral("Data"), parametros);
  auto* linhaData = new QHBoxLayout(data);
  editfim = nomeado(new QLineEdit(data), "editfim");
  // The mask fixes the dd/MM/yyyy shape, and the text starts as today's date. The text is later
  // passed to the data module exactly as typed.
  editfim->setInputMask(QStringLiteral("99/99/9999"));
  editfim->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  linhaData->addWidget(editfim);
  grade->addWidget(data, 1, 0);

  auto* por = new QGroupBox(QStringLiteral("Gerar LiCon por:"), parametros);
  auto* linhaPor = new QHBoxLayout(por);
  cbGeraLiConPor = nomeado(new QComboBox(por), "cbGeraLiConPor");
  cbGeraLiConPor->addItems({QStringLiteral("ENTIDADE"), QStringLiteral("GRUPO DE ENTIDADE")});
  linhaPor->addWidget(cbGeraLiConPor);
  grade->addWidget(por, 1, 1);

  // Only one of the entity and group panels is shown at a time. cbGeraLiConPorChange switches
  // them, and the group panel starts hidden to match index 0 (ENTIDADE).
  PAINELEMPRESA = nomeado(new QGroupBox(QStringLiteral("Entidade"), parametros), "PAINELEMPRESA");
  auto* linhaEmpresa = new QHBoxLayout(PAINELEMPRESA);
  edEmpresa = nomeado(new QLineEdit(PAINELEMPRESA), "edEmpresa");
  edEmpresa->setMaximumWidth(80);
  // The filter turns focus loss on this field into edEmpresaExit (and on edgrupo into
  // edgrupoExit); see eventFilter.
  edEmpresa->installEventFilter(this);
  btnEntidade = nomeado(new QPushButton(QStringLiteral("..."), PAINELEMPRESA), "btnEntidade");
  lblNome = nomeado(new QLabel(PAINELEMPRESA), "lblNome");
  linhaEmpresa->addWidget(edEmpresa);
  linhaEmpresa->addWidget(btnEntidade);
  linhaEmpresa->addWidget(lblNome, 1);
  grade->addWidget(PAINELEMPRESA, 2, 0, 1, 3);

  PAINELGRUPO = nomeado(new QGroupBox(QStringLiteral("Grupo de Entidade"), parametros), "PAINELGRUPO");
  auto* linhaGrupo = new QHBoxLayout(PAINELGRUPO);
  edgrupo = nomeado(new QLineEdit(PAINELGRUPO), "edgrupo");
  edgrupo->setMaximumWidth(80);
  edgrupo->installEventFilter(this);
  spGrupo = nomeado(new QPushButton(QStringLiteral("..."), PAINELGRUPO), "spGrupo");
  LBLGRUPO = nomeado(new QLabel(PAINELGRUPO), "LBLGRUPO");
  linhaGrupo->addWidget(edgrupo);
  linhaGrupo->addWidget(spGrupo);
  linhaGrupo->addWidget(LBLGRUPO, 1);
  grade->addWidget(PAINELGRUPO, 3, 0, 1, 3);
  PAINELGRUPO->hide();
  coluna->addWidget(parametros);

  auto* botoes = new QHBoxLayout;
  btnGeraArq = nomeado(new QPushButton(QStringLiteral("Gerar Arquivos"), this), "btnGeraArq");
  btnVisualizar = nomeado(new QPushButton(QStringLiteral("Imprimir Erros"), this), "btnVisualizar");
  BitParar = nomeado(new QPushButton(QStringLiteral("Cancelar"), this), "BitParar");
  btnLiberar = nomeado(new QPushButton(QStringLiteral("Liberar Licitação/Contrato"), this), "btnLiberar");
  for (QPushButton* b : {btnGeraArq, btnVisualizar, BitParar, btnLiberar}) botoes->addWidget(b);
  botoes->addStretch();
  coluna->addLayout(botoes);

  lblStatus = nomeado(new QLabel(this), "lblStatus");
  gParte = nomeado(new QProgressBar(this), "gParte");
  GTodos = nomeado(new QProgressBar(this), "GTodos");
  coluna->addWidget(lblStatus);
  coluna->addWidget(gParte);
  coluna->addWidget(GTodos);

  paginas = nomeado(new QTabWidget(this), "PageControl1");
  tsGerador = nomeado(new QWidget(paginas), "tsGerador");
  auto* gerador = new QVBoxLayout(tsGerador);
  // The status list sits in the upper pane and the error log label in the lower one. FormShow
  // collapses the lower pane.
  divisor = nomeado(new QSplitter(Qt::Vertical, tsGerador), "RzSplitter1");
  lstStatus = nomeado(new QTreeWidget(divisor), "lstStatus");
  lstStatus->setRootIsDecorated(false);
  lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                              QStringLiteral("Tamanho"), QStringLiteral("Arquivo Gerado em...")});
  lstStatus->setItemDelegate(new CellTextDelegate(lstStatus));
  fitColumns(lstStatus);
  auto* gradeErros = new QLabel(QStringLiteral("Loq de Erros - Arquivos Exportados"), divisor);
  gradeErros->setObjectName(QStringLiteral("DBGridLog"));
  gerador->addWidget(divisor);
  gerador->addWidget(legendaEstados(tsGerador));
  paginas->addTab(tsGerador, QStringLiteral("Geração de Arquivos"));
  // A tab of the page control from the start, hidden until the pre-check has errors to show.
  tsErro = nomeado(new QWidget(paginas), "tsErro");
  auto* erros = new QVBoxLayout(tsErro);
  mErro = nomeado(new QPlainTextEdit(tsErro), "mErro");
  mErro->setReadOnly(true);
  erros->addWidget(mErro);
  paginas->setTabVisible(paginas->addTab(tsErro, QStringLiteral("Erros")), false);
  coluna->addWidget(paginas, 1);

  // The signal also fires when FormShow sets the index. FormShow still calls the handler itself,
  // for when the stored index equals the current one and no signal is sent.
  connect(cbGeraLiConPor, &QComboBox::currentIndexChanged, this, [this] { cbGeraLiConPorChange(); });
  connect(btnEntidade, &QPushButton::clicked, this, &TfrmGeraArquivoExcelLiCon::btnEntidadeClick);
  connect(spGrupo, &QPushButton::clicked, this, &TfrmGeraArquivoExcelLiCon::spGrupoClick);
  connect(btnAbrir, &QPushButton::clicked, this, &TfrmGeraArquivoExcelLiCon::btnAbrirClick);
  connect(btnGeraArq, &QPushButton::clicked, this, &TfrmGeraArquivoExcelLiCon::btnGeraArqClick);
  connect(BitParar, &QPushButton::clicked, this, &TfrmGeraArquivoExcelLiCon::BitPararClick);
  connect(btnLiberar, &QPushButton::clicked, this, &TfrmGeraArquivoExcelLiCon::btnLiberarClick);
  // Wrapped in a lambda because the handler takes no arguments; it reads currentItem instead of
  // the clicked item.
  connect(lstStatus, &QTreeWidget::itemDoubleClicked, this, [this] { lstStatusDblClick(); });

  TdmLicon& D = *_dmLicon;
  // The arguments are the file being written, the workbooks done, the current record and the
  // writer's record count. processEvents repaints the bars and lets a Cancelar click reach
  // BitPararClick while the run works.
  D.aoGerar = [this](const QString& arquivo, int feitos, int registro, int registros) {
    lblStatus->setText(QStringLiteral("Gerando: ") + QFileInfo(arquivo).fileName());
    GTodos->setMaximum(0);  // the number of workbooks is known only as each writer reads its records
    GTodos->setValue(feitos);
    // The current writer's share: its records are read before the first workbook.
    gParte->setMaximum(std::max(registros, 1));
    gParte->setValue(registro);
    QApplication::processEvents();
  };
  // Every workbook is filled before any is converted: the conversion is the run's last step.
  D.aoConverter = [this](int convertidas, int total) {
    lblStatus->setText(QStringLiteral("Convertendo as planilhas para o formato .xls: %1 de %2").arg(convertidas).arg(total));
    // Same guard as in aoGerar: a total of 0 still gives the bar a range of 1.
    gParte->setMaximum(std::max(total, 1));
    gParte->setValue(convertidas);
    QApplication::processEvents();
  };
}

TfrmGeraArquivoExcelLiCon::~TfrmGeraArquivoExcelLiCon() {
  if (frmGeraArquivoExcelLiCon == this) frmGeraArquivoExcelLiCon = nullptr;
}

// showEvent fires on every show, for example after being hidden; mostrada_ makes FormShow run only
// the first time.
void TfrmGeraArquivoExcelLiCon::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (mostrada_) return;
  mostrada_ = true;
  FormShow();
}

// Only index 1 (GRUPO DE ENTIDADE) is group mode; index 0 and -1 (nothing selected) are entity
// mode.
int TfrmGeraArquivoExcelLiCon::modo() const { return cbGeraLiConPor->currentIndex() == 1 ? 1 : 0; }

void TfrmGeraArquivoExcelLiCon::FormShow() {
  pTitulo->setText(QStringLiteral("L I C O N .::: ") + TdmLicon::exercicio() + QStringLiteral(" :::. "));
  const ini::IniSnapshot ini = ini::IniSnapshot::load(TdmLicon::arquivoParametros());
  edCaminho->setText(ini.readString(kSecao, QStringLiteral("CAMINHOLC")));
  // Any stored value other than exactly "GRUPO DE ENTIDADE", including a missing key, selects
  // ENTIDADE.
  cbGeraLiConPor->setCurrentIndex(ini.readString(kSecao, QStringLiteral("GERALICONPOR")) == QLatin1String("GRUPO DE ENTIDADE") ? 1 : 0);
  cbGeraLiConPorChange();
  divisor->setSizes({1, 0});  // the error grid collapsed: this export fills none
}

void TfrmGeraArquivoExcelLiCon::cbGeraLiConPorChange() {
  PAINELGRUPO->setVisible(modo() == 1);
  PAINELEMPRESA->setVisible(modo() != 1);
}

// Runs on focus loss. An empty field just clears the name. An unknown code clears the field and
// opens the picker, so the person ends on an existing entity or on nothing. A found entity with an
// empty tipo keeps its name but shows a warning.
void TfrmGeraArquivoExcelLiCon::edEmpresaExit() {
  if (edEmpresa->text().trimmed().isEmpty()) {
    lblNome->clear();
    return;
  }
  const auto e = TdmLicon::buscaEntidade(edEmpresa->text());
  if (!e) {
    edEmpresa->clear();
    lblNome->clear();
    btnEntidadeClick();
    return;
  }
  lblNome->setText(e->nome);
  if (e->tipo.trimmed().isEmpty())
    person().show(QStringLiteral("Geração de Arquivos Texto Interrompido!!!"),
                  QStringLiteral("Tipo da Entidade Não Definido!\nEntre no módulo contas, no menu \"Cadastro Auxiliares\" - "
                                 "\"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""),
                  MessageIcon::Warning);
}

// Same flow for the group: buscaGrupo gives the description, or nothing for an unknown code, which
// clears the field and opens the group lookup.
void TfrmGeraArquivoExcelLiCon::edgrupoExit() {
  if (edgrupo->text().trimmed().isEmpty()) {
    LBLGRUPO->clear();
    return;
  }
  const auto descricao = TdmLicon::buscaGrupo(edgrupo->text());
  if (!descricao) {
    edgrupo->clear();
    LBLGRUPO->clear();
    spGrupoClick();
    return;
  }
  LBLGRUPO->setText(*descricao);
}

void TfrmGeraArquivoExcelLiCon::btnEntidadeClick() {
  // A cancelled picker gives no value and leaves both fields as they were.
  if (const std::optional<EntidadeEscolhida> e = EscolheEntidade(this)) {
    edEmpresa->setText(e->codigo);
    lblNome->setText(e->nome);
  }
}

void TfrmGeraArquivoExcelLiCon::spGrupoClick() {
  TFLocalizaEmpGrupo pesquisa(this);
  // Only an accepted lookup copies its current grupo and descricao. The focus returns to edgrupo
  // either way.
  if (AbreFormComFundo(&pesquisa) == mrOk) {
    edgrupo->setText(pesquisa.cdsLocGrupo.fieldByName(u"grupo").asString());
    LBLGRUPO->setText(pesquisa.cdsLocGrupo.fieldByName(u"descricao").asString());
  }
  edgrupo->setFocus();
}

void TfrmGeraArquivoExcelLiCon::btnAbrirClick() {
  // An empty result (the chooser cancelled) keeps the path already shown.
  if (const QString pasta = escolhePasta(this, edCaminho->text()); !pasta.isEmpty()) edCaminho->setText(pasta);
}

// The workbooks go into a folder that exists: a folder typed that is not there is named,
// once, before anything runs.
bool TfrmGeraArquivoExcelLiCon::pastaExiste(const QString& digitada) {
  // Trimmed first, so a path of blanks counts as empty and gets the "Informe a pasta" message
  // instead of the one saying the folder does not exist.
  const QString pasta = digitada.trimmed();
  if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) return true;
  person().show(kAtencao,
                pasta.isEmpty()
                    ? QStringLiteral("Informe a pasta em \"Salvar Arquivos do LiCon em:\".")
                    : QStringLiteral("A pasta \"%1\" não existe.\nCrie a pasta ou escolha outra em \"Salvar Arquivos do LiCon em:\".")
                          .arg(pasta),
                MessageIcon::Warning);
  edCaminho->setFocus();
  return false;
}

// Appends after any text already in the memo, then empties mErroLista so a later call does not
// show the same lines twice. Finally it reveals the Erros tab, finding it with indexOf, and brings
// it to the front.
void TfrmGeraArquivoExcelLiCon::mostraErros() {
  TdmLicon& D = *_dmLicon;
  for (const QString& linha : D.mErroLista) mErro->appendPlainText(linha);
  D.mErroLista.clear();
  paginas->setTabVisible(paginas->indexOf(tsErro), true);
  paginas->setCurrentWidget(tsErro);
  mErro->setFocus();
}

void TfrmGeraArquivoExcelLiCon::emExecucao(bool gerando) {
  gerando_ = gerando;
  btnGeraArq->setEnabled(!gerando);
  btnLiberar->setEnabled(!gerando);
  // The folder, the date and the entity or group stay as the run read them until it ends.
  parametros_->setEnabled(!gerando);
  // Busy over this screen only: the messages of the run keep the ordinary cursor.
  mostraOcupada(this, gerando);
  // On the way out, GTodos gets its range of 100 back after the 0 that aoGerar set for the run.
  // BitParar and btnVisualizar are enabled again.
  if (!gerando) {
    gParte->setValue(0);
    GTodos->setMaximum(100);
    GTodos->setValue(0);
    lblStatus->clear();
    BitParar->setEnabled(true);
    btnVisualizar->setEnabled(true);
  }
}

void TfrmGeraArquivoExcelLiCon::btnGeraArqClick() {
  // A second press while the run works (a double click) starts nothing: the run is one.
  if (gerando_) return;
  TdmLicon& D = *_dmLicon;
  // Read once: the pre-check lets the program's events run while it converts the
  // templates, and the run must be the one the pre-check passed, whatever happens to the
  // fields meanwhile.
  const QString fim = editfim->text();
  const QString empresa = edEmpresa->text();
  const QString grupo = edgrupo->text();
  const QString pasta = edCaminho->text();
  const int porGrupo = modo();
  // pathProblem's message about the path text is shown before the existence check, so a malformed
  // path never reaches pastaExiste.
  if (const QString problema = files::pathProblem(pasta); !problema.isEmpty()) {
    person().show(kAtencao, problema, MessageIcon::Warning);
    edCaminho->setFocus();
    return;
  }
  if (!pastaExiste(pasta)) return;
  // Busy from here on: the pre-check converts the templates, which takes a while and lets
  // the program's events run, so a close or another screen asks as during the run.
  emExecucao(true);
  lblStatus->setText(QStringLiteral("Verificando os modelos..."));
  lblStatus->repaint();
  bool erro = true;
  // Every exit after emExecucao(true) calls emExecucao(false): a pre-check exception is rethrown
  // only after the screen is unfrozen.
  try {
    erro = D.TEM_ERRO(fim, empresa, grupo, porGrupo);
  } catch (...) {
    emExecucao(false);
    throw;
  }
  if (erro) {
    emExecucao(false);
    // Nothing listed: stopped during the pre-check (the data module said so).
    if (!D.mErroLista.isEmpty()) mostraErros();
    return;
  }
  lblStatus->clear();
  lstStatus->clear();
  try {
    D.GERA_LICON(fim, empresa, grupo, pasta);
  } catch (...) {
    emExecucao(false);
    for (const QString& arquivo : D.arquivosGerados()) new QTreeWidgetItem(lstStatus, {QFileInfo(arquivo).fileName()});
    throw;
  }
  emExecucao(false);
  // A success row holds the name, an empty Linhas column, the modification date, the size text and
  // the folder. It gets state icon 1 and keeps the full path in UserRole for the double click.
  for (const QString& arquivo : D.arquivosGerados()) {
    const QFileInfo info(arquivo);
    auto* item = new QTreeWidgetItem(lstStatus, {info.fileName(), QString(), info.lastModified().toString(QStringLiteral("dd/MM/yyyy")),
                                                 textoTamanho(arquivo), info.absolutePath()});
    item->setIcon(0, iconeEstado(1));
    item->setToolTip(0, textoEstado(1));
    item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(0, Qt::UserRole, arquivo);
  }
}

// Asks the program to stop, then runs pending events at once so the request is seen without
// waiting for the next progress callback.
void TfrmGeraArquivoExcelLiCon::BitPararClick() {
  program::requestStop();
  QApplication::processEvents();
}

void TfrmGeraArquivoExcelLiCon::lstStatusDblClick() {
  QTreeWidgetItem* item = lstStatus->currentItem();
  if (!item) return;
  // An empty path (rows listed after a failure) opens nothing. A path with no desktop program to
  // open it gets a warning instead.
  const QString arquivo = item->data(0, Qt::UserRole).toString();
  if (!arquivo.isEmpty() && !workbook::openWithDesktop(arquivo))
    person().show(kAtencao, QStringLiteral("Não há programa de planilhas para abrir \"%1\".").arg(arquivo), MessageIcon::Warning);
}

// Checks the field that the current mode uses, sets FILTRO_EMPRESA from it, and opens the
// selection screen on the same data module. In group mode, an empty condition means the group has
// no entity, and the screen is not opened.
void TfrmGeraArquivoExcelLiCon::btnLiberarClick() {
  TdmLicon& D = *_dmLicon;
  if (modo() == 1 && edgrupo->text().trimmed().isEmpty()) {
    person().show(kAtencao, QStringLiteral("Informe o Grupo de Entidade Contábil!"), MessageIcon::Warning);
    edgrupo->setFocus();
    return;
  }
  if (modo() != 1 && edEmpresa->text().trimmed().isEmpty()) {
    person().show(kAtencao, QStringLiteral("Informe a Entidade Contábil!"), MessageIcon::Warning);
    edEmpresa->setFocus();
    return;
  }
  if (modo() == 1) {
    // The list's scope follows the mode and fields shown now, never a previous run's.
    const QString condicao = TdmLicon::condicaoEmpresa(true, edgrupo->text());
    if (condicao.isEmpty()) {
      person().show(kAtencao, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"), MessageIcon::Information);
      return;
    }
    D.FILTRO_EMPRESA = condicao;
  } else {
    // procuraEntidade's recusa text is shown as given when the typed entity is not found.
    if (const EntidadeDigitada e = procuraEntidade(dm->Conexao, edEmpresa->text()); !e.existe) {
      person().show(kAtencao, e.recusa, MessageIcon::Warning);
      edEmpresa->setFocus();
      return;
    }
    D.FILTRO_EMPRESA = TdmLicon::condicaoEmpresa(false, edEmpresa->text());
  }
  TFrmSelecaoLicit selecao(D, this);
  AbreFormComFundo(&selecao);
}

// While a run works, the close is refused even when the person chooses to cancel; the screen must
// be closed again after the run ends. Otherwise it saves the mode text and the upper pane's share
// of the splitter in percent: sizes 300 and 100 give 300*100/400 = 75, and both 0 gives 100.
void TfrmGeraArquivoExcelLiCon::closeEvent(QCloseEvent* event) {
  if (gerando_) {
    event->ignore();
    if (person().ask(kAtencao, QStringLiteral("A geração dos arquivos está em andamento. Deseja cancelá-la?"),
                     MessageIcon::Question, Buttons::YesNo) == mrYes)
      BitPararClick();
    return;
  }
  try {
    ini::writeString(TdmLicon::arquivoParametros(), kSecao, QStringLiteral("GERALICONPOR"), cbGeraLiConPor->currentText());
    const QList<int> tamanhos = divisor->sizes();
    const int total = tamanhos.value(0) + tamanhos.value(1);
    ini::writeString(TdmLicon::arquivoParametros(), kSecao, QStringLiteral("PNLERRO"),
                     QString::number(total > 0 ? tamanhos.value(0) * 100 / total : 100));
  } catch (const Error& e) {
    person().show(kAtencao, e.message(), MessageIcon::Warning);
  }
  event->accept();
}

bool TfrmGeraArquivoExcelLiCon::eventFilter(QObject* watched, QEvent* event) {
  // Not while a run works: the fields are frozen then, and freezing one moves the focus.
  if ((watched == edEmpresa || watched == edgrupo) && event->type() == QEvent::FocusOut && !gerando_) {
    const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
    if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && isVisible())
      watched == edEmpresa ? edEmpresaExit() : edgrupoExit();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace murav
