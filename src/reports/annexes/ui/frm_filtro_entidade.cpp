/*
 * Builds the modal entity filter: consolidated, one entity or one entity group, with a lookup
 * panel shown for the last two. Each radio's id is its ModoEntidade value, so checkedId converts
 * straight back to the mode. Leaving a code edit validates the code, fills the name label or falls
 * back to the replaceable lookup. The print button builds a FiltroEntidade, and only when confirma
 * gives no warning, or one that doesn't keep it open, copies FILTRO_RETORNO and accepts; reject
 * does nothing, so that button is the only way out.
 */
#include "reports/annexes/ui/frm_filtro_entidade.h"

#include "core/base/app_exception.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/focus_keys.h"
#include "core/dialogs/lookups/localiza_emp_grupo.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "core/program/person.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace murav::reports {

namespace {

// Shows a filter warning with its own title, text and icon.
void mostra(const AvisoFiltro& a) { person().show(a.titulo, a.texto, a.icone); }

// A lookup panel: button, caption, name label, code edit.
QWidget* painel(QWidget* pai, const QString& legenda, const QString& dica, QPushButton*& botao, QLabel*& nome,
                QLineEdit*& codigo) {
  // The out-parameters receive the created button, name label and code edit, so the caller's
  // members point into this panel; the panel starts hidden until escolheModo shows it.
  auto* p = new QWidget(pai);
  auto* l = new QHBoxLayout(p);
  l->setContentsMargins(0, 0, 0, 0);
  botao = new QPushButton(QStringLiteral("..."), p);
  botao->setToolTip(dica);
  botao->setFixedWidth(28);
  codigo = new QLineEdit(p);
  codigo->setMaximumWidth(70);
  nome = new QLabel(QStringLiteral("???"), p);
  l->addWidget(botao);
  l->addWidget(new QLabel(legenda, p));
  l->addWidget(codigo);
  l->addWidget(nome, 1);
  p->hide();
  return p;
}

}  // namespace

TFrmFiltroEntidade::TFrmFiltroEntidade(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmFiltroEntidade"));
  setWindowTitle(QStringLiteral("..."));
  // CustomizeWindowHint with only WindowTitleHint leaves the title bar without a close button,
  // which together with the empty reject keeps the dialog open until a choice is made.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* v = new QVBoxLayout(this);
  auto* caixa = new QGroupBox(QStringLiteral("Entidade"), this);
  auto* radios = new QHBoxLayout(caixa);
  rbConsolidado = new QRadioButton(QStringLiteral("Consolidado"), caixa);
  rbEntidade = new QRadioButton(QStringLiteral("Entidade   "), caixa);
  rbGrupo = new QRadioButton(QStringLiteral("Grupo      "), caixa);
  REntidade = new QButtonGroup(this);
  REntidade->addButton(rbConsolidado, int(ModoEntidade::Consolidado));
  REntidade->addButton(rbEntidade, int(ModoEntidade::Entidade));
  REntidade->addButton(rbGrupo, int(ModoEntidade::Grupo));
  for (QRadioButton* r : {rbConsolidado, rbEntidade, rbGrupo}) radios->addWidget(r);
  // Consolidated is checked at start without calling escolheModo; both panels stay hidden because
  // painel hid them.
  rbConsolidado->setChecked(true);
  v->addWidget(caixa);
  PAINELEMPRESA = painel(this, QStringLiteral("Entidade"), QStringLiteral("Consulta tabela de Entidades"), spEmpresa,
                         LABELEMPRESA, editempresa);
  PAINELGRUPO = painel(this, QStringLiteral("Grupo de Entidade"), QStringLiteral("Consulta tabela de Grupo de Entidades"),
                       spGrupo, LBLGRUPO, edgrupo);
  v->addWidget(PAINELEMPRESA);
  v->addWidget(PAINELGRUPO);
  btnimprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
  // Not auto-default, so Enter pressed in the code edits doesn't trigger printing.
  btnimprimir->setAutoDefault(false);
  v->addWidget(btnimprimir, 0, Qt::AlignRight);

  // Returns the chosen entity's code and name, or nothing when EscolheEntidade returns none.
  pesquisaEmpresa = [this]() -> std::optional<std::pair<QString, QString>> {
    const std::optional<EntidadeEscolhida> e = EscolheEntidade(this);
    if (!e) return std::nullopt;
    return std::pair{e->codigo, e->nome};
  };
  pesquisaGrupo = [this]() -> std::optional<std::pair<QString, QString>> {
    TFLocalizaEmpGrupo d(this);
    // Any result of the group lookup other than mrOk means no choice.
    if (AbreFormComFundo(&d) != mrOk) return std::nullopt;
    return std::pair{d.cdsLocGrupo.fieldByName(u"GRUPO").asString(), d.cdsLocGrupo.fieldByName(u"DESCRICAO").asString()};
  };

  // idClicked fires on user clicks; escolheModo then shows the panel that matches the new mode.
  connect(REntidade, &QButtonGroup::idClicked, this, [this](int id) { escolheModo(ModoEntidade(id)); });
  connect(spEmpresa, &QPushButton::clicked, this, [this] { consultaEmpresa(); });
  connect(spGrupo, &QPushButton::clicked, this, [this] { consultaGrupo(); });
  connect(editempresa, &QLineEdit::editingFinished, this, [this] { saiDaEmpresa(); });
  connect(edgrupo, &QLineEdit::editingFinished, this, [this] { saiDoGrupo(); });
  connect(btnimprimir, &QPushButton::clicked, this, [this] { btnimprimirClick(); });
  // Key and other events of the entity edit pass through eventFilter, which can move the focus.
  editempresa->installEventFilter(this);
}

ModoEntidade TFrmFiltroEntidade::modo() const { return ModoEntidade(REntidade->checkedId()); }

void TFrmFiltroEntidade::escolheModo(ModoEntidade m) {
  // Checks the matching radio as well, so calling this from code keeps buttons and panels in step;
  // Consolidado hides both panels.
  REntidade->button(int(m))->setChecked(true);
  PAINELEMPRESA->setVisible(m == ModoEntidade::Entidade);
  PAINELGRUPO->setVisible(m == ModoEntidade::Grupo);
}

void TFrmFiltroEntidade::saiDaEmpresa() {
  const QString codigo = editempresa->text();
  // An empty or blank code clears the name and stops without opening any lookup.
  if (codigo.trimmed().isEmpty()) {
    LABELEMPRESA->clear();
    return;
  }
  // recusaDoCodigo can refuse the code outright; its notice is shown, the label cleared, and no
  // name is looked up.
  if (const auto recusa = recusaDoCodigo(ModoEntidade::Entidade, codigo)) {
    LABELEMPRESA->clear();
    mostra(*recusa);
    return;
  }
  try {
    // A found name goes into the label; a database error is reported and stops here without
    // opening the lookup.
    if (const auto nome = nomeDaEntidade(codigo)) {
      LABELEMPRESA->setText(*nome);
      return;
    }
  } catch (...) {
    AppException(std::current_exception());
    return;
  }
  LABELEMPRESA->clear();
  // A code with no name clears the label and opens the entity lookup so one can be picked.
  consultaEmpresa();
}

// Same steps as saiDaEmpresa for the group code, using descricaoDoGrupo and the group lookup.
void TFrmFiltroEntidade::saiDoGrupo() {
  const QString codigo = edgrupo->text();
  if (codigo.trimmed().isEmpty()) {
    LBLGRUPO->clear();
    return;
  }
  if (const auto recusa = recusaDoCodigo(ModoEntidade::Grupo, codigo)) {
    LBLGRUPO->clear();
    mostra(*recusa);
    return;
  }
  try {
    if (const auto descricao = descricaoDoGrupo(codigo)) {
      LBLGRUPO->setText(*descricao);
      return;
    }
  } catch (...) {
    AppException(std::current_exception());
    return;
  }
  LBLGRUPO->clear();
  consultaGrupo();
}

void TFrmFiltroEntidade::consultaEmpresa() {
  // With no lookup function set, nothing is chosen and only the focus moves.
  if (const auto escolha = pesquisaEmpresa ? pesquisaEmpresa() : std::nullopt) {
    // The edit's signals are blocked while the chosen code is written, so no handler reacts to
    // that text change.
    const QSignalBlocker bloqueio(editempresa);
    editempresa->setText(escolha->first);
    LABELEMPRESA->setText(escolha->second);
  }
  // Focus returns to the edit only when it can take it, that is when its panel is shown and
  // enabled.
  if (editempresa->isEnabled() && editempresa->isVisible()) editempresa->setFocus();
}

void TFrmFiltroEntidade::consultaGrupo() {
  if (const auto escolha = pesquisaGrupo ? pesquisaGrupo() : std::nullopt) {
    const QSignalBlocker bloqueio(edgrupo);
    edgrupo->setText(escolha->first);
    LBLGRUPO->setText(escolha->second);
  }
  if (edgrupo->isEnabled() && edgrupo->isVisible()) edgrupo->setFocus();
}

void TFrmFiltroEntidade::btnimprimirClick() {
  FiltroEntidade f;
  // TABELA_ENT comes from the caller, e.g. "d" in the annex chooser; confirma works on these
  // copies of the form's values.
  f.TABELA_ENT = TABELA_ENT;
  f.modo = modo();
  f.empresa = editempresa->text();
  f.grupo = edgrupo->text();
  std::optional<AvisoFiltro> aviso;
  try {
    aviso = f.confirma();
  } catch (...) {
    AppException(std::current_exception());
    return;
  }
  // Any warning is shown; it stops the closing only when ficaAberto is set, otherwise the form
  // still accepts with the clause.
  if (aviso) mostra(*aviso);
  if (aviso && aviso->ficaAberto) return;
  FILTRO_RETORNO = f.FILTRO_RETORNO;
  // FILTRO_RETORNO is stored before exec ends with Accepted, so the caller can read it once exec
  // returns.
  done(QDialog::Accepted);
}

bool TFrmFiltroEntidade::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == editempresa) {
    // passoDoFoco gives a non-zero step for the events it recognises: positive moves focus
    // forward, negative backward, and the event is consumed.
    if (const int passo = passoDoFoco(evento)) {
      focusNextPrevChild(passo > 0);
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

}  // namespace murav::reports
