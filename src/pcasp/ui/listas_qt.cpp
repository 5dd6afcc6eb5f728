/*
 * Adapters that let the rules engine fill Qt widgets. A combo box gets items that carry their
 * codes as data. A grid column gets a delegate whose editor offers the captions. A list widget
 * gets checkable rows, and the row numbers of the ticked rows are the chosen group numbers.
 */
#include "listas_qt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>

namespace murav::pcasp {

void EscolhasEmCombo::preenche(const QStringList& legendas, const QStringList& codigos) {
  combo_->clear();
  // QStringList::value gives an empty string past the end, so when the code list is shorter, the
  // extra captions get empty data.
  for (qsizetype i = 0; i < legendas.size(); ++i) combo_->addItem(legendas[i], codigos.value(i));
}

QWidget* ListaDeEscolhaDaColuna::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* combo = new QComboBox(parent);
  combo->addItems(legendas_);
  return combo;
}

void ListaDeEscolhaDaColuna::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  // findText gives -1 when the cell's text is not among the captions; the editor then has no
  // current item, and setModelData leaves the cell unchanged.
  combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
}

void ListaDeEscolhaDaColuna::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const auto* combo = static_cast<QComboBox*>(editor);
  if (combo->currentIndex() >= 0) model->setData(index, combo->currentText(), Qt::EditRole);
}

void EscolhasEmColunaDeGrade::preenche(const QStringList& legendas, const QStringList&) {
  preencheColuna(legendas, false);
}

void EscolhasEmColunaDeGrade::preencheComDescricao(const QStringList& legendas, const QStringList&) {
  preencheColuna(legendas, true);
}

void EscolhasEmColunaDeGrade::preencheColuna(const QStringList& legendas, bool aceitaDescricao) {
  // A grid that was destroyed (the QPointer is null) or that has no model is left alone.
  if (!grade_ || !grade_->model()) return;
  const QAbstractItemModel* modelo = grade_->model();
  for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
    const QString nome = modelo->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString().toUpper();
    if (nome != u"COMPFR_STN" && !(aceitaDescricao && nome == u"DESC_COMPFR_STN")) continue;
    // The column keeps one pick list, whose captions are replaced each time.
    auto* lista = qobject_cast<ListaDeEscolhaDaColuna*>(grade_->itemDelegateForColumn(coluna));
    if (!lista) {
      lista = new ListaDeEscolhaDaColuna(grade_);
      grade_->setItemDelegateForColumn(coluna, lista);
    }
    lista->defineLegendas(legendas);
    return;
  }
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
