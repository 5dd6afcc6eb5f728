/*
 * Prints the current-account statement over a period, using the filter members (account, bank,
 * dates, order, discount filter, cash exclusion) set before IMPRIMIR. monta builds the one query
 * over the EXTRATO procedure for both the one-row probe and the report's data set, so both see the
 * same rows; it checks the typed dates there and throws on a bad one. The listing groups entries
 * by account, with the previous balance in the group header, debit, credit and running balance per
 * entry, and sums per account and overall. It also answers whether a typed account or bank code is
 * on record.
 */
#include "reports/annexes/bank_statement.h"

#include "core/program/person.h"
#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "reports/annexes/annex_chooser.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// Two decimals with a group separator, and a minus sign before negatives.
const QString kValor = QStringLiteral("#,0.00;-#,0.00");

// An 8-point Arial data field, 4 high, with an optional display format.
Component campo(const QString& nome, const QString& origem, double x, double y, double w, const QString& formato = {},
                bool negrito = false) {
  Component c = dataField(nome, origem, formato);
  c.withFont(QStringLiteral("Arial"), 8).bold(negrito);
  return c.at(x, y, w, 4);
}

ReportLayout layoutExtrato() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("RELATORIO"), QStringLiteral("Extrato de Contas Correntes"), Paper::A4,
                                 Orientation::Landscape, QStringLiteral("cdsMovimento"));
  const double w = larguraUtil(l.page);
  Band& h = cabecalhoDoAnexo(l, QString(), QStringLiteral("EXTRATO DE CONTAS CORRENTES"), {});
  (void)h;
  // The value columns are 32 wide, counted from the right, and the history fills what is left
  // after 84; on a useful width of 277, history spans 84–181 and debit, credit and balance start
  // at 181, 213 and 245.
  const double v = 32;
  // Columns: entry, date, order, cheque, history, debit, credit, balance.
  const QList<Coluna> cols{
      {{QStringLiteral("NLanc")}, 0, 16, false},
      {{QStringLiteral("Dtlan")}, 16, 20, false},
      {{QStringLiteral("Ordem")}, 36, 20, false},
      {{QStringLiteral("Cheque")}, 56, 28, false},
      {{QStringLiteral("Histórico")}, 84, w - 84 - 3 * v, false},
      {{QStringLiteral("Debito")}, w - 3 * v, v, true},
      {{QStringLiteral("Crédito")}, w - 2 * v, v, true},
      {{QStringLiteral("Saldo")}, w - v, v, true},
  };
  // One group per account. Its 26-high header holds the bank and agency line at 1, the account
  // line at 6, the titles at 11 and the previous balance at 21, right-aligned in the balance
  // column.
  Group& g = l.addGroup(QStringLiteral("grpConta"), QStringLiteral("CONTA"));
  Band& gh = g.setHeader(26, QStringLiteral("ContaCabecalho"));
  gh.add(rotulo(QStringLiteral("lblBanco"), QStringLiteral("Banco:"), 0, 1, 14));
  gh.add(campo(QStringLiteral("dbBanco"), QStringLiteral("BANCO"), 14, 1, 10, {}, true));
  gh.add(campo(QStringLiteral("dbBancoNome"), QStringLiteral("BANCONOME"), 25, 1, 90, {}, true));
  gh.add(rotulo(QStringLiteral("lblAgencia"), QStringLiteral("Agência:"), 120, 1, 16));
  gh.add(campo(QStringLiteral("dbAgencia"), QStringLiteral("AGENCIA"), 136, 1, 20, {}, true));
  gh.add(rotulo(QStringLiteral("lblConta"), QStringLiteral("Conta:"), 0, 6, 14));
  gh.add(campo(QStringLiteral("dbConta"), QStringLiteral("CONTA"), 14, 6, 24, {}, true));
  gh.add(rotulo(QStringLiteral("lblTraco"), QStringLiteral("-"), 38, 6, 3));
  gh.add(campo(QStringLiteral("dbTitco"), QStringLiteral("TITCO"), 41, 6, 100, {}, true));
  faixaDeTitulos(gh, 11, cols, w, QStringLiteral("TituloConta"));
  gh.add(rotulo(QStringLiteral("lblSaldoAnterior"), QStringLiteral("Saldo Anterior . . . "), cols[4].esquerda, 21, 60));
  gh.add(campo(QStringLiteral("dbSaldoA"), QStringLiteral("SALDOA"), w - v + 0.5, 21, v - 1, kValor, true).alignRight());

  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  // The entry number is padded with zeros to five digits.
  d.add(campo(QStringLiteral("dbNlanc"), QStringLiteral("NLANC"), 0.5, 0.5, 15, QStringLiteral("00000")));
  d.add(campo(QStringLiteral("dbData"), QStringLiteral("DATA"), 16.5, 0.5, 19, QStringLiteral("dd/mm/yyyy")));
  d.add(campo(QStringLiteral("dbOrdem"), QStringLiteral("ORDEM"), 36.5, 0.5, 19));
  d.add(campo(QStringLiteral("dbCheqn"), QStringLiteral("CHEQN"), 56.5, 0.5, 27));
  d.add(campoDaColuna(QStringLiteral("dbHisto"), QStringLiteral("HISTO"), cols[4]));
  // Three values start at column index 5: debit, credit and running balance.
  valoresNaLinha(d, 0.5, cols, 5, {QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("SALDO")}, false);

  Band& gf = g.setFooter(12, QStringLiteral("ContaRodape"));
  gf.add(horizontalLine(QStringLiteral("linhaConta")).at(0, 0.3, w, 0.2));
  gf.add(rotulo(QStringLiteral("lblTotalConta"), QStringLiteral("Total . . "), cols[4].esquerda, 1, 40));
  somasNaLinha(gf, 1, cols, 5, {QStringLiteral("DEBIT"), QStringLiteral("CREDIT")}, g.name);
  gf.add(rotulo(QStringLiteral("lblSaldoAtual"), QStringLiteral("Saldo Atual . . . "), cols[4].esquerda, 6, 60));
  gf.add(campo(QStringLiteral("dbSaldoAtual"), QStringLiteral("SALDO"), w - v + 0.5, 6, v - 1, kValor, true).alignRight());

  Band& s = l.setSummary(8, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaGeral")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("Total Geral . . "), cols[4].esquerda, 1, 40));
  // No group name is given here, so these totals cover every entry in the period.
  somasNaLinha(s, 1, cols, 5, {QStringLiteral("DEBIT"), QStringLiteral("CREDIT")});
  rodapeDoAnexo(l);
  return l;
}

// A missing or invalid date throws its message, so no query is ever built with a null date.
QDate dataDoExtrato(const QString& texto, bool inicial) {
  const QString problema = problemaDaDataDoExtrato(texto, inicial);
  if (!problema.isEmpty()) throw Error(problema);
  return dataDigitada(texto);
}

}  // namespace

// Blanks and separators alone ask for the date, and text that is not a date is named invalid; for
// example, "31/02/2024" as the end date gives "Data final : 31/02/2024 inválida". A valid date
// gives an empty string.
QString problemaDaDataDoExtrato(const QString& texto, bool inicial) {
  const QString qual = inicial ? QStringLiteral("inicial") : QStringLiteral("final");
  if (semData(texto)) return QStringLiteral("Entre com a data %1").arg(qual);
  if (!dataDigitada(texto).isValid()) return QStringLiteral("Data %1 : %2 inválida").arg(qual, texto.trimmed());
  return {};
}

Tdm_Extrato::Tdm_Extrato()
    : TdmRelatorio(QStringLiteral("Extrato"), Referencia::Periodo), cdsMovimento(*Conexao(), QStringLiteral("cdsMovimento")) {
  relatorio.setLayout(layoutExtrato());
  // The entry's order: its payment order, revenue order or transfer, whichever it has.
  cdsMovimento.calcula(QStringLiteral("ORDEM"), [](const ConsultaRelatorio& r) {
    // The checks run in order: payment order, then revenue order, then transfer. The first that is
    // not null and not zero wins, so ORDPG null and ORDCRE 42 gives "OC 00042".
    for (const auto& [campo, prefixo] : {std::pair{u"ORDPG", "OP"}, std::pair{u"ORDCRE", "OC"}, std::pair{u"NTRANSF", "TR"}}) {
      const Value v = r.value(campo);
      if (!v.isNull() && v.asInteger() != 0)
        return Value(QStringLiteral("%1 %2").arg(QLatin1String(prefixo)).arg(v.asInteger(), 5, 10, QLatin1Char('0')));
    }
    return Value(QString());
  });
  relatorio.setDataSource(QStringLiteral("cdsMovimento"), cdsMovimento);
}

void Tdm_Extrato::monta(ConsultaRelatorio& consulta, const QString& colunas) const {
  // Both dates are checked before any SQL is set, so a bad date throws here whether the call comes
  // from the probe or from the report.
  const QDate ini = dataDoExtrato(datainicial, true);
  const QDate fim = dataDoExtrato(datafinal, false);
  consulta.setSql(QStringLiteral("SELECT ") + colunas +
                  QStringLiteral(" FROM EXTRATO(:CONTA, :BANCO, :INI, :FIM, 'A', :ORDEM, :FILTRO) A "
                                 "INNER JOIN DESCON C ON A.CONTA = C.CONTA ") +
                  (CHCAIXA ? QStringLiteral("WHERE C.BALCO NOT LIKE '3111%' ") : QString()));
  // A blank account or bank is passed to the procedure as "%" rather than as an empty string.
  consulta.setParam(u"CONTA", CONTA.trimmed().isEmpty() ? QStringLiteral("%") : CONTA.trimmed());
  consulta.setParam(u"BANCO", BANCO.trimmed().isEmpty() ? QStringLiteral("%") : BANCO.trimmed());
  consulta.setParam(u"INI", ini);
  consulta.setParam(u"FIM", fim);
  // "V" when chordem starts with v or V, and "C" otherwise.
  consulta.setParam(u"ORDEM", chordem.left(1).toUpper() == QStringLiteral("V") ? QStringLiteral("V") : QStringLiteral("C"));
  consulta.setParam(u"FILTRO", checkdesconto ? QStringLiteral("D") : QString());
}

QString Tdm_Extrato::periodoIncompleto() const {
  const QString inicio = problemaDaDataDoExtrato(datainicial, true);
  // The start date's problem comes first, then the end date's; the result is empty when both are
  // fine, so a caller can check without catching.
  return inicio.isEmpty() ? problemaDaDataDoExtrato(datafinal, false) : inicio;
}

namespace {

bool existe(db::Connection& conexao, const QString& sql, const QString& codigo) {
  db::Query q(conexao, QStringLiteral("qrAtualiza"));
  q.setSql(sql);
  q.setParam(u"CODIGO", codigo);
  try {
    q.open();
  } catch (const DatabaseError& e) {
    // A code typed longer than the column holds is in no row (the engine refuses to compare
    // it rather than answer none).
    if (e.sqlCode() == -303) return false;
    // Any other database error reaches the caller.
    throw;
  }
  // The code exists when the lookup returns at least one row.
  return !q.eof();
}

}  // namespace

bool contaCadastrada(db::Connection& conexao, const QString& conta) {
  return existe(conexao, QStringLiteral("select conta from descon where conta = :CODIGO"), conta);
}

bool bancoCadastrado(db::Connection& conexao, const QString& banco) {
  return existe(conexao, QStringLiteral("select nome from bancos where banco = :CODIGO"), banco);
}

void Tdm_Extrato::IMPRIMIR() {
  // The probe shares monta with the report but fetches only the first entry number, so an empty
  // period costs one row; a bad date throws here, before any message is shown.
  ConsultaRelatorio existe(*Conexao(), QStringLiteral("qrExiste"));
  monta(existe, QStringLiteral("FIRST 1 A.NLANC"));
  existe.first();
  const bool vazio = existe.eof();
  existe.fecha();
  // With no movement in the period, only a message is shown and nothing prints.
  if (vazio) {
    person().show(QString(), QStringLiteral("Não existe movimentação no periodo especificado!"), MessageIcon::None);
    return;
  }
  imprime();
}

void Tdm_Extrato::prepara(const EmpresaRelatorio&) {
  // chpage decides, before each run, whether each account starts a new page.
  relatorio.layout().groups.front().newPage = chpage;
  monta(cdsMovimento, QStringLiteral("A.*, C.AGENCIA"));
}

void Tdm_Extrato::preencheCabecalho(const EmpresaRelatorio& empresa) {
  TdmRelatorio::preencheCabecalho(empresa);
  // The period is printed just as it was typed, with slashes.
  relatorio.setText(u"MesRef", QStringLiteral("Periodo de ") + datainicial + QStringLiteral(" ate ") + datafinal);
}

}  // namespace murav::reports
