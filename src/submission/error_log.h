#pragma once

#include "platform/db/dataset/client_dataset.h"

#include <QSet>
#include <QString>

#include <utility>

// The run's error log: one row per data error a writer found (SEQ, STATUS, TIPO, ID, ERRO,
// SOLUCAO, and CORRIGIR, the start of SOLUCAO for the grid), kept as a client-dataset XML
// file so that the last run's errors outlive the screen.
namespace murav::submission {

// The log's rows, and the keys of those rows (TIPO and ID without regard to case), so that
// whether an error is logged already is known at once however many errors a run finds.
// The keys are the rows' own: when rows come, go or change otherwise than through registra
// (the log is reset, emptied or loaded, a row is removed, appended or edited), they are
// taken from the rows again.
class LogErros : public db::ClientDataSet {
 public:
  explicit LogErros(const QString& nome = QStringLiteral("cdsXML_Erros"));

  // Appends one error, unless the log has one of the same TIPO and ID without regard to
  // case: then the first one's texts stay. TIPO and ID are cut to their fields' widths
  // first, so that what is compared is what is stored. Returns whether it was appended.
  bool registra(int SEQ, const QString& TIPO, const QString& ID, const QString& ERRO, const QString& SOLUCAO);

 private:
  using Chave = std::pair<QString, QString>;
  static Chave chave(const QString& tipo, const QString& id);
  void releChaves();

  QSet<Chave> chaves_;
  bool chavesEmDia_ = false;
  bool registrando_ = false;  // the row being added is registra's own
};

// "LOG_ERROS.XML" in the program folder when that folder is writable, otherwise in the
// user's data folder; one path for deleting, saving and reading it.
QString caminhoLogErros();

// Gives the log its fields (and the CORRIGIR calculation) and opens it empty.
void criaLogErros(db::ClientDataSet& log);

// The reset at the start of a run's writing: the last run's rows are saved by closing the
// log, its file is deleted, and the log starts empty and is saved at once.
void reiniciaLogErros(db::ClientDataSet& log);

// The splitter position the first error of a run shows the grid at: PNLERRO of
// "MURAVPARAM.INI" in percent, or 70 when it is empty or "99".
int posicaoGradeErros();

}  // namespace murav::submission
