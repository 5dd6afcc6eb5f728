#include "registers/contribuicao.h"

#include "core/database/entity_code.h"
#include "core/program/person.h"
#include "platform/db/connection.h"
#include "platform/db/transaction_guard.h"
#include "platform/text/formats.h"
#include "platform/value/errors.h"
#include "registers/register_list.h"

namespace murav::registers {
namespace {

struct Linha {
  int regime;
  const char* descRegime;
  int folha;
  const char* descFolha;
};
// The four rows of a month, in the order they are written.
constexpr Linha kLinhas[] = {{1, "RGPS", 1, "Folha normal"},
                             {1, "RGPS", 2, "Folha 13 salário"},
                             {2, "RPPS", 1, "Folha normal"},
                             {2, "RPPS", 2, "Folha 13 salário"}};

// The rows of one entity, whatever form of its number they were stored under. The code is
// text, and other programs (or this one, before) stored " 3" or "003" beside "3": the
// digits alone are found through the table's index, the forms with blanks or zeros in
// front (all of which sort below "1") through the index's range below "1", each compared
// once stripped. Blanks after the digits the engine ignores in comparisons.
QString daEntidade(const QString& alias) {
  return QStringLiteral("(%1EMPRESA = :EMPRESA OR (%1EMPRESA < '1' AND TRIM(%1EMPRESA) > '' AND "
                        "TRIM(LEADING '0' FROM TRIM(%1EMPRESA)) = :SEMZEROS))")
      .arg(alias);
}

// The entity's number as its rows are written (the digits without leading zeros), and as
// it reads stripped of every zero in front (entity 0 then reads as nothing).
db::Params paramsEntidade(int empresa) {
  return {{QStringLiteral("EMPRESA"), QString::number(empresa)},
          {QStringLiteral("SEMZEROS"), empresa == 0 ? QString() : QString::number(empresa)}};
}

// One row to write when the table has none of the entity's for the month, regime and payroll.
QString seFaltar(const QString& tabela) {
  return QStringLiteral(" FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM ") + tabela + QStringLiteral(" X WHERE ") +
         daEntidade(QStringLiteral("X.")) +
         QStringLiteral(" AND X.MES = :MES AND X.TPREGIME = :TPREGIME AND X.TPFOLHA = :TPFOLHA)");
}

}  // namespace

QStringList mesesContribuicao() { return text::mesesNumerados(); }

ContribuicaoPrevidencia::ContribuicaoPrevidencia(db::ClientDataSet& cpp, db::ClientDataSet& cps,
                                                 db::Connection& conexao)
    : cpp_(cpp), cps_(cps), conexao_(conexao) {}

ContribuicaoPrevidencia::~ContribuicaoPrevidencia() { fecha(); }

bool ContribuicaoPrevidencia::nomeEntidade(const QString& codigo, QString& nome) {
  const EntidadeDigitada e = procuraEntidade(conexao_, codigo);
  if (!e.existe) return false;
  nome = e.nome;
  return true;
}

std::optional<int> ContribuicaoPrevidencia::entidadeExistente(const QString& texto) {
  const EntidadeDigitada e = procuraEntidade(conexao_, texto);
  if (e.existe) return e.codigo;
  person().show(QStringLiteral("Erro"), e.recusa, MessageIcon::Error);
  return std::nullopt;
}

void ContribuicaoPrevidencia::abreMes(const QString& mes, int entidade) {
  for (auto [cds, tabela] : {std::pair{&cpp_, QStringLiteral("MURAV_CPP")}, std::pair{&cps_, QStringLiteral("MURAV_CPS")}}) {
    cds->close();
    cds->setCommandText(QStringLiteral("select a.* from ") + tabela + QStringLiteral(" a where a.MES = :MES and ") +
                        daEntidade(QStringLiteral("a.")) + QStringLiteral(" order by a.TPREGIME, a.TPFOLHA"));
    cds->params() = paramsEntidade(entidade) << db::Param{QStringLiteral("MES"), mes};
    cds->open();
  }
}

ContribuicaoPrevidencia::Filtro ContribuicaoPrevidencia::filtra(const QString& mesTexto, const QString& entidade,
                                                                 const QString& nome) {
  const QString mes = mesTexto.left(2);
  bool mesValido = false;
  const int n = mes.toInt(&mesValido);
  if (!mesValido || n < 1 || n > 12) {
    person().show(QStringLiteral("Erro"), QStringLiteral("Antes de filtrar um registro é necessário informar o MÊS!"),
                  MessageIcon::Error);
    return Filtro::SemMes;
  }
  if (entidade.trimmed().isEmpty()) {
    person().show(QStringLiteral("Erro"),
                  QStringLiteral("Antes de filtrar um registro é necessário informar a ENTIDADE!"), MessageIcon::Error);
    return Filtro::SemEntidade;
  }
  // Rows are read and written only for an entity that exists, one set per entity: new rows
  // under its number's digits, rows stored under another form of it found as its own and
  // kept as they are.
  const std::optional<int> empresa = entidadeExistente(entidade);
  if (!empresa) return Filtro::SemEntidade;
  abreMes(mes, *empresa);
  // A month that lacks rows in either table is offered to be completed; what it holds stays.
  if (cpp_.recordCount() < 4 || cps_.recordCount() < 4) {
    if (person().ask(QStringLiteral("Atenção"),
                     QStringLiteral("Não existem informações cadastradas para a entidade: ") + QString::number(*empresa) +
                         QStringLiteral(" - ") + nome + QStringLiteral(", Deseja incluir?"),
                     MessageIcon::Question, Buttons::YesNo) == mrYes) {
      fecha();
      insereDados(*empresa);
    }
    abreMes(mes, *empresa);
  }
  if (cpp_.isEmpty() || cps_.isEmpty()) return Filtro::SemLinhas;
  cpp_.edit();
  cps_.edit();
  return Filtro::Editando;
}

void ContribuicaoPrevidencia::insereDados(int entidade) {
  db::TransactionGuard transacao(conexao_);
  const QString cpp = QStringLiteral(
                          "INSERT INTO MURAV_CPP (TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLREMUN, VLDEVIDO, "
                          "VLCONTAB, VLBENEFICIO, VLRECOLHIDO, MES, VLRECOLHIDO_MULTAS, EMPRESA) SELECT CAST(:TPREGIME "
                          "AS INTEGER), CAST(:DESCREGIME AS VARCHAR(50)), CAST(:TPFOLHA AS INTEGER), CAST(:DESCFOLHA AS "
                          "VARCHAR(50)), 0, 0, 0, 0, 0, 0, CAST(:MES AS VARCHAR(2)), 0, CAST(:EMPRESA AS VARCHAR(10))") +
                      seFaltar(QStringLiteral("MURAV_CPP"));
  const QString cps = QStringLiteral(
                    "INSERT INTO MURAV_CPS (TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLRETIDO, VLCONTAB, "
                    "VLRECOPRIN, VLRECOMTJUROS, MES, EMPRESA) SELECT CAST(:TPREGIME AS INTEGER), CAST(:DESCREGIME AS "
                    "VARCHAR(50)), CAST(:TPFOLHA AS INTEGER), CAST(:DESCFOLHA AS VARCHAR(50)), 0, 0, 0, 0, 0, CAST(:MES "
                    "AS VARCHAR(2)), CAST(:EMPRESA AS VARCHAR(10))") +
                      seFaltar(QStringLiteral("MURAV_CPS"));
  for (const QString& sql : {cpp, cps}) {
    for (int mes = 1; mes <= 12; ++mes) {
      for (const Linha& l : kLinhas) {
        conexao_.execute(sql, paramsEntidade(entidade)
                                  << db::Params{{QStringLiteral("TPREGIME"), l.regime},
                                                {QStringLiteral("DESCREGIME"), QString::fromUtf8(l.descRegime)},
                                                {QStringLiteral("TPFOLHA"), l.folha},
                                                {QStringLiteral("DESCFOLHA"), QString::fromUtf8(l.descFolha)},
                                                {QStringLiteral("MES"), QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))}});
      }
    }
  }
  transacao.commit();
}

bool ContribuicaoPrevidencia::salva() {
  if (!temAlteracoes(cpp_) && !temAlteracoes(cps_)) {
    person().show(QStringLiteral("MURAV"), kMsgNadaASalvar, MessageIcon::None);
    return false;
  }
  bool ok = true;
  try {
    // Both tables or neither: each keeps its changes until both are committed, so a refusal
    // of the second leaves the first's still to be saved with it.
    db::TransactionGuard transacao(conexao_);
    for (db::ClientDataSet* cds : {&cpp_, &cps_}) {
      if (!cds->active()) continue;
      if (cds->state() == db::DataSetState::Edit || cds->state() == db::DataSetState::Insert) cds->post();
      if (cds->changeCount() > 0 && cds->applyUpdates(-1, db::ClientDataSet::MergeApplied::AfterCommit) > 0) ok = false;
    }
    if (ok) {
      transacao.commit();
      for (db::ClientDataSet* cds : {&cpp_, &cps_})
        if (cds->active()) cds->mergeChangeLog();
    }
  } catch (const Error&) {
    ok = false;
  }
  if (!ok) {
    person().show(QStringLiteral("MURAV"),
                  QStringLiteral("Erro ao salvar a alteração. Entre em contato com o suporte do sistema!"),
                  MessageIcon::None);
    return false;
  }
  person().show(QStringLiteral("MURAV"), QStringLiteral("Alteração Salva Com Sucesso!"), MessageIcon::None);
  return true;
}

void ContribuicaoPrevidencia::cancela() {
  for (db::ClientDataSet* cds : {&cpp_, &cps_}) {
    if (!cds->active()) continue;
    cds->cancel();
    cds->cancelUpdates();
    cds->close();
  }
}

bool ContribuicaoPrevidencia::deleta(const QString& entidade, const QString& nome) {
  const std::optional<int> empresa = entidadeExistente(entidade);
  if (!empresa) return false;
  if (person().ask(QStringLiteral("Atenção"),
                   QStringLiteral("Deseja excluir informações da entidade: ") + QString::number(*empresa) +
                       QStringLiteral(" - ") + nome + QStringLiteral("?"),
                   MessageIcon::Question, Buttons::YesNo) != mrYes)
    return false;
  {
    db::TransactionGuard transacao(conexao_);
    for (const QString& tabela : {QStringLiteral("MURAV_CPP"), QStringLiteral("MURAV_CPS")})
      conexao_.execute(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + daEntidade(QString()),
                       paramsEntidade(*empresa));
    transacao.commit();
  }
  cancela();
  return true;
}

void ContribuicaoPrevidencia::fecha() {
  cpp_.close();
  cps_.close();
}

}  // namespace murav::registers
