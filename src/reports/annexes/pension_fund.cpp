/*
 * Builds the pension fund's two annexes. The budget execution has fixed revenue and expense lines,
 * and each line sums the codes admitted by the prefixes it lists. The accounting follow-up lists
 * the chart accounts under each part's prefixes, with their journal balances. For each report this
 * file builds the layout, fills in-memory packets in prepara, and binds them to the layout's
 * pipelines through PacketSource objects. BeforePrint handlers, bound by name in the constructors,
 * show or hide rule lines and labels for each row. Both reports read the period's bounds from
 * DTAINICIO and DTAFIM, read their movements once grouped by code, and sum the prefixes in memory.
 */
#include "reports/annexes/pension_fund.h"

#include "platform/db/query.h"
#include "platform/text/database_text.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// The LIKE patterns of code prefixes: a line sums the codes that start with any of them.
QStringList comecaCom(std::initializer_list<const char*> prefixos) {
  QStringList l;
  // Each prefix gains a trailing '%', so "1320" becomes "1320%", a LIKE pattern admitting "1320"
  // and every longer code that starts with it.
  for (const char* p : prefixos) l << QString::fromLatin1(p) + u'%';
  return l;
}

// The revenue lines in order, each with the prefixes of the revenue codes it sums.
QList<std::pair<QString, QStringList>> linhasDaReceita() {
  // Group lines reuse these lists. A line's amount comes only from its own list, never from the
  // lines printed under it.
  const QStringList contribuicoes = comecaCom({"1210.29.01", "1210.29.07", "1210.46.01"});
  const QStringList patrimonial = comecaCom({"1320", "1321"});
  const QStringList outras = comecaCom({"1910", "1912", "1920", "1922.99", "1990.99"});
  const QStringList tudo = comecaCom({"1210.29.01", "1210.29.07", "1210.46.01", "1320", "1321", "1910", "1912",
                                      "1920", "1922.99", "1990.99"});
  const QStringList capital = comecaCom({"2590"});
  // The order here is the print order and also the index prepara uses to pair each line with its
  // sums.
  return {
      {QStringLiteral("1000.00.00"), tudo},
      {QStringLiteral("1200.00.00"), contribuicoes},
      {QStringLiteral("1210.00.00"), contribuicoes},
      {QStringLiteral("1210.29.00"), comecaCom({"1210.29.01", "1210.29.07"})},
      {QStringLiteral("1210.29.01"), comecaCom({"1210.29.01"})},
      {QStringLiteral("1210.29.07"), comecaCom({"1210.29.07"})},
      {QStringLiteral("1210.46.00"), comecaCom({"1210.46.01"})},
      {QStringLiteral("1210.46.01"), comecaCom({"1210.46.01"})},
      {QStringLiteral("1300.00.00"), patrimonial},
      {QStringLiteral("1320.00.00"), comecaCom({"1320"})},
      {QStringLiteral("1321.00.00"), comecaCom({"1321"})},
      {QStringLiteral("1900.00.00"), outras},
      {QStringLiteral("1910.00.00"), comecaCom({"1910"})},
      {QStringLiteral("1912.00.00"), comecaCom({"1912"})},
      {QStringLiteral("1920.00.00"), comecaCom({"1920"})},
      {QStringLiteral("1922.00.00"), comecaCom({"1922.99"})},
      {QStringLiteral("1922.99.00"), comecaCom({"1922.99"})},
      {QStringLiteral("1990.00.00"), comecaCom({"1990.99"})},
      {QStringLiteral("1990.99.00"), comecaCom({"1990.99"})},
      {QStringLiteral("2000.00.00"), capital},
      {QStringLiteral("2500.00.00"), capital},
      {QStringLiteral("2590.00.00"), capital},
      // The total's list differs from the lines' (1922% in place of 1920% and 1922.99%).
      {QStringLiteral("TOTAL"), comecaCom({"1210.29.01", "1210.29.07", "1210.46.01", "1320", "1321", "1910", "1912",
                                           "1922", "1990.99", "2590"})},
  };
}

QList<std::pair<QString, QStringList>> linhasDaDespesa() {
  // Each single-code line gets a one-prefix list of its own code through the appends. Only the
  // group and total lines carry hand-written lists.
  QList<std::pair<QString, QStringList>> l{
      {QStringLiteral("3.0.00.00"), comecaCom({"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09", "3.3.90.30",
                                                "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93"})},
      {QStringLiteral("3.1.00.00"), comecaCom({"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09"})},
  };
  for (const char* c : {"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.09"})
    l.append({QString::fromLatin1(c), comecaCom({c})});
  l.append({QStringLiteral("3.3.00.00"), comecaCom({"3.3.90.30", "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39",
                                                    "3.3.90.93", "3.3.90.47"})});
  for (const char* c : {"3.3.90.30", "3.3.90.33", "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93", "3.3.90.47"})
    l.append({QString::fromLatin1(c), comecaCom({c})});
  for (const char* c : {"4.0.00.00", "4.5.00.00", "4.5.90.63"}) l.append({QString::fromLatin1(c), comecaCom({"4.5.90.63"})});
  l.append({QStringLiteral("TOTAL"), comecaCom({"3.1.90.01", "3.1.90.03", "3.1.90.09", "3.3.90.30", "3.3.90.33",
                                                "3.3.90.35", "3.3.90.36", "3.3.90.39", "3.3.90.93", "3.3.90.47",
                                                "4.5.90.63"})});
  return l;
}

// The field order matches the rows IncluirConta appends: code, name, amount of the period, amount
// up to the period's end.
const QList<FieldDef> kCampos{{QStringLiteral("CONTA")}, {QStringLiteral("NOME")}, {QStringLiteral("VALMES")},
                              {QStringLiteral("VALACU")}};

// Columns: code, name, the period's debit and credit, the year's debit and credit; over them
// the captions of their pairs (grupos).
QList<Coluna> colunas(double w) {
  // Each amount column is 26 wide and the name column takes what is left. With w = 196, the name
  // is 196 - 22 - 104 = 70 wide and the amounts start at x 92, 118, 144 and 170.
  const double v = 26;
  return {{{QString(), QStringLiteral("Código")}, 0, 22, false},
          {{QString(), QStringLiteral("Especificação")}, 22, w - 22 - 4 * v, false},
          {{QString(), QStringLiteral("Saldo Devedor")}, w - 4 * v, v, true},
          {{QString(), QStringLiteral("Saldo Credor")}, w - 3 * v, v, true},
          {{QString(), QStringLiteral("Saldo Devedor")}, w - 2 * v, v, true},
          {{QString(), QStringLiteral("Saldo Credor")}, w - v, v, true}};
}

// The classification over code and name, the month and the year each over their debit and
// credit.
QList<TituloDeGrupo> grupos(const QString& classificacao) {
  return {{classificacao, 0, 1}, {QStringLiteral("No Mês"), 2, 3}, {QStringLiteral("Até o Mês"), 4, 5}};
}

// The lines of one list: the rule above the total line, code, name and the two amounts in
// the debit (expenditure) or credit (revenue) columns.
void linhas(Band& d, const QList<Coluna>& c, double w, const QString& regua, bool credito) {
  // The rule sits at the band's top across the full width. The BeforePrint handlers show it or
  // hide it for each row.
  d.add(horizontalLine(regua).at(0, 0.1, w, 0.2));
  // The rule's name is added as a suffix, so the revenue band and the expense subreport's band
  // hold different component names.
  d.add(campoDaColuna(QStringLiteral("dbConta") + regua, QStringLiteral("CONTA"), c[0]));
  d.add(campoDaColuna(QStringLiteral("dbNome") + regua, QStringLiteral("NOME"), c[1]));
  // Revenue fills the credit columns 3 and 5, and expense fills the debit columns 2 and 4, from
  // the same two fields.
  d.add(campoDaColuna(QStringLiteral("dbValMes") + regua, QStringLiteral("VALMES"), c[credito ? 3 : 2]));
  d.add(campoDaColuna(QStringLiteral("dbValAcu") + regua, QStringLiteral("VALACU"), c[credito ? 5 : 4]));
}

ReportLayout layoutFunPrevI() {
  // Revenue drives the main report through ppDBPipeline1. The expense list prints after it, as a
  // subreport in the summary band.
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"),
                                 QStringLiteral("Fundo de Previdência Social - Execução Orçamentária"), Paper::Letter,
                                 Orientation::Portrait, QStringLiteral("ppDBPipeline1"));
  const double w = larguraUtil(l.page);
  const QList<Coluna> c = colunas(w);
  cabecalhoDoAnexo(l, QString(), QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL - EXECUÇÃO ORÇAMENTÁRIA"), c,
                   grupos(QStringLiteral("Classificação Orçamentária")));
  Band& d = l.setDetail(5, QStringLiteral("ppDetailBand1"));
  d.beforePrint = QStringLiteral("ppDetailBand1BeforePrint");
  linhas(d, c, w, QStringLiteral("ppLine8"), true);

  ReportLayout despesa;
  despesa.name = QStringLiteral("Despesa");
  despesa.dataSource = QStringLiteral("ppDBPipeline2");
  // The expense subreport prints blank when its packet has no rows.
  despesa.noData = NoData::BlankReport;
  Band& dd = despesa.setDetail(5, QStringLiteral("ppDetailBand2"));
  // These handler names must match the ones registered in the TdmFunPrev_I constructor. The band
  // names differ, so each list gets its own handler.
  dd.beforePrint = QStringLiteral("ppDetailBand2BeforePrint");
  linhas(dd, c, w, QStringLiteral("ppLine16"), false);

  Band& s = l.setSummary(40, QStringLiteral("Resumo"));
  // The subreport sits at the summary's top, and the signatures start at y 26 of the 40-high band.
  s.add(subreport(QStringLiteral("srDespesa"), despesa).at(0, 2, w, 10));
  assinaturas(s, 26, w);
  rodapeDoAnexo(l);
  return l;
}

// ---- accounting follow-up ----

const char* const kTitulosDasPartes[] = {"", "PASSIVO", "VARIAÇÕES PATRIMONIAIS", ""};
// Indexed by Parte (Ativo, Passivo, VarAti, VarPas), each entry holds a part's four two-digit
// BALCO prefixes. kTitulosDasPartes shares the same index, and its empty Ativo title leaves that
// heading to the page header's ATIVO label.
const char* const kPrefixosDasPartes[][4] = {
    {"31", "33", "35", "37"}, {"32", "34", "36", "38"}, {"41", "43", "45", "47"}, {"42", "44", "46", "48"}};

// The accounts of a part: the codes posted under its prefixes and the chart's accounts of
// the three levels above them, indented by level.
QString contasDaParte(int parte) {
  QStringList como;
  // For part 0 this yields "(BALCO LIKE '31%' OR BALCO LIKE '33%' OR BALCO LIKE '35%' OR BALCO
  // LIKE '37%')".
  for (const char* p : kPrefixosDasPartes[parte]) como << QStringLiteral("BALCO LIKE '%1%'").arg(QString::fromLatin1(p));
  const QString lancadas = u'(' + como.join(QStringLiteral(" OR ")) + u')';
  // Selects the chart accounts of level n: their first n characters equal the first n of some
  // posted account, and characters n+1 to 6 are zeros. For a posted "311101", level 2 gives
  // "310000", level 3 "311000" and level 4 "311100", if CONPLA holds them. %3 and %4 take recuo
  // and zeros in one arg call, and both occurrences of %5 become n.
  const auto nivel = [&](int n, const char* zeros, const char* recuo) {
    return QStringLiteral(
               "SELECT C.BALCO, CAST('%3' || C.TITCO AS VARCHAR(60)) AS TITCO FROM CONPLA C "
               "WHERE SUBSTRING(C.BALCO FROM %1 FOR %2) = '%4' AND SUBSTRING(C.BALCO FROM 1 FOR %5) IN "
               "(SELECT SUBSTRING(BALCO FROM 1 FOR %5) FROM CONDIA WHERE %6)")
        .arg(n + 1)
        .arg(6 - n)
        .arg(QString::fromLatin1(recuo), QString::fromLatin1(zeros))
        .arg(n)
        .arg(lancadas);
  };
  // UNION drops duplicate rows, and ORDER BY 1 sorts by code, so parents precede children
  // ("310000" < "311000" < "311100" < "311101"). The indentation is 0, 2 and 4 spaces by level,
  // and 6 for posted accounts.
  return QStringLiteral("SELECT DISTINCT BALCO, CAST('      ' || TITCO AS VARCHAR(60)) AS TITCO FROM CONDIA WHERE %1 "
                        "UNION %2 UNION %3 UNION %4 ORDER BY 1")
      .arg(lancadas, nivel(4, "00", "    "), nivel(3, "000", "  "), nivel(2, "0000", ""));
}

ReportLayout layoutFunPrevII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"),
                                 QStringLiteral("Fundo de Previdência Social - Acompanhamento Contábil"), Paper::Letter,
                                 Orientation::Portrait, QStringLiteral("ppDBPipeline1"));
  const double w = larguraUtil(l.page);
  const QList<Coluna> c = colunas(w);
  Band& h = cabecalhoDoAnexo(l, QString(), QStringLiteral("FUNDO DE PREVIDÊNCIA SOCIAL - ACOMPANHAMENTO CONTÁBIL"), c,
                             grupos(QStringLiteral("Classificação Contábil")));
  h.beforePrint = QStringLiteral("ppHeaderBand1BeforePrint");
  // The ATIVO label goes at the header's old bottom, and the header then grows by 5 to hold it.
  // The header's handler decides whether it shows.
  h.add(rotulo(QStringLiteral("lblAtivo"), QStringLiteral("ATIVO"), 0.5, h.height, 40));
  h.height += 5;
  // Rows break into groups on PARTE. Each group header prints the part's title, which is empty for
  // Ativo and VarPas.
  Group& g = l.addGroup(QStringLiteral("grpParte"), QStringLiteral("PARTE"));
  Band& gh = g.setHeader(6, QStringLiteral("ParteCabecalho"));
  Component t = dataField(QStringLiteral("dbTituloParte"), QStringLiteral("TITULO_PARTE"));
  gh.add(t.withFont(QStringLiteral("Arial"), 8).bold().at(0.5, 1.5, 80, 4));
  Band& d = l.setDetail(5, QStringLiteral("ppDetailBand1"));
  d.beforePrint = QStringLiteral("ppDetailBand1BeforePrint");
  d.add(horizontalLine(QStringLiteral("ppLine8")).at(0, 0.1, w, 0.2));
  d.add(campoDaColuna(QStringLiteral("dbBalco"), QStringLiteral("BALCO"), c[0]));
  d.add(campoDaColuna(QStringLiteral("dbTitco"), QStringLiteral("TITCO"), c[1]));
  // DEVMES, CREMES, DEVACU and CREACU go, in that order, to columns 2 to 5.
  const char* valores[] = {"DEVMES", "CREMES", "DEVACU", "CREACU"};
  for (int i = 0; i < 4; ++i)
    d.add(campoDaColuna(QStringLiteral("db%1").arg(QString::fromLatin1(valores[i])), QString::fromLatin1(valores[i]),
                        c[i + 2]));
  Band& s = l.setSummary(24, QStringLiteral("Resumo"));
  assinaturas(s, 10, w);
  rodapeDoAnexo(l);
  return l;
}

// Every sum line carries this text as its TITCO. The detail handler shows the rule only on rows
// that carry it.
const QString kSoma = QStringLiteral("SOMA: ");

}  // namespace

QString nomeDaReceita(const QString& conta, const QString& nome) {
  // Indentation follows the depth of the code's last non-zero group. The tests run from deepest to
  // shallowest, and each later match overrides the one before. So "1210.29.01" gets 8,
  // "1210.29.00" 6, "1210.00.00" 4, "1200.00.00" 2 and "1000.00.00" 0.
  int recuo = 8;
  if (conta.mid(8, 2) == QStringLiteral("00")) recuo = 6;
  if (conta.mid(5, 5) == QStringLiteral("00.00")) recuo = 4;
  if (conta.mid(2, 8) == QStringLiteral("00.00.00")) recuo = 2;
  if (conta.mid(1, 9) == QStringLiteral("000.00.00")) recuo = 0;
  QString n = QString(recuo, u' ') + nome;
  if (conta == QStringLiteral("1321.00.00")) n += QStringLiteral(" (Rend. Aplicação)");
  return n;
}

QString nomeDaDespesa(const QString& conta, const QString& nome) {
  int recuo = 6;
  if (conta.mid(7, 2) == QStringLiteral("00")) recuo = 4;
  if (conta.mid(4, 5) == QStringLiteral("00.00")) recuo = 2;
  if (conta.mid(2, 7) == QStringLiteral("0.00.00")) recuo = 0;
  return QString(recuo, u' ') + nome;
}

TdmFunPrev_I::TdmFunPrev_I() : TdmRelatorio(QStringLiteral("FrmFunPrev_I"), Referencia::Periodo) {
  relatorio.setLayout(layoutFunPrevI());
  qrRec_.fields = kCampos;
  qrDes_.fields = kCampos;
  // The sources are built once over the packets. prepara clears and refills qrRec_ and qrDes_
  // rather than replacing them.
  fonteRec_ = std::make_unique<PacketSource>(qrRec_, QStringLiteral("qrRec"));
  fonteDes_ = std::make_unique<PacketSource>(qrDes_, QStringLiteral("qrDes"));
  relatorio.setDataSource(QStringLiteral("ppDBPipeline1"), *fonteRec_);
  relatorio.setDataSource(QStringLiteral("ppDBPipeline2"), *fonteDes_);
  // The rule line stands only above the total line.
  relatorio.setHandler(QStringLiteral("ppDetailBand1BeforePrint"), [this] {
    relatorio.setVisible(u"ppLine8", fonteRec_->value(u"CONTA").asString() == QStringLiteral("TOTAL"));
  });
  relatorio.setHandler(QStringLiteral("ppDetailBand2BeforePrint"), [this] {
    relatorio.setVisible(u"ppLine16", fonteDes_->value(u"CONTA").asString() == QStringLiteral("TOTAL"));
  });
}

namespace {

// Every line's amount of the period and of the year up to the period's end. The fund's rows
// up to the period's end are read once, summed per code (the revenue's code, the expense
// ficha's category), and each line adds the codes its prefixes admit, each code once; one
// LIKE sum per line made the engine test every row against every line's prefixes.
QList<std::pair<Decimal, Decimal>> somasDasLinhas(db::Connection& conexao, bool receita,
                                                 const QList<std::pair<QString, QStringList>>& linhas,
                                                 const QDate& data1, const QDate& data2) {
  // One grouped query serves a whole list. Its columns are the code, the amount of rows from DATA1
  // (the period), and the amount of every row up to DATA2.
  db::Query q(conexao, QStringLiteral("qrAux"));
  q.setSql(receita ? QStringLiteral("select recdis.codre, sum(case when dtlan>=:DATA1 then varec end), sum(varec) "
                                    "from receit  left join recdis on recdis.ficha=receit.ficha  "
                                    "where dtlan<=:DATA2 and recdis.tipo='PR' group by recdis.codre")
                   : QStringLiteral("select desdis.catec, sum(case when datae>=:DATA1 then vadem end), sum(vadem) "
                                    "from despes  left join desdis on desdis.ficha=despes.ficha  "
                                    "where datae<=:DATA2 and desdis.tipo='PR' group by desdis.catec"));
  q.setParam(u"DATA1", data1);
  q.setParam(u"DATA2", data2);
  q.open();
  SomasPorCodigo porCodigo;
  // All rows are read into per-code sums before the query closes. Then soma adds, for each column,
  // every code that the line's prefixes admit.
  porCodigo.le(q);
  q.close();
  QList<std::pair<Decimal, Decimal>> r;
  // The loop yields one pair per line, in the lines' order, so prepara can index the sums and the
  // lines together.
  for (const auto& linha : linhas) {
    const QList<Decimal> s = porCodigo.soma(linha.second);
    r.append({s[0], s[1]});
  }
  return r;
}

// The names of the lines' codes, from the revenue or the expense table: for each code, the
// name of the first row (as the table is read) whose code's first ten (revenue) or nine
// (expense) characters are it. One pass over the table, where a statement per line read all
// of it for each.
QHash<QString, QString> nomesDasContas(db::Connection& conexao, bool receita) {
  QHash<QString, QString> nomes;
  leLinhas(conexao, QStringLiteral("qrAux"),
           receita ? QStringLiteral("select substring(codre from 1 for 10), nomre from rectab")
                   : QStringLiteral("select substring(catec from 1 for 9), nome from tabcatec"),
           {}, [&nomes](const db::Query& q) {
             // The engine compares the codes as equal but for trailing blanks.
             const QString conta = text::withoutTrailingBlanks(q.field(0).asString());
             // Null codes are skipped, and the first name read for a trimmed code is kept. Later
             // rows with the same trimmed code do not replace it.
             if (!q.field(0).isNull() && !nomes.contains(conta)) nomes.insert(conta, q.field(1).asString());
           });
  return nomes;
}

}  // namespace

void TdmFunPrev_I::IncluirConta(const QString& conta, const Decimal& mes, const Decimal& acumulado,
                                const QHash<QString, QString>& nomes, DataPacket& dataSet) {
  // TOTAL lines keep an empty name. A code missing from `nomes` gets only its indentation, because
  // QHash::value returns an empty string.
  QString nome;
  if (conta != QStringLiteral("TOTAL")) {
    const QString lido = nomes.value(conta);
    // The packet's identity chooses the indentation: qrRec_ gets the revenue rule, and any other
    // packet gets the expense rule.
    nome = &dataSet == &qrRec_ ? nomeDaReceita(conta, lido) : nomeDaDespesa(conta, lido);
  }
  // The values go in kCampos order.
  dataSet.rows.append({conta, nome, mes, acumulado});
}

void TdmFunPrev_I::prepara(const EmpresaRelatorio&) {
  const QDate data1 = dataDoPeriodo(DTAINICIO);
  const QDate data2 = dataDoPeriodo(DTAFIM);
  // Clearing first keeps a second print from appending to the previous print's rows.
  qrRec_.rows.clear();
  qrDes_.rows.clear();
  const auto inclui = [&](const QList<std::pair<QString, QStringList>>& linhas, DataPacket& dataSet) {
    const bool receita = &dataSet == &qrRec_;
    // Each list runs two queries, one for the sums and one for the names. somas[i] belongs to
    // linhas[i].
    const auto somas = somasDasLinhas(*Conexao(), receita, linhas, data1, data2);
    const QHash<QString, QString> nomes = nomesDasContas(*Conexao(), receita);
    for (int i = 0; i < linhas.size(); ++i)
      IncluirConta(linhas[i].first, somas[i].first, somas[i].second, nomes, dataSet);
  };
  inclui(linhasDaReceita(), qrRec_);
  inclui(linhasDaDespesa(), qrDes_);
}

void TdmFunPrev_I::preencheCabecalho(const EmpresaRelatorio& empresa) {
  TdmRelatorio::preencheCabecalho(empresa);
  // Dots in the period's bounds become slashes.
  relatorio.setText(u"MesRef", QString(DTAINICIO).replace(u'.', u'/') + QStringLiteral(" até ") +
                                   QString(DTAFIM).replace(u'.', u'/'));
}

TdmFunPrev_II::TdmFunPrev_II() : TdmRelatorio(QStringLiteral("FrmFunPrev_II"), Referencia::Periodo) {
  relatorio.setLayout(layoutFunPrevII());
  // The field order matches the row Calcula appends.
  for (const char* campo : {"PARTE", "TITULO_PARTE", "BALCO", "TITCO", "DEVMES", "CREMES", "DEVACU", "CREACU"})
    linhas_.fields.append({QString::fromLatin1(campo)});
  fonte_ = std::make_unique<PacketSource>(linhas_, QStringLiteral("qrAtivo"));
  relatorio.setDataSource(QStringLiteral("ppDBPipeline1"), *fonte_);
  // "ATIVO" heads a page whose first line is an asset line.
  relatorio.setHandler(QStringLiteral("ppHeaderBand1BeforePrint"), [this] {
    // The eof test keeps PARTE from being read when no row is current. The label shows when the
    // current row is an asset line.
    relatorio.setVisible(u"lblAtivo", !fonte_->eof() && fonte_->value(u"PARTE").asInteger() == Ativo);
  });
  relatorio.setHandler(QStringLiteral("ppDetailBand1BeforePrint"), [this] {
    relatorio.setVisible(u"ppLine8", fonte_->value(u"TITCO").asString() == kSoma);
  });
}

// The journal is read once, grouped by account: every account of the four parts lies under
// the asset, liability and variation prefixes (systems "3" and "4"), and so do both closing
// accounts. The sums of a prefix are then made here (one LIKE sum per account and period
// read the journal twice for every line).
void TdmFunPrev_II::LeMovimentos(const QDate& inicio, const QDate& fim) {
  movimentos_.limpa();
  db::Query q(*Conexao(), QStringLiteral("qrAux"));
  // BALCO >= '3' AND < '5' compares strings, so it admits every code starting with 3 or 4. DEBMES
  // and CREMES sum only the rows from :INICIO, while DEBACU and CREACU sum all rows up to :FIM.
  // These become columns 0 to 3 of the later sums.
  q.setSql(QStringLiteral(
      "SELECT BALCO, SUM(CASE WHEN DATAE >= :INICIO THEN DEBIT END) AS DEBMES, "
      "SUM(CASE WHEN DATAE >= :INICIO THEN CREDI END) AS CREMES, SUM(DEBIT) AS DEBACU, SUM(CREDI) AS CREACU "
      "FROM CONDIA WHERE BALCO >= '3' AND BALCO < '5' AND DATAE <= :FIM GROUP BY BALCO"));
  q.setParam(u"INICIO", inicio);
  q.setParam(u"FIM", fim);
  q.open();
  movimentos_.le(q);
  q.close();
}

Decimal TdmFunPrev_II::Saldo(const QString& prefixo, bool soAConta, bool doPeriodo) const {
  // Without soAConta the prefix gains '%', so "311" admits "311", "311101" and every account under
  // it. For example, a period debit of 500 and credit of 200 gives 300.
  const QList<Decimal> s = movimentos_.soma({soAConta ? prefixo : prefixo + u'%'});
  return doPeriodo ? s[0] - s[1] : s[2] - s[3];
}

void TdmFunPrev_II::Calcula(Parte parte) {
  // Ativo and VarAti print debit less credit in the debit columns. Passivo and VarPas print its
  // negation, credit less debit, in the credit columns.
  const bool devedor = parte == Ativo || parte == VarAti;
  db::Query q(*Conexao(), QStringLiteral("qrAux"));
  const QString titulo = QString::fromUtf8(kTitulosDasPartes[parte]);
  const auto linha = [&](const QString& balco, const QString& titco, Decimal devMes, Decimal creMes, Decimal devAcu,
                         Decimal creAcu) {
    linhas_.rows.append({int(parte), titulo, balco, titco, devMes, creMes, devAcu, creAcu});
  };
  QList<std::pair<QString, QString>> contas;
  q.setSql(contasDaParte(parte));
  // The accounts are collected and the query closed before any balance is summed.
  for (q.open(); !q.eof(); q.next()) contas.append({q.field(u"BALCO").asString(), q.field(u"TITCO").asString()});
  q.close();
  for (const auto& [balco, titco] : contas) {
    // The prefix is the code's first six characters with trailing zeros cut: "310000" becomes "31"
    // and "311100" becomes "3111". A parent's balance therefore covers every account under it.
    QString prefixo = balco.left(6);
    while (prefixo.endsWith(u'0')) prefixo.chop(1);
    const Decimal mes = Saldo(prefixo, false, true);
    const Decimal acu = Saldo(prefixo, false, false);
    // Only the top level, whose characters 3 to 6 are zero (as in "310000"), feeds the totals.
    // This keeps nested levels from being counted twice.
    const bool primeiroNivel = balco.mid(2, 4) == QStringLiteral("0000");
    if (devedor) {
      linha(balco, titco, mes, {}, acu, {});
      if (primeiroNivel) {
        ADebMes_ += mes;
        ADebAcu_ += acu;
      }
    } else {
      linha(balco, titco, {}, -mes, {}, -acu);
      if (primeiroNivel) {
        PCreMes_ += -mes;
        PCreAcu_ += -acu;
      }
    }
  }
  // The sum line pairs the debit totals gathered by one part with the credit totals gathered by
  // the next. It has no code, and its TITCO is kSoma.
  const auto soma = [&] { linha({}, kSoma, ADebMes_, PCreMes_, ADebAcu_, PCreAcu_); };
  if (parte == Ativo || parte == Passivo) {
    // Both parts read 391101's balance. The sign of the period's balance alone decides where it
    // goes, and the year's balance follows. d = 150 adds a 150 debit line to Ativo, d = -150 adds
    // a 150 credit line to Passivo, and d = 0 adds neither.
    const Decimal d = Saldo(QStringLiteral("391101"), true, true);
    const Decimal dAcu = Saldo(QStringLiteral("391101"), true, false);
    if (parte == Ativo && d > Decimal()) {
      linha(QStringLiteral("391101"), QStringLiteral("PASSIVO REAL DESCOBERTO"), d, {}, dAcu, {});
      ADebMes_ += d;
      ADebAcu_ += dAcu;
    }
    if (parte == Passivo) {
      if (d < Decimal()) {
        linha(QStringLiteral("391101"), QStringLiteral("ATIVO REAL LÍQUIDO"), {}, -d, {}, -dAcu);
        PCreMes_ += -d;
        PCreAcu_ += -dAcu;
      }
      // Passivo's sum includes the debit totals Ativo gathered in the previous call.
      soma();
    }
  } else if (parte == VarPas) {
    const Decimal d = Saldo(QStringLiteral("491101"), true, true);
    const Decimal dAcu = Saldo(QStringLiteral("491101"), true, false);
    // Unlike 391101, a zero balance falls to the surplus line, so VarPas always ends with a result
    // line and a sum line.
    if (d > Decimal()) {
      linha(QStringLiteral("491101"), QStringLiteral("RESULTADO PATRIMONIAL (Déficit)"), d, {}, dAcu, {});
      ADebMes_ += d;
      ADebAcu_ += dAcu;
    } else {
      linha(QStringLiteral("491101"), QStringLiteral("RESULTADO PATRIMONIAL (Superávit)"), {}, -d, {}, -dAcu);
      PCreMes_ += -d;
      PCreAcu_ += -dAcu;
    }
    soma();
  }
}

void TdmFunPrev_II::prepara(const EmpresaRelatorio&) {
  const QDate inicio = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  linhas_.rows.clear();
  // The accumulators are zeroed before each pair of parts. Ativo and Passivo share one sum line,
  // and VarAti and VarPas share another.
  ADebMes_ = ADebAcu_ = PCreMes_ = PCreAcu_ = {};
  // The movements must be read before any Calcula, which sums from them. Ativo must precede
  // Passivo, and VarAti must precede VarPas, because the second part of each pair prints the sum.
  LeMovimentos(inicio, fim);
  Calcula(Ativo);
  Calcula(Passivo);
  ADebMes_ = ADebAcu_ = PCreMes_ = PCreAcu_ = {};
  Calcula(VarAti);
  Calcula(VarPas);
}

void TdmFunPrev_II::preencheCabecalho(const EmpresaRelatorio& empresa) {
  TdmRelatorio::preencheCabecalho(empresa);
  relatorio.setText(u"MesRef", QString(DTAINICIO).replace(u'.', u'/') + QStringLiteral(" até ") +
                                   QString(DTAFIM).replace(u'.', u'/'));
}

}  // namespace murav::reports
