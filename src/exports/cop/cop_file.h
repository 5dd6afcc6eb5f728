#pragma once

#include "platform/value/decimal.h"
#include "platform/value/errors.h"
#include "platform/value/value.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace murav::db {
class Connection;
class Query;
}  // namespace murav::db

// The COP file ("LAYOUT COP [ 4.320 ]"): one entity's budget and accounting data for a
// period, handed to another system as fourteen fixed-width sections in a fixed order.
//
// Built on the same idea as the court's files: each section is described, not programmed
// (its statement, the fields of its record and which rows it leaves out), and one small
// frame writes every section, streaming the rows from the database into the file. The
// SAGRES frame itself is not used: its records carry the run's framing zeros, an error log
// and a per-file outcome the COP file has none of, and its files are one per description
// where the COP file is one for all fourteen. The field routines are the same ones.
//
// The file is written beside its final name and only renamed over it once every section is
// written: a run that fails or is cancelled leaves the earlier file (or no file) and nothing
// half-written.
namespace murav::exports::cop {

// What a run is asked for.
struct PeriodoCOP {
  int empresa = 0;     // TABEMPRESA.EMPRESA
  QDate inicio;        // the period, both days included
  QDate fim;
  QString exercicio;   // the fiscal year, as the company row holds it
};

// The row being written: the section's query on its current row (or row `indice` of the
// rows read once for several sections), the run's period and the row's number in its
// section (from 1).
struct LinhaCOP {
  const db::Query* query;
  const DataPacket* lidas;
  int indice;
  const PeriodoCOP& periodo;
  int numero;
  Value campo(QStringView coluna) const;
  QString texto(QStringView coluna) const;
  Decimal valor(QStringView coluna) const;
};

using FonteCOP = std::function<QString(const LinhaCOP&)>;

// Runs a statement of the run (its :EMPRESA, :DTINI and :DTFIM bound) and hands each of its
// rows to `linha`, as the rows stream; returns the statement's columns.
using LeituraCOP =
    std::function<QList<FieldDef>(const QString& sql, const std::function<void(const db::Query&)>& linha)>;

struct CampoCOP {
  int pos;      // 1-based
  int largura;
  FonteCOP fonte;
  // An amount: its text is never cut; one that does not fit fails the run.
  bool exato = false;
};

struct SecaoCOP {
  QString codigo;  // the record code, the first character of every record
  QString status;  // the status-list text: the code and the section's name
  QString titulo;  // the title shown while the section is written
  int largura;     // of one record, without the line end
  std::function<QString(const PeriodoCOP&)> sql;  // :EMPRESA, :DTINI, :DTFIM bound
  std::vector<CampoCOP> campos;
  // A row for which it holds is read and counted, but not written.
  std::function<bool(const LinhaCOP&)> pulaLinha = {};
  // When set, the section's rows are made from the statement's rows (read once for every
  // section of the same statement) instead of being the statement's rows themselves.
  std::function<DataPacket(const DataPacket&)> derivadas = {};
  // When set, the statement's rows are not kept as the engine gives them: this makes the
  // rows from them as they stream (and from further statements of the run's period), once
  // for every section of the same statement.
  std::function<DataPacket(const QString& sql, const PeriodoCOP&, const LeituraCOP&)> le = {};
};

// The fourteen sections in file order.
const std::vector<SecaoCOP>& secoesCOP();

// Why a section's fields do not make up its record (positions not contiguous from 1,
// widths not adding up to the record width), or "" when they do.
QString problemaDeLeiaute(const SecaoCOP& secao);

// An amount of the file: rounded to cents, "+" or "-" and 17 digits of cents
// (1500 -> "+00000000000150000"). An amount whose cents do not fit in 17 digits gives its
// digits whole (19 characters or more), for the frame to refuse.
QString FormataValorSinal(const Decimal& valor);
// The level digit of an account code: "1" to "4" by the trailing zeros of its six
// characters, "6" for an analytic account ("5" for the consolidated entity 0).
QString digitoNivel(QStringView balco, int empresa);
// The last day of a month (13 is January of the next year).
int UltimoDiaMesCOP(int mes, int ano);

// A run stopped by the program's stop request ("Cancelar", the end of the session) or by
// its follower.
class CancelamentoCOP : public Error {
 public:
  CancelamentoCOP();
};

// What the screen is told while the file is written; each call may cancel the run by
// returning false. The run also stops at the program's stop request, at the same points.
class AcompanhamentoCOP {
 public:
  virtual ~AcompanhamentoCOP() = default;
  // Section `indice` (0 to 13) starts.
  virtual bool inicioSecao(int indice, const SecaoCOP& secao) = 0;
  // `linhas` rows read for the current section so far: its own, or the movements it sums.
  // False stops the run.
  virtual bool linhasLidas(int linhas) = 0;
  // The section is written: every row it read, and whether it had any.
  virtual void fimSecao(int indice, const SecaoCOP& secao, int linhas) = 0;
};

// Writes the file at `caminho` (Windows-1252, CR LF), replacing it only when every section
// is written. A database or file error, an amount that does not fit (named by section and
// row) or a cancellation raises, and the path is left as it was.
void geraArquivoCOP(db::Connection& conexao, const PeriodoCOP& periodo, const QString& caminho,
                    AcompanhamentoCOP* acompanhamento = nullptr);

}  // namespace murav::exports::cop
