#pragma once

#include "reports/annexes/extra_budget_revenue.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QPushButton;

namespace murav::reports {

// The options of the extra-budget revenue: entries only, or entries and settlements. The
// form closes once the report printed; a failed print leaves it open.
class TFrmAnexo_XVII : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAnexo_XVII(QWidget* parent = nullptr);
  ~TFrmAnexo_XVII() override;

  // The period, "dd.mm.yyyy".
  QString DTAINICIO;
  QString DTAFIM;
  // How the printed report is shown (the preview; tests replace it).
  std::function<void(report::Report&)> mostraRelatorio;

  void BitImprimirClick();

  QButtonGroup* RadioGroup1 = nullptr;
  QPushButton* BitImprimir = nullptr;
  QPushButton* BitFechar = nullptr;
};

}  // namespace murav::reports
