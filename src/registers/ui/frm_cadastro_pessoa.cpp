/*
 * Builds the shared two-tab people register. The " Cadastro " tab holds a form that subclasses
 * fill through the campo* helpers, and each helper binds its widget to a record column through
 * campos(). The " Visualizar " tab shows registro().cdsLista in a grid with a search bar and a
 * record count. Line edits and combos added as fields are kept in ordem_ and filtered, so Enter,
 * Down and Up move focus along them, and an optional CPF check can hold focus on its field. The
 * mode hooks from TFrmRegistro switch the search box and the tab. gravaCampos runs the subclass
 * checks before storing.
 */
#include "registers/ui/frm_cadastro_pessoa.h"

#include "core/base/app_exception.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/edit_mode.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/help_file.h"
#include "core/dialogs/lookups/grid_sort.h"
#include "core/program/person.h"
#include "core/util/tax_id_check.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/value/errors.h"
#include "registers/ui/register_widgets.h"
#include "registers/ui/grid_cursor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {
namespace {

// Bold 12pt heading placed at the top of each tab page.
QLabel* titulo(const QString& texto, QWidget* parent) {
  auto* l = new QLabel(texto, parent);
  l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
  return l;
}

}  // namespace

// model_ reads registro().cdsLista in the initializer list; this works because the TFrmRegistro
// base, which takes ownership of the cadastro, is fully built before any member initializer runs.
TFrmCadastroPessoa::TFrmCadastroPessoa(const QString& caption, const QString& tituloCadastro,
                                       std::unique_ptr<registers::CadastroPessoas> cadastro, const QString& ajuda,
                                       QWidget* parent)
    : TFrmRegistro(std::move(cadastro), ajuda, parent),
      PageControl1(new QTabWidget(this)),
      edCodigo(nullptr),
      edPesquisa(new QLineEdit(this)),
      rbCodigo(new QRadioButton(QStringLiteral("&Código"), this)),
      rbDescricao(new QRadioButton(QStringLiteral("&Descrição"), this)),
      btnPesquisar(botaoRegistro("btnPesquisar", QStringLiteral("Pesquisar"), this)),
      DBGrid1(new QTableView(this)),
      lblRegistros(new QLabel(this)),
      model_(new db::DataSetTableModel(&registro().cdsLista, this)) {
  setWindowTitle(caption);
  edPesquisa->setObjectName(QStringLiteral("edPesquisa"));

  QHBoxLayout* topo = barraSuperior();
  topo->addStretch();
  // btnAjuda comes from the base; here it is pushed to the right end of the top bar.
  topo->addWidget(btnAjuda);

  auto* cadastroPagina = new QWidget(PageControl1);
  cadastroLayout_ = new QVBoxLayout(cadastroPagina);
  // cadastroLayout_ is kept so subclasses can add widgets below the form through paginaCadastro().
  cadastroLayout_->addWidget(titulo(tituloCadastro, cadastroPagina));
  form_ = new QFormLayout;
  cadastroLayout_->addLayout(form_);
  PageControl1->addTab(cadastroPagina, QStringLiteral(" Cadastro "));

  auto* listaPagina = new QWidget(PageControl1);
  auto* ll = new QVBoxLayout(listaPagina);
  ll->addWidget(titulo(QStringLiteral("Visualizar Cadastros"), listaPagina));
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("Compo para Pesquisa:"), listaPagina));
  busca->addWidget(edPesquisa, 1);
  busca->addWidget(rbCodigo);
  busca->addWidget(rbDescricao);
  busca->addWidget(btnPesquisar);
  // Searching by description is the default; pesquisar passes rbCodigo's state, so it stays false
  // until the person picks Código.
  rbDescricao->setChecked(true);
  ll->addLayout(busca);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  preparaGradeLista(DBGrid1, model_, coresRegistro());
  ll->addWidget(DBGrid1, 1);
  auto* rodapeLista = new QHBoxLayout;
  lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
  rodapeLista->addWidget(lblRegistros);
  rodapeLista->addStretch();
  rodapeLista->addWidget(new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), listaPagina));
  ll->addLayout(rodapeLista);
  PageControl1->addTab(listaPagina, QStringLiteral(" Visualizar "));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topo);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(barraInferior());

  // Runs every time the list dataset opens, so the count follows each search; for example, 12 rows
  // show ".: 12 Registros encontrados.". This is an assignment, so it replaces any afterOpen
  // handler set earlier.
  registro().cdsLista.afterOpen = [this](db::ClientDataSet& d) {
    lblRegistros->setText(QStringLiteral(".: %1 Registros encontrados.").arg(d.recordCount()));
  };
  connect(btnPesquisar, &QPushButton::clicked, this, &TFrmCadastroPessoa::pesquisar);
  connect(edPesquisa, &QLineEdit::returnPressed, this, &TFrmCadastroPessoa::pesquisar);
  // Double-clicking a row opens it on the Cadastro tab, subject to the guards in abreDaLista.
  connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmCadastroPessoa::abreDaLista);
  resize(760, 600);
}

TFrmCadastroPessoa::~TFrmCadastroPessoa() = default;

// The order of calls defines the Enter/arrow navigation order, because each field is appended to
// ordem_. A tamanho of 0 or less leaves QLineEdit's default length limit; campoCodigo passes 0.
QLineEdit* TFrmCadastroPessoa::campoTexto(const QString& rotulo, const char* nome, const QString& campo, int tamanho) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::fromLatin1(nome));
  if (tamanho > 0) e->setMaxLength(tamanho);
  form_->addRow(rotulo, e);
  campos().bind(e, campo);
  e->installEventFilter(this);
  ordem_.append(e);
  return e;
}

QLineEdit* TFrmCadastroPessoa::campoData(const QString& rotulo, const char* nome, const QString& campo) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::fromLatin1(nome));
  // Ten characters is exactly "dd/mm/aaaa".
  e->setMaxLength(10);
  e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  auto* linha = new QHBoxLayout;
  linha->addWidget(e, 1);
  linha->addWidget(botaoCalendario(e, this));
  // The edit and its calendar button share one form row through the inner layout.
  form_->addRow(rotulo, linha);
  campos().bind(e, campo);
  e->installEventFilter(this);
  ordem_.append(e);
  return e;
}

// Item i shows tipos[i].combo, and codigos[i] holds its code. bind gets the codes in the same
// order as the items, so the combo index and the code list stay aligned.
QComboBox* TFrmCadastroPessoa::campoLista(const QString& rotulo, const char* nome, const QString& campo,
                                          const QList<registers::TipoAgente>& tipos) {
  auto* c = new QComboBox(this);
  c->setObjectName(QString::fromLatin1(nome));
  QStringList codigos;
  for (const registers::TipoAgente& t : tipos) {
    c->addItem(t.combo);
    codigos << t.codigo;
  }
  form_->addRow(rotulo, c);
  campos().bind(c, campo, codigos);
  c->installEventFilter(this);
  ordem_.append(c);
  return c;
}

// Check boxes get no event filter and are not added to ordem_, so Enter and the arrows are not
// redirected from them. The label sits on the box itself, so the form row label is empty.
QCheckBox* TFrmCadastroPessoa::campoMarca(const QString& rotulo, const char* nome, const QString& campo,
                                          const QString& marcado, const QString& desmarcado) {
  auto* x = new QCheckBox(rotulo, this);
  x->setObjectName(QString::fromLatin1(nome));
  form_->addRow(QString(), x);
  campos().bind(x, campo, marcado, desmarcado);
  return x;
}

void TFrmCadastroPessoa::campoCodigo(const QString& rotulo) {
  // Goes through campoTexto, so the code field is also bound to CODIGO and appended to ordem_.
  edCodigo = campoTexto(rotulo, "edCodigo", QStringLiteral("CODIGO"), 0);
  // The code is the database's; Tab passes it by.
  edCodigo->setReadOnly(true);
  edCodigo->setFocusPolicy(Qt::ClickFocus);
}

// Until this is called, cpf_ is null and eventFilter checks no CPF.
void TFrmCadastroPessoa::verificaCpf(QLineEdit* cpf, const QString& mensagem) {
  cpf_ = cpf;
  cpfInvalido_ = mensagem;
}

void TFrmCadastroPessoa::faltando(const QString& mensagem, QWidget* campo) {
  person().show(QStringLiteral("MURAV"), mensagem, MessageIcon::None);
  // Switches to the Cadastro tab before focusing, so the field named in the message is on the
  // visible page.
  PageControl1->setCurrentIndex(0);
  campo->setFocus();
}

void TFrmCadastroPessoa::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example restoring from minimized; only a
  // programmatic show() initializes and reloads.
  if (event->spontaneous()) return;
  inicia();
  model_->refreshColumns();
  ajustaJanelaALista(this, DBGrid1);
}

void TFrmCadastroPessoa::aoConsultar() {
  // The list can be searched while no row is being edited.
  edPesquisa->setEnabled(true);
}

void TFrmCadastroPessoa::aoEditar() {
  edPesquisa->setEnabled(false);
  // edCodigo is null on screens that never call campoCodigo.
  if (edCodigo) edCodigo->setEnabled(false);
}

void TFrmCadastroPessoa::aoIniciarEdicao() { PageControl1->setCurrentIndex(0); }

void TFrmCadastroPessoa::abreDaLista() {
  // Does nothing while a record is being edited, or while the list is closed or empty, so a
  // double-click cannot replace unsaved form contents.
  if (editando() || !registro().cdsLista.active() || registro().cdsLista.isEmpty()) return;
  registro().abreLinhaDaLista();
  // abreLinhaDaLista positions the record on the list's current row, and load then copies it into
  // the bound widgets; the order matters.
  campos().load();
  PageControl1->setCurrentIndex(0);
}

bool TFrmCadastroPessoa::gravaCampos() {
  // On failure, camposValidos has already shown its message and focused the field, so nothing is
  // stored.
  if (!camposValidos()) return false;
  try {
    campos().store();
    return true;
  } catch (const ConvertError&) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"), MessageIcon::Warning);
    campoInicial()->setFocus();
    return false;
  }
}

void TFrmCadastroPessoa::excluir() {
  cadastro().excluiPergunta();
  // Returns to consult mode whatever the person answered to the delete question.
  modoConsulta();
}

void TFrmCadastroPessoa::pesquisar() {
  if (editando()) return;
  try {
    // Failures are shown rather than thrown. The column refresh below runs either way, because the
    // dataset may have reopened with other columns.
    cadastro().pesquisa(rbCodigo->isChecked(), edPesquisa->text());
  } catch (const Error& e) {
    MostraErro(QStringLiteral("pesquisar o cadastro"), e);
  }
  model_->refreshColumns();
}

bool TFrmCadastroPessoa::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled; every other event and every other key, including Tab, goes to
  // the default filter.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int tecla = static_cast<QKeyEvent*>(event)->key();
  const bool avanca = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down;
  const bool volta = tecla == Qt::Key_Up;
  if (!avanca && !volta) return QDialog::eventFilter(watched, event);
  // While the CPF is invalid after trimming, Enter, Down and Up show the message and keep focus
  // there. Returning true also means the line edit never sees the key.
  if (cpf_ && watched == cpf_ && !isValidCpf(cpf_->text().trimmed())) {
    person().show(QStringLiteral("MURAV"), cpfInvalido_, MessageIcon::None);
    cpf_->setFocus();
    return true;
  }
  // Widgets not in ordem_ fall through. Moves are clamped at both ends: with 5 fields, Down on
  // index 4 stays on 4 and Up on index 0 stays on 0.
  const int i = int(ordem_.indexOf(static_cast<QWidget*>(watched)));
  if (i < 0) return QDialog::eventFilter(watched, event);
  const int j = avanca ? std::min(i + 1, int(ordem_.size()) - 1) : std::max(i - 1, 0);
  ordem_.at(j)->setFocus();
  return true;
}

}  // namespace murav
