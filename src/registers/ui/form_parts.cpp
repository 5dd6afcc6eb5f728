#include "registers/ui/form_parts.h"

#include "platform/db/dataset/dataset_table_model.h"
#include "registers/ui/grid_cursor.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace murav {

QPushButton* botaoRegistro(const QString& texto, const char* nome, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QString::fromLatin1(nome));
  b->setAutoDefault(false);
  return b;
}

void preparaGradeLista(QTableView* grade, db::DataSetTableModel* modelo, const GridColours& cores) {
  modelo->setReadOnly(true);
  grade->setModel(modelo);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setSelectionMode(QAbstractItemView::SingleSelection);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->verticalHeader()->hide();
  grade->horizontalHeader()->setStretchLastSection(true);
  applyGridStyle(grade, cores);
  ligaCursorGrade(grade, modelo);
}

}  // namespace murav
