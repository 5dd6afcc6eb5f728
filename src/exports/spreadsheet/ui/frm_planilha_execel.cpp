/*
 * Builds the expense-spreadsheet dialog and runs one export per click. The period and entity typed
 * on the screen are checked and turned into a FiltroPlanilha, and geraPlanilhaDespesa writes a
 * workbook with a name of its own under pastaSaida. While a run lasts, executando_ blocks a second
 * run and makes reject only ask for a stop; fechar_ records that close so the dialog shuts once
 * PlanilhaCancelada comes back. A written workbook goes to entregaPlanilha and its path stays in
 * ultimaPlanilha; mexer is read on the first show only.
 */
#include "exports/spreadsheet/ui/frm_planilha_execel.h"

#include "core/database/entity_code.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "core/dialogs/period_group.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "core/util/period_choice.h"
#include "exports/spreadsheet/planilha_despesa.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "platform/workbook/desktop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace murav::exports::spreadsheet {

namespace {

const QString kAtencao = QStringLiteral("Atenção");


}  // namespace

TFrmPlanilhaExecel::TFrmPlanilhaExecel(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmPlanilhaExecel"));
  setWindowTitle(QStringLiteral("MURAV"));
  // The default delivery; because the member is public, a test can replace it with a function that
  // records the path instead of opening a program.
  entregaPlanilha = workbook::openWithDesktop;
  pastaSaida = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/murav-planilhas");
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = new QLabel(QStringLiteral("  Criar Planilha para Tribunal de Contas"), this);
  QFont f = titulo->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  titulo->setFont(f);
  raiz->addWidget(titulo);

  const GrupoPeriodo grupo = criaGrupoPeriodo(this, raiz);
  cbMesRef = grupo.cbMesRef;
  evDataIni = grupo.evDataIni;
  evDataFim = grupo.evDataFim;

  const BlocoEntidade entidade =
      criaBlocoEntidade(this, QStringLiteral(" Entidade Contábil:   (não selecione para consolidar)"));
  edEmpresa = entidade.edEmpresa;
  btnEntidade = entidade.btnEntidade;
  lblNome = entidade.lblNome;
  raiz->addWidget(entidade.grupo);

  chRestos = nomeado(new QCheckBox(QStringLiteral("Mostrar os Empenhos de Restos à Pagar"), this), "chRestos");
  chPagamentos = nomeado(new QCheckBox(QStringLiteral("Gerar Somente os Pagamentos"), this), "chPagamentos");
  raiz->addWidget(chRestos);
  raiz->addWidget(chPagamentos);

  lblAtencao = nomeado(
      new QLabel(QStringLiteral("Aguarde.... gerando arquivo, processo pode demorar vários minutos."), this), "lblAtencao");
  ProgressBar = nomeado(new QProgressBar(this), "ProgressBar");
  lblAtencao->hide();
  ProgressBar->hide();
  raiz->addWidget(lblAtencao);
  raiz->addWidget(ProgressBar);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  BitPlanilha = nomeado(new QPushButton(QStringLiteral("Criar Panilha .xls"), this), "BitPlanilha");
  BitFechar = nomeado(new QPushButton(QStringLiteral("Fechar"), this), "BitFechar");
  botoes->addWidget(BitPlanilha);
  botoes->addWidget(BitFechar);
  raiz->addLayout(botoes);

  connect(btnEntidade, &QPushButton::clicked, this, &TFrmPlanilhaExecel::btnEntidadeClick);
  connect(BitPlanilha, &QPushButton::clicked, this, &TFrmPlanilhaExecel::BitPlanilhaClick);
  connect(BitFechar, &QPushButton::clicked, this, &TFrmPlanilhaExecel::reject);
}

void TFrmPlanilhaExecel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown again after being hidden; the fiscal year is fetched on the first show
  // only, so later shows keep the value read then.
  if (mostrado_) return;
  mostrado_ = true;
  mexer = ExercicioDaEmpresa();
}

void TFrmPlanilhaExecel::reject() {
  // Closing while the workbook is written stops the run; the screen closes once it has.
  if (executando_) {
    fechar_ = true;
    // The run ends with PlanilhaCancelada, and its catch in BitPlanilhaClick sees fechar_ and
    // closes the dialog.
    program::requestStop();
    return;
  }
  QDialog::reject();
}

void TFrmPlanilhaExecel::btnEntidadeClick() { escolheEntidadeDoBloco({nullptr, edEmpresa, btnEntidade, lblNome}); }

void TFrmPlanilhaExecel::BitPlanilhaClick() {
  // Events are processed during the export, so this guard keeps a nested call from starting a
  // second run.
  if (executando_) return;
  const PeriodoEscolhido periodo =
      escolhePeriodo(evDataIni->text(), evDataFim->text(), cbMesRef->currentText(), mexer);
  if (!periodo.valido()) {
    person().show(kAtencao, periodo.erro, MessageIcon::Information);
    cbMesRef->setFocus();
    return;
  }
  FiltroPlanilha filtro;
  // A blank code is every entity; any other must name one.
  if (const EntidadeDigitada e = procuraEntidade(dm->Conexao, edEmpresa->text()); e.existe) {
    filtro.empresa = e.codigo;
  } else if (!e.vazia()) {
    person().show(kAtencao, e.recusa, MessageIcon::Information);
    edEmpresa->setFocus();
    return;
  }
  filtro.inicio = periodo.inicio;
  filtro.fim = periodo.fim;
  filtro.restos = chRestos->isChecked();
  filtro.somentePagamentos = chPagamentos->isChecked();

  // mkpath also succeeds when the folder already exists, so only a failure to create it stops the
  // run.
  if (!QDir().mkpath(pastaSaida)) {
    person().show(kAtencao, QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pastaSaida), MessageIcon::Error);
    return;
  }
  // Each workbook has a name of its own, so a save of a session that was killed leaves its
  // temporary under a name no later save has: they go by the shape of the name.
  files::removeStaleTemporariesLike(pastaSaida, QStringLiteral("Planilha_Despesas_*.xlsx"));
  // The milliseconds in the stamp keep two runs within the same second apart, and the name still
  // matches the pattern cleaned up above.
  const QString caminho = QDir(pastaSaida).filePath(
      QStringLiteral("Planilha_Despesas_%1.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz"))));

  // Both flags are set before events are processed, so from this point on a close turns into a
  // stop request.
  executando_ = true;
  fechar_ = false;
  BitPlanilha->setEnabled(false);
  lblAtencao->show();
  // The rows are streamed, so their number is not known ahead: the bar shows work going on.
  ProgressBar->setRange(0, 0);
  ProgressBar->show();
  person().processEvents();
  // Clears the busy state on every way out, and always before a message box, so the screen is idle
  // while the person reads it.
  const auto termina = [this] {
    executando_ = false;
    BitPlanilha->setEnabled(true);
    lblAtencao->hide();
    ProgressBar->hide();
    person().processEvents();
  };
  int linhas = 0;
  try {
    // The callback only processes events, so the window repaints and close requests get through.
    // It always returns true, so a cancellation comes from the stop request and never from here.
    linhas = geraPlanilhaDespesa(dm->Conexao, filtro, caminho, [this](int) {
      person().processEvents();
      return true;
    });
  } catch (const PlanilhaCancelada&) {
    termina();
    // When the program is ending nobody is there to read it.
    if (!program::interrupted()) person().show(kAtencao, program::kOperacaoCancelada, MessageIcon::Information);
    // fechar_ is set only by reject during a run, so a cancellation that was not caused by closing
    // leaves the dialog open.
    if (!isHidden() && fechar_) QDialog::reject();
    return;
  } catch (const Error& e) {
    termina();
    person().show(kAtencao, QStringLiteral("\\Ocorreu erro ao executar a transferência\\") + QLatin1Char('\n') + e.message(),
                  MessageIcon::Error);
    return;
  }
  termina();
  // With zero movements nothing was written, so there is nothing to deliver and ultimaPlanilha
  // keeps its earlier value.
  if (linhas == 0) {
    person().show(kAtencao, QStringLiteral("Sem Dados para Exportar..."), MessageIcon::Information);
    return;
  }
  ultimaPlanilha = caminho;
  // A false return leaves the workbook on disk: the warning names its path, and the closing
  // message below is still shown.
  if (!entregaPlanilha(caminho))
    person().show(kAtencao, QStringLiteral("Não há programa de planilhas para abrir \"%1\".").arg(caminho),
                  MessageIcon::Warning);
  person().show(kAtencao, QStringLiteral("Fim da Exportação!, Salve o Arquivo.") + QLatin1Char('\n') + caminho,
                MessageIcon::Information);
}

}  // namespace murav::exports::spreadsheet
