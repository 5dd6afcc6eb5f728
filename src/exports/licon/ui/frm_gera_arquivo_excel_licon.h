#pragma once

#include "exports/licon/dm_licon.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace murav {

// The LICON export screen: the person picks the output folder, the end date and the entity
// or entity group, and presses "Gerar Arquivos"; the pre-check's errors go to the tab
// "Erros", the workbooks written to the status list (a double click opens one with the
// desktop's spreadsheet program). The work is TdmLicon's.
//
// An MDI child that frees itself when closed; while a run works it refuses to close and
// offers to cancel the run instead.
class TfrmGeraArquivoExcelLiCon : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmGeraArquivoExcelLiCon(QWidget* parent = nullptr);
  ~TfrmGeraArquivoExcelLiCon() override;

  // ---- Event handlers, public so that tests can drive them as a click would.
  void FormShow();
  void cbGeraLiConPorChange();
  void edEmpresaExit();
  void edgrupoExit();
  void btnEntidadeClick();
  void spGrupoClick();
  void btnAbrirClick();
  void btnGeraArqClick();
  void BitPararClick();
  void btnLiberarClick();
  void lstStatusDblClick();

  TdmLicon& dataModule() { return *_dmLicon; }
  bool gerando() const { return gerando_; }

  QLabel* pTitulo;
  QLineEdit* edCaminho;
  QPushButton* btnAbrir;
  QLineEdit* editfim;
  QComboBox* cbGeraLiConPor;
  QWidget* PAINELEMPRESA;
  QLineEdit* edEmpresa;
  QPushButton* btnEntidade;
  QLabel* lblNome;
  QWidget* PAINELGRUPO;
  QLineEdit* edgrupo;
  QPushButton* spGrupo;
  QLabel* LBLGRUPO;
  QPushButton* btnGeraArq;
  QPushButton* btnVisualizar;
  QPushButton* BitParar;
  QPushButton* btnLiberar;
  QLabel* lblStatus;
  QProgressBar* gParte;
  QProgressBar* GTodos;
  QTabWidget* paginas;
  QWidget* tsGerador;
  QSplitter* divisor;
  QTreeWidget* lstStatus;
  QWidget* tsErro;
  QPlainTextEdit* mErro;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int modo() const;
  void emExecucao(bool gerando);
  void mostraErros();
  bool pastaExiste(const QString& pasta);
  QWidget* parametros_ = nullptr;  // the folder, the date and the entity or group
  std::unique_ptr<TdmLicon> _dmLicon;
  bool gerando_ = false;
  bool mostrada_ = false;
};

// The screen while it exists, as the run and the release screen reach it.
extern TfrmGeraArquivoExcelLiCon* frmGeraArquivoExcelLiCon;

}  // namespace murav
