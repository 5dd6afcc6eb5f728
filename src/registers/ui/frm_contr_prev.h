#pragma once

#include "registers/contribuicao.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// "Cadastro de Contribuição Previdenciaria Patronal e  Segurado": one entity's month of
// both contribution tables in two grids where only the amounts are typed.
class TFrmContrPrev : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmContrPrev(QWidget* parent = nullptr);
  ~TFrmContrPrev() override;

  registers::ContribuicaoPrevidencia& contribuicao() { return contribuicao_; }

  QComboBox* cbMes;
  QLineEdit* edEntidade;
  QPushButton* btnEntidade;
  QLabel* lblEntidade;
  QPushButton* btnFiltrar;
  QPushButton* btnDeletar;
  QTableView* gridPatronal;
  QTableView* gridSegurado;
  QPushButton* btnSalvar;
  QPushButton* btnCancelar;
  QPushButton* btnVoltar;

  void filtrar();
  void salvar();
  void cancelar();
  void deletar();
  void pesquisaEntidade();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void escolhendo(bool sim);
  void saiuEntidade();

  registers::ContribuicaoPrevidencia contribuicao_;
  db::DataSetTableModel* modelCpp_;
  db::DataSetTableModel* modelCps_;
};

}  // namespace murav
