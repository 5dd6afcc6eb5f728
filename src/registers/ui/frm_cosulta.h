#pragma once

#include "platform/db/dataset/client_dataset.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// The generic lookup grid: the caller creates it, sets the caption, the base statement
// `filtro` and the search condition `campo` (ending in "LIKE "), shows it over the dimmed
// background and, on mrOk, reads a column of `cds`'s current row by name. The list is read
// when the lookup shows and on "Pesquisar"; the typed text is searched in upper case
// anywhere in the searched column.
class TfrmCosulta : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCosulta(QWidget* parent = nullptr);
  ~TfrmCosulta() override;

  QString filtro;
  QString campo;
  db::ClientDataSet cds;

  QLineEdit* ED;
  QPushButton* btnPesquisar;
  QTableView* DBGrid1;
  QPushButton* btnOK;
  QPushButton* btnVoltar;

  void pesquisa();
  // Sizes the columns to the grid's width by their titles and field sizes.
  void dimensionarGrid();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  db::DataSetTableModel* model_;
};

}  // namespace murav
