#pragma once

#include "platform/db/statement_runner.h"
#include "platform/value/value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace murav::db {
class Connection;
}

// Reference-month corrections: a register row (an action, a budget unit, a programme, an
// expense ficha, a resource link, a revenue ficha) is sent to the court with the files of
// the month its DT_INSERIR falls in; a correction moves one row into a chosen month so
// that it is sent (again) with that month's files. Widget-free: the screen asks for the
// section, the key and the reference, and focuses the field the outcome names.
namespace murav::registers {

enum class SecaoAcerto { Acao, Unidade, Programa, Dotacao, Vinculo, Receita };

struct DefinicaoSecao {
  SecaoAcerto secao;
  QString aba;             // the tab caption
  QString grupo;           // the group caption
  QString rotuloChave;     // the key's label
  QString semChave;        // message when the key is empty
  QString naoEncontrado;   // message when the key names no row
  QString existe;          // the existence query, key bound as :CHAVE
  QString atualiza;        // the update, :DATA and :CHAVE bound
  // The lookup that finds the key.
  QString consultaTitulo;
  QString consultaFiltro;  // the base statement
  QString consultaCampo;   // the search condition, ending in "LIKE "
  QString consultaColuna;  // the column copied into the key field
};

// The six sections, in the order the screen shows them.
const QList<DefinicaoSecao>& secoesAcerto();
const DefinicaoSecao& secaoAcerto(SecaoAcerto secao);

// "01." + year to "12." + year.
QStringList referenciasDoAno(const QString& ano);
// The first day of the month a reference "MM.YYYY" names; the null date when the text
// names no month (a typed "13.2024", letters, a missing year).
QDate dataDaReferencia(const QString& referencia);

enum class ResultadoAcerto {
  Feito,          // the row was moved
  SemReferencia,  // focus the reference field
  SemChave,       // focus the key field
  NaoEncontrado,
  Erro,           // nothing changed
};

// Checks the reference and the key, finds the row and moves it into the reference's month,
// telling the person each outcome. The existence query and the update each run on their
// own; a failure changes nothing.
ResultadoAcerto executaAcerto(db::Connection& conexao, SecaoAcerto secao, const QString& chave,
                              const QString& referencia);

// Moves every bank account (DESCON) and every chart row (CONPLA) into the reference's month,
// both or neither.
ResultadoAcerto colocaTodasContasNaReferencia(db::Connection& conexao, const QString& referencia);

// The generic lookup's statement: the base statement alone, or with the search condition
// and the typed text, upper-cased, bound between "%" as :PESQUISA.
struct ConsultaSql {
  QString sql;
  db::Params params;
};
ConsultaSql consultaComPesquisa(const QString& filtro, const QString& campo, const QString& texto);

// The generic lookup's column widths: each column as wide as its title plus "A", the
// spare room of the grid shared among the columns by the size of their fields (text
// fields by characters; numbers and dates count 0); with no text field every column takes
// an equal share of the grid less the width of "AAAAAA".
struct ColunaDimensionada {
  int larguraTitulo;  // the text width of the title followed by "A"
  int tamanhoCampo;   // characters of a text field, 0 otherwise
};
struct GradeDimensionada {
  int larguraCliente;    // the grid's client width
  int larguraGrade;      // the grid's whole width
  int larguraAAAAAA;     // the text width of "AAAAAA"
  bool linhasColunas;    // the grid draws column lines
  bool indicador;        // the grid shows an indicator column
};
QList<int> DimensionarGrid(const QList<ColunaDimensionada>& colunas, const GradeDimensionada& grade);

}  // namespace murav::registers
