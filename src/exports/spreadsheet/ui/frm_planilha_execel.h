#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The expense spreadsheet screen: a month or a period, an entity (none: every entity), the
// two options; the workbook is written and handed to the desktop's spreadsheet program,
// where the person saves it.
namespace murav::exports::spreadsheet {

class TFrmPlanilhaExecel : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmPlanilhaExecel(QWidget* parent = nullptr);

  QComboBox* cbMesRef;
  QLineEdit* evDataIni;
  QLineEdit* evDataFim;
  QLineEdit* edEmpresa;
  QPushButton* btnEntidade;
  QLabel* lblNome;
  QCheckBox* chRestos;
  QCheckBox* chPagamentos;
  QPushButton* BitPlanilha;
  QPushButton* BitFechar;
  QLabel* lblAtencao;
  QProgressBar* ProgressBar;

  QString mexer;  // the fiscal year

  void btnEntidadeClick();
  void BitPlanilhaClick();

  // Where the workbooks go before the spreadsheet program opens them; a test points it
  // elsewhere. Each run writes a file of its own there.
  QString pastaSaida;
  // Hands the written workbook to the person: the desktop's spreadsheet program.
  std::function<bool(const QString&)> entregaPlanilha;
  // The last workbook written, for the person's message and for tests.
  QString ultimaPlanilha;

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  bool mostrado_ = false;
  bool executando_ = false;
  bool fechar_ = false;  // closed while the workbook is written: closes once the run stops
};

}  // namespace murav::exports::spreadsheet
