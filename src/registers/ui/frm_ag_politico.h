#pragma once

#include "registers/agente_politico.h"
#include "registers/ui/data_controls.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// "Cadastro de Agente Político": one agent on " Cadastro ", the list on " Visualizar ".
class TFrmAgPolitico : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAgPolitico(QWidget* parent = nullptr);
  ~TFrmAgPolitico() override;

  registers::CadastroAgentes& cadastro() { return cadastro_; }

  QPushButton* btnInserir;
  QPushButton* btnAlterar;
  QPushButton* btnExcluir;
  QPushButton* btnAjuda;  // never shown
  QTabWidget* PageControl1;
  QLineEdit* edData;
  QLineEdit* edCPF;
  QLineEdit* edRG;
  QLineEdit* edOrgao;
  QLineEdit* edNome;
  QLineEdit* edCidade;
  QLineEdit* edUF;
  QLineEdit* edEmail;
  QComboBox* cbTipo;
  QLineEdit* edCodigo;
  QLabel* lblAtencao;
  QLineEdit* edPesquisa;
  QRadioButton* rbCodigo;
  QRadioButton* rbDescricao;
  QPushButton* btnPesquisar;
  QTableView* DBGrid1;
  QLabel* lblRegistros;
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
  void pesquisar();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void modoConsulta();
  void modoEdicao();
  void navegou(bool ok);
  void abreDaLista();

  registers::CadastroAgentes cadastro_;
  DataControls campos_;
  QList<QWidget*> ordem_;  // the record fields in tab order
  db::DataSetTableModel* model_;
  bool editando_ = false;
};

}  // namespace murav
