#pragma once

#include "core/program/program.h"
#include "submission/error_log.h"
#include "submission/gera_arquivo_txt.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace murav::report {
class Report;
}
namespace murav::files {
class FolderLock;
}

// The monthly run as the screen drives it, without any widget: the screen hands in what the
// person chose and shows what the run reports. The benchmark and the tests drive the same
// run without a window.
namespace murav::submission {

// One row of the status list.
struct StatusRow {
  QString arquivo;  // prefix + file name, as written to disk
  QString linhas;   // the detail columns, empty for states 2 and 3
  QString data;
  QString tamanho;
  QString caminho;
  int estado = 2;   // 0 data errors, 1 generated, 2 being written, 3 nothing found
};

// What the run needs of its screen.
class RunScreen {
 public:
  virtual ~RunScreen() = default;

  // The person's choices.
  virtual int mesIndex() const = 0;         // -1 when no month is selected
  virtual QString mesTexto() const = 0;     // "03 - Março"
  virtual QString empresa() const = 0;      // entity code as typed
  virtual QString unidade() const = 0;      // court unit code as typed
  virtual QString caminho() const = 0;      // output folder as typed
  virtual bool naoExportarIniciais() const = 0;
  virtual bool exportarElenco() const = 0;
  virtual bool somentePrefeitura() const = 0;

  // What the run shows.
  virtual void foca(const QString& componente) = 0;  // "cboMesSAGRES", "edEmpresa", "edCaminho"
  virtual void rotulo(const QString& texto) = 0;      // the status label of the file being written
  virtual void statusMudou(const QList<StatusRow>& linhas) = 0;
  virtual void mostraGradeErros(int percentual) = 0;  // splitter position; 100 hides the error grid
  virtual void emExecucao(bool gerando) = 0;          // buttons while writing
  virtual void mostraBotaoErros(bool visivel) = 0;    // "Imprimir Erros"
  virtual void visualiza(report::Report& relatorio) = 0;  // print preview
  virtual void ajudaJaneiro() = 0;                    // the cash-account picture help
  // The run starts one of its steps before the files: a consistency check, a data fix or
  // the start of the writing, named as the method ("verificaRestos"). For a screen that shows it, or a
  // benchmark that times each step; the run's screen shows nothing for it.
  virtual void etapa(const QString& nome) { Q_UNUSED(nome); }
  // Lets the screen repaint and the "Cancelar" button be pressed.
  virtual void processaEventos() = 0;
  // The run at work, from its first check to its closing step on every way out: the
  // screen shows it (a busy cursor). A screen without a cursor leaves it.
  virtual void ocupada(bool /*trabalhando*/) {}
  // The files of the run handled so far (the overall bar, GTodos), after each file. The
  // bar per row stays at 0: the writers stream their rows and learn their count only at
  // the end. The closing step's emExecucao(false) puts both bars back to 0.
  virtual void progresso(int /*feitos*/, int /*total*/) {}
};

class ListaStatus;

// The run of "Gerar Arquivos": checks the choices, saves them, loads the court tables, runs
// the consistency checks (each stops, asks or warns), resets the error log and the status
// list, writes the files in their order with a status row each, honours "Cancelar" between
// files, and gives the verdict. The end of the session (program::interrupt) cancels the run
// as "Cancelar" does, and stops it before it changes anything when it comes during the
// checks. Every dialog goes through murav::person(). A writer or check
// failure leaves the run through its closing step and propagates to the caller.
class SagresRun {
 public:
  SagresRun(TdmGeraArquivoTxt& D, RunScreen& tela);
  ~SagresRun();
  SagresRun(const SagresRun&) = delete;
  SagresRun& operator=(const SagresRun&) = delete;

  // "Gerar Arquivos". Does nothing while a run is already under way.
  void executa();
  // "Cancelar": the run stops after the file being written.
  void cancela() { program::requestStop(); }
  bool emExecucao() const { return emExecucao_; }

  const QList<StatusRow>& status() const;
  // The error log of the last run, for the grid and the error report; empty, with its
  // fields, before the first run.
  LogErros cdsXML_Erros;

 private:
  struct Cancelado {};

  bool validaEscolhas();
  bool preparaPasta(const QString& pasta);
  std::unique_ptr<files::FolderLock> tomaPasta(const QString& pasta);
  void salvaParametros();
  bool carregaTabelas();
  bool verificacoes();
  // Tells the screen the step, then runs the check.
  bool verifica(const char* nome, bool (TdmGeraArquivoTxt::*verificacao)());
  bool diarioTce(bool paraComJaEfetuei);
  class PastaDeEscrita;
  void iniciaEscrita(const QString& pasta, const QString& escrita);
  void escreveArquivos();
  bool cancelada() const;
  void veredito();
  void encerra();

  TdmGeraArquivoTxt& D;
  RunScreen& tela_;
  std::unique_ptr<ListaStatus> status_;
  bool emExecucao_ = false;
};

}  // namespace murav::submission
