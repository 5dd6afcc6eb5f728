/*
 * Gives the people registers' screens their shared behaviour. It creates the standard buttons and
 * connects each to a register operation. After each step it switches browse mode (fields blocked,
 * panel reloaded from the row) or edit mode (fields free). The screen's hooks run at fixed points:
 * gravaCampos and salvar on Ok, campoInicial on insert and alter, and aoConsultar, aoEditar and
 * aoIniciarEdicao around the mode changes.
 */
#include "registers/ui/frm_registro.h"

#include "core/dialogs/edit_mode.h"
#include "core/dialogs/help_file.h"
#include "registers/ui/register_widgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace murav {

TFrmRegistro::TFrmRegistro(std::unique_ptr<registers::CadastroRegistro> cadastro, const QString& ajuda,
                           QWidget* parent)
    : QDialog(parent),
      btnInserir(botaoRegistro("btnInserir", QStringLiteral("&Inserir"), this)),
      btnAlterar(botaoRegistro("btnAlterar", QStringLiteral("&Alterar"), this)),
      btnExcluir(botaoRegistro("btnExcluir", QStringLiteral("&Excluir"), this)),
      btnAjuda(botaoRegistro("btnAjuda", QStringLiteral("Ajuda"), this)),
      btnPrimeiro(botaoRegistro("btnPrimeiro", QStringLiteral("|<"), this)),
      btnAnterior(botaoRegistro("btnAnterior", QStringLiteral("<"), this)),
      btnProximo(botaoRegistro("btnProximo", QStringLiteral(">"), this)),
      btnUltimo(botaoRegistro("btnUltimo", QStringLiteral(">|"), this)),
      btnOK(botaoRegistro("btnOK", QStringLiteral("&Ok"), this)),
      btnCancelar(botaoRegistro("btnCancelar", QStringLiteral("&Cancelar"), this)),
      btnVoltar(botaoRegistro("btnVoltar", QStringLiteral("&Voltar"), this)),
      cadastro_(std::move(cadastro)),
      campos_(cadastro_->registro()) {
  btnAjuda->setVisible(false);
  connect(btnInserir, &QPushButton::clicked, this, &TFrmRegistro::inserir);
  connect(btnAlterar, &QPushButton::clicked, this, &TFrmRegistro::alterar);
  connect(btnExcluir, &QPushButton::clicked, this, &TFrmRegistro::excluir);
  connect(btnOK, &QPushButton::clicked, this, &TFrmRegistro::ok);
  connect(btnCancelar, &QPushButton::clicked, this, &TFrmRegistro::cancelar);
  connect(btnVoltar, &QPushButton::clicked, this, &TFrmRegistro::reject);
  connect(btnAjuda, &QPushButton::clicked, this, [ajuda] { AbreAjuda(ajuda); });
  // Turns a register navigation step into a slot that moves the row and then returns to browse
  // mode. The step's bool result is ignored, so the panel reloads even at the list's ends.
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
}

TFrmRegistro::~TFrmRegistro() = default;

QHBoxLayout* TFrmRegistro::barraSuperior() {
  auto* l = new QHBoxLayout;
  for (QPushButton* b : {btnInserir, btnAlterar, btnExcluir}) l->addWidget(b);
  return l;
}

QHBoxLayout* TFrmRegistro::barraInferior() {
  auto* l = new QHBoxLayout;
  for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo}) l->addWidget(b);
  l->addStretch();
  for (QPushButton* b : {btnOK, btnCancelar, btnVoltar}) l->addWidget(b);
  return l;
}

void TFrmRegistro::inicia() {
  // The row is closed first so no row from an earlier visit stays on the panel when the list
  // reopens.
  cadastro_->registro().close();
  cadastro_->abreListaInicial();
  modoConsulta();
}

void TFrmRegistro::modoConsulta() {
  // The flag is set before the screen's hook runs, so aoConsultar sees editando() as false.
  editando_ = false;
  BloqueiaEdicaoForm(this);
  aoConsultar();
  campos_.load();
}

void TFrmRegistro::modoEdicao() {
  editando_ = true;
  LiberaEdicaoForm(this);
  aoEditar();
}

void TFrmRegistro::inserir() {
  cadastro_->insere();
  modoEdicao();
  // Loads the new row into the fields only after edit mode has freed them.
  campos_.load();
  aoIniciarEdicao();
  campoInicial()->setFocus();
}

void TFrmRegistro::alterar() {
  // When the register will not alter the row, the screen stays in browse mode.
  if (!cadastro_->altera()) return;
  modoEdicao();
  aoIniciarEdicao();
  campoInicial()->setFocus();
}

void TFrmRegistro::ok() {
  // A field that does not convert stops here, with edit mode and the typed text kept.
  if (!gravaCampos()) return;
  switch (salvar()) {
    case registers::CadastroRegistro::Salvamento::Salvo:
      modoConsulta();
      break;
    case registers::CadastroRegistro::Salvamento::Recusado: {
      // The refusal was told; the row stays as typed, to be corrected or cancelled.
      db::ClientDataSet& r = cadastro_->registro();
      if (r.state() == db::DataSetState::Browse && cadastro_->mostrando()) r.edit();
      break;
    }
    // A failed save discards the row's changes and goes back to browsing.
    case registers::CadastroRegistro::Salvamento::Falhou:
      cadastro_->cancela();
      modoConsulta();
      break;
  }
}

void TFrmRegistro::cancelar() {
  cadastro_->cancela();
  modoConsulta();
}

void TFrmRegistro::reject() {
  // Closing by Escape or "&Voltar" while editing does nothing, so a row being edited is not
  // dropped unsaved.
  if (editando_) return;  // "&Voltar" is disabled while a row is edited
  cadastro_->fecha();
  QDialog::reject();
}

void TFrmRegistro::closeEvent(QCloseEvent* event) {
  // Closing the window discards any pending edit before the register is closed.
  cadastro_->cancela();
  cadastro_->fecha();
  QDialog::closeEvent(event);
}

}  // namespace murav
