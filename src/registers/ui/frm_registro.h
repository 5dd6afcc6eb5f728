#pragma once

#include "registers/cadastro_registro.h"
#include "registers/ui/data_controls.h"

#include <QDialog>

#include <memory>

class QHBoxLayout;
class QPushButton;

namespace murav {

// The frame of the people registers' screens: "&Inserir", "&Alterar", "&Excluir", the
// navigation buttons, "&Ok", "&Cancelar" and "&Voltar", browse and edit mode, and what
// each of them does to the register; the screens lay the bars out and bring their fields.
class TFrmRegistro : public QDialog {
  Q_OBJECT

 public:
  ~TFrmRegistro() override;

  QPushButton* btnInserir;
  QPushButton* btnAlterar;
  QPushButton* btnExcluir;
  QPushButton* btnAjuda;  // never shown
  QPushButton* btnPrimeiro;
  QPushButton* btnAnterior;
  QPushButton* btnProximo;
  QPushButton* btnUltimo;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnVoltar;

  void inserir();
  void alterar();
  void ok();
  void cancelar();
  virtual void excluir() = 0;

 protected:
  TFrmRegistro(std::unique_ptr<registers::CadastroRegistro> cadastro, const QString& ajuda, QWidget* parent);

  registers::CadastroRegistro& registro() { return *cadastro_; }
  DataControls& campos() { return campos_; }
  bool editando() const { return editando_; }
  // "&Inserir", "&Alterar", "&Excluir" and the help button; the navigation buttons, then
  // "&Ok", "&Cancelar", "&Voltar".
  QHBoxLayout* barraSuperior();
  QHBoxLayout* barraInferior();

  // Checks the fields and writes them into the row; false (told) keeps edit mode.
  virtual bool gravaCampos() = 0;
  virtual registers::CadastroRegistro::Salvamento salvar() { return cadastro_->salva(); }
  // The field insertion and alteration start in.
  virtual QWidget* campoInicial() const = 0;
  // What a screen changes after the frame's switch to browse or edit mode, and when a row
  // is taken up for editing.
  virtual void aoConsultar() {}
  virtual void aoEditar() {}
  virtual void aoIniciarEdicao() {}

  void modoConsulta();
  void modoEdicao();
  // Reopens the list and shows no row; browse mode.
  void inicia();

  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  std::unique_ptr<registers::CadastroRegistro> cadastro_;
  DataControls campos_;
  bool editando_ = false;
};

}  // namespace murav
