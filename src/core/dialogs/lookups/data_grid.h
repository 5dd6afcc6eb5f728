#pragma once

#include "platform/db/dataset/client_dataset.h"
#include "platform/db/dataset/dataset_table_model.h"

#include <QList>
#include <QString>
#include <QTableView>

// The read-only grid of the lookup dialogs: a table over a client dataset, whole rows
// selected, drawn in the program's grid colours. The selected row and the dataset's
// cursor are one: choosing a row moves the cursor, moving the cursor selects the row.
// Its columns take the width their titles and rows need within the grid (fitColumns), and
// follow the rows of each search.
namespace murav {

class DataGrid : public QTableView {
  Q_OBJECT

 public:
  struct Column {
    QString field;
    QString title;  // empty: the field's own label
  };

  explicit DataGrid(db::ClientDataSet& dataSet, QWidget* parent = nullptr);

  db::DataSetTableModel* fonte() const { return model_; }
  // Shows only these fields, with these titles. Call it after the dataset opens, since a
  // dataset without declared fields makes new ones at every opening.
  void mostraColunas(const QList<Column>& columns);
  // Sizes the columns to their titles and the rows shown now, without waiting for events.
  void ajustaColunas();

 Q_SIGNALS:
  // Enter or Return in the grid; the grid keeps the key to itself.
  void enterPressed();
  // A double click on a row.
  void rowDoubleClicked();
  // A click on a column title (the model's column).
  void titleClicked(int column);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void segueCursor(int row);

  db::DataSetTableModel* model_;
};

}  // namespace murav
