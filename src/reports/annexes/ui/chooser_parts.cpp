/*
 * Builds the widgets the report choosers share and lays them out. criaMesRef and
 * criaListaDeRelatorios create the month combo and the report list, each owned by the parent
 * passed in. pintaLinhasAlternadas colours only the rows the list already holds, so fill the list
 * first. montaEscolhaDeMes then installs a new layout on `tela`, so that screen must not already
 * have one.
 */
#include "reports/annexes/ui/chooser_parts.h"

#include "platform/text/formats.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace murav::reports {

QComboBox* criaMesRef(QWidget* pai) {
  auto* mes = new QComboBox(pai);
  mes->setObjectName(QStringLiteral("cbMesRef"));
  // Thirteen rows fit the empty item plus the twelve months, so the whole list opens without
  // scrolling.
  mes->setMaxVisibleItems(13);
  mes->addItem(QString());
  mes->addItems(text::mesesNumerados());
  return mes;
}

QTreeWidget* criaListaDeRelatorios(QWidget* pai, const QString& nome, const QList<QStringList>& linhas) {
  auto* lista = new QTreeWidget(pai);
  lista->setObjectName(nome);
  lista->setRootIsDecorated(false);
  lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lista->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista->setHeaderLabels({QStringLiteral("ANEXOS"), QStringLiteral("DEMONSTRATIVO")});
  // Each string list becomes one row, appended in order and owned by the list.
  for (const QStringList& l : linhas) new QTreeWidgetItem(lista, l);
  lista->setColumnWidth(0, 160);
  lista->setColumnWidth(1, 400);
  return lista;
}

void pintaLinhasAlternadas(QTreeWidget* lista, const QColor& par, const QColor& impar) {
  for (int i = 0; i < lista->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = lista->topLevelItem(i);
    // Parity follows the top-level index: rows 0, 2, 4… get `par`. Every column of the row is
    // painted, so the whole row is coloured.
    for (int c = 0; c < lista->columnCount(); ++c) item->setBackground(c, i % 2 == 0 ? par : impar);
  }
}

void montaEscolhaDeMes(QWidget* tela, QComboBox* mes, QTreeWidget* lista) {
  auto* topo = new QWidget(tela);
  topo->setAutoFillBackground(true);
  QPalette p = topo->palette();
  p.setColor(QPalette::Window, QColor(0, 128, 128));
  p.setColor(QPalette::WindowText, Qt::white);
  topo->setPalette(p);
  auto* grupo = new QGroupBox(QStringLiteral(" Mês de Referência "), topo);
  QFont f = grupo->font();
  f.setBold(true);
  grupo->setFont(f);
  // Without this, the combo would take the bold font the group box passes to its children.
  mes->setFont(tela->font());
  auto* g = new QHBoxLayout(grupo);
  g->addWidget(mes);
  auto* t = new QHBoxLayout(topo);
  t->addWidget(grupo);
  t->addStretch(1);
  auto* layout = new QVBoxLayout(tela);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(topo);
  // Stretch factor 1 lets the list take all the height the strip leaves.
  layout->addWidget(lista, 1);
}

}  // namespace murav::reports
