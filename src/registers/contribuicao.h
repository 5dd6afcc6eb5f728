#pragma once

#include "platform/db/dataset/client_dataset.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace murav::db {
class Connection;
}

// The monthly pension contributions of each entity: employer (MURAV_CPP) and insured
// (MURAV_CPS), four rows per entity and month (regime RGPS or RPPS, normal or thirteenth
// payroll), in which the person only types amounts.
namespace murav::registers {

// "01 - Janeiro" to "12 - Dezembro".
QStringList mesesContribuicao();

class ContribuicaoPrevidencia {
 public:
  // `cpp` and `cps` are the main data module's contribution datasets.
  ContribuicaoPrevidencia(db::ClientDataSet& cpp, db::ClientDataSet& cps, db::Connection& conexao);
  ~ContribuicaoPrevidencia();
  ContribuicaoPrevidencia(const ContribuicaoPrevidencia&) = delete;
  ContribuicaoPrevidencia& operator=(const ContribuicaoPrevidencia&) = delete;

  // The entity's name; false when the code names no entity (a code that is no number the
  // column holds names none, and runs no statement).
  bool nomeEntidade(const QString& codigo, QString& nome);

  enum class Filtro { SemMes, SemEntidade, SemLinhas, Editando };
  // Checks the choice, offers to seed a month that lacks rows, and opens the month's rows
  // of both tables in edit. `mesTexto` is the drop-down's text; its first two characters
  // are the month. An entity code that names no entity is refused before anything runs.
  Filtro filtra(const QString& mesTexto, const QString& entidade, const QString& nome);

  // The twelve months' rows of one entity (filtra() checks that the code names one), in one
  // transaction: each of the 96 rows is written only when the entity does not have it yet,
  // under whatever form of its number, so seeding again never doubles a row nor loses a
  // typed amount.
  void insereDados(int entidade);

  // Both tables in one transaction; tells the person either way (also that there was
  // nothing to save, without claiming a save: false).
  bool salva();
  // Drops the changes not yet saved and closes both lists.
  void cancela();
  // After asking, deletes the entity's rows of every month from both tables, together.
  bool deleta(const QString& entidade, const QString& nome);
  void fecha();

 private:
  // The entity's number when the code names one that exists; otherwise the person is told
  // why it names none.
  std::optional<int> entidadeExistente(const QString& texto);
  void abreMes(const QString& mes, int entidade);

  db::ClientDataSet& cpp_;
  db::ClientDataSet& cps_;
  db::Connection& conexao_;
};

}  // namespace murav::registers
