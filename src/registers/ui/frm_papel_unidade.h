#pragma once

#include "registers/gestor_unidade.h"
#include "registers/ui/frm_registro.h"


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
class TFrmPapelUnidade : public TFrmRegistro {
  Q_OBJECT

 public:
  ~TFrmPapelUnidade() override;

  // The cast holds because the constructor always builds a CadastroPapel for the base.
  registers::CadastroPapel& cadastro() { return static_cast<registers::CadastroPapel&>(registro()); }

  QPushButton* btnExcluirTodos;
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

  void excluir() override;
  void excluirTodos();
  void pesquisaAgente();
  void pesquisaUnidade();
  void cadastrarTodas();

 protected:
  TFrmPapelUnidade(registers::PapelUnidade papel, QWidget* parent);
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool gravaCampos() override;
  registers::CadastroRegistro::Salvamento salvar() override;
  QWidget* campoInicial() const override;

 private:
  // Writes the typed fields into the row; false (told) for a date that is no date.
  bool escreveCampos();
  void saiuAgente();
  void saiuUnidade();

  // Owned by the dialog as its Qt child, so it needs no deleting here; it shows the register's
  // list in DBGrid1.
  db::DataSetTableModel* model_;
};

// The managers' screen: the Gestor role and its dataset.
class TFrmAgPoliticoGestorUnidade : public TFrmPapelUnidade {
  Q_OBJECT

 public:
  explicit TFrmAgPoliticoGestorUnidade(QWidget* parent = nullptr)
      : TFrmPapelUnidade(registers::PapelUnidade::Gestor, parent) {}
};

// The authorisers' screen: the Ordenador role and its dataset.
class TFrmAgPoliticoOrdenador : public TFrmPapelUnidade {
  Q_OBJECT

 public:
  explicit TFrmAgPoliticoOrdenador(QWidget* parent = nullptr)
      : TFrmPapelUnidade(registers::PapelUnidade::Ordenador, parent) {}
};

}  // namespace murav
