#pragma once

#include "reports/annexes/financial_balance.h"

#include <QDialog>

#include <functional>
#include <memory>

class QButtonGroup;
class QPushButton;

namespace murav::reports {

// The options of the financial trial balance: which of its three ways to print. The form
// stays open after printing, so another way can be printed; "Sair" closes it.
class TFrmAnexo_I : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAnexo_I(QWidget* parent = nullptr);
  ~TFrmAnexo_I() override;

  // The period ("dd.mm.yyyy") and, in the form's Tag, the month (0: none).
  QString DTAINICIO;
  QString DTAFIM;
  int Tag = 0;
  // How the printed report is shown (the preview; tests replace it).
  std::function<void(report::Report&)> mostraRelatorio;

  // Prints in the chosen way.
  void btnprintClick();

  QButtonGroup* rd = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* BitBtn2 = nullptr;
};

}  // namespace murav::reports
