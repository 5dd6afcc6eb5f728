#pragma once

#include "registers/gestor_unidade.h"
#include "registers/ui/data_controls.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// The managers' and the authorisers' screens: one row on the record panel, the list
// below it.
class TFrmPapelUnidade : public QDialog {
  Q_OBJECT

 public:
  ~TFrmPapelUnidade() override;

  registers::CadastroPapel& cadastro() { return cadastro_; }

  QPushButton* btnInserir;
  QPushButton* btnAlterar;
  QPushButton* btnExcluir;
  QPushButton* btnExcluirTodos;
  QPushButton* btnAjuda;  // never shown
  QLabel* lblAviso;
  QLineEdit* edAgente;
  QPushButton* btnAgente;
  QLabel* lblCPF;
  QLabel* lblNome;
  QLineEdit* edUnidade;
  QPushButton* btnUnidade;
  QLabel* lblUnidade;
  QLineEdit* edDtIni;
  QLineEdit* edDtFim;
  QPushButton* btnTodas;
  QTableView* DBGrid1;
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
  void excluir();
  void excluirTodos();
  void pesquisaAgente();
  void pesquisaUnidade();
  void cadastrarTodas();

 protected:
  TFrmPapelUnidade(registers::PapelUnidade papel, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void modoConsulta();
  void modoEdicao();
  bool gravaCampos();
  void saiuAgente();
  void saiuUnidade();

  registers::CadastroPapel cadastro_;
  DataControls campos_;
  db::DataSetTableModel* model_;
  bool editando_ = false;
};

class TFrmAgPoliticoGestorUnidade : public TFrmPapelUnidade {
  Q_OBJECT

 public:
  explicit TFrmAgPoliticoGestorUnidade(QWidget* parent = nullptr)
      : TFrmPapelUnidade(registers::PapelUnidade::Gestor, parent) {}
};

class TFrmAgPoliticoOrdenador : public TFrmPapelUnidade {
  Q_OBJECT

 public:
  explicit TFrmAgPoliticoOrdenador(QWidget* parent = nullptr)
      : TFrmPapelUnidade(registers::PapelUnidade::Ordenador, parent) {}
};

}  // namespace murav
