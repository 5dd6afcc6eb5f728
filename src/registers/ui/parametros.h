#pragma once

#include "registers/parametros_modulo.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The module's parameter screens: the text editor's path, the transferring entity and the
// transfer codes, and the general cash account.
namespace murav {

class TfrmCaminhoNotas : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCaminhoNotas(QWidget* parent = nullptr);

  QLineEdit* edCaminho;
  QPushButton* btnProcurar;
  QPushButton* btnSalvar;

  // The file dialog's choice; Linux programs have no extension, so it lists executables.
  void procura();

 protected:
  void showEvent(QShowEvent* event) override;
};

class TFrmEnte : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmEnte(QWidget* parent = nullptr);

  QLineEdit* edEnte;
  QGroupBox* gbLicitacao;  // hidden
  QCheckBox* chLicita;
  QLineEdit* edReceita;
  QLineEdit* edDespesa;
  QPushButton* btnSalvar;
  QPushButton* btnVoltar;

 protected:
  void showEvent(QShowEvent* event) override;
};

class TFrmParamCaixa : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmParamCaixa(QWidget* parent = nullptr);
  ~TFrmParamCaixa() override;

  registers::ParametroCaixa& dados() { return *dados_; }

  QLineEdit* edCaixa;  // VELTOCAIXA
  QPushButton* btnSalvar;
  QPushButton* btnVoltar;
  QPushButton* btnHelp;

  void salva();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<registers::ParametroCaixa> dados_;
};

}  // namespace murav
