#pragma once

#include "reports/regional/regional_choice.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDialog;
class QTreeWidget;

namespace murav::report {
class Report;
}

namespace murav::reports::regional {

// Creates the screen of a row, given the tag it works with (the month 1 to 12, or 99 for
// an annual workbook) and the chooser as its parent. The chooser shows it modally and frees
// it when it closes; an opener that throws ends the click with the error shown.
using AbreLinhaRegional = std::function<QDialog*(int tag, QWidget* pai)>;

// The regional reports' chooser: the reference month and the seven rows. A click opens the
// row's screen with the month (or the annual mode) and marks the row as visited.
class TfrmPE_REGIONAIS : public QWidget {
  Q_OBJECT

 public:
  // Rows 0 to 3 (the tables and the list of commitment events) open their own screens;
  // rows 4 to 6 (the annual workbooks) open what `anuais` gives them, or nothing.
  explicit TfrmPE_REGIONAIS(QWidget* parent = nullptr, const std::array<AbreLinhaRegional, 3>& anuais = {});
  ~TfrmPE_REGIONAIS() override;

  // Replaces the screen a row opens; an empty opener makes the row do nothing.
  void defineAbertura(int linha, AbreLinhaRegional abre);

  // A click on the row (-1: no row under the click), as the list's click runs it.
  void ListView3Click(int linha);
  MarcaLinha marca(int linha) const;

  // How the rows' screens show a printed report (the preview; tests replace it).
  std::function<void(report::Report&)> mostraRelatorio;

  QComboBox* cbMesRef = nullptr;
  QTreeWidget* ListView3 = nullptr;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void mostraEstado();

  std::array<AbreLinhaRegional, 7> aberturas_;
  std::array<MarcaLinha, 7> marcas_{};
};

}  // namespace murav::reports::regional
