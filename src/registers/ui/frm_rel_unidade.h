#pragma once

#include "registers/rel_unidade.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace murav {

// Asks for the budget unit the court's inconsistency report points out and previews the
// commitments of that unit under entities with another court code.
class TfrmRelUnidade : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmRelUnidade(QWidget* parent = nullptr);
  ~TfrmRelUnidade() override;

  QLineEdit* edUO;
  QPushButton* btnImprimir;
  QPushButton* btnSair;

  void imprimir();
  registers::RelUnidade& relatorio() { return rel_; }

 private:
  registers::RelUnidade rel_;
};

}  // namespace murav
