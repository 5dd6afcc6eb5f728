#pragma once

#include "pcasp/pcasp.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStyledItemDelegate>

class QComboBox;
class QListWidget;

// The program's controls as the lists the rules engine fills.
namespace murav::pcasp {

// A combo box: the captions as items, each with its code as the item's data.
class EscolhasEmCombo final : public ListaDeEscolhas {
 public:
  explicit EscolhasEmCombo(QComboBox* combo) : combo_(combo) {}
  void preenche(const QStringList& legendas, const QStringList& codigos) override;

 private:
  QComboBox* combo_;
};

// The pick list of a grid's column: editing a cell of the column offers the captions the list
// holds, and the chosen caption goes into the cell.
class ListaDeEscolhaDaColuna final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void defineLegendas(const QStringList& legendas) { legendas_ = legendas; }
  const QStringList& legendas() const { return legendas_; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  QStringList legendas_;
};

// A grid: the first column whose field name (its horizontal header's text), upper-cased, is
// "COMPFR_STN" (or "DESC_COMPFR_STN" where the operation accepts it) gets its pick list
// replaced by the captions; a grid without such a column is left as it is.
class EscolhasEmColunaDeGrade final : public ListaDeEscolhas {
 public:
  explicit EscolhasEmColunaDeGrade(QAbstractItemView* grade) : grade_(grade) {}
  void preenche(const QStringList& legendas, const QStringList& codigos) override;
  void preencheComDescricao(const QStringList& legendas, const QStringList& codigos) override;

 private:
  void preencheColuna(const QStringList& legendas, bool aceitaDescricao);
  QPointer<QAbstractItemView> grade_;
};

// A list of check boxes, one per group, none ticked at first; the ticked rows are the
// groups chosen.
class GruposEmLista final : public ListaDeGrupos {
 public:
  explicit GruposEmLista(QListWidget* lista) : lista_(lista) {}
  void preenche(const QStringList& legendas) override;
  QList<int> marcados() const override;

 private:
  QListWidget* lista_;
};

}  // namespace murav::pcasp
