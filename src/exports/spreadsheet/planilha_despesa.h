#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace murav::db {
class Connection;
}  // namespace murav::db

// The expense spreadsheet: every commitment, liquidation, payment (with its discounts) and
// annulment of the expense fichas of one entity or of all, for a month or a period, one
// movement per row, grouped under a bold "ENTIDADE: " line per entity. The accountants open
// it in their spreadsheet program for their own analysis.
namespace murav::exports::spreadsheet {

// What the spreadsheet covers.
struct FiltroPlanilha {
  std::optional<int> empresa;  // TABEMPRESA.EMPRESA; none: every entity
  QDate inicio;                // both days included
  QDate fim;
  bool restos = false;             // also the carried-over commitments of extra-budget fichas
  bool somentePagamentos = false;  // only the discount and payment rows
};

// The statement of the spreadsheet's rows: up to three selects joined by UNION ALL
// (commitments with annulments, liquidations, payments with their discounts), ordered by
// entity, commitment, sub-commitment and kind of movement. Its rows carry the entity's and
// the supplier's codes; their names and addresses are joined as the rows are written. The
// period and the entity are parameters (:DTINI, :DTFIM, :EMPRESA), never text pasted in.
QString preparaDadosPlanilha(const FiltroPlanilha& filtro);

// The header texts and column widths, in column order (32 columns).
struct ColunaPlanilha {
  const char* titulo;
  double largura;
};
const ColunaPlanilha* colunasPlanilha();
constexpr int kColunasPlanilha = 32;

// Told after every `kAvisoACada` rows written; returning false cancels the run.
using AvisoPlanilha = std::function<bool(int linhasEscritas)>;
constexpr int kAvisoACada = 200;

// A run stopped by the program's stop request (the screen closed while it works, the end
// of the session) or by its follower.
struct PlanilhaCancelada {};

// Writes the spreadsheet at `caminho` (a new ".xlsx" workbook), streaming the rows from the
// database, and returns how many movements it holds. With none, nothing is written and 0
// is returned. A failure (database, file) raises murav::Error and a cancellation
// PlanilhaCancelada; either way `caminho` is left as it was.
int geraPlanilhaDespesa(db::Connection& conexao, const FiltroPlanilha& filtro, const QString& caminho,
                        const AvisoPlanilha& aviso = {});

}  // namespace murav::exports::spreadsheet
