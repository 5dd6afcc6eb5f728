/*
 * A screen that gathers an entity, a reference month or free period and an output path, checks
 * them in order, then writes the COP file through geraArquivoCOP while a status list and two
 * gauges follow its progress. The run happens on the GUI thread: a nested Acompanhamento receives
 * the section callbacks, updates the rows through ESCREVE_ESTATUS and pumps events so the Cancelar
 * button can raise the program-wide stop request. The entity, its name and the path are restored
 * from an ini file on first show and saved again once every check passes. While executando_ is set
 * the generate button is off and the window refuses to close.
 */
#include "exports/cop/ui/frm_cop.h"

#include "core/base/app_exception.h"
#include "core/database/entity_code.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "core/dialogs/period_group.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "core/util/period_choice.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace murav::exports::cop {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
// Section under which every key of COP4320.ini is read and written.
const QString kSecao = QStringLiteral("COP");


// A date typed in a period edit, read as "dd/mm/yyyy" whatever the machine's locale; an
// edit left blank gives the null date.
bool leData(const QLineEdit* edit, QDate& data) {
  const QString t = edit->text().trimmed();
  // Blank text, or only the separators an empty date mask leaves, counts as no date: true with a
  // null date, which lets the period come from the month instead.
  if (t.isEmpty() || t == u"//" || t == u"/  /") {
    data = QDate();
    return true;
  }
  // The fixed format does not depend on locale; an impossible date such as day 31 of a 30-day
  // month comes back invalid, so the caller refuses it.
  data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  return data.isValid();
}

}  // namespace

// What the run shows while it writes: a status row per section, the gauges and the
// section's title; the window stays responsive and the run stops at a cancellation.
class TfrmCOP::Acompanhamento : public AcompanhamentoCOP {
 public:
  // Holds a reference to the screen; it is built on the stack in btnGeraArqClick and lives only
  // while geraArquivoCOP runs.
  explicit Acompanhamento(TfrmCOP& f) : f_(f) {}
  bool inicioSecao(int, const SecaoCOP& secao) override {
    // SendoPreenchido opens a new row and makes it ilst_, so the fimSecao call for this section
    // updates that same row.
    f_.ESCREVE_ESTATUS(secao.status, SendoPreenchido, 0, 0);
    f_.lblStatus->setText(secao.titulo);
    // The rows of a section are streamed, so their number is not known ahead: the gauge
    // shows work going on.
    f_.GParte->setRange(0, 0);
    // Pumping events here is what lets a Cancelar click reach program::requestStop while the file
    // is being written.
    person().processEvents();
    return true;
  }
  bool linhasLidas(int) override {
    person().processEvents();
    return true;
  }
  void fimSecao(int indice, const SecaoCOP& secao, int linhas) override {
    // Back to a determinate range, shown full, now that the section is done.
    f_.GParte->setRange(0, 100);
    f_.GParte->setValue(100);
    // GTodos runs from 0 to the number of sections, so with five sections the end of the third
    // (indice 2) shows 3 of 5.
    f_.GTodos->setValue(indice + 1);
    // An empty section gets NadaEncontrado, which changes only the icon and leaves the count, date
    // and error columns blank.
    if (linhas == 0)
      f_.ESCREVE_ESTATUS(secao.status, NadaEncontrado, 0, 0);
    else
      f_.ESCREVE_ESTATUS(secao.status, Gerado, linhas, 0);
  }

 private:
  TfrmCOP& f_;
};

TfrmCOP::TfrmCOP(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmCOP"));
  setWindowTitle(QStringLiteral("LAYOUT COP - 4.320"));
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("LAYOUT COP - 4.320"), this);
  QFont f = titulo->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  titulo->setFont(f);
  titulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(titulo);

  // The screen keeps only pointers to the period widgets the group builds; btnGeraArqClick reads
  // them on each run.
  const GrupoPeriodo grupo = criaGrupoPeriodo(this, raiz);
  cbMesRef = grupo.cbMesRef;
  evDataIni = grupo.evDataIni;
  evDataFim = grupo.evDataFim;

  auto* gArq = new QGroupBox(QStringLiteral(" Salvar Arquivo em:  ( Nome do Arquivo = Lei4320.txt )"), this);
  auto* lArq = new QHBoxLayout(gArq);
  edCaminho = nomeado(new QLineEdit(gArq), "edCaminho");
  btnAbrir = nomeado(new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), gArq), "btnAbrir");
  lArq->addWidget(edCaminho);
  lArq->addWidget(btnAbrir);
  raiz->addWidget(gArq);

  const BlocoEntidade entidade = criaBlocoEntidade(this, QStringLiteral(" Entidade Contábil: "), QStringLiteral(". . . "));
  edEmpresa = entidade.edEmpresa;
  btnEntidade = entidade.btnEntidade;
  lblNome = entidade.lblNome;
  raiz->addWidget(entidade.grupo);

  lblStatus = nomeado(new QLabel(QStringLiteral("..."), this), "lblStatus");
  raiz->addWidget(lblStatus);
  lstStatus = nomeado(new QTreeWidget(this), "lstStatus");
  lstStatus->setRootIsDecorated(false);
  lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                              QStringLiteral("Erros")});
  // Pixel widths for the four columns, in header order.
  const int larguras[] = {375, 75, 90, 60};
  for (int i = 0; i < 4; ++i) lstStatus->header()->resizeSection(i, larguras[i]);
  raiz->addWidget(lstStatus, 1);
  auto* legenda = new QHBoxLayout;
  // Each legend entry uses iconeDoEstado, the same icon the status rows get, so the two always
  // match.
  const std::pair<Estado, const char*> itens[] = {{Gerado, "Gerado com Sucesso"},
                                                  {DadosIncorretos, "Dados incorretos no arquivo"},
                                                  {SendoPreenchido, "Sendo Preenchido"},
                                                  {NadaEncontrado, "Nenhuma Informação Encontrada"}};
  for (const auto& [estado, texto] : itens) {
    auto* icone = new QLabel(this);
    icone->setPixmap(iconeDoEstado(estado).pixmap(16, 16));
    legenda->addWidget(icone);
    legenda->addWidget(new QLabel(QString::fromUtf8(texto), this));
    legenda->addSpacing(12);
  }
  legenda->addStretch();
  raiz->addLayout(legenda);

  GTodos = nomeado(new QProgressBar(this), "GTodos");
  GParte = nomeado(new QProgressBar(this), "GParte");
  for (QProgressBar* g : {GTodos, GParte}) {
    g->setTextVisible(true);
    g->setValue(0);
    raiz->addWidget(g);
  }
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnCancelar = nomeado(new QPushButton(QStringLiteral("Cancelar"), this), "btnCancelar");
  // Cancel is enabled only while a run is in progress; btnGeraArqClick switches both buttons.
  btnCancelar->setEnabled(false);
  btnGeraArq = nomeado(new QPushButton(QStringLiteral("Gerar Arquivos"), this), "btnGeraArq");
  botoes->addWidget(btnCancelar);
  botoes->addWidget(btnGeraArq);
  raiz->addLayout(botoes);

  connect(btnEntidade, &QPushButton::clicked, this, &TfrmCOP::btnEntidadeClick);
  connect(btnAbrir, &QPushButton::clicked, this, &TfrmCOP::btnAbrirClick);
  connect(btnGeraArq, &QPushButton::clicked, this, &TfrmCOP::btnGeraArqClick);
  // Cancel does not touch the run directly; it raises the program-wide stop request, which the run
  // sees between its event pumps.
  connect(btnCancelar, &QPushButton::clicked, this, [] { program::requestStop(); });
}

TfrmCOP::~TfrmCOP() = default;

// The settings file sits in the folder CaminhoSistema gives for "D".
QString TfrmCOP::arquivoConfiguracao() { return CaminhoSistema(QStringLiteral("D")) + QStringLiteral("COP4320.ini"); }

void TfrmCOP::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Settings load only on the first show, so hiding and reshowing keeps what the person typed.
  if (mostrado_) return;
  mostrado_ = true;
  const QString ini = arquivoConfiguracao();
  edEmpresa->setText(ini::readString(ini, kSecao, QStringLiteral("EMPRESA")));
  lblNome->setText(ini::readString(ini, kSecao, QStringLiteral("NOME")));
  edCaminho->setText(ini::readString(ini, kSecao, QStringLiteral("CAMINHO")));
  // The fiscal year is taken once here and later passed to escolhePeriodo and PeriodoCOP.
  mexer = ExercicioDaEmpresa();
}

void TfrmCOP::closeEvent(QCloseEvent* event) {
  // The file is written by this screen's own loop: the screen stays until the run ends or
  // is cancelled with its own button.
  if (executando_) {
    // Ignoring the event keeps the widgets alive while the loop inside btnGeraArqClick still uses
    // them.
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TfrmCOP::btnEntidadeClick() { escolheEntidadeDoBloco({nullptr, edEmpresa, btnEntidade, lblNome}); }

void TfrmCOP::btnAbrirClick() {
  // The dialog only picks a name; with DontConfirmOverwrite it never asks about replacing an
  // existing file.
  const QString nome = QFileDialog::getSaveFileName(this, QStringLiteral("Salvando Arquivo Texto"), edCaminho->text(),
                                                    QStringLiteral("Arquivos Texto (*.txt)"), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
  if (nome.isEmpty()) return;
  // ".txt" is added only when the name has no dot at all: "saida" becomes "saida.txt", while
  // "saida.csv" and "saida.TXT" stay as chosen.
  edCaminho->setText(nome.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) || nome.contains(u'.')
                         ? nome
                         : nome + QStringLiteral(".txt"));
}

void TfrmCOP::ESCREVE_ESTATUS(const QString& ARQ, Estado CONDICAO, int QuantasLin, int Erros) {
  // SendoPreenchido opens a fresh row; Gerado or DadosIncorretos fill the current row's count,
  // today's date and errors; NadaEncontrado only changes the icon.
  if (CONDICAO == SendoPreenchido) {
    ilst_ = new QTreeWidgetItem(lstStatus, QStringList{ARQ});
    lstStatus->setCurrentItem(ilst_);
    lstStatus->scrollToItem(ilst_);
  } else if (ilst_ && CONDICAO != NadaEncontrado) {
    ilst_->setText(1, QString::number(QuantasLin));
    ilst_->setText(2, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    ilst_->setText(3, QString::number(Erros));
  }
  // A finishing state with no row opened yet has nowhere to go and is dropped.
  if (!ilst_) return;
  // The state is kept in the row's data as well as its icon.
  ilst_->setData(0, Qt::UserRole, static_cast<int>(CONDICAO));
  ilst_->setIcon(0, iconeDoEstado(CONDICAO));
}

QIcon TfrmCOP::iconeDoEstado(Estado estado) const {
  // Indexed by the enum's value, so this order must follow DadosIncorretos, Gerado,
  // SendoPreenchido, NadaEncontrado.
  static const QStyle::StandardPixmap icones[] = {QStyle::SP_MessageBoxWarning, QStyle::SP_DialogApplyButton,
                                                  QStyle::SP_BrowserReload, QStyle::SP_MessageBoxInformation};
  return style()->standardIcon(icones[estado]);
}

void TfrmCOP::limpaProgresso() {
  GTodos->setValue(0);
  GParte->setRange(0, 100);
  GParte->setValue(0);
  lblStatus->clear();
}

void TfrmCOP::btnGeraArqClick() {
  if (executando_) return;
  // clear() deletes every row, so ilst_ must be reset with it or later updates would touch a
  // deleted item.
  lstStatus->clear();
  ilst_ = nullptr;
  limpaProgresso();

  if (edEmpresa->text().trimmed().isEmpty()) {
    person().show(kAtencao, QStringLiteral("Escolha uma Entidade Antes de Continuar!"), MessageIcon::Information);
    edEmpresa->setFocus();
    return;
  }
  // The typed text is used only through the code procuraEntidade finds; when it refuses, its own
  // reason is shown.
  const EntidadeDigitada entidade = procuraEntidade(dm->Conexao, edEmpresa->text());
  if (!entidade.existe) {
    person().show(kAtencao, entidade.recusa, MessageIcon::Information);
    edEmpresa->setFocus();
    return;
  }
  const int empresa = entidade.codigo;
  // A date typed half or wrong is refused here, never taken for the month shown.
  QDate digitadaIni, digitadaFim;
  // Each date is parsed on its own first so a half-typed date stops the run instead of being
  // ignored.
  if (!leData(evDataIni, digitadaIni) || !leData(evDataFim, digitadaFim)) {
    person().show(kAtencao, QStringLiteral("Informe uma Data Válida no Formato dd/mm/aaaa!"), MessageIcon::Information);
    evDataIni->setFocus();
    return;
  }
  // escolhePeriodo receives the raw texts, the month and the fiscal year and decides between the
  // free period and the month.
  const PeriodoEscolhido periodo = escolhePeriodo(evDataIni->text(), evDataFim->text(), cbMesRef->currentText(), mexer);
  if (!periodo.valido()) {
    person().show(kAtencao, periodo.erro, MessageIcon::Information);
    (digitadaIni.isNull() || digitadaFim.isNull() ? static_cast<QWidget*>(cbMesRef) : evDataFim)->setFocus();
    return;
  }
  const QDate inicio = periodo.inicio;
  const QDate fim = periodo.fim;
  const QString caminho = edCaminho->text().trimmed();
  if (caminho.isEmpty()) {
    person().show(kAtencao, QStringLiteral("Informe o Nome do Arquivo!"), MessageIcon::Information);
    edCaminho->setFocus();
    return;
  }
  // pathProblem returns an empty text when the path is usable and the reason otherwise.
  if (const QString problema = files::pathProblem(caminho); !problema.isEmpty()) {
    person().show(kAtencao, problema, MessageIcon::Warning);
    edCaminho->setFocus();
    return;
  }

  // Settings are saved only once every check passed, and before the run, so a failed or cancelled
  // run still remembers them.
  const QString ini = arquivoConfiguracao();
  ini::writeString(ini, kSecao, QStringLiteral("EMPRESA"), edEmpresa->text().trimmed());
  ini::writeString(ini, kSecao, QStringLiteral("NOME"), lblNome->text());
  ini::writeString(ini, kSecao, QStringLiteral("REFERENCIA"), cbMesRef->currentText());
  ini::writePath(ini, kSecao, QStringLiteral("CAMINHO"), caminho);

  executando_ = true;
  btnGeraArq->setEnabled(false);
  btnCancelar->setEnabled(true);
  // One step per section, matching the indice + 1 that fimSecao sets.
  GTodos->setRange(0, static_cast<int>(secoesCOP().size()));
  Acompanhamento acompanhamento(*this);
  try {
    geraArquivoCOP(dm->Conexao, PeriodoCOP{empresa, inicio, fim, mexer}, caminho, &acompanhamento);
    // The screen is released before the message so it is usable again however the message ends.
    executando_ = false;
    btnGeraArq->setEnabled(true);
    btnCancelar->setEnabled(false);
    person().show(kAtencao, QStringLiteral("Arquivo Gerado Com Sucesso!") + QLatin1Char('\n') + caminho,
                  MessageIcon::Information);
    limpaProgresso();
  } catch (const std::exception& e) {
    executando_ = false;
    btnGeraArq->setEnabled(true);
    btnCancelar->setEnabled(false);
    limpaProgresso();
    // A cancellation arrives as an exception too; it gets a plain notice instead of the error
    // dialog.
    if (const auto* cancelado = dynamic_cast<const CancelamentoCOP*>(&e)) {
      // When the program is ending nobody is there to read it.
      if (!program::interrupted()) person().show(kAtencao, cancelado->message(), MessageIcon::Information);
    } else {
      // Any other failure goes to MostraErro with a description of the action that failed.
      MostraErro(QStringLiteral("gerar o arquivo COP"), e, kAtencao);
    }
  }
}

}  // namespace murav::exports::cop
