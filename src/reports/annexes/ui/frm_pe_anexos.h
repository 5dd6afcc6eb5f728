#pragma once

#include "reports/annexes/annex_chooser.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace murav::reports {

// The wait notice of a report: borderless, 400 by 100 pixels, centred, its caption in bold.
class TFrmAguardeAnexo : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmAguardeAnexo(const QString& legenda, QWidget* parent = nullptr);
  QString legenda() const;

 private:
  QLabel* lblCaption_;
};

// The monthly annex chooser: the month, the period, the entity of the bank-account detail,
// and the list of annexes; a click prints the row's annex to the preview.
class TfrmPE_ANEXOS : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmPE_ANEXOS(QWidget* parent = nullptr);
  ~TfrmPE_ANEXOS() override;

  // A click on the row, as the list's click runs it.
  void ListView1Click(int linha);

  EscolhaAnexos& escolha() { return *escolha_; }
  // How a printed report is shown (the preview; tests replace it).
  std::function<void(report::Report&)> mostraRelatorio;
  // Opens the financial trial balance's options (modal) for the period; the program shows
  // it, tests replace it.
  std::function<void(const PedidoAnexo&)> abreOpcoesDoAnexoI;
  // Opens the extra-budget revenue's options (modal) for the period; tests replace it.
  std::function<void(const PedidoAnexo&)> abreOpcoesDoAnexoXVII;
  // Opens the covering letter's form (modal) for the month; tests replace it.
  std::function<void(const PedidoAnexo&)> abreOficio;
  // Opens the bank statement's screen (modal) with the chooser's dates; tests replace it.
  std::function<void(const PedidoAnexo&)> abreExtrato;
  // Asks which entities the types-of-credits annex covers (the entity filter dialog, modal,
  // for alias d) and returns its FILTRO_RETORNO; tests replace it.
  std::function<QString()> pedeFiltroEntidade;
  // The wait notice of the report being prepared, while it is.
  TFrmAguardeAnexo* aguarde() const { return aguarde_; }

  QComboBox* cbMesRef = nullptr;
  QLineEdit* edtDataInicial = nullptr;
  QLineEdit* edtDataFinal = nullptr;
  QComboBox* cbEntidade = nullptr;
  QGroupBox* gbEntidade = nullptr;  // " Selecione a Entidade", shown with the entity list
  QTreeWidget* ListView1 = nullptr;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void mostraEstado();
  void paraCom(const Parada& parada);
  void imprime(const PedidoAnexo& pedido);

  std::unique_ptr<EscolhaAnexos> escolha_;
  TFrmAguardeAnexo* aguarde_ = nullptr;
};

}  // namespace murav::reports
