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

const QString kFaltaCpp = QStringLiteral(
    " FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM MURAV_CPP X WHERE X.EMPRESA = :EMPRESA AND X.MES = :MES AND "
    "X.TPREGIME = :TPREGIME AND X.TPFOLHA = :TPFOLHA)");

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

std::optional<QString> ContribuicaoPrevidencia::entidadeExistente(const QString& texto) {
  const EntidadeDigitada e = procuraEntidade(conexao_, texto);
  if (e.existe) return texto.trimmed();
  person().show(QStringLiteral("Erro"), e.recusa, MessageIcon::Error);
  return std::nullopt;
}

void ContribuicaoPrevidencia::abreMes(const QString& mes, const QString& entidade) {
  for (auto [cds, tabela] : {std::pair{&cpp_, QStringLiteral("MURAV_CPP")}, std::pair{&cps_, QStringLiteral("MURAV_CPS")}}) {
    cds->close();
    cds->setCommandText(QStringLiteral("select a.* from ") + tabela +
                        QStringLiteral(" a where a.MES = :MES and a.EMPRESA = CAST(:EMPRESA AS VARCHAR(255)) order by a.TPREGIME, a.TPFOLHA"));
    cds->params() = {{QStringLiteral("MES"), mes}, {QStringLiteral("EMPRESA"), entidade}};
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
  // Rows are read and written only for an entity that exists, under the code as typed:
  // rows stored before this check keep the key they were written with.
  const std::optional<QString> codigo = entidadeExistente(entidade);
  if (!codigo) return Filtro::SemEntidade;
  const QString& empresa = *codigo;
  abreMes(mes, empresa);
  // A month that lacks rows in either table is offered to be completed; what it holds stays.
  if (cpp_.recordCount() < 4 || cps_.recordCount() < 4) {
    if (person().ask(QStringLiteral("Atenção"),
                     QStringLiteral("Não existem informações cadastradas para a entidade: ") + empresa +
                         QStringLiteral(" - ") + nome + QStringLiteral(", Deseja incluir?"),
                     MessageIcon::Question, Buttons::YesNo) == mrYes) {
      fecha();
      insereDados(empresa);
    }
    abreMes(mes, empresa);
  }
  if (cpp_.isEmpty() || cps_.isEmpty()) return Filtro::SemLinhas;
  cpp_.edit();
  cps_.edit();
  return Filtro::Editando;
}

void ContribuicaoPrevidencia::insereDados(const QString& entidade) {
  db::TransactionGuard transacao(conexao_);
  const QString cpp = QStringLiteral(
                          "INSERT INTO MURAV_CPP (TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLREMUN, VLDEVIDO, "
                          "VLCONTAB, VLBENEFICIO, VLRECOLHIDO, MES, VLRECOLHIDO_MULTAS, EMPRESA) SELECT CAST(:TPREGIME "
                          "AS INTEGER), CAST(:DESCREGIME AS VARCHAR(50)), CAST(:TPFOLHA AS INTEGER), CAST(:DESCFOLHA AS "
                          "VARCHAR(50)), 0, 0, 0, 0, 0, 0, CAST(:MES AS VARCHAR(2)), 0, CAST(:EMPRESA AS VARCHAR(10))") +
                      kFaltaCpp;
  QString cps = QStringLiteral(
                    "INSERT INTO MURAV_CPS (TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, VLRETIDO, VLCONTAB, "
                    "VLRECOPRIN, VLRECOMTJUROS, MES, EMPRESA) SELECT CAST(:TPREGIME AS INTEGER), CAST(:DESCREGIME AS "
                    "VARCHAR(50)), CAST(:TPFOLHA AS INTEGER), CAST(:DESCFOLHA AS VARCHAR(50)), 0, 0, 0, 0, 0, CAST(:MES "
                    "AS VARCHAR(2)), CAST(:EMPRESA AS VARCHAR(10))") +
                QString(kFaltaCpp).replace(QStringLiteral("MURAV_CPP"), QStringLiteral("MURAV_CPS"));
  for (const QString& sql : {cpp, cps}) {
    for (int mes = 1; mes <= 12; ++mes) {
      for (const Linha& l : kLinhas) {
        conexao_.execute(sql, {{QStringLiteral("TPREGIME"), l.regime},
                               {QStringLiteral("DESCREGIME"), QString::fromUtf8(l.descRegime)},
                               {QStringLiteral("TPFOLHA"), l.folha},
                               {QStringLiteral("DESCFOLHA"), QString::fromUtf8(l.descFolha)},
                               {QStringLiteral("MES"), QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))},
                               {QStringLiteral("EMPRESA"), entidade}});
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
  const std::optional<QString> codigo = entidadeExistente(entidade);
  if (!codigo) return false;
  const QString& empresa = *codigo;
  if (person().ask(QStringLiteral("Atenção"),
                   QStringLiteral("Deseja excluir informações da entidade: ") + empresa + QStringLiteral(" - ") + nome +
                       QStringLiteral("?"),
                   MessageIcon::Question, Buttons::YesNo) != mrYes)
    return false;
  {
    db::TransactionGuard transacao(conexao_);
    const db::Params p{{QStringLiteral("EMPRESA"), empresa}};
    conexao_.execute(QStringLiteral("DELETE FROM MURAV_CPP WHERE EMPRESA = CAST(:EMPRESA AS VARCHAR(255))"), p);
    conexao_.execute(QStringLiteral("DELETE FROM MURAV_CPS WHERE EMPRESA = CAST(:EMPRESA AS VARCHAR(255))"), p);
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
