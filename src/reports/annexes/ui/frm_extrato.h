#pragma once

#include "reports/annexes/bank_statement.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace murav::reports {

// The bank statement's screen: the period, one account or one bank's accounts, the order
// and the three options. It stays open for further statements.
class TFrmextrato : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmextrato(QWidget* parent = nullptr);
  ~TFrmextrato() override;

  // How the printed statement is shown (the preview; tests replace it).
  std::function<void(report::Report&)> mostraRelatorio;
  // The account and bank lookups: the code chosen, empty when none (tests replace them).
  std::function<QString()> pesquisaConta;
  std::function<QString()> pesquisaBanco;

  // "Conta Numero..." or "Contas do Banco...": which panel takes the input.
  void escolheTipo(bool porConta);
  // Leaving the account or bank edit: an unknown code opens its lookup.
  void editcontaExit();
  void editbancoExit();
  void BitBtn1Click();

  QLineEdit* DataInicial = nullptr;
  QLineEdit* DataFinal = nullptr;
  QRadioButton* checkconta = nullptr;
  QRadioButton* checkbanco = nullptr;
  QWidget* painelconta = nullptr;
  QWidget* painelbanco = nullptr;
  QLineEdit* editconta = nullptr;
  QLineEdit* editbanco = nullptr;
  QComboBox* chordem = nullptr;
  QCheckBox* chpage = nullptr;
  QCheckBox* CHCAIXA = nullptr;
  QCheckBox* checkdesconto = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* btnCancelar = nullptr;
};

}  // namespace murav::reports
