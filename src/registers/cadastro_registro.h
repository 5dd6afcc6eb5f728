#pragma once

#include "platform/db/dataset/client_dataset.h"
#include "platform/db/statement_runner.h"

#include <QString>

namespace murav::db {
class Connection;
}

// What the people registers share: one row at a time in a register dataset of the main
// data module (read by its CODIGO parameter), a read-only list of the rows, navigation
// along the list, insertion and alteration, a save that is all or nothing. Widget-free: the
// screens hold the controls and switch browse and edit mode by what these calls answer.
namespace murav::registers {

class CadastroRegistro {
 public:
  // `registro` is the register dataset; `sqlLista` the list's starting statement;
  // `sqlNavegacao` the statement first and last read the whole list with (empty: the
  // list's current statement).
  CadastroRegistro(db::ClientDataSet& registro, db::Connection& conexao, QString sqlLista, QString sqlNavegacao = {});
  virtual ~CadastroRegistro();
  CadastroRegistro(const CadastroRegistro&) = delete;
  CadastroRegistro& operator=(const CadastroRegistro&) = delete;

  db::ClientDataSet& registro() { return registro_; }
  db::ClientDataSet cdsLista;

  // Reopens the list with its starting statement.
  void abreListaInicial();
  // Reopens the list with another statement and its bound values.
  void abreLista(const QString& sql, const db::Params& params = {});
  // Reopens the list with its current statement.
  void reabreLista();

  // Whether a row is shown (the register dataset holds one).
  bool mostrando() const;
  // Opens the row of that code in the register dataset.
  void abreCodigo(qint64 codigo);
  // Opens the list row under the cursor.
  void abreLinhaDaLista();

  // Navigation along the list; a failure shows "Erro ao Abrir o Registro!" (false).
  bool primeiro();
  bool ultimo();
  bool anterior();
  bool proximo();

  // An empty new row (CODIGO 0: the database gives the key).
  void insere();
  // The row shown into edit; false when none is shown.
  bool altera();

  enum class Salvamento {
    Salvo,     // committed, the list read again
    Recusado,  // the database refused a row: rolled back, the changes stay for correction
    Falhou,    // anything else: rolled back
  };
  // Posts the row, applies the changes in one transaction, commits and reads the list
  // again. The database's refusals are explained by the register dataset's events.
  Salvamento salva();
  // Drops the row being edited and the changes not yet saved.
  void cancela();
  // Deletes the row shown and saves.
  Salvamento exclui();
  void fecha();
  // The message of the error that made the last save or deletion fail.
  const QString& ultimoErro() const { return ultimoErro_; }

 private:
  bool navega(int passo, bool todaLista);

  db::ClientDataSet& registro_;
  db::Connection& conexao_;
  QString sqlLista_;
  QString sqlNavegacao_;
  QString ultimoErro_;
};

}  // namespace murav::registers
