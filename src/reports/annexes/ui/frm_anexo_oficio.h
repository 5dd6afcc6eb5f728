#pragma once

#include "reports/annexes/covering_letter.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace murav::reports {

// The covering letter's form: number, date, addressee block and letterhead paper. The form
// stays open after printing.
class TFrmAnexo_Oficio : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmAnexo_Oficio(QWidget* parent = nullptr);
  ~TFrmAnexo_Oficio() override;

  // The month (0: none) and the chooser's month text ("03 - Março").
  int Tag = 0;
  QString cbMesRef;
  // How the printed letter is shown (the preview; tests replace it).
  std::function<void(report::Report&)> mostraRelatorio;

  void BitBtn1Click();

  QLineEdit* Edit2 = nullptr;
  QLineEdit* MaskEdit1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* btnCancelar = nullptr;
};

}  // namespace murav::reports
