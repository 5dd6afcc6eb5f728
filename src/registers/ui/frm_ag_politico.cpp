#include "registers/ui/frm_ag_politico.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/edit_mode.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/help_file.h"
#include "core/dialogs/lookups/grid_sort.h"
#include "core/program/person.h"
#include "core/util/tax_id_check.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/value/errors.h"
#include "registers/ui/grid_cursor.h"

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

QPushButton* botao(const QString& texto, const char* nome, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QString::fromLatin1(nome));
  b->setAutoDefault(false);
  return b;
}

QLineEdit* campo(const char* nome, int tamanho, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  if (tamanho > 0) e->setMaxLength(tamanho);
  return e;
}

}  // namespace

TFrmAgPolitico::TFrmAgPolitico(QWidget* parent)
    : QDialog(parent),
      btnInserir(botao(QStringLiteral("&Inserir"), "btnInserir", this)),
      btnAlterar(botao(QStringLiteral("&Alterar"), "btnAlterar", this)),
      btnExcluir(botao(QStringLiteral("&Excluir"), "btnExcluir", this)),
      btnAjuda(botao(QStringLiteral("Ajuda"), "btnAjuda", this)),
      PageControl1(new QTabWidget(this)),
      edData(campo("edData", 10, this)),
      edCPF(campo("edCPF", 15, this)),
      edRG(campo("edRG", 10, this)),
      edOrgao(campo("edOrgao", 10, this)),
      edNome(campo("edNome", 60, this)),
      edCidade(campo("edCidade", 60, this)),
      edUF(campo("edUF", 2, this)),
      edEmail(campo("edEmail", 50, this)),
      cbTipo(new QComboBox(this)),
      edCodigo(campo("edCodigo", 0, this)),
      lblAtencao(new QLabel(this)),
      edPesquisa(campo("edPesquisa", 0, this)),
      rbCodigo(new QRadioButton(QStringLiteral("&Código"), this)),
      rbDescricao(new QRadioButton(QStringLiteral("&Descrição"), this)),
      btnPesquisar(botao(QStringLiteral("Pesquisar"), "btnPesquisar", this)),
      DBGrid1(new QTableView(this)),
      lblRegistros(new QLabel(this)),
      btnPrimeiro(botao(QStringLiteral("|<"), "btnPrimeiro", this)),
      btnAnterior(botao(QStringLiteral("<"), "btnAnterior", this)),
      btnProximo(botao(QStringLiteral(">"), "btnProximo", this)),
      btnUltimo(botao(QStringLiteral(">|"), "btnUltimo", this)),
      btnOK(botao(QStringLiteral("&Ok"), "btnOK", this)),
      btnCancelar(botao(QStringLiteral("&Cancelar"), "btnCancelar", this)),
      btnVoltar(botao(QStringLiteral("&Voltar"), "btnVoltar", this)),
      cadastro_(dm->cdsAGENTE, dm->Conexao),
      campos_(dm->cdsAGENTE),
      model_(new db::DataSetTableModel(&cadastro_.cdsLista, this)) {
  setWindowTitle(QStringLiteral("Cadastro de Agente Político"));
  btnAjuda->setVisible(false);
  edData->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  cbTipo->setObjectName(QStringLiteral("cbTipo"));
  QStringList codigos;
  for (const registers::TipoAgente& t : registers::tiposAgente()) {
    cbTipo->addItem(t.combo);
    codigos << t.codigo;
  }
  // The code is the database's; Tab passes it by.
  edCodigo->setReadOnly(true);
  edCodigo->setFocusPolicy(Qt::ClickFocus);
  campos_.bind(edData, QStringLiteral("DATA"));
  campos_.bind(edCPF, QStringLiteral("CPF"));
  campos_.bind(edRG, QStringLiteral("RG"));
  campos_.bind(edOrgao, QStringLiteral("ORGAO"));
  campos_.bind(edNome, QStringLiteral("NOME"));
  campos_.bind(edCidade, QStringLiteral("MUNICIPIO"));
  campos_.bind(edUF, QStringLiteral("UF"));
  campos_.bind(edEmail, QStringLiteral("EMAIL"));
  campos_.bind(cbTipo, QStringLiteral("TIPO"), codigos);
  campos_.bind(edCodigo, QStringLiteral("CODIGO"));
  ordem_ = {edData, edCPF, edRG, edOrgao, edNome, edCidade, edUF, edEmail, cbTipo, edCodigo};
  for (QWidget* w : ordem_) w->installEventFilter(this);

  auto* topo = new QHBoxLayout;
  for (QPushButton* b : {btnInserir, btnAlterar, btnExcluir}) topo->addWidget(b);
  topo->addStretch();
  topo->addWidget(btnAjuda);

  auto* cadastroPagina = new QWidget(PageControl1);
  auto* cl = new QVBoxLayout(cadastroPagina);
  auto* tituloCadastro = new QLabel(QStringLiteral("Cadastro de Agente Político"), cadastroPagina);
  tituloCadastro->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
  cl->addWidget(tituloCadastro);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Data Cadastro:"), edData);
  form->addRow(QStringLiteral("CPF do Agente:"), edCPF);
  form->addRow(QStringLiteral("RG do Agente:"), edRG);
  form->addRow(QStringLiteral("Órgão Expedidor:"), edOrgao);
  form->addRow(QStringLiteral("Nome do Agente:"), edNome);
  form->addRow(QStringLiteral("Cidade:"), edCidade);
  form->addRow(QStringLiteral("UF:"), edUF);
  form->addRow(QStringLiteral("e-mail:"), edEmail);
  form->addRow(QStringLiteral("Tipo de Agente Político"), cbTipo);
  form->addRow(QStringLiteral("Código:"), edCodigo);
  cl->addLayout(form);
  lblAtencao->setObjectName(QStringLiteral("lblAtencao"));
  lblAtencao->setText(QStringLiteral(
      "Atenção! A Data de Cadastro será Usada para que o sistema Exporte as Informações do \nCadastro do Agente "
      "Político portanto se quiser que os Cadastros sejam exportados em \njaneiro de 2015, preencha esse campo com "
      "uma Data dentro da mesma Referência \nex.: 01/01/2015."));
  lblAtencao->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
  cl->addWidget(lblAtencao);
  cl->addStretch();
  PageControl1->addTab(cadastroPagina, QStringLiteral(" Cadastro "));

  auto* listaPagina = new QWidget(PageControl1);
  auto* ll = new QVBoxLayout(listaPagina);
  auto* tituloLista = new QLabel(QStringLiteral("Visualizar Cadastros"), listaPagina);
  tituloLista->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
  ll->addWidget(tituloLista);
  auto* busca = new QHBoxLayout;
  busca->addWidget(new QLabel(QStringLiteral("Compo para Pesquisa:"), listaPagina));
  busca->addWidget(edPesquisa, 1);
  busca->addWidget(rbCodigo);
  busca->addWidget(rbDescricao);
  busca->addWidget(btnPesquisar);
  rbDescricao->setChecked(true);
  ll->addLayout(busca);
  model_->setReadOnly(true);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  applyGridStyle(DBGrid1, GridColours{{0xDA, 0xDA, 0xC5}, {0xF9, 0xF9, 0xF7}, {0xFF, 0xB6, 0x6C}, {0, 0, 0}});
  ligaCursorGrade(DBGrid1, model_);
  ll->addWidget(DBGrid1, 1);
  auto* rodapeLista = new QHBoxLayout;
  lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
  rodapeLista->addWidget(lblRegistros);
  rodapeLista->addStretch();
  rodapeLista->addWidget(new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), listaPagina));
  ll->addLayout(rodapeLista);
  PageControl1->addTab(listaPagina, QStringLiteral(" Visualizar "));

  auto* baixo = new QHBoxLayout;
  for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo}) baixo->addWidget(b);
  baixo->addStretch();
  for (QPushButton* b : {btnOK, btnCancelar, btnVoltar}) baixo->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topo);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(baixo);

  cadastro_.cdsLista.afterOpen = [this](db::ClientDataSet& d) {
    lblRegistros->setText(QStringLiteral(".: %1 Registros encontrados.").arg(d.recordCount()));
  };
  connect(btnInserir, &QPushButton::clicked, this, &TFrmAgPolitico::inserir);
  connect(btnAlterar, &QPushButton::clicked, this, &TFrmAgPolitico::alterar);
  connect(btnExcluir, &QPushButton::clicked, this, &TFrmAgPolitico::excluir);
  connect(btnOK, &QPushButton::clicked, this, &TFrmAgPolitico::ok);
  connect(btnCancelar, &QPushButton::clicked, this, &TFrmAgPolitico::cancelar);
  connect(btnVoltar, &QPushButton::clicked, this, &TFrmAgPolitico::reject);
  connect(btnPesquisar, &QPushButton::clicked, this, &TFrmAgPolitico::pesquisar);
  connect(edPesquisa, &QLineEdit::returnPressed, this, &TFrmAgPolitico::pesquisar);
  connect(btnAjuda, &QPushButton::clicked, this, [] { AbreAjuda(QStringLiteral("::/IDH_Topic40.htm")); });
  connect(btnPrimeiro, &QPushButton::clicked, this, [this] { navegou(cadastro_.primeiro()); });
  connect(btnAnterior, &QPushButton::clicked, this, [this] { navegou(cadastro_.anterior()); });
  connect(btnProximo, &QPushButton::clicked, this, [this] { navegou(cadastro_.proximo()); });
  connect(btnUltimo, &QPushButton::clicked, this, [this] { navegou(cadastro_.ultimo()); });
  connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmAgPolitico::abreDaLista);
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
    if (!cadastro_.cdsLista.active() || cadastro_.cdsLista.isEmpty()) return;
    OrdenaGridPelaColuna(&cadastro_.cdsLista, model_, coluna);
  });
  resize(760, 560);
}

TFrmAgPolitico::~TFrmAgPolitico() = default;

void TFrmAgPolitico::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  dm->cdsAGENTE.close();
  cadastro_.abreListaInicial();
  model_->refreshColumns();
  campos_.load();
  modoConsulta();
}

void TFrmAgPolitico::modoConsulta() {
  editando_ = false;
  BloqueiaEdicaoForm(this);
  // The list can be searched while no agent is being edited.
  edPesquisa->setEnabled(true);
  campos_.load();
}

void TFrmAgPolitico::modoEdicao() {
  editando_ = true;
  LiberaEdicaoForm(this);
  edPesquisa->setEnabled(false);
  edCodigo->setEnabled(false);
}

void TFrmAgPolitico::navegou(bool) { modoConsulta(); }

void TFrmAgPolitico::abreDaLista() {
  if (editando_ || !cadastro_.cdsLista.active() || cadastro_.cdsLista.isEmpty()) return;
  cadastro_.abreLinhaDaLista();
  campos_.load();
  PageControl1->setCurrentIndex(0);
}

void TFrmAgPolitico::inserir() {
  cadastro_.insere();
  modoEdicao();
  campos_.load();
  PageControl1->setCurrentIndex(0);
  edData->setFocus();
}

void TFrmAgPolitico::alterar() {
  if (!cadastro_.altera()) return;
  modoEdicao();
  PageControl1->setCurrentIndex(0);
  edData->setFocus();
}

void TFrmAgPolitico::ok() {
  const registers::CamposAgente textos{edData->text(), edCPF->text(),    edRG->text(),
                                       edOrgao->text(), edNome->text(),  edCidade->text(),
                                       edUF->text(),    edEmail->text(), cbTipo->currentText()};
  QString mensagem;
  const int faltando = registers::campoAgenteFaltando(textos, mensagem);
  if (faltando >= 0) {
    person().show(QStringLiteral("MURAV"), mensagem, MessageIcon::None);
    PageControl1->setCurrentIndex(0);
    ordem_.at(faltando)->setFocus();
    return;
  }
  try {
    campos_.store();
  } catch (const ConvertError&) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"), MessageIcon::Warning);
    edData->setFocus();
    return;
  }
  switch (cadastro_.salva()) {
    case registers::CadastroRegistro::Salvamento::Salvo:
      modoConsulta();
      break;
    case registers::CadastroRegistro::Salvamento::Recusado:
      // The refusal was explained; the agent stays as typed, to be corrected or cancelled.
      if (cadastro_.mostrando()) dm->cdsAGENTE.edit();
      break;
    case registers::CadastroRegistro::Salvamento::Falhou:
      cadastro_.cancela();
      modoConsulta();
      break;
  }
}

void TFrmAgPolitico::cancelar() {
  cadastro_.cancela();
  modoConsulta();
}

void TFrmAgPolitico::excluir() {
  cadastro_.excluiAgente();
  modoConsulta();
}

void TFrmAgPolitico::pesquisar() {
  if (editando_) return;
  try {
    cadastro_.pesquisa(rbCodigo->isChecked(), edPesquisa->text());
  } catch (const Error& e) {
    person().show(QStringLiteral("Erro"), e.message(), MessageIcon::Error);
  }
  model_->refreshColumns();
}

void TFrmAgPolitico::reject() {
  if (editando_) return;  // "&Voltar" is disabled while an agent is edited
  cadastro_.fecha();
  QDialog::reject();
}

void TFrmAgPolitico::closeEvent(QCloseEvent* event) {
  cadastro_.cancela();
  cadastro_.fecha();
  QDialog::closeEvent(event);
}

bool TFrmAgPolitico::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int tecla = static_cast<QKeyEvent*>(event)->key();
  const bool avanca = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down;
  const bool volta = tecla == Qt::Key_Up;
  if (!avanca && !volta) return QDialog::eventFilter(watched, event);
  if (watched == edCPF && !isValidCpf(edCPF->text().trimmed())) {
    person().show(QStringLiteral("MURAV"), QStringLiteral("CPF do Agente Político Inválido!"), MessageIcon::None);
    edCPF->setFocus();
    return true;
  }
  const int i = int(ordem_.indexOf(static_cast<QWidget*>(watched)));
  if (i < 0) return QDialog::eventFilter(watched, event);
  const int j = avanca ? std::min(i + 1, int(ordem_.size()) - 1) : std::max(i - 1, 0);
  ordem_.at(j)->setFocus();
  return true;
}

}  // namespace murav
