#pragma once

#include "submission/writer_frame.h"

#include <QList>
#include <QString>

#include <functional>

// The files of the monthly submission, in the order the run writes them.
namespace murav::submission {

struct ArquivoSagres {
  int numero;      // the number of its status label; some numbers have no file
  QString nome;    // after the prefix: "Programas.txt"
  QString rotulo;  // the status label while it is written: "3. PROGRAMAS"
  bool log;        // whether its writer records data errors
  // How the file is written: a description on the frame, or a writer of its own.
  const DescricaoArquivo& (*descricao)() = nullptr;
  Escritor escritor = {};
  // Where a writer of its own leaves its outcome (a description says so itself).
  QString TdmGeraArquivoTxt::* statusEscritor = &TdmGeraArquivoTxt::STATUS_TXT;

  bool gerado() const { return descricao || escritor; }
  // Where the file's outcome is left once it is written.
  QString TdmGeraArquivoTxt::* status() const { return descricao ? descricao().status : statusEscritor; }
};

// All 43 files, in the run's order.
const QList<ArquivoSagres>& arquivosSagres();
// The files that have a writer which no run calls (the court's chart of accounts, the account
// and current-account balances, the funded debt and two files without a source yet): each can be
// written on its own (escreveArquivoSagres), never by "Gerar Arquivos", and has no status
// label.
const QList<ArquivoSagres>& arquivosForaDaExecucao();

// Writes a generated file of the run, whichever way it is written, under the frame's failure
// rule, with the run's error log when the file records errors; `rotulo` shows a text in the
// screen's status label. Returns the file's outcome.
QString escreveArquivoSagres(TdmGeraArquivoTxt& D, const ArquivoSagres& arquivo, LogErros& cdsXML_Erros,
                             const std::function<void(const QString&)>& rotulo = {});

}  // namespace murav::submission
