#pragma once

#include <QList>
#include <QString>

namespace murav::db {
class ClientDataSet;
}

// The state audit court's code tables, kept as data packet files in the installation's
// court-table folder (location code "TD"). The court's own auxiliary-files package brings
// them; this program never edits a row of them, and writes only three of them, from the
// lists it carries, when an installation lacks the file.
namespace murav {

enum class TabelaTce {
  ReceitaOrcamentaria,  // budget revenue codes, deductions included; carries TIPO ("S": synthetic)
  ReceitaExtra,         // extra-budget revenue codes
  DespesaExtra,         // extra-budget expense codes
  FonteRecurso,         // funding sources
  ElementoDespesa,      // expense elements
  SubElementoDespesa,   // expense sub-elements: ELEMENTO, SUB, DESCRICAO
};

// One row of a list this program carries.
struct CodigoTce {
  QString codigo;
  QString descricao;
  bool operator==(const CodigoTce&) const = default;
};

// The file name, as the court's package spells it ("MURAV_RECEITAEXT_2015.XML").
QString nomeArquivo(TabelaTce tabela);

// The table's file in the court-table folder, found without regard to letter case; the
// name as spelled above when there is no such file yet.
QString caminhoTabela(TabelaTce tabela);
bool tabelaExiste(TabelaTce tabela);

// The list written when the file is missing: 26 rows for the extra-budget revenue and
// expense tables, 23 for the funding sources; empty for the tables only the court supplies.
const QList<CodigoTce>& listaInterna(TabelaTce tabela);
bool temListaInterna(TabelaTce tabela);

// Loads the whole file into `dados` (which takes the file's fields) and moves to its first
// row. False, and `dados` left closed, when the file is missing. A file that is not a data
// packet raises the dataset layer's error, naming the file.
bool carregaTabela(TabelaTce tabela, db::ClientDataSet& dados);

// Builds the table's built-in list in `dados` (CODIGO and DESCRICAO, text of 256), in its
// order, saves it as the table's file and leaves `dados` open on the first row.
void gravaListaInterna(TabelaTce tabela, db::ClientDataSet& dados);

// Loads the table, writing it first from the built-in list when its file is missing and
// the program carries one. False when the file is missing and cannot be built.
bool abreTabela(TabelaTce tabela, db::ClientDataSet& dados);

}  // namespace murav
