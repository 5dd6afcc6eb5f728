#pragma once

#include "submission/gera_arquivo_txt.h"
#include "submission/sagres_run.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QTreeWidget;

namespace murav::submission {

class ModeloGradeLog;

// The screen of the monthly SAGRES submission: the person picks the month, the entity (which
// brings its court unit code) and the output folder, and presses "Gerar Arquivos". The run
// itself is SagresRun's; the screen hands it the choices and shows what it reports: the
// status list, the error grid under it, the label of the file being written.
//
// The screen is an MDI child that frees itself when closed; while a run works it refuses to
// close and offers to cancel the run instead.
class TfrmGeraArquivoTXT : public QWidget, public RunScreen {
  Q_OBJECT

 public:
  explicit TfrmGeraArquivoTXT(QWidget* parent = nullptr);
  ~TfrmGeraArquivoTXT() override;

  // ---- Event handlers, public so that the program's tests can drive them as a click would.
  void FormShow();
  void cboMesSAGRESChange();
  void edEmpresaExit();
  void btnEntidadeClick();
  void btnAbrirClick();
  void btnGeraArqClick();
  void BitPararClick();
  void BitVerificacaoClick();
  void btnVisualizarClick();
  // Opens the status row's file in the text editor named in "DORV.INI", or with the
  // desktop's program for it when none is named or the one named is not on this machine.
  void lstStatusDblClick();

  // ---- RunScreen.
  int mesIndex() const override;
  QString mesTexto() const override;
  QString empresa() const override;
  QString unidade() const override;
  QString caminho() const override;
  bool naoExportarIniciais() const override;
  bool exportarElenco() const override;
  bool somentePrefeitura() const override;
  void foca(const QString& componente) override;
  void rotulo(const QString& texto) override;
  void statusMudou(const QList<StatusRow>& linhas) override;
  void mostraGradeErros(int percentual) override;
  void emExecucao(bool gerando) override;
  void mostraBotaoErros(bool visivel) override;
  void visualiza(report::Report& relatorio) override;
  void ajudaJaneiro() override;
  void processaEventos() override;
  void ocupada(bool trabalhando) override;
  void progresso(int feitos, int total) override;

  // The splitter's position: the status list's share of the height, in percent.
  int posicaoDivisor() const;

  // Shows a report to the person; the print preview unless replaced (the program's tests
  // print to a file instead).
  std::function<void(report::Report&)> mostraRelatorio;

  TdmGeraArquivoTxt& dataModule() { return *_dmGeraArquivoTxt; }
  SagresRun& run() { return *run_; }

  QLabel* pTitulo;
  QComboBox* cboMesSAGRES;
  QLineEdit* edCaminho;
  QPushButton* btnAbrir;
  QLineEdit* edUnidade;
  QLineEdit* edEmpresa;
  QPushButton* btnEntidade;
  QLabel* lblNome;
  QCheckBox* chINICIAL;
  QCheckBox* chElenco;
  QCheckBox* rzChEmpresa;
  QPushButton* BitVerificacao;
  QLabel* lblStatus;
  QSplitter* RzSplitter1;
  QTreeWidget* lstStatus;
  QTableView* DBGridLog;
  QProgressBar* GParte;
  QProgressBar* GTodos;
  QPushButton* btnGeraArq;
  QPushButton* btnVisualizar;
  QPushButton* BitParar;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* criaParametros();
  QWidget* criaStatus();
  QWidget* criaGradeLog();
  QWidget* criaBotoes();
  void carregaParametros();
  void salvaAoFechar();
  void aplicaEntidade(const QString& nome, const QString& codaudesp, const QString& aviso);
  bool aplicaTipo(const QString& tipo);
  void completaLinha(int posicao, const StatusRow& linha);

  std::unique_ptr<TdmGeraArquivoTxt> _dmGeraArquivoTxt;
  std::unique_ptr<SagresRun> run_;
  ModeloGradeLog* modeloLog_;
  QWidget* parametros_;
  int divisor_ = 100;
  bool mostrada_ = false;
};

}  // namespace murav::submission
