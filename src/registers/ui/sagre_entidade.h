#pragma once

#include "registers/entidades_sagres.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace murav {

// The entities' SAGRES unit codes ("Relacionamento das Entidades Contábeis (DORV - SAGRES)"):
// a grid of the entities where only the code is typed; a code is saved as soon as its row
// is left, and "&OK" saves the row being edited.
class TFSagreEntidade : public QDialog {
  Q_OBJECT

 public:
  explicit TFSagreEntidade(QWidget* parent = nullptr);
  ~TFSagreEntidade() override;

  registers::EntidadesSagres& dados() { return *dados_; }

  QLabel* pNome;
  QTableView* DBGrid1;
  QLabel* lblObs;
  QPushButton* BitOK;
  QPushButton* BitVoltar;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<registers::EntidadesSagres> dados_;
  bool mostrada_ = false;
};

}  // namespace murav
