#include "registers/fontes_recurso.h"

#include "core/base/app_exception.h"
#include "core/program/person.h"
#include "platform/db/transaction_guard.h"

namespace murav::registers {

const QString kMsgAlteracaoSalva = QStringLiteral("Alteração Salva Com Sucesso!");

namespace {

using db::ClientDataSet;
using db::FieldDefinition;

FieldDefinition fixo(const char16_t* nome, int tamanho, bool chave) {
  FieldDefinition f = FieldDefinition::data(QString::fromUtf16(nome), FieldType::String, tamanho, true);
  f.inKey = chave;
  f.inUpdate = false;
  f.readOnly = true;
  return f;
}

}  // namespace

FontesRecurso::FontesRecurso(db::Connection& conexao) : cdsFonte(QStringLiteral("cdsFonte")), conexao_(conexao) {
  cdsFonte.setRunner(&conexao_);
  cdsFonte.setCommandText(QStringLiteral("select * from FONCODIGO"));
  cdsFonte.setTableName(QStringLiteral("FONCODIGO"));
  // By the source and the court code it had.
  cdsFonte.setUpdateMode(db::UpdateMode::WhereChanged);
  cdsFonte.addField(FieldDefinition::data(QStringLiteral("FONCODIGOTCE"), FieldType::String, 4));
  cdsFonte.addField(fixo(u"FONCODIGO", 4, true));
  cdsFonte.addField(fixo(u"FONCODIGODESC", 250, false));
  cdsFonte.addField(fixo(u"TIPO", 1, false));
  cdsFonte.fieldByName(u"TIPO").setVisible(false);
  cdsFonte.beforeInsert = [](ClientDataSet&) { return false; };
  cdsFonte.beforeDelete = [](ClientDataSet&) { return false; };
  cdsFonte.onPostError = [](ClientDataSet&, const Error& e) {
    TrataErro(e.message());
    return db::PostErrorAction::Fail;
  };
  cdsFonte.onUpdateError = [](ClientDataSet&, const Error& e, db::UpdateKind) {
    TrataErro(e.message());
    return db::UpdateErrorResponse::Fail;
  };
  cdsFonte.onReconcileError = [](ClientDataSet&, const Error&, db::UpdateKind) { return db::ReconcileAction::Correct; };
}

void FontesRecurso::abre() {
  cdsFonte.close();
  cdsFonte.open();
  cdsFonte.first();
}

void FontesRecurso::aplicaCodigo(const QString& codigo) {
  if (!cdsFonte.active() || cdsFonte.isEmpty()) return;
  if (cdsFonte.state() != db::DataSetState::Edit) cdsFonte.edit();
  cdsFonte.fieldByName(u"FONCODIGOTCE").setAsString(codigo);
  cdsFonte.post();
}

bool FontesRecurso::salva() {
  try {
    if (cdsFonte.state() == db::DataSetState::Edit && !cdsFonte.post()) return false;
  } catch (const Error&) {  // the translator has already told the person why
    return false;
  }
  db::TransactionGuard transacao(conexao_);
  if (cdsFonte.changeCount() > 0 && cdsFonte.applyUpdates(-1) > 0) {
    transacao.rollback();
    return false;
  }
  transacao.commit();
  person().show(QStringLiteral("Atenção"), kMsgAlteracaoSalva, MessageIcon::Information);
  return true;
}

}  // namespace murav::registers
