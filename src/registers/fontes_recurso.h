#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"

#include <QString>

// The funding sources' court codes (FONCODIGO.FONCODIGOTCE), without windows.
namespace murav::registers {

extern const QString kMsgAlteracaoSalva;

class FontesRecurso {
 public:
  // Works on the accounting connection (the program's dm.Conexao), in a transaction of its own.
  explicit FontesRecurso(db::Connection& conexao);

  // FONCODIGOTCE, FONCODIGO, FONCODIGODESC and TIPO of every source; only the court code
  // changes.
  db::ClientDataSet cdsFonte;

  // Reopens the list on its first row.
  void abre();
  // The current source takes a picked court code; nothing on an empty list.
  void aplicaCodigo(const QString& codigo);
  // Saves every change in one transaction and says so. A change the database refuses rolls
  // the whole save back, is explained by the error translator and waits for correction.
  // Nothing to save is told as such, never as a save (false).
  bool salva();

 private:
  db::Connection& conexao_;
};

}  // namespace murav::registers
