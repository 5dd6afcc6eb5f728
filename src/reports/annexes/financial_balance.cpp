/*
 * Builds the two-sided financial balance report: a fixed layout with a receipt subreport and an
 * expenditure subreport side by side, fed by two in-memory packets that prepara fills and binds.
 * In the budget mode LeLancamentos reads the daily entries once into sums per balance code, and
 * each table row (kReceitas, the 28 functions, kDespesasExtra) becomes one row through
 * Incluir_Conta. corrige_empenhos_a_pagar then overwrites two rows, and the extra-budget group
 * rows are recomputed from their parts. In the function and group modes each row is its own SQL
 * sum through Incluir_Conta2. Either way cria runs first to reset packets, dates and totals, and
 * totaliza runs last, adding only the group column into TotRec and TotDes, which prepara writes
 * under each side.
 */
#include "reports/annexes/financial_balance.h"

#include "platform/db/query.h"
#include "platform/report/captions.h"
#include "platform/report/display_format.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// Display format with a positive and a negative section: two decimals with thousand grouping,
// negatives led by a minus sign. It is used for the amount fields and for both totals.
const QString kValor = QStringLiteral("#,0.00;-#,0.00");
// Width of the title column. The amount columns of width kColuna follow it, so amount column i
// starts at 40.5 + 19.8 × (i − 1), and the third one ends at 99.9.
constexpr double kTitulo = 40.5;
constexpr double kColuna = 19.8;

// One printed row. It holds a filter naming what is summed, the code stored in BALCO and the
// caption. Incluir_Conta also uses the code to pick the sign, the balance kind and the column.
struct Linha {
  const char* filtro;
  const char* codigo;
  const char* titulo;
};

// The receipt side of the budget mode, in print order. A filter is a list of balance codes,
// separated by blanks, each a whole code or a prefix followed by '%' (as in LIKE). A
// caption-only or blank row has an empty filter, which admits no code: it carries no
// amount, least of all that of the entries whose code is blank.
const Linha kReceitas[] = {
    {"221%", "22", "ORÇAMENTÁRIO"},
    {"2211%", "2211", " Receitas Correntes"},
    {"221101", "221101", "  Receita Tributária"},
    {"221102", "221102", "  Receita de Contribuições"},
    {"221103", "221103", "  Receita Patrimonial"},
    {"221104", "221104", "  Receita Agropecuária"},
    {"221105", "221105", "  Receita Industrial"},
    {"221106", "221106", "  Receita de Serviços"},
    {"221107", "221107", "  Transferências Correntes"},
    {"221109", "221109", "  Outras Receitas Correntes"},
    {"2212%", "2212", " Receita de Capital"},
    {"2219%", "2219", " Deduções da Receita Bruta"},
    {"241% 242%", "24", "EXTRA-ORÇAMENTÁRIA"},
    {"241%", "241", " Restos a Pagar"},
    {"", "", "  (Contrapartida de despesa"},
    {"", "", "     a pagar)"},
    {"242%", "242", " Empenhos a Pagar"},
    {"", "", "  (Contrapartida)"},
    {"243% 233%", "243", " Depósitos"},
    {"244% 234%", "244", " Outras Operações"},
    {"", "", ""},
    {"25%", "25", "SALDO MES ANTERIOR"},
    {"251%", "251", " Disponível"},
    {"251101", "251101", "  Caixa"},
    {"251102 251103 251104", "251102", "  Bancos e Correspondentes"},
    {"251105", "251105", "  Vinculado do C/C Bancárias"},
    {"", "", "  Exatores"},
};

// Captions of the 28 budget expenditure functions. Entry f − 1 titles the row whose code is 2111
// followed by f in two digits, so the order must follow the function numbers 1 to 28.
const char* const kFuncoes[] = {
    " Legislativa",         " Judiciária",         " Essencial à Justiça", " Administração",
    " Defesa Nacional",     " Segurança Pública",  " Relações Exteriores", " Assistência Social",
    " Previdência Social",  " Saúde",              " Trabalho",            " Educação",
    " Cultura",             " Direitos da Cidadania", " Urbanismo",        " Habitação",
    " Saneamento",          " Gestão Ambiental",   " Ciência e Tecnologia", " Agricultura",
    " Organização Agrária", " Indústria",          " Comércio e Serviços", " Comunicações",
    " Energia",             " Transporte",         " Desporto e Lazer",    " Encargos Especiais"};

// Extra-budget and closing-balance rows of the expenditure side in the budget mode, printed after
// the functions. The deposit and other-operation rows take both prefixes (233/243, 234/244), so
// their debits are read across the receipt-side codes as well.
const Linha kDespesasExtra[] = {
    {"23%", "23", "EXTRA-ORÇAMENTÁRIA"},
    {"231%", "231", " Restos a Pagar"},
    {"", "", "  (Pagamento no Exercício)"},
    {"232%", "232", " Empenhos a Pagar"},
    {"", "", "  (Pagamento)"},
    {"233% 243%", "233", " Depósitos"},
    {"234% 244%", "234", " Outras Operações"},
    {"", "", ""},
    {"25%", "25", "SALDO PARA O MES SEGUINTE"},
    {"251%", "251", " Disponível"},
    {"251101", "251101", "  Caixa"},
    {"251102 251103 251104", "251102", "  Bancos e Correspondentes"},
    {"251105", "251105", "  Vinculado em C/C Bancárias"},
    {"", "", "  Exatores"},
};

// The cash rows of both sides in the function and group modes: cash, banks, tied accounts.
const Linha kCaixa[] = {
    {"(descon.balco like '3111%')", "311101", "  Caixa"},
    {"(descon.balco like '311%' and descon.balco not like '3111%')", "311102", "  Bancos e Correspondentes"},
    {"(descon.balco like '3121%')", "312101", "  Vinculado do C/C Bancárias"},
};

// Turns the UTF-8 literals of the tables above into QString, so accented captions such as
// "ORÇAMENTÁRIO" keep their characters.
QString t(const char* texto) { return QString::fromUtf8(texto); }

// One side's list: the title and the three amount columns.
ReportLayout layoutDoLado(const QString& nome, const QString& fonte) {
  // The name also prefixes every component name, so the two sides built here keep distinct names.
  // fonte must match a data source that prepara binds.
  ReportLayout l;
  l.name = nome;
  l.dataSource = fonte;
  // Each row is 3.6 high. The title field reads NOME_CONTA, and the three amount fields read
  // VALOR1 to VALOR3.
  Band& d = l.setDetail(3.6, nome + QStringLiteral("Detalhe"));
  Component titulo = dataField(nome + QStringLiteral("Titulo"), QStringLiteral("NOME_CONTA"));
  d.add(titulo.withFont(QStringLiteral("Arial"), 7).at(0.5, 0, kTitulo - 0.5, 3.6));
  // Column i starts at kTitulo + kColuna × (i − 1), giving 40.5, 60.3 and 80.1. Each field is 0.5
  // narrower than its slot to leave a gap before the next one.
  for (int i = 1; i <= 3; ++i) {
    Component v = dataField(nome + QStringLiteral("Valor%1").arg(i), QStringLiteral("VALOR%1").arg(i), kValor);
    d.add(v.withFont(QStringLiteral("Arial"), 7).at(kTitulo + kColuna * (i - 1), 0, kColuna - 0.5, 3.6).alignRight().blankZero());
  }
  return l;
}

// The page has a 45-high header with the side captions on a green strip, a detail band that only
// hosts the two side subreports, and a summary with the totals and signatures.
ReportLayout layoutAnexoI() {
  ReportLayout l;
  l.name = QStringLiteral("relatorio");
  l.caption = QStringLiteral("Anexo TC-01 - Balancete Financeiro");
  l.page.paper = Paper::Letter;
  const double w = larguraUtil(l.page);
  // Each side takes half the usable width, and every caption and subreport of the expenditure side
  // starts at meio.
  const double meio = w / 2;
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-01"), QStringLiteral("BALANCETE FINANCEIRO"), {});
  h.height = 45;
  const QColor verde(192, 220, 192);
  // The strip runs from 33 to 44 across the whole width. The side captions sit in it at 33.5 and
  // the column heads at 38.5.
  h.add(shape(QStringLiteral("Faixa"), ShapeKind::Rectangle, verde).at(0, 33, w, 11));
  h.add(rotulo(QStringLiteral("lblReceita"), QStringLiteral("RECEITA"), 0.5, 33.5, meio - 1).alignCenter());
  h.add(rotulo(QStringLiteral("lblDespesa"), QStringLiteral("DESPESA"), meio + 0.5, 33.5, meio - 1).alignCenter());
  // The first R$ head of each side, over the detail column, gets a fixed name so that prepara can
  // hide it in the function and group modes.
  const QStringList cabecalhos{QStringLiteral("ppLabel3"), QStringLiteral("ppLabel7")};
  for (int lado = 0; lado < 2; ++lado) {
    const double x = lado * meio;
    // Clear of the strip's side, as every caption in a strip.
    h.add(rotulo(QStringLiteral("lblTitulos%1").arg(lado), QStringLiteral("Títulos"), x + kCaptionClearanceMm, 38.5,
                 kTitulo - 0.5 - kCaptionClearanceMm));
    for (int i = 1; i <= 3; ++i) {
      // The other heads are named by side and column, e.g. lblRS1_3 for the group column of the
      // expenditure side.
      const QString nome = i == 1 ? cabecalhos[lado] : QStringLiteral("lblRS%1_%2").arg(lado).arg(i);
      h.add(rotulo(nome, QStringLiteral("R$"), x + kTitulo + kColuna * (i - 1), 38.5, kColuna - 0.5).alignRight());
    }
  }
  // Both subreports sit in one detail band, the receipt one at 0 and the expenditure one at meio,
  // each meio wide. Their sources ppDBPipeline1 and ppDBPipeline2 are bound in prepara.
  Band& d = l.setDetail(4, QStringLiteral("Detalhe"));
  d.add(subreport(QStringLiteral("srReceita"), layoutDoLado(QStringLiteral("Receita"), QStringLiteral("ppDBPipeline1")))
            .at(0, 0, meio, 4));
  d.add(subreport(QStringLiteral("srDespesa"), layoutDoLado(QStringLiteral("Despesa"), QStringLiteral("ppDBPipeline2")))
            .at(meio, 0, meio, 4));
  // ppLabel14 and ppLabel15 start empty and sit under each side's third amount column, kTitulo + 2
  // × kColuna from the side's start. prepara writes TotRec and TotDes into them.
  Band& s = l.setSummary(36, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.5, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalReceita"), QStringLiteral("TOTAL"), 0.5, 1.5, kTitulo));
  s.add(rotulo(QStringLiteral("ppLabel14"), QString(), kTitulo + 2 * kColuna, 1.5, kColuna - 0.5).alignRight());
  s.add(rotulo(QStringLiteral("lblTotalDespesa"), QStringLiteral("TOTAL"), meio + 0.5, 1.5, kTitulo));
  s.add(rotulo(QStringLiteral("ppLabel15"), QString(), meio + kTitulo + 2 * kColuna, 1.5, kColuna - 0.5).alignRight());
  assinaturas(s, 20, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

// The layout is built once per module. The period reference lets dataDoPeriodo give the start and
// end dates that cria reads.
TdmAnexo_I::TdmAnexo_I() : TdmRelatorio(QStringLiteral("FrmAnexo_I"), Referencia::Periodo) {
  relatorio.setLayout(layoutAnexoI());
}

// Must run before any row is added. It reloads the dates, zeroes the totals and replaces both
// packets with empty ones, so a second print does not append to the first.
void TdmAnexo_I::cria() {
  inicio_ = dataDoPeriodo(DTAINICIO);
  fim_ = dataDoPeriodo(DTAFIM);
  TotRec = Decimal();
  TotDes = Decimal();
  // Field order is positional: acrescenta writes the code at 0, the title at 1 and a column-n
  // amount at 1 + n, while totaliza reads index 4 (VALOR3).
  const QList<FieldDef> campos{FieldDef{QStringLiteral("BALCO"), FieldType::String, 6},
                               FieldDef{QStringLiteral("NOME_CONTA"), FieldType::String, 40},
                               FieldDef{QStringLiteral("VALOR1"), FieldType::Decimal, 0, 2},
                               FieldDef{QStringLiteral("VALOR2"), FieldType::Decimal, 0, 2},
                               FieldDef{QStringLiteral("VALOR3"), FieldType::Decimal, 0, 2}};
  qrReceita = DataPacket{campos, {}};
  qrDespesa = DataPacket{campos, {}};
}

// Appends one row with the amount in a single column and the other amount cells null; e.g. coluna
// 2 puts valor at index 3 (VALOR2). The title is cut to the field's 40 characters.
void TdmAnexo_I::acrescenta(Lado lado, const QString& codigo, const QString& titulo, int coluna, const Decimal& valor) {
  QList<Value> linha{codigo, titulo.left(40), Value(), Value(), Value()};
  linha[1 + coluna] = valor;
  linhas(lado).rows.append(linha);
}

// Runs one aggregate statement with its named parameters and returns the first field as a decimal.
// Each call opens a fresh query on the connection.
Decimal TdmAnexo_I::soma(const QString& sql, const QList<std::pair<QString, Value>>& parametros) {
  db::Query q(*Conexao(), QStringLiteral("Query1"));
  q.setSql(sql);
  for (const auto& [nome, valor] : parametros) q.setParam(nome, valor);
  q.open();
  return q.field(0).asDecimal();
}

// The daily entries are read once, grouped by balance code, with the sums every row of the
// budget mode takes from them side by side: the period's movement (without the entries of
// kind 36), the balance before the period and the balance at its end. A row then adds the
// codes its filter admits (a LIKE sum per row read the journal some seventy times).
void TdmAnexo_I::LeLancamentos() {
  // Cleared first so that sums from an earlier print do not mix with this period's.
  lancamentos_.limpa();
  db::Query q(*Conexao(), QStringLiteral("Query1"));
  // Computes six sums per code in one pass limited to entries up to :FIM. They are the period's
  // debits and credits (from the start, leaving out kind 36), those before the start, and all of
  // them up to the end. Incluir_Conta reads them as debit/credit pairs at indices 0, 2 and 4.
  q.setSql(QStringLiteral(
      "SELECT BALCO, SUM(CASE WHEN DATAE >= :INICIO AND IE <> '36' THEN DEBIT END) AS DEBMES, "
      "SUM(CASE WHEN DATAE >= :INICIO AND IE <> '36' THEN CREDI END) AS CREMES, "
      "SUM(CASE WHEN DATAE < :INICIO THEN DEBIT END) AS DEBANT, SUM(CASE WHEN DATAE < :INICIO THEN CREDI END) AS CREANT, "
      "SUM(DEBIT) AS DEBACU, SUM(CREDI) AS CREACU FROM CONDIA WHERE DATAE <= :FIM GROUP BY BALCO"));
  q.setParam(u"INICIO", inicio_);
  q.setParam(u"FIM", fim_);
  q.open();
  lancamentos_.le(q);
  q.close();
}

// Needs LeLancamentos to have run. The blank-separated filter is split and the sums of the codes
// it admits are added; e.g. "251102 251103 251104" adds three codes.
void TdmAnexo_I::Incluir_Conta(const QString& Filtro, const QString& Codigo, const QString& Titulo, Lado lado) {
  const QList<Decimal> s = lancamentos_.soma(Filtro.split(u' ', Qt::SkipEmptyParts));
  // Balances: before the period on the receipt side, at its end on the expenditure side;
  // elsewhere the period's movement.
  const int par = !Codigo.startsWith(QStringLiteral("25")) ? 0 : lado == Lado::Receita ? 2 : 4;
  // For "251101" par is 2 on the receipt side (sums before the period) and 4 on the expenditure
  // side (sums up to its end). For "221101" par is 0, the period's movement.
  const Decimal deb = s[par];
  const Decimal cre = s[par + 1];
  // The code's second character tells its nature: 2 and 4 are credit natures.
  const QChar natureza = Codigo.size() > 1 ? Codigo[1] : QChar();
  // For "221101" the nature is '2', so 500 credited and 20 debited give 480. For "251101" ('5')
  // the value is debits minus credits. A code shorter than two characters gets a null nature and
  // is taken as debit.
  Decimal valor = natureza == u'2' || natureza == u'4' ? cre - deb : deb - cre;
  // Code length picks the column. "22" goes to 3, the group column counted in the totals. "2211"
  // or "241" (three to five characters) go to 2. "221101" and the empty code of caption rows go to
  // 1.
  const int coluna = Codigo.size() == 2 ? 3 : Codigo.size() >= 3 && Codigo.size() <= 5 ? 2 : 1;
  // Deposits and other operations: what came in on the receipt side, what went out on the
  // expenditure side, over both prefixes.
  if (Codigo == u"243" || Codigo == u"244") valor = cre;
  if (Codigo == u"233" || Codigo == u"234") valor = deb;
  acrescenta(lado, Codigo, Titulo, coluna, valor);
}

// With an empty filter no statement runs, but a row with a default Decimal is still appended; this
// gives the caption-only and blank rows. Otherwise the filter is joined after "and", so it must be
// a complete SQL condition over the tables of the chosen statement.
void TdmAnexo_I::Incluir_Conta2(const QString& Filtro, const QString& Codigo, int coluna, const QString& Titulo, Lado lado,
                                const Value& chave) {
  Decimal valor;
  if (!Filtro.isEmpty()) {
    QString sql;
    QList<std::pair<QString, Value>> p;
    // Codes starting with "31" read cash as credits minus debits of ORDCAI joined to descon, so
    // filters there may test descon columns.
    const bool caixa = Codigo.startsWith(QStringLiteral("31"));
    if (caixa) {
      // The receipt side stops before the period start (balance carried in), and the expenditure
      // side includes the end date (balance carried on). :DATA is bound to match.
      sql = QStringLiteral(
                "select Cast(sum(ordcai.CREDI)-SUM(ordcai.DEBIT) as Numeric(14,2)) as valor from ORDCAI  inner join "
                "descon on descon.conta=ordcai.conta where  ordcai.dtlan") +
            (lado == Lado::Receita ? QStringLiteral("<:DATA and ") : QStringLiteral("<=:DATA and ")) + Filtro;
      p = {{QStringLiteral("DATA"), lado == Lado::Receita ? inicio_ : fim_}};
    } else if (lado == Lado::Receita) {
      // Other receipt rows add receit.varec entered from start to end, both included. The join to
      // recdis lets filters test codre, extra or ficha.
      sql = QStringLiteral(
                "select Cast(sum(varec) as Numeric(14,2)) as valor from receit  inner join recdis on "
                "recdis.ficha=receit.ficha where receit.dtlan>=:INICIO and receit.dtlan<=:FIM and ") +
            Filtro;
      p = {{QStringLiteral("INICIO"), inicio_}, {QStringLiteral("FIM"), fim_}};
    } else {
      // Other expenditure rows add the viewvapag payments dated in the period. The join to desdis
      // lets filters test function, group, extra or ficha.
      sql = QStringLiteral(
                "select Cast(sum(a.vapag) as Numeric(14,2)) as valor from viewvapag a inner join desdis on "
                "desdis.ficha=a.ficha where a.dtpag>=:INICIO and a.dtpag<=:FIM and ") +
            Filtro;
      p = {{QStringLiteral("INICIO"), inicio_}, {QStringLiteral("FIM"), fim_}};
    }
    // :CHAVE is bound only when the filter names it.
    if (Filtro.contains(QStringLiteral(":CHAVE"))) p.append({QStringLiteral("CHAVE"), chave});
    valor = soma(sql, p);
  }
  acrescenta(lado, Codigo, Titulo, coluna, valor);
}

// Runs after the budget rows exist and before the groups are summed. Each row it finds gets its
// VALOR2 replaced, and a side without the row is left as is. Months are compared by EXTRACT(MONTH)
// only.
void TdmAnexo_I::corrige_empenhos_a_pagar() {
  // FormTag is bound as :MES. With 0, both rows get an empty Decimal instead of the sums.
  const int m = FormTag;
  const QList<std::pair<QString, Value>> mes{{QStringLiteral("MES"), m}};
  // Finds a row by its BALCO and returns a pointer into the packet, so the row is changed in
  // place.
  const auto linha = [](DataPacket& p, const QString& codigo) -> QList<Value>* {
    for (QList<Value>& l : p.rows) {
      if (l[0].asString() == codigo) return &l;
    }
    return nullptr;
  };
  if (QList<Value>* l = linha(qrReceita, QStringLiteral("242"))) {
    // The month's budget commitments less what of them was paid in the month.
    const Decimal a = soma(QStringLiteral("SELECT SUM(CAST(DP.VADEM AS NUMERIC(14,2))) AS NOMES FROM DESPES DP INNER JOIN "
                                          "DESDIS DD ON DD.FICHA=DP.FICHA WHERE DD.EXTRA='N' AND EXTRACT(MONTH FROM "
                                          "DP.DATAE)=:MES"),
                           mes);
    // Payments in the month, with SUBEM = 0, of commitments dated in the month.
    const Decimal b = soma(QStringLiteral("SELECT SUM(CAST(DP.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESPES DP INNER JOIN "
                                          "DESDIS DD ON DD.FICHA=DP.FICHA WHERE DP.SUBEM=0 AND DD.EXTRA='N' AND "
                                          "EXTRACT(MONTH FROM DP.DTPAG)=:MES AND EXTRACT(MONTH FROM DP.DATAE)=:MES"),
                           mes);
    // DESSUB payments in the month for commitments dated in the month. Example: 1,000 committed,
    // 600 paid through DESPES and 150 through DESSUB give 250 in row 242.
    const Decimal p = soma(QStringLiteral("SELECT SUM(CAST(DS.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESSUB DS INNER JOIN "
                                          "DESPES DP ON DP.PKEMP=DS.PKEMP INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA WHERE "
                                          "DD.EXTRA='N' AND EXTRACT(MONTH FROM DS.DTPAG)=:MES AND EXTRACT(MONTH FROM "
                                          "DP.DATAE)=:MES"),
                           mes);
    (*l)[3] = Value(m == 0 ? Decimal() : a - b - p);
  }
  if (QList<Value>* l = linha(qrDespesa, QStringLiteral("232"))) {
    // Paid in the month of what was committed before it.
    const Decimal d = soma(QStringLiteral("SELECT SUM(CAST(DP.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESPES DP INNER JOIN "
                                          "DESDIS DD ON DD.FICHA=DP.FICHA WHERE DP.SUBEM=0 AND (DD.EXTRA='N') AND "
                                          "EXTRACT(MONTH FROM DP.DTPAG)=:MES AND EXTRACT(MONTH FROM DP.DATAE)<:MES"),
                           mes);
    // The DESSUB part, filtered on DS.DATAE rather than DP.DATAE. Row 232 then gets d + e, e.g.
    // 300 + 40 = 340.
    const Decimal e = soma(QStringLiteral("SELECT SUM(CAST(DS.VAPAG AS NUMERIC(14,2))) AS NOMES FROM DESSUB DS INNER JOIN "
                                          "DESPES DP ON DP.PKEMP = DS.PKEMP INNER JOIN DESDIS DD ON DD.FICHA=DP.FICHA "
                                          "WHERE DD.EXTRA='N' AND EXTRACT(MONTH FROM DS.DTPAG)=:MES AND EXTRACT(MONTH "
                                          "FROM DS.DATAE)<:MES"),
                           mes);
    (*l)[3] = Value(m == 0 ? Decimal() : d + e);
  }
}

// Zeroed first so repeated calls do not accumulate. Only VALOR3 (index 4) is added, so detail and
// sub-group amounts are not counted again.
void TdmAnexo_I::totaliza() {
  TotRec = Decimal();
  TotDes = Decimal();
  for (const QList<Value>& l : qrReceita.rows) TotRec += l[4].asDecimal();
  for (const QList<Value>& l : qrDespesa.rows) TotDes += l[4].asDecimal();
}

// Order matters: cria, then LeLancamentos before any Incluir_Conta, then all rows, then the
// correction, then the groups from the corrected rows, and totaliza last.
void TdmAnexo_I::anexoI_financeiro_orcamentario() {
  cria();
  LeLancamentos();
  for (const Linha& l : kReceitas) Incluir_Conta(t(l.filtro), t(l.codigo), t(l.titulo), Lado::Receita);
  // The budget expenditure group "21" covers every code under 211%, and its 28 function rows
  // follow.
  Incluir_Conta(QStringLiteral("211%"), QStringLiteral("21"), QStringLiteral("ORÇAMENTÁRIO"), Lado::Despesa);
  for (int f = 1; f <= 28; ++f) {
    // f = 1 gives "211101" and f = 28 gives "211128". The code is also the filter, with no '%', so
    // each row sums exactly one code.
    const QString codigo = QStringLiteral("2111%1").arg(f, 2, 10, QLatin1Char('0'));
    Incluir_Conta(codigo, codigo, t(kFuncoes[f - 1]), Lado::Despesa);
  }
  for (const Linha& l : kDespesasExtra) Incluir_Conta(t(l.filtro), t(l.codigo), t(l.titulo), Lado::Despesa);
  corrige_empenhos_a_pagar();
  // The extra-budget groups are the sums of their four rows, after the correction.
  const auto grupo = [](DataPacket& p, const QString& codigo, const QStringList& partes) {
    Decimal total;
    QList<Value>* linhaGrupo = nullptr;
    for (QList<Value>& l : p.rows) {
      if (partes.contains(l[0].asString())) total += l[3].asDecimal();
      if (l[0].asString() == codigo) linhaGrupo = &l;
    }
    if (linhaGrupo) (*linhaGrupo)[4] = Value(total);
  };
  grupo(qrReceita, QStringLiteral("24"), {QStringLiteral("241"), QStringLiteral("242"), QStringLiteral("243"), QStringLiteral("244")});
  grupo(qrDespesa, QStringLiteral("23"), {QStringLiteral("231"), QStringLiteral("232"), QStringLiteral("233"), QStringLiteral("234")});
  totaliza();
}

// The statement must return the ficha first and its name second. Each ficha becomes a sub-group
// row indented by two blanks, summed by the filter with the ficha bound to :CHAVE. With no fichas,
// no rows are added.
void TdmAnexo_I::fichasExtraorcamentarias(const QString& sql, const QString& filtro, const QString& codigo, Lado lado) {
  db::Query q(*Conexao(), QStringLiteral("qrAtualiza"));
  q.setSql(sql);
  q.setParam(u"INICIO", inicio_);
  q.setParam(u"FIM", fim_);
  const DataPacket fichas = q.fetchAll();
  for (const QList<Value>& f : fichas.rows)
    Incluir_Conta2(filtro, codigo, 2, QStringLiteral("  ") + f[1].asString(), lado, f[0]);
}

// Rows come in print order, each from its own statement through Incluir_Conta2, and LeLancamentos
// is not used. Here the code only selects the cash branch ("31…") and fills BALCO, since the
// column is passed explicitly.
void TdmAnexo_I::anexoI_financeiro_funcao_ou_grupo(const QString& TIPO) {
  cria();
  const Lado r = Lado::Receita;
  Incluir_Conta2({}, {}, 3, QStringLiteral("ORÇAMENTÁRIO"), r);
  Incluir_Conta2(QStringLiteral("(recdis.codre like '1%' or  recdis.codre like '7%')"), QStringLiteral("1"), 3,
                 QStringLiteral(" Receitas Correntes"), r);
  const QList<std::pair<const char*, const char*>> correntes{
      {"11", "  Receita Tributária"},   {"12", "  Receita de Contribuições"}, {"13", "  Receita Patrimonial"},
      {"14", "  Receita Agropecuária"}, {"15", "  Receita Industrial"},       {"16", "  Receita de Serviços"},
      {"17", "  Transferências Correntes"}, {"19", "  Outras Receitas Correntes"}};
  // Pairs a current or capital prefix with the same code led by 7 or 8 instead. For example, "11"
  // gives codre like '11%' or '71%', and "23" gives '23%' or '83%'.
  const auto par = [](const QString& prefixo) {
    return QStringLiteral("(recdis.codre like '%1%' or recdis.codre like '%2%')")
        .arg(prefixo, QString(QChar(prefixo[0] == u'1' ? u'7' : u'8')) + prefixo.mid(1));
  };
  for (const auto& [prefixo, titulo] : correntes) Incluir_Conta2(par(t(prefixo)), t(prefixo), 2, t(titulo), r);
  Incluir_Conta2(QStringLiteral("(recdis.codre like '2%' or recdis.codre like '8%')"), QStringLiteral("2"), 3,
                 QStringLiteral(" Receita de Capital"), r);
  const QList<std::pair<const char*, const char*>> capital{{"21", "  Operações de Crédito"},
                                                           {"22", "  Alienação de Bens"},
                                                           {"23", "  Amortização de Empréstimo"},
                                                           {"24", "  Transferências de Capital"},
                                                           {"25", "  Outras Receitas de Capital"}};
  for (const auto& [prefixo, titulo] : capital) Incluir_Conta2(par(t(prefixo)), t(prefixo), 2, t(titulo), r);
  Incluir_Conta2(QStringLiteral("(recdis.codre like '97%' OR recdis.codre like '95%')"), QStringLiteral("97"), 3,
                 QStringLiteral(" Deduções da Receita Corrente"), r);
  // A blank separator row: the filter is empty, so nothing is summed.
  Incluir_Conta2({}, {}, 2, {}, r);
  // The extra-budget group adds all receipts flagged extra in recdis, and its fichas follow as
  // sub-group rows coded "999".
  Incluir_Conta2(QStringLiteral("recdis.extra='S' "), QStringLiteral("99"), 3, QStringLiteral("EXTRA-ORÇAMENTÁRIA"), r);
  fichasExtraorcamentarias(QStringLiteral(
                               "select distinct recdis.ficha,rectab.nomre from recdis inner join receit on "
                               "receit.ficha=recdis.ficha inner join rectab on rectab.codre=recdis.codre where "
                               "receit.dtlan>=:INICIO and receit.dtlan<=:FIM AND RECDIS.EXTRA='S' "),
                           QStringLiteral("recdis.ficha=:CHAVE"), QStringLiteral("999"), r);
  Incluir_Conta2({}, {}, 2, {}, r);
  // Covers every cash account with a balance code, up to the day before the period start. The
  // three kCaixa rows then split it into cash, banks and tied accounts.
  Incluir_Conta2(QStringLiteral("descon.balco is not null"), QStringLiteral("31"), 3, QStringLiteral("SALDO MES ANTERIOR"), r);
  for (const Linha& l : kCaixa) Incluir_Conta2(t(l.filtro), t(l.codigo), 2, t(l.titulo), r);

  const Lado d = Lado::Despesa;
  // The expenditure side opens with all budget payments (desdis.extra = 'N') in the group column.
  Incluir_Conta2(QStringLiteral("desdis.extra='N'"), QStringLiteral("0000"), 3, QStringLiteral("ORÇAMENTÁRIO"), d);
  {
    db::Query q(*Conexao(), QStringLiteral("qrAtualiza"));
    // "F" reads the function table, and anything else reads the group table without group 0. Each
    // division becomes a row coded "0000" plus its key, summing payments whose funcao or GRUPO
    // equals the key, bound as a string.
    const bool funcao = TIPO == u"F";
    q.setSql(funcao ? QStringLiteral("select distinct tabfuncao.funcao,tabfuncao.nome from tabfuncao ")
                    : QStringLiteral("select distinct tabGRUPO.GRUPO,tabGRUPO.nome from tabGRUPO WHERE GRUPO<>0 "));
    const DataPacket divisoes = q.fetchAll();
    for (const QList<Value>& v : divisoes.rows)
      Incluir_Conta2(funcao ? QStringLiteral("desdis.funcao=:CHAVE") : QStringLiteral("desdis.GRUPO=:CHAVE"),
                     QStringLiteral("0000") + v[0].asString(), 2, QStringLiteral("  ") + v[1].asString(), d,
                     Value(v[0].asString()));
    if (!funcao) {
      // Group mode appends nine more blank rows after the groups.
      for (int i = 0; i < 9; ++i) Incluir_Conta2({}, {}, 2, {}, d);
    }
  }
  Incluir_Conta2({}, {}, 2, {}, d);
  Incluir_Conta2(QStringLiteral("desdis.extra='S'"), QStringLiteral("99"), 3, QStringLiteral("EXTRA-ORÇAMENTÁRIA"), d);
  fichasExtraorcamentarias(QStringLiteral(
                               "select distinct desdis.ficha,tabunidade.nome from desdis inner join tabunidade on "
                               "tabunidade.codlo=desdis.codlo inner join viewvapag on viewvapag.ficha=desdis.ficha "
                               "where viewvapag.dtpag>=:INICIO and viewvapag.dtpag<=:FIM AND DESDIS.EXTRA='S' "),
                           QStringLiteral("desdis.ficha=:CHAVE"), QStringLiteral("9900"), d);
  Incluir_Conta2({}, {}, 2, {}, d);
  // Cash balance up to and including the period end, followed by the same three kCaixa rows.
  Incluir_Conta2(QStringLiteral("descon.balco is not null"), QStringLiteral("31"), 3, QStringLiteral("SALDO MES SEGUINTE"), d);
  for (const Linha& l : kCaixa) Incluir_Conta2(t(l.filtro), t(l.codigo), 2, t(l.titulo), d);
  totaliza();
}

// Builds the rows for the selected mode, then writes the totals, title and heads and binds both
// packets.
void TdmAnexo_I::prepara(const EmpresaRelatorio&) {
  if (modo == Orcamentario) anexoI_financeiro_orcamentario();
  else anexoI_financeiro_funcao_ou_grupo(modo == Funcao ? QStringLiteral("F") : QStringLiteral("G"));
  // The totals are read only after the builders have set them.
  relatorio.setText(u"ppLabel14", formatValue(Value(TotRec), kValor, false));
  relatorio.setText(u"ppLabel15", formatValue(Value(TotDes), kValor, false));
  // The title and the detail column's heads follow the mode: the function and group modes
  // fill only the sub-group and group columns.
  const QString titulos[] = {QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO"),
                             QStringLiteral("BALANCETE FINANCEIRO POR FUNÇÃO"), QStringLiteral("BALANCETE FINANCEIRO")};
  // The array is indexed by the Modo value, so its order must follow Orcamentario, Funcao, Grupo.
  relatorio.setText(u"Titulo", titulos[modo]);
  relatorio.setVisible(u"ppLabel3", modo == Orcamentario);
  relatorio.setVisible(u"ppLabel7", modo == Orcamentario);
  // The sources are kept in members so they outlive prepara while the report prints. Their names
  // must match the ones given to the subreports in layoutAnexoI.
  receitas_ = std::make_unique<PacketSource>(qrReceita, QStringLiteral("ppDBPipeline1"));
  despesas_ = std::make_unique<PacketSource>(qrDespesa, QStringLiteral("ppDBPipeline2"));
  relatorio.setDataSource(QStringLiteral("ppDBPipeline1"), *receitas_);
  relatorio.setDataSource(QStringLiteral("ppDBPipeline2"), *despesas_);
}

}  // namespace murav::reports
