#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableView;
class QTabWidget;

namespace murav {

class TdmLicon;
namespace db {
class DataSetTableModel;
}

// The release of sent bids and contracts: two read-only lists of the LICON screen's data
// module, narrowed by search fields; "Desbloquear" in a list's pop-up menu releases its
// current row so that the next run exports it again.
class TFrmSelecaoLicit : public QDialog {
  Q_OBJECT

 public:
  TFrmSelecaoLicit(TdmLicon& licon, QWidget* parent = nullptr);

  void pesquisaLicitacaoClick();
  void pesquisaContratoClick();
  void desbloqueiaLicitacaoClick();
  void desbloqueiaContratoClick();

  QTabWidget* paginas;
  QLineEdit* edCodTCE;
  QLineEdit* DtEnvioDe;
  QLineEdit* DtEnvioAte;
  QLineEdit* edtlicitacao;
  QLineEdit* edAno;
  QComboBox* cboModalidade;
  QLineEdit* edModalidade;
  QLineEdit* edProcAdm;
  QLineEdit* MaskEdit1;
  QLineEdit* edDesc;
  QComboBox* cboSituacao;
  QTableView* gridLicitacao;
  QLineEdit* edContrato;
  QLineEdit* DtEnvioDe1;
  QLineEdit* DtEnvioAte1;
  QLineEdit* MaskEdit4;
  QLineEdit* MaskEdit9;
  QTableView* gridContrato;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  TdmLicon& licon_;
  db::DataSetTableModel* modeloLicitacao_;
  db::DataSetTableModel* modeloContrato_;
  void titulos();
};

}  // namespace murav
