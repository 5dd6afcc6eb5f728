/*
 * Gives each register list the same write rules and saves its changes in one transaction.
 * preparaListaRegistro must run before the list is used; temAlteracoes and gravaLista then read
 * the list's state.
 */
#include "registers/register_list.h"

#include "core/base/app_exception.h"
#include "platform/db/transaction_guard.h"

namespace murav::registers {

void preparaListaRegistro(db::ClientDataSet& lista, db::Connection& conexao, const QString& tabela,
                          db::UpdateMode modo) {
  lista.setRunner(&conexao);
  lista.setTableName(tabela);
  lista.setUpdateMode(modo);
  // Returning false from these hooks refuses the action, so the list only ever changes rows it has
  // loaded.
  lista.beforeInsert = [](db::ClientDataSet&) { return false; };
  lista.beforeDelete = [](db::ClientDataSet&) { return false; };
  // The translator tells the person; the row keeps what was typed, to be corrected.
  lista.onPostError = [](db::ClientDataSet&, const Error& e) {
    TrataErro(e.message());
    return db::PostErrorAction::Abort;
  };
  lista.onUpdateError = [](db::ClientDataSet&, const Error& e, db::UpdateKind) {
    TrataErro(e.message());
    return db::UpdateErrorResponse::Fail;
  };
  // Correct leaves each refused row with its change pending, so a later save tries it again.
  lista.onReconcileError = [](db::ClientDataSet&, const Error&, db::UpdateKind) {
    return db::ReconcileAction::Correct;
  };
}

const QString kMsgNadaASalvar = QStringLiteral("Nenhuma alteração a salvar.");

bool temAlteracoes(const db::ClientDataSet& lista) {
  if (!lista.active()) return false;
  // A row in edit with no typed change and no pending change counts as nothing; the same row after
  // a typed change counts, as does a list holding one unapplied change.
  const bool editando = lista.state() == db::DataSetState::Edit || lista.state() == db::DataSetState::Insert;
  return (editando && lista.modified()) || lista.changeCount() > 0;
}

bool gravaLista(db::ClientDataSet& lista, db::Connection& conexao) {
  if (!lista.active()) return true;
  if (lista.state() == db::DataSetState::Edit || lista.state() == db::DataSetState::Insert) {
    try {
      // False here is the Abort returned by onPostError; the row stays in edit with what was
      // typed.
      if (!lista.post()) return false;
    } catch (const Error&) {  // the translator has already told the person why
      return false;
    }
  }
  db::TransactionGuard transacao(conexao);
  // applyUpdates(-1) tries every change and returns how many failed, so a single failure rolls all
  // of them back and the changes stay in the list. With no changes, the transaction is opened and
  // committed empty.
  if (lista.changeCount() > 0 && lista.applyUpdates(-1) > 0) {
    transacao.rollback();
    return false;
  }
  transacao.commit();
  return true;
}

}  // namespace murav::registers
