/*
 * Builds the managers' and authorisers' register screen: a panel for one row (agent, budget unit,
 * start and end date) above a grid of the list, on top of TFrmRegistro's buttons and browse and
 * edit modes. The typed fields are bound to the row's columns through campos(). Every action that
 * hands values to the register first writes them with escreveCampos, which stops and warns on text
 * that does not convert. Leaving the agent or unit field, or picking in a search dialog, fills the
 * looked-up columns and reloads the panel. Showing the dialog runs inicia, which reopens the list
 * in browse mode.
 */
#include "registers/ui/frm_papel_unidade.h"

#include "core/base/app_exception.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/edit_mode.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/help_file.h"
#include "core/dialogs/lookups/grid_sort.h"
#include "core/dialogs/widget_tags.h"
#include "core/program/person.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/text/typed_text.h"
#include "platform/value/errors.h"
#include "registers/ui/register_widgets.h"
#include "registers/ui/grid_cursor.h"
#include "registers/ui/pesquisa_opcoes.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {
namespace {

// A register button. botaoRegistro takes the name before the text, the reverse of this helper's
// order.
QPushButton* botao(const QString& texto, const char* nome, QWidget* parent, bool edicao = false) {
  QPushButton* b = botaoRegistro(nome, texto, parent);
  if (edicao) setTag(b, 55);  // enabled in edit mode only
  return b;
}

// A named line edit. A tamanho of zero or less leaves Qt's default maximum length.
QLineEdit* campo(const char* nome, int tamanho, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  if (tamanho > 0) e->setMaxLength(tamanho);
  return e;
}

// A bold label, used for the read-only values the lookups fill in.
QLabel* negrito(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
  return l;
}

}  // namespace

TFrmPapelUnidade::TFrmPapelUnidade(registers::PapelUnidade papel, QWidget* parent)
    : TFrmRegistro(std::make_unique<registers::CadastroPapel>(
                       papel, papel == registers::PapelUnidade::Gestor ? dm->cdsGESTOR : dm->cdsORDENADOR, dm->Conexao),
                   registers::textosPapel(papel).ajuda, parent),
      btnExcluirTodos(botao(QStringLiteral("&Excluir Todos"), "btnExcluirTodos", this)),
      lblAviso(new QLabel(this)),
      edAgente(campo("edAgente", 9, this)),
      btnAgente(botao(QStringLiteral("..."), "btnAgente", this, true)),
      lblCPF(negrito(this)),
      lblNome(negrito(this)),
      // A unit's whole code, as the court's files and the unit search give it.
      edUnidade(campo("edUnidade", 10, this)),
      btnUnidade(botao(QStringLiteral("..."), "btnUnidade", this, true)),
      lblUnidade(negrito(this)),
      edDtIni(campo("edDtIni", 10, this)),
      edDtFim(campo("edDtFim", 10, this)),
      btnTodas(botao(registers::textosPapel(papel).botaoTodas, "btnTodas", this, true)),
      DBGrid1(new QTableView(this)),
      model_(new db::DataSetTableModel(&registro().cdsLista, this)) {
  // The same texts object passed to the base constructor, now used for the title, the warning and
  // the button labels.
  const registers::TextosPapel& t = registers::textosPapel(papel);
  setWindowTitle(t.tela);
  edDtIni->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  edDtFim->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  // The warning text may hold carriage returns; a QLabel only breaks lines on '\n'.
  lblAviso->setText(QString(t.aviso).replace(u'\r', u'\n'));
  lblAviso->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
  // Each bind ties a widget to a column of the register's row; campos().load() copies the row into
  // them, and store() copies back.
  campos().bind(edAgente, QStringLiteral("CODIGO_AG"));
  campos().bind(lblCPF, QStringLiteral("CPF"));
  campos().bind(lblNome, QStringLiteral("NOME"));
  campos().bind(edUnidade, QStringLiteral("UNIDADE"));
  campos().bind(lblUnidade, QStringLiteral("NOME_UNIDADE"));
  campos().bind(edDtIni, QStringLiteral("DTINI"));
  campos().bind(edDtFim, QStringLiteral("DTFIM"));
  // Only these three fields get the key filter, so eventFilter never has to step past edDtFim.
  for (QWidget* w : {edAgente, edUnidade, edDtIni}) w->installEventFilter(this);

  auto* titulo = new QLabel(t.titulo, this);
  titulo->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
  QHBoxLayout* topo = barraSuperior();
  topo->addWidget(btnExcluirTodos);
  topo->addWidget(lblAviso, 1);
  topo->addWidget(btnAjuda);

  auto* painel = new QGridLayout;
  painel->addWidget(new QLabel(QStringLiteral("Selecione o Agente Político:"), this), 0, 0);
  painel->addWidget(edAgente, 0, 1);
  painel->addWidget(btnAgente, 0, 2);
  painel->addWidget(lblCPF, 0, 3);
  painel->addWidget(lblNome, 0, 4);
  painel->addWidget(new QLabel(QStringLiteral("Selecione a Unidade Orçamentária:"), this), 1, 0);
  painel->addWidget(edUnidade, 1, 1);
  painel->addWidget(btnUnidade, 1, 2);
  painel->addWidget(lblUnidade, 1, 3, 1, 2);
  painel->addWidget(new QLabel(QStringLiteral("Data Início:"), this), 2, 0);
  painel->addWidget(edDtIni, 2, 1);
  painel->addWidget(botaoCalendario(edDtIni, this), 2, 2);
  painel->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 3, 0);
  painel->addWidget(edDtFim, 3, 1);
  painel->addWidget(botaoCalendario(edDtFim, this), 3, 2);
  painel->addWidget(btnTodas, 3, 3, 1, 2);
  painel->setColumnStretch(4, 1);

  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  preparaGradeLista(DBGrid1, model_, coresRegistro());

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titulo);
  layout->addLayout(topo);
  layout->addLayout(painel);
  layout->addWidget(new QLabel(t.cabecalhoLista, this));
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(barraInferior());

  // The list's titles: the agent's and the unit's codes both read "COD".
  registro().cdsLista.afterOpen = [this](db::ClientDataSet& d) {
    if (db::Field* f = d.findField(u"CODIGO")) f->setDisplayLabel(QStringLiteral("COD"));
    if (db::Field* f = d.findField(u"CODIGO_AG")) f->setVisible(false);
    if (db::Field* f = d.findField(u"UNIDADE")) f->setDisplayLabel(QStringLiteral("COD"));
    if (db::Field* f = d.findField(u"NOME_UNIDADE")) f->setDisplayLabel(QStringLiteral("UNIDADE"));
    model_->refreshColumns();
  };
  connect(btnExcluirTodos, &QPushButton::clicked, this, &TFrmPapelUnidade::excluirTodos);
  connect(btnAgente, &QPushButton::clicked, this, &TFrmPapelUnidade::pesquisaAgente);
  connect(btnUnidade, &QPushButton::clicked, this, &TFrmPapelUnidade::pesquisaUnidade);
  connect(btnTodas, &QPushButton::clicked, this, &TFrmPapelUnidade::cadastrarTodas);
  connect(edAgente, &QLineEdit::editingFinished, this, &TFrmPapelUnidade::saiuAgente);
  connect(edUnidade, &QLineEdit::editingFinished, this, &TFrmPapelUnidade::saiuUnidade);
  // A double-click takes the row under the grid's cursor into the panel, but only in browse mode,
  // so an edit in progress is not replaced.
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
    if (editando()) return;
    registro().abreLinhaDaLista();
    campos().load();
  });
  resize(860, 560);
}

TFrmPapelUnidade::~TFrmPapelUnidade() = default;

void TFrmPapelUnidade::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events from the window system, such as restoring a minimised window, skip this. Only a
  // show by the program reopens the list and drops any row on the panel.
  if (event->spontaneous()) return;
  inicia();
  // The grid's columns follow the dataset just reopened; the window is then sized to fit them.
  model_->refreshColumns();
  ajustaJanelaALista(this, DBGrid1);
}

QWidget* TFrmPapelUnidade::campoInicial() const { return edAgente; }

bool TFrmPapelUnidade::escreveCampos() {
  // store() writes into recusado the column it could not convert; it is read only on failure.
  QString recusado;
  try {
    campos().store(&recusado);
    return true;
  } catch (const ConvertError&) {
    // The agent code is a number; the other fields a person types wrong are the dates.
    if (recusado == u"CODIGO_AG")
      person().show(QStringLiteral("Atenção"),
                    QStringLiteral("Código do Agente Político Inválido! \"%1\" não é um número inteiro.")
                        .arg(text::withVisibleControls(edAgente->text().trimmed())),
                    MessageIcon::Warning);
    else
      person().show(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"), MessageIcon::Warning);
    // Returning false keeps edit mode, and the row keeps whatever columns were already written.
    return false;
  }
}

// The register's only check before saving is that every field converts.
bool TFrmPapelUnidade::gravaCampos() { return escreveCampos(); }

registers::CadastroRegistro::Salvamento TFrmPapelUnidade::salvar() {
  const auto s = cadastro().salvaPapel();
  // A refusal keeps edit mode (see TFrmRegistro::ok), and focus goes to the unit for correction.
  if (s == registers::CadastroRegistro::Salvamento::Recusado) edUnidade->setFocus();
  return s;
}

void TFrmPapelUnidade::excluir() {
  // Nothing is deleted when no row is on the panel. Browse mode follows in either case.
  if (registro().mostrando()) registro().exclui();
  modoConsulta();
}

// Any register error is reported to the person and not thrown on. The list is reloaded by the
// register, not here.
void TFrmPapelUnidade::excluirTodos() {
  try {
    cadastro().excluiTodos();
  } catch (const Error& e) {
    MostraErro(QStringLiteral("excluir os registros"), e);
  }
}

void TFrmPapelUnidade::saiuAgente() {
  // Returns when not editing, or when the text still equals the row's code, so moving through the
  // field does not repeat the lookup. Example: row code 12 and field "12" do nothing; "15" looks
  // up agent 15.
  if (!editando() || edAgente->text() == registro().registro().fieldByName(u"CODIGO_AG").asString()) return;
  // The typed values go into the row before the lookup; a bad date elsewhere on the panel also
  // stops it.
  if (!escreveCampos()) return;
  cadastro().buscaAgente(edAgente->text());
  // Reloads the panel so the CPF and name the lookup put in the row appear.
  campos().load();
}

void TFrmPapelUnidade::saiuUnidade() {
  // Same rule as saiuAgente, for the unit code against the row's UNIDADE column.
  if (!editando() || edUnidade->text() == registro().registro().fieldByName(u"UNIDADE").asString()) return;
  if (!escreveCampos()) return;
  cadastro().buscaUnidade(edUnidade->text());
  campos().load();
}

void TFrmPapelUnidade::pesquisaAgente() {
  if (!escreveCampos()) return;
  TFrmPesqAgentePublico d(this);
  db::ClientDataSet& r = registro().registro();
  // Only an accepted dialog with an open, non-empty result fills the row. Cancelling, or an empty
  // result, clears the agent's columns instead of keeping the old ones.
  if (AbreFormComFundo(&d) == mrOk && d.Query1.active() && !d.Query1.isEmpty()) {
    r.fieldByName(u"CODIGO_AG").setValue(d.Query1.fieldByName(u"CODIGO").value());
    r.fieldByName(u"CPF").setValue(d.Query1.fieldByName(u"CPF").value());
    r.fieldByName(u"NOME").setValue(d.Query1.fieldByName(u"NOME").value());
  } else {
    // The three agent columns are cleared together so the panel never shows a name for a code that
    // is gone.
    for (const char16_t* f : {u"CODIGO_AG", u"CPF", u"NOME"}) r.fieldByName(f).clear();
  }
  campos().load();
  edAgente->setFocus();
}

void TFrmPapelUnidade::pesquisaUnidade() {
  if (!escreveCampos()) return;
  TFrmPesqUnidadeOrc d(this);
  db::ClientDataSet& r = registro().registro();
  if (AbreFormComFundo(&d) == mrOk && d.Query1.active() && !d.Query1.isEmpty()) {
    // The search dialog's CODLO column becomes the row's UNIDADE.
    r.fieldByName(u"UNIDADE").setValue(d.Query1.fieldByName(u"CODLO").value());
    r.fieldByName(u"NOME_UNIDADE").setValue(d.Query1.fieldByName(u"NOME").value());
  } else {
    r.fieldByName(u"UNIDADE").clear();
    r.fieldByName(u"NOME_UNIDADE").clear();
  }
  campos().load();
  edAgente->setFocus();
}

void TFrmPapelUnidade::cadastrarTodas() {
  if (!escreveCampos()) return;
  // The year comes from the company's exercise text. QString::toInt gives 0 when that text is not
  // a number.
  const int ano = ExercicioDaEmpresa().trimmed().toInt();
  // The date fields are parsed again here because cadastraTodas takes QDate values. Text that does
  // not match dd/MM/yyyy, including an empty field, gives an invalid QDate.
  const QDate dtini = QDate::fromString(edDtIni->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  const QDate dtfim = QDate::fromString(edDtFim->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  // On success the screen returns to browse mode.
  if (cadastro().cadastraTodas(edAgente->text(), dtini, dtfim, ano)) {
    modoConsulta();
    return;
  }
  // Edit mode stays on; a row the database refused waits to be corrected.
  db::ClientDataSet& r = registro().registro();
  // The row is put back in edit state only when it is open, browsing and not empty, so edit() is
  // not called on a closed or empty dataset.
  if (r.active() && r.state() == db::DataSetState::Browse && !r.isEmpty()) r.edit();
}

bool TFrmPapelUnidade::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the four panel fields are handled; everything else goes on to QDialog.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int tecla = static_cast<QKeyEvent*>(event)->key();
  // The order Enter and the arrows move through. With the filter installed on the first three
  // fields only, i runs from 0 to 2, so i + 1 reaches at most edDtFim.
  const QList<QWidget*> ordem{edAgente, edUnidade, edDtIni, edDtFim};
  const int i = int(ordem.indexOf(static_cast<QWidget*>(watched)));
  if (i < 0) return QDialog::eventFilter(watched, event);
  // Enter, keypad Enter and Down all move to the next field and swallow the key. Example: Enter on
  // edUnidade (i = 1) focuses edDtIni.
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
    ordem.at(i + 1)->setFocus();
    return true;
  }
  if (tecla == Qt::Key_Up) {
    // Up moves back one field and stays on edAgente when already first.
    ordem.at(std::max(i - 1, 0))->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace murav
