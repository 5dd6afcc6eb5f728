#pragma once

#include "registers/acerto_lista.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QDate;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// The frame of the three reference-month lists: the grid, where the reference column is
// typed row by row; the reference input with "Alterar Todas"; "&Salvar" and "&Voltar".
// Each screen adds its filter controls above the grid.
class TfrmListaReferencia : public QDialog {
  Q_OBJECT

 public:
  ~TfrmListaReferencia() override;

  registers::AcertoLista& lista() { return *lista_; }

  QTableView* DBGrid1;
  QLabel* lblNota;
  QPushButton* btnAlterarTodas;
  QPushButton* btnSalvar;
  QPushButton* btnVoltar;
  QPushButton* btnAjuda;  // never shown

  void alterarTodas();
  void salvar();
  void voltar();

 protected:
  TfrmListaReferencia(registers::ListaReferencia tipo, const QString& titulo, const QString& nota, QWidget* referencia,
                      QWidget* parent);
  // The row of filter controls above the grid.
  QHBoxLayout* filtros() const { return filtros_; }
  // The reference the person set for "Alterar Todas".
  virtual bool alteraTodasComReferencia() = 0;
  void refreshGrid();

  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  std::unique_ptr<registers::AcertoLista> lista_;
  db::DataSetTableModel* model_;
  QHBoxLayout* filtros_;
};

// A date typed as dd/mm/yyyy; the null date when empty or not a date.
QDate dataDigitada(const QLineEdit* campo);

// The bank and cash accounts by entity.
class TfrmContaCorrentePI : public TfrmListaReferencia {
  Q_OBJECT

 public:
  explicit TfrmContaCorrentePI(QWidget* parent = nullptr);

  QComboBox* cbEntidade;
  QPushButton* btnAplicar;
  QLineEdit* edData;

  void aplicar();

 protected:
  void showEvent(QShowEvent* event) override;
  bool alteraTodasComReferencia() override;
};

// The supplier snapshot's reference months.
class TfrmAcertaFornecedorPI : public TfrmListaReferencia {
  Q_OBJECT

 public:
  explicit TfrmAcertaFornecedorPI(QWidget* parent = nullptr);

  QLineEdit* edNome;
  QLineEdit* edCPFCNPJ;
  QPushButton* btnFiltrar;
  QComboBox* cbReferencia;

  void filtrar();

 protected:
  void showEvent(QShowEvent* event) override;
  bool alteraTodasComReferencia() override;
};

// The chart rows of each entity; no main-window entry opens it.
class TfrmContaContabilPI : public TfrmListaReferencia {
  Q_OBJECT

 public:
  explicit TfrmContaContabilPI(QWidget* parent = nullptr);

  QLineEdit* edConta;
  QLineEdit* edDataMaior;
  QPushButton* btnFiltrar;
  QPushButton* btnCorrigirDatas;
  QLineEdit* edData;

  void filtrar();
  void corrigirDatas();

 protected:
  void showEvent(QShowEvent* event) override;
  bool alteraTodasComReferencia() override;
};

}  // namespace murav
