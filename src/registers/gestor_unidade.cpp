/*
 * Backs the register of managers (Gestor) and expense authorisers (ordenador) per budget unit;
 * both roles share this code, and textosPapel picks the table and texts by PapelUnidade.
 * CadastroPapel, built on CadastroRegistro with the role's list query, does several things: it
 * fills the current row's agent and unit from typed codes, refuses a save without a unit, deletes
 * a role's whole table, and records one agent for every budget unit in a single transaction.
 * sqlUnidadesOrcamentarias supplies the budget units to both the unit dialog and that bulk
 * registration.
 */
#include "registers/gestor_unidade.h"

#include "core/program/person.h"
#include "core/util/sql_conditions.h"
#include "core/util/typed_code.h"
#include "platform/db/connection.h"
#include "platform/db/transaction_guard.h"
#include "platform/value/errors.h"

namespace murav::registers {

// Function-local statics, built on the first call and shared afterwards. Any role other than
// Gestor gets the ordenador texts. The first text is the table that the list query, the delete-all
// and the bulk save use.
const TextosPapel& textosPapel(PapelUnidade papel) {
  static const TextosPapel gestor{
      QStringLiteral("VELTO_GESTOR"),
      QStringLiteral("Cadastro de Gestores por Unidade Orçamentária "),
      QStringLiteral("  Cadastro de Gestores por Unidade Orçamentária "),
      QStringLiteral("Atenção! não cadastre o mesmo gestor \rpara a mesma unidade no mesmo período!"),
      QStringLiteral("Lista de Gestores de Despesa"),
      QStringLiteral("Cadastrar Gestor para todas as Unidade Orçamentárias"),
      QStringLiteral("Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?"),
      QStringLiteral("Gestores Cadastrados Com Sucesso!"),
      QStringLiteral("Deseja Realmente Excluir Toda a Lista de Gestores?"),
      QStringLiteral("::/IDH_Topic60.htm")};
  static const TextosPapel ordenador{
      QStringLiteral("VELTO_ORDENADOR"),
      QStringLiteral("Cadastro de Ordenador de Despesa"),
      QStringLiteral("  Cadastro de Ordenadores de Despesa"),
      QStringLiteral("Atenção! não cadastre o mesmo ordenador \rpara a mesma unidade no mesmo período!"),
      QStringLiteral("Lista de Ordenadores de Despesa"),
      QStringLiteral("Cadastrar Ordenador para todas as Unidade Orçamentárias"),
      QStringLiteral("Deseja Cadastrar o Mesmo Ordenador de Despesa para Todas a Unidades Orçamentárias?"),
      QStringLiteral("Ordenadores de Despesa Cadastrados Com Sucesso!"),
      QStringLiteral("Deseja Realmente Excluir Toda a Lista de Ordenadores?"),
      QStringLiteral("::/IDH_Topic50.htm")};
  return papel == PapelUnidade::Gestor ? gestor : ordenador;
}

// The inner join on the agent hides a row whose agent no longer exists. The left join on
// TABUNIDADE still lists a row whose unit is unknown, with an empty unit name.
QString sqlListaPapel(PapelUnidade papel) {
  return QStringLiteral(
             "SELECT DISTINCT R.CODIGO, R.CODIGO_AG, A.CPF, A.NOME, R.UNIDADE, T.NOME AS \"NOME_UNIDADE\", R.DTINI, "
             "R.DTFIM FROM ") +
         textosPapel(papel).tabela +
         QStringLiteral(" R INNER JOIN VELTO_AGENTEPOLITICO A ON A.CODIGO = R.CODIGO_AG LEFT JOIN TABUNIDADE T ON "
                        "T.CODLO = R.UNIDADE");
}

// A UNION of three sources: units of budget expense fichas (EXTRA = 'N'), previous units
// (CODLO_ANT) of commitments, and previous units of 3211 commitments with a positive VADEM from
// CALCULA_APAGAR at :INICIO. UNION drops repeated units. The condition is ANDed into each of the
// three WHERE clauses. semUnidadeNaTabela turns only the third join with TABUNIDADE into a LEFT
// join.
QString sqlUnidadesOrcamentarias(const QString& condicao, bool semUnidadeNaTabela) {
  const QString e = condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao;
  return QStringLiteral(
             "SELECT DISTINCT T.PODER, T.CODLO, T.NOME FROM TABUNIDADE T INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
             "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA WHERE D.EXTRA = 'N' AND COALESCE(T.CODLO, '') <> ''") +
         e +
         QStringLiteral(
             " UNION SELECT DISTINCT SUBSTRING(P.CODLO_ANT FROM 1 FOR 2), P.CODLO_ANT, T.NOME FROM DESPES P INNER "
             "JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT LEFT JOIN DESDIS D ON D.FICHA = P.FICHA LEFT JOIN TABEMPRESA "
             "E ON E.EMPRESA = D.EMPRESA WHERE COALESCE(P.CODLO_ANT, '') <> ''") +
         e +
         QStringLiteral(
             " UNION SELECT DISTINCT SUBSTRING(P.CODLO_ANT FROM 1 FOR 2), P.CODLO_ANT, T.NOME FROM "
             "CALCULA_APAGAR(:INICIO) C INNER JOIN DESDIS D ON D.FICHA = C.FICHA INNER JOIN DESPES P ON P.PKEMP = "
             "C.PKEMP ") +
         (semUnidadeNaTabela ? QStringLiteral("LEFT") : QStringLiteral("INNER")) +
         QStringLiteral(
             " JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA WHERE "
             "(D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND COALESCE(P.CODLO_ANT, '') <> ''") +
         e + QStringLiteral(" ORDER BY 1");
}

// Always returns true; sql and params are outputs. INICIO is always bound because the third part
// of the query needs it, while CODLO is bound only for a search by code. A blank text adds no
// condition, so every unit is listed.
bool sqlDialogoUnidades(OpcaoPesquisa opcao, const QString& texto, const QDate& inicio, QString& sql,
                        db::Params& params) {
  params = {{QStringLiteral("INICIO"), inicio}};
  QString condicao;
  if (!texto.trimmed().isEmpty()) {
    switch (opcao) {
      case OpcaoPesquisa::Codigo:
        condicao = QStringLiteral("T.CODLO = CAST(:CODLO AS VARCHAR(255))");
        params.append({QStringLiteral("CODLO"), texto.trimmed()});
        break;
      case OpcaoPesquisa::ComecaCom:
        condicao = FiltroLikePalavras(u"T.NOME", texto);
        break;
      case OpcaoPesquisa::Contem:
        condicao = FiltroLikePalavras(u"T.NOME", QStringLiteral(";") + texto);
        break;
    }
  }
  sql = sqlUnidadesOrcamentarias(condicao, true);
  return true;
}

CadastroPapel::CadastroPapel(PapelUnidade papel, db::ClientDataSet& registro, db::Connection& conexao)
    : CadastroRegistro(registro, conexao, sqlListaPapel(papel)), papel_(papel), conexao_(conexao) {}

void CadastroPapel::buscaAgente(const QString& codigo) {
  if (codigo.trimmed().isEmpty()) return;
  // A code that is no number the column holds names no agent, and reaches no statement.
  const CodigoLido lido = leCodigo(codigo);
  DataPacket p;
  // An unreadable code leaves p without rows, so it takes the not-found path below: all three
  // fields are cleared and the message is shown.
  if (lido.valido())
    p = conexao_.select(QStringLiteral("SELECT CODIGO, CPF, NOME FROM VELTO_AGENTEPOLITICO WHERE CODIGO = :CODIGO"),
                        {{QStringLiteral("CODIGO"), Value(lido.numero)}});
  db::ClientDataSet& r = registro();
  if (!p.rows.isEmpty()) {
    r.fieldByName(u"CODIGO_AG").setValue(p.rows.at(0).at(0));
    r.fieldByName(u"CPF").setValue(p.rows.at(0).at(1));
    r.fieldByName(u"NOME").setValue(p.rows.at(0).at(2));
    return;
  }
  for (const char16_t* f : {u"CODIGO_AG", u"CPF", u"NOME"}) r.fieldByName(f).clear();
  person().show(QStringLiteral("MURAV"), QStringLiteral("Código do Agente Político não Encontrada!"), MessageIcon::None);
}

void CadastroPapel::buscaUnidade(const QString& codigo) {
  if (codigo.trimmed().isEmpty()) return;
  // The trimmed code is bound as VARCHAR; a unit whose PODER is 99 is never found.
  const DataPacket p = conexao_.select(
      QStringLiteral("SELECT DISTINCT CODLO, NOME FROM TABUNIDADE WHERE PODER <> 99 AND CODLO = CAST(:CODLO AS "
                     "VARCHAR(255))"),
      {{QStringLiteral("CODLO"), codigo.trimmed()}});
  db::ClientDataSet& r = registro();
  if (!p.rows.isEmpty()) {
    r.fieldByName(u"UNIDADE").setValue(p.rows.at(0).at(0));
    r.fieldByName(u"NOME_UNIDADE").setValue(p.rows.at(0).at(1));
    return;
  }
  r.fieldByName(u"UNIDADE").clear();
  r.fieldByName(u"NOME_UNIDADE").clear();
  person().show(QStringLiteral("MURAV"), QStringLiteral("Unidade Orçamentária não Encontrada!"), MessageIcon::None);
}

CadastroRegistro::Salvamento CadastroPapel::salvaPapel() {
  db::ClientDataSet& r = registro();
  // Only a row in Edit or Insert is checked; a row being browsed goes straight to the base save.
  const bool editando = r.state() == db::DataSetState::Edit || r.state() == db::DataSetState::Insert;
  // Every row names its unit: the court's files and the main window's check expect one.
  if (editando && r.fieldByName(u"UNIDADE").asString().trimmed().isEmpty()) {
    person().show(QStringLiteral("Atenção"),
                  QStringLiteral("Selecione a Unidade Orçamentária Antes de Continuar!, Operação Cancelada."),
                  MessageIcon::Warning);
    return Salvamento::Recusado;
  }
  return salva();
}

bool CadastroPapel::excluiTodos() {
  const TextosPapel& t = textosPapel(papel_);
  if (person().ask(QStringLiteral("MURAV"), t.perguntaExcluirTodos, MessageIcon::Question, Buttons::YesNo) != mrYes)
    return false;
  // Removes every row of the role's table, for every unit and period, then reloads the list.
  conexao_.execute(QStringLiteral("DELETE FROM ") + t.tabela);
  reabreLista();
  person().show(QStringLiteral("MURAV"), QStringLiteral("Operação Realizada com Sucesso!"), MessageIcon::None);
  return true;
}

bool CadastroPapel::cadastraTodas(const QString& agente, const QDate& dtini, const QDate& dtfim, int fiscal) {
  const TextosPapel& t = textosPapel(papel_);
  if (agente.trimmed().isEmpty()) {
    person().show(QStringLiteral("MURAV"),
                  QStringLiteral("Selecione um Agente Político Antes de Continuar!, Operação Cancelada."),
                  MessageIcon::None);
    return false;
  }
  if (!dtini.isValid()) {
    person().show(QStringLiteral("MURAV"), QStringLiteral("Data Inicial não pode Ser Vázia!, Operação Cancelada."),
                  MessageIcon::None);
    return false;
  }
  if (person().ask(QStringLiteral("MURAV"), t.perguntaTodas, MessageIcon::Question, Buttons::YesNo) != mrYes)
    return false;
  // This call uses the INNER join, so only units that TABUNIDADE knows are registered. INICIO is
  // the first of January of the fiscal year.
  const DataPacket unidades = conexao_.select(sqlUnidadesOrcamentarias(QString(), false),
                                              {{QStringLiteral("INICIO"), QDate(fiscal, 1, 1)}});
  if (unidades.rows.isEmpty()) {
    person().show(QStringLiteral("MURAV"), QStringLiteral("Nenhuma Unidade Orçamentária Encontrada, Operação Cancelada!"),
                  MessageIcon::None);
    return false;
  }
  db::ClientDataSet& r = registro();
  // Read once before the loop, because later units append new rows and the current row changes;
  // every unit gets the agent of the row on screen.
  const Value codigoAg = r.fieldByName(u"CODIGO_AG").value();
  try {
    // Every unit or none: a unit refused undoes the ones before it.
    db::TransactionGuard transacao(conexao_);
    for (qsizetype i = 0; i < unidades.rows.size(); ++i) {
      // The first unit fills the row on screen: it is edited when browsing, or kept as the insert
      // already open. Each later unit gets a new row appended after abreCodigo(0).
      if (i > 0) {
        abreCodigo(0);
        r.append();
      } else if (r.state() == db::DataSetState::Browse) {
        r.edit();
      }
      // The edited row keeps the code it has: a stored row is never re-keyed.
      if (r.state() == db::DataSetState::Insert) r.fieldByName(u"CODIGO").setAsInteger(0);
      r.fieldByName(u"CODIGO_AG").setValue(codigoAg);
      r.fieldByName(u"UNIDADE").setValue(unidades.rows.at(i).at(1));
      r.fieldByName(u"DTINI").setAsDate(dtini);
      dtfim.isValid() ? r.fieldByName(u"DTFIM").setAsDate(dtfim) : r.fieldByName(u"DTFIM").clear();
      r.post();
      // A positive result means the database refused changes; returning before commit leaves the
      // transaction uncommitted, so the units already written in it are undone.
      if (r.applyUpdates(-1) > 0) return false;
    }
    transacao.commit();
  } catch (const Error&) {
    return false;
  }
  person().show(QStringLiteral("MURAV"), t.feitoTodas, MessageIcon::None);
  // Closing the row and reopening the list brings in the new row of each unit.
  registro().close();
  reabreLista();
  return true;
}

}  // namespace murav::registers
