#pragma once

#include "registers/fontes_recurso.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace murav {

// The funding sources' court codes ("(DORV - SAGRES) Fonte de Recurso"): the court code is
// typed in its cell or picked with F2 from the court's funding-source table; "&OK" saves.
class TFFonte : public QDialog {
  Q_OBJECT

 public:
  explicit TFFonte(QWidget* parent = nullptr);
  ~TFFonte() override;

  registers::FontesRecurso& dados() { return *dados_; }

  QLabel* pNome;
  QTableView* DBGrid1;
  QPushButton* BitOK;
  QPushButton* BitVoltar;

  // F2 on the current source: the funding-source picker, and its choice into the row.
  void pickFonte();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<registers::FontesRecurso> dados_;
  bool mostrada_ = false;
};

}  // namespace murav
