#pragma once

#include "pcasp/pcasp.h"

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
