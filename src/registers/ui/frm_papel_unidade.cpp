#include "registers/ui/frm_papel_unidade.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/edit_mode.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/help_file.h"
#include "core/dialogs/lookups/grid_sort.h"
#include "core/dialogs/widget_tags.h"
#include "core/program/person.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/value/errors.h"
#include "registers/ui/form_parts.h"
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

QPushButton* botao(const QString& texto, const char* nome, QWidget* parent, bool edicao = false) {
  QPushButton* b = botaoRegistro(texto, nome, parent);
  if (edicao) setTag(b, 55);  // enabled in edit mode only
  return b;
}

QLineEdit* campo(const char* nome, int tamanho, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  if (tamanho > 0) e->setMaxLength(tamanho);
  return e;
}

QLabel* negrito(QWidget* parent) {
  auto* l = new QLabel(parent);
  l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
  return l;
}

}  // namespace

TFrmPapelUnidade::TFrmPapelUnidade(registers::PapelUnidade papel, QWidget* parent)
    : QDialog(parent),
      btnInserir(botao(QStringLiteral("&Inserir"), "btnInserir", this)),
      btnAlterar(botao(QStringLiteral("&Alterar"), "btnAlterar", this)),
      btnExcluir(botao(QStringLiteral("&Excluir"), "btnExcluir", this)),
      btnExcluirTodos(botao(QStringLiteral("&Excluir Todos"), "btnExcluirTodos", this)),
      btnAjuda(botao(QStringLiteral("Ajuda"), "btnAjuda", this)),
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
      btnPrimeiro(botao(QStringLiteral("|<"), "btnPrimeiro", this)),
      btnAnterior(botao(QStringLiteral("<"), "btnAnterior", this)),
      btnProximo(botao(QStringLiteral(">"), "btnProximo", this)),
      btnUltimo(botao(QStringLiteral(">|"), "btnUltimo", this)),
      btnOK(botao(QStringLiteral("&Ok"), "btnOK", this)),
      btnCancelar(botao(QStringLiteral("&Cancelar"), "btnCancelar", this)),
      btnVoltar(botao(QStringLiteral("&Voltar"), "btnVoltar", this)),
      cadastro_(papel, papel == registers::PapelUnidade::Gestor ? dm->cdsGESTOR : dm->cdsORDENADOR, dm->Conexao),
      campos_(cadastro_.registro()),
      model_(new db::DataSetTableModel(&cadastro_.cdsLista, this)) {
  const registers::TextosPapel& t = registers::textosPapel(papel);
  setWindowTitle(t.tela);
  btnAjuda->setVisible(false);
  edDtIni->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  edDtFim->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  lblAviso->setText(QString(t.aviso).replace(u'\r', u'\n'));
  lblAviso->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
  campos_.bind(edAgente, QStringLiteral("CODIGO_AG"));
  campos_.bind(lblCPF, QStringLiteral("CPF"));
  campos_.bind(lblNome, QStringLiteral("NOME"));
  campos_.bind(edUnidade, QStringLiteral("UNIDADE"));
  campos_.bind(lblUnidade, QStringLiteral("NOME_UNIDADE"));
  campos_.bind(edDtIni, QStringLiteral("DTINI"));
  campos_.bind(edDtFim, QStringLiteral("DTFIM"));
  for (QWidget* w : {edAgente, edUnidade, edDtIni}) w->installEventFilter(this);

  auto* titulo = new QLabel(t.titulo, this);
  titulo->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
  auto* topo = new QHBoxLayout;
  for (QPushButton* b : {btnInserir, btnAlterar, btnExcluir, btnExcluirTodos}) topo->addWidget(b);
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
  painel->addWidget(new QLabel(QStringLiteral("Data Final:"), this), 3, 0);
  painel->addWidget(edDtFim, 3, 1);
  painel->addWidget(btnTodas, 3, 3, 1, 2);
  painel->setColumnStretch(4, 1);

  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  preparaGradeLista(DBGrid1, model_, coresRegistro());

  auto* baixo = new QHBoxLayout;
  for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo}) baixo->addWidget(b);
  baixo->addStretch();
  for (QPushButton* b : {btnOK, btnCancelar, btnVoltar}) baixo->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titulo);
  layout->addLayout(topo);
  layout->addLayout(painel);
  layout->addWidget(new QLabel(t.cabecalhoLista, this));
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(baixo);

  // The list's titles: the agent's and the unit's codes both read "COD".
  cadastro_.cdsLista.afterOpen = [this](db::ClientDataSet& d) {
    if (db::Field* f = d.findField(u"CODIGO")) f->setDisplayLabel(QStringLiteral("COD"));
    if (db::Field* f = d.findField(u"CODIGO_AG")) f->setVisible(false);
    if (db::Field* f = d.findField(u"UNIDADE")) f->setDisplayLabel(QStringLiteral("COD"));
    if (db::Field* f = d.findField(u"NOME_UNIDADE")) f->setDisplayLabel(QStringLiteral("UNIDADE"));
    model_->refreshColumns();
  };
  connect(btnInserir, &QPushButton::clicked, this, &TFrmPapelUnidade::inserir);
  connect(btnAlterar, &QPushButton::clicked, this, &TFrmPapelUnidade::alterar);
  connect(btnExcluir, &QPushButton::clicked, this, &TFrmPapelUnidade::excluir);
  connect(btnExcluirTodos, &QPushButton::clicked, this, &TFrmPapelUnidade::excluirTodos);
  connect(btnOK, &QPushButton::clicked, this, &TFrmPapelUnidade::ok);
  connect(btnCancelar, &QPushButton::clicked, this, &TFrmPapelUnidade::cancelar);
  connect(btnVoltar, &QPushButton::clicked, this, &TFrmPapelUnidade::reject);
  connect(btnAgente, &QPushButton::clicked, this, &TFrmPapelUnidade::pesquisaAgente);
  connect(btnUnidade, &QPushButton::clicked, this, &TFrmPapelUnidade::pesquisaUnidade);
  connect(btnTodas, &QPushButton::clicked, this, &TFrmPapelUnidade::cadastrarTodas);
  connect(edAgente, &QLineEdit::editingFinished, this, &TFrmPapelUnidade::saiuAgente);
  connect(edUnidade, &QLineEdit::editingFinished, this, &TFrmPapelUnidade::saiuUnidade);
  connect(btnAjuda, &QPushButton::clicked, this, [papel] { AbreAjuda(registers::textosPapel(papel).ajuda); });
  const auto navega = [this](bool (registers::CadastroRegistro::*passo)()) {
    return [this, passo] {
      (cadastro_.*passo)();
      modoConsulta();
    };
  };
  connect(btnPrimeiro, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::primeiro));
  connect(btnAnterior, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::anterior));
  connect(btnProximo, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::proximo));
  connect(btnUltimo, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::ultimo));
  connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
    if (editando_) return;
    cadastro_.abreLinhaDaLista();
    campos_.load();
  });
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
    if (!cadastro_.cdsLista.active() || cadastro_.cdsLista.isEmpty()) return;
    OrdenaGridPelaColuna(&cadastro_.cdsLista, model_, coluna);
  });
  resize(860, 560);
}

TFrmPapelUnidade::~TFrmPapelUnidade() = default;

void TFrmPapelUnidade::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  cadastro_.registro().close();
  cadastro_.abreListaInicial();
  model_->refreshColumns();
  modoConsulta();
}

void TFrmPapelUnidade::modoConsulta() {
  editando_ = false;
  BloqueiaEdicaoForm(this);
  campos_.load();
}

void TFrmPapelUnidade::modoEdicao() {
  editando_ = true;
  LiberaEdicaoForm(this);
}

bool TFrmPapelUnidade::gravaCampos() {
  try {
    campos_.store();
    return true;
  } catch (const ConvertError&) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"), MessageIcon::Warning);
    return false;
  }
}

void TFrmPapelUnidade::inserir() {
  cadastro_.insere();
  modoEdicao();
  campos_.load();
  edAgente->setFocus();
}

void TFrmPapelUnidade::alterar() {
  if (!cadastro_.altera()) return;
  modoEdicao();
  edAgente->setFocus();
}

void TFrmPapelUnidade::ok() {
  if (!gravaCampos()) return;
  const auto s = cadastro_.salvaPapel();
  if (s == registers::CadastroRegistro::Salvamento::Recusado) {
    if (cadastro_.registro().state() == db::DataSetState::Browse && cadastro_.mostrando()) cadastro_.registro().edit();
    edUnidade->setFocus();
    return;
  }
  if (s == registers::CadastroRegistro::Salvamento::Falhou) cadastro_.cancela();
  modoConsulta();
}

void TFrmPapelUnidade::cancelar() {
  cadastro_.cancela();
  modoConsulta();
}

void TFrmPapelUnidade::excluir() {
  if (cadastro_.mostrando()) cadastro_.exclui();
  modoConsulta();
}

void TFrmPapelUnidade::excluirTodos() {
  try {
    cadastro_.excluiTodos();
  } catch (const Error& e) {
    person().show(QStringLiteral("Erro"), e.message(), MessageIcon::Error);
  }
}

void TFrmPapelUnidade::saiuAgente() {
  if (!editando_ || edAgente->text() == cadastro_.registro().fieldByName(u"CODIGO_AG").asString()) return;
  if (!gravaCampos()) return;
  cadastro_.buscaAgente(edAgente->text());
  campos_.load();
}

void TFrmPapelUnidade::saiuUnidade() {
  if (!editando_ || edUnidade->text() == cadastro_.registro().fieldByName(u"UNIDADE").asString()) return;
  if (!gravaCampos()) return;
  cadastro_.buscaUnidade(edUnidade->text());
  campos_.load();
}

void TFrmPapelUnidade::pesquisaAgente() {
  if (!gravaCampos()) return;
  TFrmPesqAgentePublico d(this);
  db::ClientDataSet& r = cadastro_.registro();
  if (AbreFormComFundo(&d) == mrOk && d.Query1.active() && !d.Query1.isEmpty()) {
    r.fieldByName(u"CODIGO_AG").setValue(d.Query1.fieldByName(u"CODIGO").value());
    r.fieldByName(u"CPF").setValue(d.Query1.fieldByName(u"CPF").value());
    r.fieldByName(u"NOME").setValue(d.Query1.fieldByName(u"NOME").value());
  } else {
    for (const char16_t* f : {u"CODIGO_AG", u"CPF", u"NOME"}) r.fieldByName(f).clear();
  }
  campos_.load();
  edAgente->setFocus();
}

void TFrmPapelUnidade::pesquisaUnidade() {
  if (!gravaCampos()) return;
  TFrmPesqUnidadeOrc d(this);
  db::ClientDataSet& r = cadastro_.registro();
  if (AbreFormComFundo(&d) == mrOk && d.Query1.active() && !d.Query1.isEmpty()) {
    r.fieldByName(u"UNIDADE").setValue(d.Query1.fieldByName(u"CODLO").value());
    r.fieldByName(u"NOME_UNIDADE").setValue(d.Query1.fieldByName(u"NOME").value());
  } else {
    r.fieldByName(u"UNIDADE").clear();
    r.fieldByName(u"NOME_UNIDADE").clear();
  }
  campos_.load();
  edAgente->setFocus();
}

void TFrmPapelUnidade::cadastrarTodas() {
  if (!gravaCampos()) return;
  dm->qrCliente.close();
  dm->qrCliente.open();
  const int ano = int(dm->qrCliente.fieldByName(u"MEXER").asInteger());
  dm->qrCliente.close();
  const QDate dtini = QDate::fromString(edDtIni->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  const QDate dtfim = QDate::fromString(edDtFim->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (cadastro_.cadastraTodas(edAgente->text(), dtini, dtfim, ano)) {
    modoConsulta();
    return;
  }
  // Edit mode stays on; a row the database refused waits to be corrected.
  db::ClientDataSet& r = cadastro_.registro();
  if (r.active() && r.state() == db::DataSetState::Browse && !r.isEmpty()) r.edit();
}

void TFrmPapelUnidade::reject() {
  if (editando_) return;
  cadastro_.fecha();
  QDialog::reject();
}

void TFrmPapelUnidade::closeEvent(QCloseEvent* event) {
  cadastro_.cancela();
  cadastro_.fecha();
  QDialog::closeEvent(event);
}

bool TFrmPapelUnidade::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int tecla = static_cast<QKeyEvent*>(event)->key();
  const QList<QWidget*> ordem{edAgente, edUnidade, edDtIni, edDtFim};
  const int i = int(ordem.indexOf(static_cast<QWidget*>(watched)));
  if (i < 0) return QDialog::eventFilter(watched, event);
  if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
    ordem.at(i + 1)->setFocus();
    return true;
  }
  if (tecla == Qt::Key_Up) {
    ordem.at(std::max(i - 1, 0))->setFocus();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace murav
