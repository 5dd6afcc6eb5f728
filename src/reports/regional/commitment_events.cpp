/*
 * Builds and feeds the monthly list of commitment, liquidation and payment events. TdmAnexoExtra's
 * main statement QSITUACAO sums the three amounts per commitment, sub-number and event date from
 * CALCULA_SITUACAO. The supplier and classification columns of each line are calculated fields
 * read from lookup_, a map by PKEMP that prepara fills from a second statement. prepara therefore
 * has to run before the report reads QSITUACAO, and fecha closes the statement and drops the map.
 * layoutAnexoExtra places every column from one table of widths, so group titles, column titles,
 * detail fields and totals share the same left edges.
 */
#include "reports/regional/commitment_events.h"

#include "core/database/main_data_module.h"
#include "platform/db/query.h"
#include "reports/regional/regional_layout.h"
#include "reports/regional/regional_tables.h"

namespace murav::reports::regional {

using namespace report;

namespace {

// The columns of the supplier and classification each event line looks up by its
// commitment, in the order the statement reads them after PKEMP.
const QStringList kLookup{QStringLiteral("TPEM"),      QStringLiteral("INSMF"),    QStringLiteral("NOME"),
                          QStringLiteral("PODER"),     QStringLiteral("ORGAO"),    QStringLiteral("UNIDADE"),
                          QStringLiteral("FUNCAO"),    QStringLiteral("SUBFUNCAO"), QStringLiteral("PROGRAMA"),
                          QStringLiteral("PROJATIV"),  QStringLiteral("ELEMENTO"), QStringLiteral("DESDOBRO"),
                          QStringLiteral("VINGRUPO"),  QStringLiteral("VINCODIGO"), QStringLiteral("PRODU")};
// Applied in prepara to the last entry of each lookup row, which is why PRODU must stay last both
// in kLookup and in the lookup statement.
constexpr int kProdu = 180;  // the history keeps its first characters

const QString kValor = QStringLiteral("#,##0.00");
// The totals' format gives negatives an explicit minus section.
const QString kTotal = QStringLiteral("#,0.00;-#,0.00");

// Every text of the list goes through here: Times at 7 points.
Component t7(Component c) { return emTimes(std::move(c), 7); }

ReportLayout layoutAnexoExtra() {
  ReportLayout l;
  l.name = QStringLiteral("relatorio");
  l.caption = QStringLiteral("Relação de Empenhos - Liquidações - Pagamentos");
  l.page.paper = Paper::A4;
  l.page.orientation = Orientation::Landscape;
  l.dataSource = QStringLiteral("QSITUACAO");
  // A month without events prints one blank page.
  l.noData = NoData::BlankPage;
  // The printable width of the landscape A4 page, used for the frame, the rules and the right-hand
  // header block; the columns keep their own widths.
  const double w = larguraUtil(l.page);

  struct Col {
    const char* titulo;
    const char* campo;
    double largura;
    bool valor;
  };
  // Under their group titles, left to right; a column without a title of its own ("FONTE"'s
  // second) falls under the title on its left. Each column is at least as wide as its 7-point
  // title and a little room on either side, so that the short titles of the classification
  // never run together, and a title beside a rule of the frame keeps clear of it.
  const QList<Col> cols{
      {"EMP", "NEMPG", 12, false},          {"SUB", "NUMSUB", 7, false},       {"TIPO", "TPEM", 8.2, false},
      {"EMISSÃO", "DTEMISSAO", 14, false},  {"LIQUIDAÇÃO", "DTLIQUIDACAO", 17.5, false},
      {"PAGTO", "DTPAGTO", 13.5, false},    {"CPF/CNPJ", "INSMF", 26, false},  {"NOME", "NOME", 52, false},
      {"ÓRG", "PODER", 7.8, false},         {"UNID", "ORGAO", 7.5, false},     {"FUNÇ", "FUNCAO", 8, false},
      {"SUB", "SUBFUNCAO", 6, false},       {"PROG.", "PROGRAMA", 8.5, false}, {"PROJ.", "PROJATIV", 8, false},
      {"ELEM", "ELEMENTO", 8, false},       {"DESD", "DESDOBRO", 7.5, false},  {"FONTE", "VINGRUPO", 5.75, false},
      {"", "VINCODIGO", 5.75, false},       {"EMPENHADO", "V", 20, true},      {"LIQUIDADO", "L", 20, true},
      {"PAGO", "P", 20, true},
  };
  // x[i] is the left edge of column i and the final entry the right edge of the last column: EMP
  // at 0, SUB at 12, TIPO at 19, and 283 after PAGO, giving 22 edges for 21 columns.
  QList<double> x;
  double at = 0;
  for (const Col& c : cols) {
    x << at;
    at += c.largura;
  }
  x << at;

  Band& h = l.setPageHeader(37, QStringLiteral("Cabecalho"));
  h.add(emblema(QStringLiteral("Emblema"), 0, 0, 22));
  const double e = kAposEmblema + 6;
  h.add(emTimes(label(QStringLiteral("Estado"), QString()), 14).at(e, 0, w * 0.6 - e, 6.5));
  h.add(emTimes(label(QStringLiteral("Tribunal"), QStringLiteral("TRIBUNAL DE CONTAS")), 14, true).at(e, 7, w * 0.6 - e, 6.5));
  h.add(emTimes(label(QStringLiteral("PPNOME"), QString()), 8, true).at(e, 15, w * 0.6 - e, 4));
  h.add(emTimes(label(QStringLiteral("Nome"), QStringLiteral("RELAÇÃO DE EMPENHOS - LIQUIDAÇÕES - PAGAMENTOS")), 8, true)
            .at(e, 20, w * 0.6 - e, 4));
  // The right-hand block is 60 wide and ends at the page's right edge.
  const double d = w - 60;
  h.add(emTimes(label(QStringLiteral("Anexo"), QStringLiteral("ANEXO EXTRA")), 10, true).at(d, 0, 60, 5).alignRight());
  h.add(emTimes(systemVariable(QStringLiteral("Pagina"), SystemVariableKind::PageNumber, QStringLiteral("Página ")), 8)
            .at(d, 6, 60, 4)
            .alignRight());
  h.add(emTimes(label(QStringLiteral("lblMesReferente"), QStringLiteral("MES REFERENTE")), 8, true)
            .at(d, 12, 60, 4)
            .alignCenter());
  h.add(emTimes(label(QStringLiteral("PPMES"), QString()), 8).at(d, 16.5, 60, 4).alignCenter());

  // Group titles over the columns, then the columns' own.
  const double g = 27;
  h.add(shape(QStringLiteral("CaixaTitulos"), ShapeKind::Rectangle).at(0, g, w, 9.5));
  // Each group covers columns [de, ate): DOTAÇÃO runs from ÓRG (8) through FONTE's second column
  // (17), so its title spans x[8] to x[18].
  const QList<std::tuple<const char*, int, int>> grupos{
      {"EMPENHO", 0, 3}, {"DATA", 3, 6}, {"FORNECEDOR", 6, 8}, {"DOTAÇÃO", 8, 18}, {"VALORES", 18, 21}};
  int n = 0;
  for (const auto& [titulo, de, ate] : grupos) {
    h.add(t7(label(QStringLiteral("Grupo%1").arg(n), QString::fromUtf8(titulo))).bold().at(x[de], g + 0.5, x[ate] - x[de], 3.5).alignCenter());
    // The first group starts at the frame's own left rule, so only the groups after it get a
    // separator.
    if (n > 0) h.add(verticalLine(QStringLiteral("SeparaGrupo%1").arg(n)).at(x[de], g, 0.2, 9.5));
    ++n;
  }
  h.add(horizontalLine(QStringLiteral("LinhaGrupos")).at(0, g + 4.5, w, 0.2));
  for (int i = 0; i < cols.size(); ++i) {
    if (!*cols[i].titulo) continue;
    // A title spans its own column and every untitled one after it: FONTE covers columns 16 and
    // 17, from x[16] = 211.5 to x[18] = 223, less 0.3 on each side.
    int ate = i + 1;
    while (ate < cols.size() && !*cols[ate].titulo) ++ate;
    Component t = t7(label(QStringLiteral("Coluna%1").arg(i), QString::fromUtf8(cols[i].titulo))).bold();
    t.at(x[i] + 0.3, g + 5, x[ate] - x[i] - 0.6, 3.5);
    // Amount titles align right over the right-aligned amounts; the rest are centred.
    cols[i].valor ? t.alignRight() : t.alignCenter();
    h.add(t);
  }

  Band& det = l.setDetail(8, QStringLiteral("Detalhe"));
  for (int i = 0; i < cols.size(); ++i) {
    const QString campo = QString::fromLatin1(cols[i].campo);
    // A supplier's name wraps within its column and the history moves down under it.
    Component c = cols[i].valor        ? dataField(QStringLiteral("db") + campo, campo, kValor)
                  : campo == u"NOME" ? memo(QStringLiteral("db") + campo, campo).growing()
                                       : dataField(QStringLiteral("db") + campo, campo);
    // Each field sits 0.3 inside its column on both sides, the same inset the titles use.
    c = t7(c).at(x[i] + 0.3, 0.3, cols[i].largura - 0.6, 3.5);
    if (cols[i].valor) c.alignRight();
    // Any field whose name starts with DT is a date and prints as day/month/year.
    if (QByteArrayView(cols[i].campo).startsWith("DT")) c.withFormat(QStringLiteral("dd/mm/yyyy"));
    det.add(c);
  }
  // The history runs from SUB's left edge to the end of FONTE (x[1] = 12 to x[18] = 223) on the
  // detail's second line, and is placed under dbNOME so that a wrapped name pushes it down.
  det.add(t7(memo(QStringLiteral("dbPRODU"), QStringLiteral("PRODU"))).at(x[1], 4, x[18] - x[1], 3.5).growing().under(QStringLiteral("dbNOME")));

  Band& s = l.setSummary(48, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("LinhaTotais")).at(0, 0.5, w, 0.2));
  const QList<std::pair<QString, QString>> totais{{QStringLiteral("Total Empenhado:"), QStringLiteral("V")},
                                                  {QStringLiteral("Total Liquidado:"), QStringLiteral("L")},
                                                  {QStringLiteral("Total Pago:"), QStringLiteral("P")}};
  for (int i = 0; i < 3; ++i) {
    const double y = 2 + 4.5 * i;
    // Each total's label ends one unit left of its amount's column: "Total Empenhado:" starts at
    // x[18] - 28 = 195 and is 27 wide, beside the sum at 223; the rows are 4.5 apart, starting at
    // y 2.
    const double esquerda = x[18 + i] - 28;
    s.add(t7(label(QStringLiteral("lblTotal%1").arg(totais[i].second), totais[i].first)).bold().at(esquerda, y, 27, 3.5).alignRight());
    s.add(t7(sum(QStringLiteral("sum") + totais[i].second, totais[i].second, kTotal)).bold().at(x[18 + i], y, 20, 3.5).alignRight());
  }
  // Components added from here on are the signatures from assinaturas, and only they are set to
  // Times at 8 points.
  const size_t antes = s.components.size();
  assinaturas(s, 26, w);
  for (size_t i = antes; i < s.components.size(); ++i) s.components[i].withFont(QStringLiteral("Times New Roman"), 8);
  return l;
}

}  // namespace

// The three kinds are told apart by the ficha's EXTRA flag, and the extra ones further by whether
// BALCO starts with the prefix; any other value gives an empty condition.
QString condicaoDoTipo(TipoEmpenho tipo) {
  switch (tipo) {
    case TipoEmpenho::Orcamentario:
      return QStringLiteral("DESDIS.EXTRA='N'");
    case TipoEmpenho::ExtraOrcamentario:
      return QStringLiteral("DESDIS.EXTRA='S' AND DESDIS.BALCO NOT LIKE '3211%'");
    case TipoEmpenho::RestosAPagar:
      return QStringLiteral("DESDIS.EXTRA='S' AND DESDIS.BALCO LIKE '3211%'");
  }
  return {};
}

PeriodoDoMes periodoDoMes(int mes, const QString& exercicio) {
  const QDate fim = ultimoDiaDoMesDeReferencia(mes, exercicio);
  // The end comes from ultimoDiaDoMesDeReferencia and the start is the first of that month in the
  // end's year, except month 1, which starts on the 2nd.
  return {QDate(fim.year(), mes, mes == 1 ? 2 : 1), fim};
}

TdmAnexoExtra::TdmAnexoExtra() : TdmRelatorio(QString(), Referencia::Mes), QSITUACAO(*Conexao(), QStringLiteral("QSITUACAO")) {
  for (qsizetype i = 0; i < kLookup.size(); ++i) {
    // Each lookup column reads slot i of the commitment's row in lookup_; a commitment the lookup
    // statement did not return gives null cells.
    QSITUACAO.calcula(kLookup[i], [this, i](const ConsultaRelatorio& r) {
      const auto it = lookup_.constFind(r.value(u"PKEMP").asInteger());
      return it == lookup_.cend() ? Value() : (*it)[i];
    });
  }
  // Each event's date shows under the kinds of amount it carries.
  const QList<std::pair<QString, QString>> datas{{QStringLiteral("DTEMISSAO"), QStringLiteral("V")},
                                                 {QStringLiteral("DTLIQUIDACAO"), QStringLiteral("L")},
                                                 {QStringLiteral("DTPAGTO"), QStringLiteral("P")}};
  for (const auto& [campo, valor] : datas) {
    QSITUACAO.calcula(campo, [valor](const ConsultaRelatorio& r) {
      // A date shows only under a nonzero amount: a line with V = 0, L = 150 and P = 0 shows DATAE
      // under LIQUIDAÇÃO only.
      return r.decimal(valor) == Decimal() ? Value() : r.value(u"DATAE");
    });
  }
  // The layout and the data source are set once here; prepara changes only the statement and its
  // parameters.
  relatorio.setLayout(layoutAnexoExtra());
  relatorio.setDataSource(QStringLiteral("QSITUACAO"), QSITUACAO);
}

void TdmAnexoExtra::prepara(const EmpresaRelatorio& empresa) {
  // Tag is the chosen month and sets both FormTag and the period.
  FormTag = Tag;
  const PeriodoDoMes periodo = periodoDoMes(Tag, empresa.exercicio);
  const QString condicao = QStringLiteral(" AND ") + condicaoDoTipo(tipo);
  // Closed before its statement is replaced; this method does not reopen it.
  QSITUACAO.fecha();
  // One line per commitment, sub-number and event date, with its three amounts summed, in order of
  // commitment number; CALCULA_SITUACAO is evaluated as of the period's end, and only event dates
  // from the start onward are kept.
  QSITUACAO.setSql(QStringLiteral("SELECT A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE,SUM(A.VADEM)V,SUM(A.VALIQ)L,"
                                  "SUM(A.VAPAG)P FROM CALCULA_SITUACAO(:FIM)A "
                                  "INNER JOIN DESPES ON DESPES.PKEMP=A.PKEMP "
                                  "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
                                  "WHERE A.DATAE>=:INICIO ") +
                   condicao + QStringLiteral(" GROUP BY A.PKEMP,DESPES.NEMPG,A.NUMSUB,A.DATAE ORDER BY DESPES.NEMPG"));
  QSITUACAO.setParam(u"INICIO", Value(periodo.inicio));
  QSITUACAO.setParam(u"FIM", Value(periodo.fim));

  // The map is rebuilt on every prepara, so it holds the current type's commitments up to the new
  // period's end.
  lookup_.clear();
  db::Query q(*Conexao(), QStringLiteral("LOOKUP"));
  // The columns after PKEMP follow kLookup's order: field i + 1 goes to slot i.
  q.setSql(QStringLiteral("SELECT DESPES.PKEMP,DESPES.TPEM,DESFOR.INSMF,DESFOR.NOME,DESDIS.PODER,DESDIS.ORGAO,"
                          "DESDIS.UNIDADE,DESDIS.FUNCAO,DESDIS.SUBFUNCAO,DESDIS.PROGRAMA,DESDIS.PROJATIV, "
                          "DESPES.ELEMENTO,DESPES.DESDOBRO,DESPES.VINGRUPO,DESPES.VINCODIGO,DESPES.PRODU "
                          "FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
                          "INNER JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF WHERE DESPES.DATAE<=:FIM ") +
           condicao);
  q.setParam(u"FIM", Value(periodo.fim));
  for (q.open(); !q.eof(); q.next()) {
    QList<Value> linha;
    linha.reserve(kLookup.size());
    for (qsizetype i = 0; i < kLookup.size(); ++i) linha << q.field(int(i + 1));
    linha.last() = Value(linha.last().asString().left(kProdu));
    // QHash::insert replaces an existing entry, so if a PKEMP came back twice, its last row would
    // be the one kept.
    lookup_.insert(q.field(0).asInteger(), linha);
  }
  q.close();
}

void TdmAnexoExtra::preencheCabecalho(const EmpresaRelatorio& e) {
  // The title label "Nome" keeps the list's name; the entity goes in PPNOME.
  relatorio.setText(u"Estado", nomeDoEstado(e.estado));
  relatorio.setText(u"PPNOME", e.nome);
  relatorio.setText(u"PPMES", mesDoEscolhedor);
  preencheAssinantes(e);
}

void TdmAnexoExtra::fecha() {
  // Dropping the map frees the lookup rows kept from prepara until the list is done.
  QSITUACAO.fecha();
  lookup_.clear();
}

}  // namespace murav::reports::regional
