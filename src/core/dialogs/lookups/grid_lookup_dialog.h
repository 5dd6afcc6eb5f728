#pragma once

#include "core/dialogs/lookups/data_grid.h"
#include "platform/db/dataset/client_dataset.h"

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;

// The frame of the lookups that list one table in a grid (entities, entity groups, banks).
// The caller shows the dialog modally and, when the result is OK, reads the chosen row from
// the result dataset by field name: its cursor stands on the row the person chose. With any
// other result the caller reads nothing. The dialog never writes to the database.
namespace murav {

struct GridLookup {
  QString caption;
  QString dataSetName;
  QString sql;  // read on the main data module's current-year connection
  QList<DataGrid::Column> columns;
  QString okText;
  QString cancelText;
  QString titulo;  // a title strip above the grid; empty: none
};

class GridLookupDialog : public QDialog {
  Q_OBJECT

 public:
  ~GridLookupDialog() override;

  DataGrid* grid() const { return grid_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  // Opens the result dataset; an error of the database reaches the caller. A double click
  // on a row presses OK, Esc presses cancel.
  GridLookupDialog(const GridLookup& definicao, QWidget* parent);

  db::ClientDataSet& resultado() { return resultado_; }

 private:
  void cabeNaTela();

  db::ClientDataSet resultado_;
  DataGrid* grid_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace murav
