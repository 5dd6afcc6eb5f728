#pragma once

#include "exports/cop/cop_file.h"

#include <QIcon>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The COP file screen: entity, reference month or free period, output file, and one status
// row per section while the file is written. What it remembers lives in "COP4320.ini" of
// the fiscal year's folder.
namespace murav::exports::cop {

class TfrmCOP : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmCOP(QWidget* parent = nullptr);
  ~TfrmCOP() override;

  // Status row states, as the legend shows them.
  enum Estado { DadosIncorretos = 0, Gerado = 1, SendoPreenchido = 2, NadaEncontrado = 3 };

  QComboBox* cbMesRef;
  QLineEdit* evDataIni;
  QLineEdit* evDataFim;
  QLineEdit* edCaminho;
  QPushButton* btnAbrir;
  QLineEdit* edEmpresa;
  QPushButton* btnEntidade;
  QLabel* lblNome;
  QLabel* lblStatus;
  QTreeWidget* lstStatus;
  QProgressBar* GTodos;
  QProgressBar* GParte;
  QPushButton* btnGeraArq;
  QPushButton* btnCancelar;

  QString mexer;  // the fiscal year

 public:
  void btnEntidadeClick();
  void btnAbrirClick();
  void btnGeraArqClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Acompanhamento;
  static QString arquivoConfiguracao();
  void ESCREVE_ESTATUS(const QString& ARQ, Estado CONDICAO, int QuantasLin, int Erros);
  void limpaProgresso();
  QIcon iconeDoEstado(Estado estado) const;

  bool mostrado_ = false;
  bool executando_ = false;
  QTreeWidgetItem* ilst_ = nullptr;
};

}  // namespace murav::exports::cop
