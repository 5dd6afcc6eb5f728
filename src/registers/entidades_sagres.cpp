#include "registers/entidades_sagres.h"

#include "core/program/person.h"
#include "platform/db/transaction_guard.h"
#include "registers/register_list.h"

namespace murav::registers {

const QString kMsgNaoSalvouRelacionamento = QStringLiteral("Não Foi Possivel Salvar o Relacionamento:\r");

namespace {

using db::ClientDataSet;
using db::FieldDefinition;

FieldDefinition fixo(const char16_t* nome, FieldType tipo, int tamanho, bool chave) {
  FieldDefinition f = FieldDefinition::data(QString::fromUtf16(nome), tipo, tamanho, true);
  f.inKey = chave;
  f.inUpdate = false;
  f.readOnly = true;
  return f;
}

}  // namespace

EntidadesSagres::EntidadesSagres(db::Connection& conexao) : cdsEntidade(QStringLiteral("cdsEntidade")), conexao_(conexao) {
  cdsEntidade.setCommandText(QStringLiteral("select * from TABEMPRESA"));
  // By the entity and the code it had: a code another user changed meanwhile is refused.
  preparaListaRegistro(cdsEntidade, conexao_, QStringLiteral("TABEMPRESA"), db::UpdateMode::WhereChanged);
  cdsEntidade.addField(fixo(u"EMPRESA", FieldType::Integer, 0, true));
  cdsEntidade.addField(fixo(u"NOME", FieldType::String, 80, false));
  cdsEntidade.addField(FieldDefinition::data(QStringLiteral("CODAUDESP"), FieldType::Integer));
  cdsEntidade.afterPost = [this](ClientDataSet&) { salva(); };
}

void EntidadesSagres::abre() {
  cdsEntidade.close();
  cdsEntidade.open();
  cdsEntidade.first();
}

bool EntidadesSagres::salva() {
  // Posting the row being edited saves it too; that inner save is this one.
  if (salvando_ || !cdsEntidade.active() || cdsEntidade.isEmpty()) return true;
  salvando_ = true;
  struct Fim {
    bool& f;
    ~Fim() { f = false; }
  } fim{salvando_};

  try {
    if (cdsEntidade.state() == db::DataSetState::Edit) cdsEntidade.post();
    if (cdsEntidade.changeCount() == 0) return true;
    const Value empresa = cdsEntidade.fieldByName(u"EMPRESA").value();
    const db::Params chave{{QStringLiteral("EMPRESA"), empresa, FieldType::Integer}};

    db::TransactionGuard transacao(conexao_);
    const DataPacket travas =
        conexao_.select(QStringLiteral("select trava, travadiario from tabempresa where empresa = :EMPRESA"), chave);
    const Value trava = travas.rows.isEmpty() ? Value() : travas.rows[0][0];
    const Value travaDiario = travas.rows.isEmpty() ? Value() : travas.rows[0][1];
    conexao_.execute(QStringLiteral("update tabempresa set travadiario = Null, trava = Null where empresa = :EMPRESA"),
                     chave);
    // The codes stay in the log until the lock dates are back and all is committed: a
    // failure below leaves them to be saved again.
    if (cdsEntidade.applyUpdates(-1, db::ClientDataSet::MergeApplied::AfterCommit) > 0) {
      // The translator has told the person why; nothing of this save stays.
      transacao.rollback();
      return false;
    }
    if (!travaDiario.isNull())
      conexao_.execute(QStringLiteral("update tabempresa set travadiario = :DATA where empresa = :EMPRESA"),
                       {{QStringLiteral("DATA"), travaDiario, FieldType::Date}, chave[0]});
    if (!trava.isNull())
      conexao_.execute(QStringLiteral("update tabempresa set trava = :DATA where empresa = :EMPRESA"),
                       {{QStringLiteral("DATA"), trava, FieldType::Date}, chave[0]});
    transacao.commit();
    cdsEntidade.mergeChangeLog();
    return true;
  } catch (const Error& e) {
    person().show(QStringLiteral("MURAV"), kMsgNaoSalvouRelacionamento + e.message(), MessageIcon::None);
    return false;
  }
}

}  // namespace murav::registers
