#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QTreeWidget;

namespace murav::report {
class Report;
}

namespace murav::reports {
class TFrmAguardeAnexo;
}

namespace murav::reports::lc101 {

// The fiscal-responsibility reports' chooser: the reference month and the two reports; a
// click prints the row's report to the preview.
class TfrmPE_LC101 : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmPE_LC101(QWidget* parent = nullptr);
  ~TfrmPE_LC101() override;

  // A click on the row, as the list's click runs it.
  void ListView2Click(int linha);

  // How a printed report is shown (the preview; tests replace it).
  std::function<void(report::Report&)> mostraRelatorio;
  // The wait notice of the report being prepared, while it is.
  TFrmAguardeAnexo* aguarde() const { return aguarde_; }
  // Whether the row was printed since the chooser opened.
  bool produzido(int linha) const;

  QComboBox* cbMesRef = nullptr;
  QTreeWidget* ListView2 = nullptr;

 private:
  void imprime(int linha);
  void mostraEstado();

  QList<bool> produzidos_{false, false};
  TFrmAguardeAnexo* aguarde_ = nullptr;
};

}  // namespace murav::reports::lc101
