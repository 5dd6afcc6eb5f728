#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"

#include <QString>

// What the court-code registers' lists share, without windows.
namespace murav::registers {

// A register list written back to `tabela` on `conexao`: rows are neither inserted nor
// deleted (refused silently), a refused post and every row the database refuses while
// applying go through the database-error translator (a refused post then returns false
// without raising, the row still in edit), and a refused row keeps its change for
// correction.
void preparaListaRegistro(db::ClientDataSet& lista, db::Connection& conexao, const QString& tabela,
                          db::UpdateMode modo);

// Said by a save that finds nothing to write (a refused cell leaves nothing): no success is
// claimed for it.
extern const QString kMsgNadaASalvar;
// Whether the list holds something a save would write: a changed row being edited, or
// changes not yet applied.
bool temAlteracoes(const db::ClientDataSet& lista);

// Posts the row being edited and writes every change of the list in one transaction (the
// connection's own when one is active): all of it, or, when a row is refused, none of it,
// with the changes kept. True when written; false after the person was told why.
bool gravaLista(db::ClientDataSet& lista, db::Connection& conexao);

}  // namespace murav::registers
