#pragma once

#include "platform/db/dataset/client_dataset.h"
#include "platform/db/dataset/dataset_table_model.h"

#include <QString>

class QTableView;

// Sorting a grid by the clicked column title: a new column sorts ascending, each further
// click on the same column reverses the order. The dataset then holds exactly two index
// definitions, "idx" + field + "Asc" and "idx" + field + "Dec", for the column last
// clicked.
namespace murav {

// Sorts the dataset behind the grid's model by the field shown in model column `coluna`,
// and moves to the first row. Does nothing without a model, a dataset behind it, an open
// dataset or such a column. The first argument is the caller's own dataset, kept for the
// screens' calling shape: the dataset behind the model is always the one sorted.
// The screens call it from a title click, once they have checked that the grid has rows
// and that the column shows a data field that is neither a memo nor a blob.
void OrdenaGridPelaColuna(db::ClientDataSet* cds, db::DataSetTableModel* fonte, int coluna);

// Replaces the dataset's index definitions by the ascending and descending pair of one
// field and selects the ascending one.
void CriaIndicesOrdenacao(db::ClientDataSet& cds, const QString& campo);

// A click on a column title of `grade` sorts the rows of `modelo` by it, ascending, then
// descending at the next click (not on memo columns, nor on an empty grid). The grid may
// show `modelo` through a proxy that keeps its columns.
void ordenaPorTitulo(QTableView* grade, db::DataSetTableModel* modelo);

}  // namespace murav
