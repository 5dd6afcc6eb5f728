#include "listas_qt.h"

#include <QComboBox>
#include <QListWidget>

namespace murav::pcasp {

void EscolhasEmCombo::preenche(const QStringList& legendas, const QStringList& codigos) {
  combo_->clear();
  for (qsizetype i = 0; i < legendas.size(); ++i) combo_->addItem(legendas[i], codigos.value(i));
}

void GruposEmLista::preenche(const QStringList& legendas) {
  lista_->clear();
  for (const QString& l : legendas) {
    auto* item = new QListWidgetItem(l, lista_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

QList<int> GruposEmLista::marcados() const {
  QList<int> r;
  for (int i = 0; i < lista_->count(); ++i)
    if (lista_->item(i)->checkState() == Qt::Checked) r << i;
  return r;
}

}  // namespace murav::pcasp
