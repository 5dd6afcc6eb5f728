/*
 * Builds two cash annexes, TC-04 and TC-07, and feeds each layout from a report query plus per-key
 * measures. Each constructor fixes the layout and registers the derived fields. The derived fields
 * are computed from values already on the row. `prepara` binds the period's dates to the measures
 * and fills the lookup tables before it gives the main query its SQL, so those lookups are ready
 * when rows are read. In TC-04, each row's sums come from four measures matched by balance code.
 * In TC-07, the earlier balance comes from one measure, the running balance from a window sum, and
 * commitment and document text from `pagos_`, which `prepara` rebuilds and `fecha` clears.
 */
#include "reports/annexes/cash_annexes.h"

#include "platform/db/query.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// The balance codes of extra-budget fichas, read once as a small table: many fichas share a
// code, so joining the fichas themselves would multiply the entries, and a subquery per
// entry would read the fichas again for each.
const QString kCodigosExtra = QStringLiteral(
    "INNER JOIN (SELECT DISTINCT D.BALCO FROM DESDIS D WHERE D.EXTRA = 'S') X ON X.BALCO = C.BALCO");

// The sum of one column of the daily entries per balance code, over the dates `quando`
// admits; only codes of extra-budget fichas, the ones the annex lists.
QString somaPorConta(const char* coluna, const char* quando) {
  // For example, `somaPorConta("CREDI", "C.DATAE < :Inicio")` gives `SELECT C.BALCO, SUM(C.CREDI)
  // FROM CONDIA C INNER JOIN (...) X ON X.BALCO = C.BALCO WHERE C.DATAE < :Inicio GROUP BY
  // C.BALCO`. The `:Inicio`/`:Fim` placeholders are bound only when `prepara` opens the measure.
  return QStringLiteral("SELECT C.BALCO, SUM(C.%1) FROM CONDIA C %2 WHERE %3 GROUP BY C.BALCO")
      .arg(QLatin1String(coluna), kCodigosExtra, QLatin1String(quando));
}

// Six value columns of width 32 sit flush right, and the description takes whatever width is left.
// With a usable width of 277, the description is 277 - 192 = 85 wide and the first value column
// starts at 85.
ReportLayout layoutAnexoIV() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-04 - Balancete Extra Orçamentário"),
                                 Paper::A4, Orientation::Landscape, QStringLiteral("qrAnalitico"));
  const double w = larguraUtil(l.page);
  const double v = 32;
  const QString devedor = QStringLiteral("Devedor");
  const QString credor = QStringLiteral("Credor");
  const QString ativo = QStringLiteral("Ativo Realizado");
  const QString passivo = QStringLiteral("Passivo Financ.");
  const QList<Coluna> cols{
      {{QString(), QString(), QStringLiteral("Descrição")}, 0, w - 6 * v, false},
      {{QString(), devedor, ativo}, w - 6 * v, v, true},
      {{QString(), credor, passivo}, w - 5 * v, v, true},
      {{QString(), QStringLiteral("Débito"), QStringLiteral("Receita")}, w - 4 * v, v, true},
      {{QString(), QStringLiteral("Crédito"), QStringLiteral("Despesa")}, w - 3 * v, v, true},
      {{QString(), devedor, ativo}, w - 2 * v, v, true},
      {{QString(), credor, passivo}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-04"), QStringLiteral("BALANCETE EXTRA ORÇAMENTARIO"), cols);
  const QStringList grupos{QStringLiteral("Saldo Anterior"), QStringLiteral("Movimento do Período"),
                           QStringLiteral("Saldo Atual")};
  // Each group caption spans two value columns (width 2v = 64). For i = 0, 1 and 2 it starts at w
  // - 6v, w - 4v and w - 2v, which puts it over columns 1–2, 3–4 and 5–6.
  for (int i = 0; i < 3; ++i)
    h.add(rotulo(QStringLiteral("lblGrupo%1").arg(i), grupos[i], w - (6 - 2 * i) * v, 33.5, 2 * v).alignCenter());

  // The columns hold, in order: the earlier credits and debits, the period's credits and
  // debits, and the resulting balance, a debit one under "Devedor" and a credit one under
  // "Credor".
  const QStringList valores{QStringLiteral("AntCre"),    QStringLiteral("AntDeb"),  QStringLiteral("Inscricao"),
                            QStringLiteral("Baixa"),     QStringLiteral("AtuCred"), QStringLiteral("AtuDev")};
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbTitco"), QStringLiteral("titco"), cols[0]));
  // The six fields are placed into `cols[1]` to `cols[6]` in the order of `valores`. The summary
  // totals that same list, so a column's total stays under its own column.
  valoresNaLinha(d, 0.5, cols, 1, valores);

  Band& s = l.setSummary(34, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("Total Geral"), 0.5, 1, 40));
  somasNaLinha(s, 1, cols, 1, valores);
  assinaturas(s, 20, w);
  rodapeDoAnexo(l);
  return l;
}

// "-" for a negative amount, "+" otherwise.
Value sinal(const Decimal& v) { return Value(QString(v < Decimal() ? u'-' : u'+')); }
// Pairs with `sinal`: the amount prints unsigned and its sign prints in the narrow column beside
// it. For example, -150.00 prints as 150.00 with "-".
Value absoluto(const Decimal& v) { return Value(v < Decimal() ? -v : v); }

Component texto(const QString& nome, const QString& campo, double x, double y, double w, bool negrito = false) {
  Component c = dataField(nome, campo);
  c.withFont(QStringLiteral("Arial"), 8).bold(negrito);
  return c.at(x, y, w, 4);
}

// Two decimals with thousands grouping, aligned right so the decimal points of stacked amounts
// line up.
Component valor(const QString& nome, const QString& campo, double x, double y, double w, bool negrito = false) {
  return texto(nome, campo, x, y, w, negrito).withFormat(QStringLiteral("#,0.00;-#,0.00")).alignRight();
}

// The counterpart column takes the width left between x = 118 and the 34-wide value area. The
// value is 29 wide at w - 34, and its sign sits in the last 5 units at w - 5.
ReportLayout layoutAnexoVII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-07 - Razão de Banco/Caixa"),
                                 Paper::Letter, Orientation::Portrait, QStringLiteral("qrContas"));
  const double w = larguraUtil(l.page);
  const QList<Coluna> cols{
      {{QStringLiteral("Número")}, 0, 16, false},
      {{QStringLiteral("Histórico")}, 16, 52, false},
      {{QStringLiteral("Documento")}, 68, 28, false},
      {{QStringLiteral("Emp/Sub")}, 96, 22, false},
      {{QStringLiteral("Contrapartida")}, 118, w - 118 - 34, false},
      {{QStringLiteral("Valor")}, w - 34, 29, true},
  };
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-07"), QStringLiteral("RAZÃO DE BANCO/CAIXA"), cols);

  Group& conta = l.addGroup(QStringLiteral("grpConta"), QStringLiteral("CONTA"));
  // The account header is set not to reprint.
  conta.reprintHeader = false;
  Band& ch = conta.setHeader(6, QStringLiteral("ContaCabecalho"));
  ch.add(rotulo(QStringLiteral("lblConta"), QStringLiteral("Conta: "), 0, 1, 12));
  ch.add(texto(QStringLiteral("dbConta"), QStringLiteral("CONTA"), 12, 1, 22, true));
  // The resource's name wraps within its place rather than run under the bank's code.
  Component recurso = memo(QStringLiteral("dbRecur"), QStringLiteral("RECUR")).growing();
  // A growing memo, so a long resource name pushes the band taller instead of being cut off.
  ch.add(recurso.withFont(QStringLiteral("Arial"), 8).bold().at(35, 1, 50, 4));
  ch.add(texto(QStringLiteral("dbBanco"), QStringLiteral("BANCO"), 86, 1, 10, true));
  ch.add(texto(QStringLiteral("dbBancoNome"), QStringLiteral("BANCONOME"), 96, 1, w - 96 - 64, true));
  ch.add(rotulo(QStringLiteral("lblSaldoAnterior"), QStringLiteral("Saldo Anterior:"), w - 64, 1, 25));
  ch.add(valor(QStringLiteral("dbSaldoAnterior"), QStringLiteral("SALDOANTERIORABS"), w - 39, 1, 33, true));
  ch.add(texto(QStringLiteral("dbSinalAnterior"), QStringLiteral("SINALANTERIOR"), w - 5, 1, 5, true));

  Band& cf = conta.setFooter(12, QStringLiteral("ContaRodape"));
  cf.add(horizontalLine(QStringLiteral("linhaConta")).at(0, 0.3, w, 0.2));
  cf.add(rotulo(QStringLiteral("lblResumo"), QStringLiteral("Resumo:"), 0, 1, 16));
  // The footer splits the width after the 16-wide "Resumo:" label into four equal slots. Each slot
  // holds a label followed by its amount. With w = 196, q = 45, so "Débitos =" starts at 61 and
  // its sum at 79 with width 26.
  const double q = (w - 16) / 4;
  const QStringList rotulos{QStringLiteral("Saldo Anterior ="), QStringLiteral("Débitos ="),
                            QStringLiteral("Créditos = "), QStringLiteral("Saldo Atual =")};
  for (int i = 0; i < 4; ++i)
    cf.add(rotulo(QStringLiteral("lblResumo%1").arg(i), rotulos[i], 16 + q * i, 1, 24));
  cf.add(valor(QStringLiteral("dbResumoAnterior"), QStringLiteral("SALDOANTERIOR"), 16 + 22, 1, q - 23, true));
  // Slots 1 and 2 total the raw DEBIT and CREDI columns. Because they reset on the account group,
  // each footer sums only that account's entries in the period.
  for (const auto& [i, campo] : {std::pair{1, "DEBIT"}, std::pair{2, "CREDI"}}) {
    Component s = sum(QStringLiteral("sumConta%1").arg(QLatin1String(campo)), QLatin1String(campo),
                      QStringLiteral("#,0.00;-#,0.00"));
    s.withFont(QStringLiteral("Arial"), 8).bold();
    cf.add(s.at(16 + q * i + 18, 1, q - 19, 4).alignRight().resetOn(conta.name));
  }
  // The current balance on the account's last row equals the earlier balance plus that row's
  // MOVIMENTO, which covers the whole period.
  cf.add(valor(QStringLiteral("dbResumoAtual"), QStringLiteral("SALDOATUAL"), 16 + q * 3 + 20, 1, q - 21, true));

  // Adding a group may move the ones before it: the account's group is complete by now.
  Group& dia = l.addGroup(QStringLiteral("grpData"), QStringLiteral("DTLAN"));
  Band& dh = dia.setHeader(5, QStringLiteral("DataCabecalho"));
  dh.add(texto(QStringLiteral("dbData"), QStringLiteral("DTLAN"), 0, 0.5, 30, true).withFormat(QStringLiteral("dd/mm/yyyy")));
  Band& df = dia.setFooter(5, QStringLiteral("DataRodape"));
  df.add(rotulo(QStringLiteral("lblSaldoAtual"), QStringLiteral("Saldo Atual:"), w - 64, 0.5, 25));
  df.add(valor(QStringLiteral("dbSaldoAtual"), QStringLiteral("SALDOATUALABS"), w - 39, 0.5, 33, true));
  df.add(texto(QStringLiteral("dbSinalAtual"), QStringLiteral("SINALATUAL"), w - 5, 0.5, 5, true));

  // A detail row prints the amount unsigned (`VALOR`) with its sign next to it (`SINAL`). The
  // commitment and document fields can span several lines, because `pago` joins them with
  // newlines.
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbReg"), QStringLiteral("REG"), 0.5, 0.5, 15));
  d.add(campoDaColuna(QStringLiteral("dbNome"), QStringLiteral("NOME"), cols[1]));
  d.add(campoDaColuna(QStringLiteral("dbDocum"), QStringLiteral("DOCUM"), cols[2]));
  d.add(campoDaColuna(QStringLiteral("dbEmpSub"), QStringLiteral("EMPSUB"), cols[3]));
  d.add(campoDaColuna(QStringLiteral("dbFornecedor"), QStringLiteral("FORNECEDOR"), cols[4]));
  d.add(valor(QStringLiteral("dbValor"), QStringLiteral("VALOR"), w - 35, 0.5, 29));
  d.add(texto(QStringLiteral("dbSinal"), QStringLiteral("SINAL"), w - 5, 0.5, 5));

  Band& s = l.setSummary(24, QStringLiteral("Resumo"));
  assinaturas(s, 10, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

// Each measure's name is also the name of the field it feeds. `qrAnalitico` reads "AntCre",
// "AntDeb", "Inscricao" and "Baixa" under those names.
TdmAnexo_IV::TdmAnexo_IV()
    : TdmRelatorio(QStringLiteral("FrmAnexo_IV"), Referencia::Periodo),
      qrAnalitico(*Conexao(), QStringLiteral("qrAnalitico")),
      qrAntCredito(QStringLiteral("AntCre"), somaPorConta("CREDI", "C.DATAE < :Inicio")),
      qrAntDebito(QStringLiteral("AntDeb"), somaPorConta("DEBIT", "C.DATAE < :Inicio")),
      qrInscricao(QStringLiteral("Inscricao"), somaPorConta("CREDI", "C.DATAE BETWEEN :Inicio AND :Fim")),
      qrBaixa(QStringLiteral("Baixa"), somaPorConta("DEBIT", "C.DATAE BETWEEN :Inicio AND :Fim")) {
  relatorio.setLayout(layoutAnexoIV());
  const QStringList chave{QStringLiteral("balco")};
  // Attaches each measure to the report query, matched on the row's `balco`. A row then picks up
  // the sum for its own balance code from each of the four measures.
  for (const MedidaRelatorio* m : {&qrAntCredito, &qrAntDebito, &qrInscricao, &qrBaixa})
    qrAnalitico.busca(m->nome(), *m, chave);
  // The balance after the period: credits over debits print under "Credor", the opposite
  // under "Devedor"; the other column stays blank, and so do both when they are equal.
  const auto liquido = [](const ConsultaRelatorio& r) {
    // Example: AntCre 500, AntDeb 200, Inscricao 100, Baixa 50 gives 350, so AtuDev is 350 and
    // AtuCred is empty. A result of -80 gives AtuCred 80 and leaves AtuDev empty.
    return r.decimal(u"AntCre") - r.decimal(u"AntDeb") + r.decimal(u"Inscricao") - r.decimal(u"Baixa");
  };
  qrAnalitico.calcula(QStringLiteral("AtuDev"), [liquido](const ConsultaRelatorio& r) {
    const Decimal n = liquido(r);
    return n >= Decimal() ? Value(n) : Value();
  });
  qrAnalitico.calcula(QStringLiteral("AtuCred"), [liquido](const ConsultaRelatorio& r) {
    const Decimal n = liquido(r);
    return n < Decimal() ? Value(-n) : Value();
  });
  // Registered under the data source name that `layoutAnexoIV` gives the layout.
  relatorio.setDataSource(QStringLiteral("qrAnalitico"), qrAnalitico);
}

// The earlier sums take only the start date (strictly before it). The period sums take both ends,
// inclusive through BETWEEN. All four measures are opened here, before the report query gets its
// SQL.
void TdmAnexo_IV::prepara(const EmpresaRelatorio&) {
  const QDate inicio = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  qrAntCredito.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}});
  qrAntDebito.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}});
  qrInscricao.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}, {QStringLiteral("Fim"), fim}});
  qrBaixa.abre(*Conexao(), {{QStringLiteral("Inicio"), inicio}, {QStringLiteral("Fim"), fim}});
  // This list has no date filter: it holds every code that ever had a daily entry on an
  // extra-budget ficha. A code with two titles gives two rows, and each row shows the same sums
  // for that code.
  qrAnalitico.setSql(QStringLiteral("select distinct C.balco, C.titco from condia C ") + kCodigosExtra +
                     QStringLiteral(" order by 1, 2"));
}

void TdmAnexo_IV::fecha() {
  qrAnalitico.fecha();
  for (MedidaRelatorio* m : {&qrAntCredito, &qrAntDebito, &qrInscricao, &qrBaixa}) m->fecha();
}

// The earlier balance is credits minus debits, with a null counted as zero, summed per account
// over the entries dated before `:DTINI`.
TdmAnexo_VII::TdmAnexo_VII()
    : TdmRelatorio(QStringLiteral("FrmAnexo_VII"), Referencia::Periodo),
      qrContas(*Conexao(), QStringLiteral("qrContas")),
      qrSaldoAnterior(QStringLiteral("SaldoAnterior"),
                      QStringLiteral("SELECT CONTA, SUM(COALESCE(CREDI, 0) - COALESCE(DEBIT, 0)) FROM ORDCAI "
                                     "WHERE DTLAN < :DTINI GROUP BY CONTA")) {
  relatorio.setLayout(layoutAnexoVII());
  // An account without earlier movement starts from zero.
  qrContas.calcula(QStringLiteral("SALDOANTERIOR"), [this](const ConsultaRelatorio& r) {
    return Value(qrSaldoAnterior.valor({r.value(u"CONTA").asString()}).asDecimal());
  });
  // The running balance: the balance before the period plus the movements of the account
  // up to this one, as the statement adds them in the rows' order.
  qrContas.calcula(QStringLiteral("SALDOATUAL"), [](const ConsultaRelatorio& r) {
    // Example: an earlier balance of 1,000 with a credit of 200 and then a debit of 50 gives
    // MOVIMENTO 200 and then 150, so SALDOATUAL is 1,200 and then 1,150.
    return Value(r.decimal(u"SALDOANTERIOR") + r.decimal(u"MOVIMENTO"));
  });
  qrContas.calcula(QStringLiteral("SALDOANTERIORABS"),
                   [](const ConsultaRelatorio& r) { return absoluto(r.decimal(u"SALDOANTERIOR")); });
  qrContas.calcula(QStringLiteral("SINALANTERIOR"),
                   [](const ConsultaRelatorio& r) { return sinal(r.decimal(u"SALDOANTERIOR")); });
  qrContas.calcula(QStringLiteral("SALDOATUALABS"),
                   [](const ConsultaRelatorio& r) { return absoluto(r.decimal(u"SALDOATUAL")); });
  qrContas.calcula(QStringLiteral("SINALATUAL"),
                   [](const ConsultaRelatorio& r) { return sinal(r.decimal(u"SALDOATUAL")); });
  // A debit prints with "-", anything else as the credit with "+", a zero entry too.
  qrContas.calcula(QStringLiteral("VALOR"), [](const ConsultaRelatorio& r) {
    // When a row has both a debit and a credit above zero, only the debit prints. For example,
    // DEBIT 10 and CREDI 5 print as 10 with "-".
    return Value(r.decimal(u"DEBIT") > Decimal() ? r.decimal(u"DEBIT") : r.decimal(u"CREDI"));
  });
  qrContas.calcula(QStringLiteral("SINAL"), [](const ConsultaRelatorio& r) {
    return Value(QString(r.decimal(u"DEBIT") > Decimal() ? u'-' : u'+'));
  });
  // The pointer to member selects which list to join, so one lambda serves both fields. ORDPG is 0
  // when the movement has no cheque order, and that gives empty text. An order with no entry in
  // `pagos_` also gives empty text. A list ["12/0", "12/1"] prints as "12/0\n12/1".
  const auto pago = [this](const ConsultaRelatorio& r, QStringList Pago::*linhas) {
    const qint64 ordem = r.value(u"ORDPG").asInteger();
    if (ordem <= 0) return Value(QString());
    return Value((pagos_.value(ordem).*linhas).join(u'\n'));
  };
  qrContas.calcula(QStringLiteral("EMPSUB"), [pago](const ConsultaRelatorio& r) { return pago(r, &Pago::empsub); });
  qrContas.calcula(QStringLiteral("DOCUM"), [pago](const ConsultaRelatorio& r) { return pago(r, &Pago::docum); });
  relatorio.setDataSource(QStringLiteral("qrContas"), qrContas);
}

// The earlier balance and the payment lookup are both filled before the report query gets its SQL,
// because its derived fields read them row by row.
void TdmAnexo_VII::prepara(const EmpresaRelatorio&) {
  const QDate inicio = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  qrSaldoAnterior.abre(*Conexao(), {{QStringLiteral("DTINI"), inicio}});
  // What each payment order paid in the period, read once rather than once per row.
  pagos_.clear();
  db::Query q(*Conexao(), QStringLiteral("QRATUALIZA"));
  q.setSql(QStringLiteral(
      "SELECT VW.ORDPG, DP.NEMPG, VW.NUMSUB, DP.DOCUM FROM VIEWVAPAG_ORDPG(:DTINI, :DTFIM) VW "
      "INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP ORDER BY VW.ORDPG, DP.NEMPG, VW.NUMSUB"));
  q.setParam(u"DTINI", inicio);
  q.setParam(u"DTFIM", fim);
  for (q.open(); !q.eof(); q.next()) {
    // `operator[]` creates the entry the first time an order appears. The rows come ordered by
    // order, commitment and sub-commitment, so each list keeps that order.
    Pago& p = pagos_[q.field(0).asInteger()];
    // Example: commitment 12, sub-commitment 1 gives "12/1".
    p.empsub << q.field(1).asString() + u'/' + q.field(2).asString();
    p.docum << q.field(3).asString();
  }
  q.close();
  // Every movement of the period, whatever made it, so the running balance ends where the
  // account's balance does; a cheque names the payment order it paid and its creditor.
  qrContas.setSql(QStringLiteral(
      "SELECT M.CONTA, CAST(COALESCE(Q.ORDPG, 0) AS INTEGER) ORDPG, D.RECUR, D.BANCO, B.NOME BANCONOME, M.REG, "
      "M.DTLAN, M.NOME, COALESCE(F.NOME, M.NOME) FORNECEDOR, COALESCE(M.DEBIT, 0) DEBIT, COALESCE(M.CREDI, 0) CREDI, "
      "SUM(COALESCE(M.CREDI, 0) - COALESCE(M.DEBIT, 0)) OVER (PARTITION BY M.CONTA ORDER BY M.REG) MOVIMENTO "
      "FROM ORDCAI M INNER JOIN DESCON D ON D.CONTA = M.CONTA LEFT JOIN BANCOS B ON B.BANCO = D.BANCO "
      "LEFT JOIN CHEQORD Q ON Q.CHEQORD = M.CHEQORD LEFT JOIN ORDPAG O ON O.ORDPG = Q.ORDPG "
      "LEFT JOIN DESFOR F ON F.CODIF = O.CODIF WHERE M.DTLAN BETWEEN :DTINI AND :DTFIM ORDER BY 1, 6, 5"));
  qrContas.setParam(u"DTINI", inicio);
  qrContas.setParam(u"DTFIM", fim);
}

// `pagos_` is cleared as well, so nothing from this period's payment orders remains after the
// report closes.
void TdmAnexo_VII::fecha() {
  qrContas.fecha();
  qrSaldoAnterior.fecha();
  pagos_.clear();
}

}  // namespace murav::reports
