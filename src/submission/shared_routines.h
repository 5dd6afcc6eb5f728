#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// The accounting product's routines that more than one file of a run reads with the same
// arguments. Such a routine works out figures of the whole year (every revenue ficha's
// receipts, every commitment's balance), so a run asks it once: the first of its files that
// needs it keeps what the files read of its rows, and each of them reads the kept rows in the
// routine's place. The rows are the routine's own, never worked out again from the tables.
//
// The kept rows reach a statement as a table of literal values over the routine's key table
// (the revenue fichas, the commitments), so a statement reads them where it named the
// routine and keeps its own joins, conditions, grouping and order: the files are the same
// byte for byte. They are kept only while the run writes its files, and only while a later
// file of the run may read them; a file written outside a run, or the last of the readers
// when no earlier one kept the rows, calls the routine itself, as it always has.
namespace murav::submission {

class TdmGeraArquivoTxt;

struct RotinaCompartilhada {
  // The routine with the run's arguments, as a statement names it in its FROM
  // ("RECEITA_NIVEL('01.03.2024','31.03.2024')").
  std::function<QString(const TdmGeraArquivoTxt&)> chamada;
  // The statement that reads the call (given) for what the files read of it: only the
  // columns they name, and only rows that one of them may select.
  std::function<QString(const TdmGeraArquivoTxt&, const QString& chamada)> linhas;
  // The table whose key (`chave`) each kept row carries, in a column of the same name, and on
  // which every reader joins the routine: a row without a key the table has is one no reader
  // would read.
  QString tabela;
  QString chave;
  // The files that read it, by number; a run writes them in this order. One of them keeps
  // the rows only for a later one.
  QList<int> leitores;
  // A statement whose one value bounds the rows `linhas` gives, read before the routine is
  // asked: where it says more than a run keeps, each reader calls the routine itself and the
  // routine is not asked a third time only to find its rows too many. Empty where nothing
  // cheap bounds them.
  QString limite;
};

// What a statement names in its FROM in place of the routine's call: the call itself, or in
// a run, the rows the run keeps of it for another of its readers. Where the kept rows cannot
// stand for the call (a key given twice, a column of a type not kept, more rows than a
// statement takes cheaply), every reader calls the routine itself.
QString leRotina(TdmGeraArquivoTxt& D, const RotinaCompartilhada& rotina);

// While it lives, the files D writes are a run's: they share the routines' rows (leRotina).
// What they kept goes when it ends, however the run ends.
class RotinasDaExecucao {
 public:
  explicit RotinasDaExecucao(TdmGeraArquivoTxt& D);
  ~RotinasDaExecucao();
  RotinasDaExecucao(const RotinasDaExecucao&) = delete;
  RotinasDaExecucao& operator=(const RotinasDaExecucao&) = delete;

  // The number of the file being written (the frame sets it as each file begins).
  int arquivo = 0;

 private:
  friend QString leRotina(TdmGeraArquivoTxt& D, const RotinaCompartilhada& rotina);

  TdmGeraArquivoTxt& D_;
  // By the statement that read the routine: what its readers name in its place.
  QHash<QString, QString> guardadas_;
};

// ---- The routines a run shares.

// The revenue-level procedure over the run's month: the forecast file (11) reads each ficha's
// code and initial forecast, the budget revenue file (21) its code and what came in during
// the month.
const RotinaCompartilhada& rotinaReceitaNivel();

// The unpaid-commitments procedure at the month's start, for the units of what is still
// payable: the budget units' file (2) sends them, the authorisers' file (37) finds their
// terms. The managers' file (38) reads the units the authorisers' file found; it asks the
// routine only when that file did not.
const RotinaCompartilhada& rotinaAPagar();

// The rows of the unpaid-commitments procedure (`aPagar`: what the statement reads in its
// place, alias C) that those files read: on fichas of earlier years (account 3211, alias D)
// of the run's entities, with a balance, whose commitment (alias P) names its old unit.
// `juncoes` are the statement's own joins, before the conditions. From "FROM" on; the
// statement may add conditions after it.
QString aPagarDasUnidades(const TdmGeraArquivoTxt& D, const QString& aPagar, const QString& juncoes);

}  // namespace murav::submission
