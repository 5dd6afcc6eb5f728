#include "registers/ui/frm_cadastro_pessoa.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/edit_mode.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/help_file.h"
#include "core/dialogs/lookups/grid_sort.h"
#include "core/program/person.h"
#include "core/util/tax_id_check.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/value/errors.h"
#include "registers/ui/form_parts.h"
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

QLabel* titulo(const QString& texto, QWidget* parent) {
  auto* l = new QLabel(texto, parent);
  l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
  return l;
}

}  // namespace

TFrmCadastroPessoa::TFrmCadastroPessoa(const QString& caption, const QString& tituloCadastro,
                                       std::unique_ptr<registers::CadastroPessoas> cadastro, const QString& ajuda,
                                       QWidget* parent)
    : QDialog(parent),
      btnInserir(botaoRegistro(QStringLiteral("&Inserir"), "btnInserir", this)),
      btnAlterar(botaoRegistro(QStringLiteral("&Alterar"), "btnAlterar", this)),
      btnExcluir(botaoRegistro(QStringLiteral("&Excluir"), "btnExcluir", this)),
      btnAjuda(botaoRegistro(QStringLiteral("Ajuda"), "btnAjuda", this)),
      PageControl1(new QTabWidget(this)),
      edCodigo(nullptr),
      edPesquisa(new QLineEdit(this)),
      rbCodigo(new QRadioButton(QStringLiteral("&Código"), this)),
      rbDescricao(new QRadioButton(QStringLiteral("&Descrição"), this)),
      btnPesquisar(botaoRegistro(QStringLiteral("Pesquisar"), "btnPesquisar", this)),
      DBGrid1(new QTableView(this)),
      lblRegistros(new QLabel(this)),
      btnPrimeiro(botaoRegistro(QStringLiteral("|<"), "btnPrimeiro", this)),
      btnAnterior(botaoRegistro(QStringLiteral("<"), "btnAnterior", this)),
      btnProximo(botaoRegistro(QStringLiteral(">"), "btnProximo", this)),
      btnUltimo(botaoRegistro(QStringLiteral(">|"), "btnUltimo", this)),
      btnOK(botaoRegistro(QStringLiteral("&Ok"), "btnOK", this)),
      btnCancelar(botaoRegistro(QStringLiteral("&Cancelar"), "btnCancelar", this)),
      btnVoltar(botaoRegistro(QStringLiteral("&Voltar"), "btnVoltar", this)),
      cadastro_(std::move(cadastro)),
      campos_(cadastro_->registro()),
      model_(new db::DataSetTableModel(&cadastro_->cdsLista, this)) {
  setWindowTitle(caption);
  btnAjuda->setVisible(false);
  edPesquisa->setObjectName(QStringLiteral("edPesquisa"));

  auto* topo = new QHBoxLayout;
  for (QPushButton* b : {btnInserir, btnAlterar, btnExcluir}) topo->addWidget(b);
  topo->addStretch();
  topo->addWidget(btnAjuda);

  auto* cadastroPagina = new QWidget(PageControl1);
  cadastroLayout_ = new QVBoxLayout(cadastroPagina);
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

  auto* baixo = new QHBoxLayout;
  for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo}) baixo->addWidget(b);
  baixo->addStretch();
  for (QPushButton* b : {btnOK, btnCancelar, btnVoltar}) baixo->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topo);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(baixo);

  cadastro_->cdsLista.afterOpen = [this](db::ClientDataSet& d) {
    lblRegistros->setText(QStringLiteral(".: %1 Registros encontrados.").arg(d.recordCount()));
  };
  connect(btnInserir, &QPushButton::clicked, this, &TFrmCadastroPessoa::inserir);
  connect(btnAlterar, &QPushButton::clicked, this, &TFrmCadastroPessoa::alterar);
  connect(btnExcluir, &QPushButton::clicked, this, &TFrmCadastroPessoa::excluir);
  connect(btnOK, &QPushButton::clicked, this, &TFrmCadastroPessoa::ok);
  connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadastroPessoa::cancelar);
  connect(btnVoltar, &QPushButton::clicked, this, &TFrmCadastroPessoa::reject);
  connect(btnPesquisar, &QPushButton::clicked, this, &TFrmCadastroPessoa::pesquisar);
  connect(edPesquisa, &QLineEdit::returnPressed, this, &TFrmCadastroPessoa::pesquisar);
  connect(btnAjuda, &QPushButton::clicked, this, [ajuda] { AbreAjuda(ajuda); });
  const auto navega = [this](bool (registers::CadastroRegistro::*passo)()) {
    return [this, passo] {
      ((*cadastro_).*passo)();
      modoConsulta();
    };
  };
  connect(btnPrimeiro, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::primeiro));
  connect(btnAnterior, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::anterior));
  connect(btnProximo, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::proximo));
  connect(btnUltimo, &QPushButton::clicked, this, navega(&registers::CadastroRegistro::ultimo));
  connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmCadastroPessoa::abreDaLista);
  connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
    if (!cadastro_->cdsLista.active() || cadastro_->cdsLista.isEmpty()) return;
    OrdenaGridPelaColuna(&cadastro_->cdsLista, model_, coluna);
  });
  resize(760, 600);
}

TFrmCadastroPessoa::~TFrmCadastroPessoa() = default;

QLineEdit* TFrmCadastroPessoa::campoTexto(const QString& rotulo, const char* nome, const QString& campo, int tamanho) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::fromLatin1(nome));
  if (tamanho > 0) e->setMaxLength(tamanho);
  form_->addRow(rotulo, e);
  campos_.bind(e, campo);
  e->installEventFilter(this);
  ordem_.append(e);
  return e;
}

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
  campos_.bind(c, campo, codigos);
  c->installEventFilter(this);
  ordem_.append(c);
  return c;
}

QCheckBox* TFrmCadastroPessoa::campoMarca(const QString& rotulo, const char* nome, const QString& campo,
                                          const QString& marcado, const QString& desmarcado) {
  auto* x = new QCheckBox(rotulo, this);
  x->setObjectName(QString::fromLatin1(nome));
  form_->addRow(QString(), x);
  campos_.bind(x, campo, marcado, desmarcado);
  return x;
}

void TFrmCadastroPessoa::campoCodigo(const QString& rotulo) {
  edCodigo = campoTexto(rotulo, "edCodigo", QStringLiteral("CODIGO"), 0);
  // The code is the database's; Tab passes it by.
  edCodigo->setReadOnly(true);
  edCodigo->setFocusPolicy(Qt::ClickFocus);
}

void TFrmCadastroPessoa::verificaCpf(QLineEdit* cpf, const QString& mensagem) {
  cpf_ = cpf;
  cpfInvalido_ = mensagem;
}

void TFrmCadastroPessoa::faltando(const QString& mensagem, QWidget* campo) {
  person().show(QStringLiteral("MURAV"), mensagem, MessageIcon::None);
  PageControl1->setCurrentIndex(0);
  campo->setFocus();
}

void TFrmCadastroPessoa::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  cadastro_->registro().close();
  cadastro_->abreListaInicial();
  model_->refreshColumns();
  modoConsulta();
}

void TFrmCadastroPessoa::modoConsulta() {
  editando_ = false;
  BloqueiaEdicaoForm(this);
  // The list can be searched while no row is being edited.
  edPesquisa->setEnabled(true);
  campos_.load();
}

void TFrmCadastroPessoa::modoEdicao() {
  editando_ = true;
  LiberaEdicaoForm(this);
  edPesquisa->setEnabled(false);
  if (edCodigo) edCodigo->setEnabled(false);
}

void TFrmCadastroPessoa::abreDaLista() {
  if (editando_ || !cadastro_->cdsLista.active() || cadastro_->cdsLista.isEmpty()) return;
  cadastro_->abreLinhaDaLista();
  campos_.load();
  PageControl1->setCurrentIndex(0);
}

void TFrmCadastroPessoa::inserir() {
  cadastro_->insere();
  modoEdicao();
  campos_.load();
  PageControl1->setCurrentIndex(0);
  campoInicial()->setFocus();
}

void TFrmCadastroPessoa::alterar() {
  if (!cadastro_->altera()) return;
  modoEdicao();
  PageControl1->setCurrentIndex(0);
  campoInicial()->setFocus();
}

void TFrmCadastroPessoa::ok() {
  if (!camposValidos()) return;
  try {
    campos_.store();
  } catch (const ConvertError&) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"), MessageIcon::Warning);
    campoInicial()->setFocus();
    return;
  }
  switch (cadastro_->salva()) {
    case registers::CadastroRegistro::Salvamento::Salvo:
      modoConsulta();
      break;
    case registers::CadastroRegistro::Salvamento::Recusado:
      // The refusal was explained; the row stays as typed, to be corrected or cancelled.
      if (cadastro_->mostrando()) cadastro_->registro().edit();
      break;
    case registers::CadastroRegistro::Salvamento::Falhou:
      cadastro_->cancela();
      modoConsulta();
      break;
  }
}

void TFrmCadastroPessoa::cancelar() {
  cadastro_->cancela();
  modoConsulta();
}

void TFrmCadastroPessoa::excluir() {
  cadastro_->excluiPergunta();
  modoConsulta();
}

void TFrmCadastroPessoa::pesquisar() {
  if (editando_) return;
  try {
    cadastro_->pesquisa(rbCodigo->isChecked(), edPesquisa->text());
  } catch (const Error& e) {
    person().show(QStringLiteral("Erro"), e.message(), MessageIcon::Error);
  }
  model_->refreshColumns();
}

void TFrmCadastroPessoa::reject() {
  if (editando_) return;  // "&Voltar" is disabled while a row is edited
  cadastro_->fecha();
  QDialog::reject();
}

void TFrmCadastroPessoa::closeEvent(QCloseEvent* event) {
  cadastro_->cancela();
  cadastro_->fecha();
  QDialog::closeEvent(event);
}

bool TFrmCadastroPessoa::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int tecla = static_cast<QKeyEvent*>(event)->key();
  const bool avanca = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down;
  const bool volta = tecla == Qt::Key_Up;
  if (!avanca && !volta) return QDialog::eventFilter(watched, event);
  if (cpf_ && watched == cpf_ && !isValidCpf(cpf_->text().trimmed())) {
    person().show(QStringLiteral("MURAV"), cpfInvalido_, MessageIcon::None);
    cpf_->setFocus();
    return true;
  }
  const int i = int(ordem_.indexOf(static_cast<QWidget*>(watched)));
  if (i < 0) return QDialog::eventFilter(watched, event);
  const int j = avanca ? std::min(i + 1, int(ordem_.size()) - 1) : std::max(i - 1, 0);
  ordem_.at(j)->setFocus();
  return true;
}

}  // namespace murav
