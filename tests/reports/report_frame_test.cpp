/*
 * Exercises the report frame through TdmTeste, a module that lists entities, and through helpers
 * the annexes share. It covers period dates and summary amounts as text, the header's reference in
 * each style, the order of the signatures, templates that are saved, foreign or broken, periods
 * that are not dates, an empty query, a session ending mid-print, sums by code read by one
 * statement, and computed fields. Prints go through the fixture's imprime, which points the
 * module's visualiza at a PDF and keeps its pages as text. The module's fechou tells whether fecha
 * ran, even when the print threw.
 */
#include "reports/frame/annex_layout.h"
#include "reports_fixture.h"

#include "core/program/program.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QTemporaryDir>

namespace murav::reports {
namespace {

using namespace report;
using testing::ReportsTest;

// A report of the entity list on the frame: the court's header, one line per entity, the
// signatures.
class TdmTeste final : public TdmRelatorio {
 public:
  // Builds the whole layout in code before any data is read: the annex header over one column, a
  // detail band of height 5 holding NOME in that column's box, a summary of height 20 with the
  // signatures across the page's usable width, and the footer. The layout and the report both name
  // cdsEntidades, so the detail prints one band per row of that query.
  explicit TdmTeste(Referencia r) : TdmRelatorio(QStringLiteral("FrmTeste"), r), cdsEntidades(*Conexao(), QStringLiteral("cdsEntidades")) {
    ReportLayout l;
    l.name = QStringLiteral("relatorio");
    l.dataSource = QStringLiteral("cdsEntidades");
    l.noData = NoData::BlankReport;
    const QList<Coluna> cols{{{QStringLiteral("Entidade")}, 0, 150, false}};
    cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-99"), QStringLiteral("RELAÇÃO DE ENTIDADES"), cols);
    l.setDetail(5).add(campoDaColuna(QStringLiteral("dbNome"), QStringLiteral("NOME"), cols[0]));
    // Placed in the summary, so the signatures print once, after the last row, and still print
    // when the query has no rows under NoData::BlankReport.
    assinaturas(l.setSummary(20), 5, larguraUtil(l.page));
    rodapeDoAnexo(l);
    relatorio.setLayout(l);
    relatorio.setDataSource(QStringLiteral("cdsEntidades"), cdsEntidades);
  }
  // Bound to the report by name in the constructor; prepara gives it its SQL and parameter, and
  // fecha closes it.
  ConsultaRelatorio cdsEntidades;
  bool fechou = false;

 protected:
  void prepara(const EmpresaRelatorio&) override {
    cdsEntidades.setSql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA >= :DESDE ORDER BY EMPRESA"));
    // DESDE is the month number of DTAINICIO, compared with entity numbers: 02.01.2024 gives 1 and
    // lists every entity, while 01.12.2024 gives 12 and lists none of the fixture's.
    cdsEntidades.setParam(u"DESDE", dataDoPeriodo(DTAINICIO).month());
  }
  void fecha() override {
    // Set before closing, so a test can tell that fecha ran even when the print stopped on an
    // error or on a session end.
    fechou = true;
    cdsEntidades.fecha();
  }
};

// Period texts are day.month.year with points, read and written with a two-digit day and month. An
// impossible day, other separators, an empty text or a two-digit year throws Error. Summary
// amounts use points between thousands and a comma before two decimals; a default Decimal prints
// 0,00.
TEST(PeriodTexts, ReadAndWrittenAsDayMonthYearWithPoints) {
  EXPECT_EQ(dataDoPeriodo(QStringLiteral("02.01.2024")), QDate(2024, 1, 2));
  EXPECT_EQ(textoDoPeriodo(QDate(2024, 3, 9)), QStringLiteral("09.03.2024"));
  for (const char* errada : {"31.02.2024", "2024-01-02", "02/01/2024", "", "02.01.24"}) {
    SCOPED_TRACE(errada);
    EXPECT_THROW(dataDoPeriodo(QString::fromLatin1(errada)), Error);
  }
  EXPECT_EQ(valorDeResumo(Decimal::parse(u"-1234.5")), QStringLiteral("-1.234,50"));
  EXPECT_EQ(valorDeResumo(Decimal()), QStringLiteral("0,00"));
}

TEST_F(ReportsTest, TheHeaderCarriesTheCompanyTheReferenceInEachStyleAndTheSignatures) {
  // TES is null, so the treasurer's title prints blank; linhas() joins runs of blanks, which is
  // why the titles read as the two words CONTADOR PREFEITA.
  sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                     "PRE = 'CONTADOR', TESN = 'CARLA TESOUREIRA', TES = NULL"));
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL')"));
  struct Caso {
    Referencia estilo;
    const char* referencia;
  };
  // One January period in three reference styles: Periodo prints both dates with slashes, Mes
  // prints the name set in mes with the year, and Bimestre prints the bimester in FormTag, here 1.
  for (const Caso& c : {Caso{Referencia::Periodo, "02/01/2024 até 31/01/2024"}, Caso{Referencia::Mes, "Janeiro/2024"},
                        Caso{Referencia::Bimestre, "1º Bimestre de 2024"}}) {
    SCOPED_TRACE(c.referencia);
    TdmTeste m(c.estilo);
    m.DTAINICIO = QStringLiteral("02.01.2024");
    m.DTAFIM = QStringLiteral("31.01.2024");
    m.mes = QStringLiteral("Janeiro");
    m.FormTag = 1;
    imprime(m);
    ASSERT_EQ(paginas.size(), 1);
    const QStringList l = linhas();
    // The state and the annex number share one printed line; on failure every line is dumped to
    // show where they went.
    EXPECT_TRUE(l.contains(QStringLiteral("ESTADO DA PARAÍBA ANEXO TC-99"))) << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO")));
    EXPECT_TRUE(l.contains(QStringLiteral("RELAÇÃO DE ENTIDADES")));
    EXPECT_TRUE(l.contains(QString::fromUtf8(c.referencia))) << l.join('\n').toStdString();
    // The rows, the signatures left to right (second, third, first), a null title blank.
    EXPECT_TRUE(l.contains(QStringLiteral("CÂMARA MUNICIPAL")));
    // Names in the order PREN, TESN, CONN: the second, third and first of the signers set above.
    EXPECT_TRUE(l.contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
    EXPECT_TRUE(l.contains(QStringLiteral("CONTADOR PREFEITA")));
    EXPECT_TRUE(m.fechou);
  }
}

TEST_F(ReportsTest, ATemplateInOurFormatReplacesTheLayoutAndKeepsTheHeader) {
  // This module only writes the template: a changed title, saved under a lower-case file name. The
  // next module's nomeModelo gives the name in another case, and its print still takes the saved
  // layout.
  TdmTeste original(Referencia::Mes);
  original.relatorio.component(u"Titulo").text = QStringLiteral("ENTIDADES SEGUNDO O MODELO");
  const QString arquivo = CaminhoSistema(QStringLiteral("RTM")) + QStringLiteral("murav_frmteste.rtm");
  original.relatorio.saveTemplate(arquivo);

  TdmTeste m(Referencia::Mes);
  EXPECT_EQ(m.nomeModelo(), QStringLiteral("MURAV_FrmTeste.RTM"));
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.mes = QStringLiteral("Março");
  imprime(m);
  // The template's title replaces the built-in one, while the reference Março/2024 still comes
  // from mes and DTAINICIO; nothing is shown to the person.
  EXPECT_TRUE(linhas().contains(QStringLiteral("ENTIDADES SEGUNDO O MODELO"))) << linhas().join('\n').toStdString();
  EXPECT_FALSE(linhas().contains(QStringLiteral("RELAÇÃO DE ENTIDADES")));
  EXPECT_TRUE(linhas().contains(QStringLiteral("Março/2024")));
  EXPECT_TRUE(person.shown().isEmpty());
}

TEST_F(ReportsTest, AForeignTemplateIsIgnoredWithAWarningAndABrokenOneStopsThePrint) {
  // A file under the template's name whose bytes are not in the program's JSON format: the print
  // goes on with the built-in layout and shows one warning naming the file.
  modelo(QStringLiteral("MURAV_FrmTeste.RTM"), QByteArray("TPF0\x0bTppReport\x09relatorio", 24));
  {
    TdmTeste m(Referencia::Mes);
    m.DTAINICIO = QStringLiteral("01.03.2024");
    m.mes = QStringLiteral("Março");
    imprime(m);
    EXPECT_TRUE(linhas().contains(QStringLiteral("RELAÇÃO DE ENTIDADES")));
    ASSERT_EQ(person.shown().size(), 1);
    EXPECT_EQ(person.shown()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(person.shown()[0].text.contains(QStringLiteral("MURAV_FrmTeste.RTM"), Qt::CaseInsensitive))
        << person.shown()[0].text.toStdString();
  }
  // This file declares the program's format and version but is not a usable layout: the print
  // throws before any page, and fecha still runs.
  modelo(QStringLiteral("MURAV_FrmTeste.RTM"), QByteArray(R"({"format": "murav-report", "version": 1, "pagina": 1})"));
  TdmTeste m(Referencia::Mes);
  m.DTAINICIO = QStringLiteral("01.03.2024");
  // paginas still holds the previous print's pages; clearing it lets the next check see that this
  // print added none.
  paginas.clear();
  EXPECT_THROW(imprime(m), Error);
  EXPECT_TRUE(paginas.isEmpty());
  EXPECT_TRUE(m.fechou);
}

TEST_F(ReportsTest, APeriodThatIsNotADateOrNoPreviewStopsBeforeAnythingShows) {
  TdmTeste m(Referencia::Periodo);
  // Day 32 is no date, so the print throws before any page is made.
  m.DTAINICIO = QStringLiteral("32.01.2024");
  EXPECT_THROW(imprime(m), Error);
  EXPECT_TRUE(paginas.isEmpty());
  TdmTeste semVisualizacao(Referencia::Periodo);
  semVisualizacao.DTAINICIO = QStringLiteral("01.01.2024");
  // Called directly, not through the fixture, so no visualiza is set and imprime throws Error as
  // well.
  EXPECT_THROW(semVisualizacao.imprime(), Error);
}

TEST_F(ReportsTest, AnEmptyBlankReportStillPrintsHeaderAndSignatures) {
  sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', PREN = 'BRUNO CONTADOR', TESN = 'CARLA TESOUREIRA'"));
  TdmTeste m(Referencia::Periodo);
  m.DTAINICIO = QStringLiteral("01.12.2024");  // no entity from number 12 on
  m.DTAFIM = QStringLiteral("31.12.2024");
  imprime(m);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(linhas().contains(QStringLiteral("01/12/2024 até 31/12/2024")));
  // linhaCom returns an empty text when no line holds the text, so this fails when the company's
  // line is missing.
  EXPECT_TRUE(linhaCom(QStringLiteral("PREFEITURA MUNICIPAL")).contains(QStringLiteral("PREFEITURA")));
  EXPECT_TRUE(linhas().contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
}

// The session ends while a report is being composed: it stops at its next row, no PDF
// is left, and the data is closed.
TEST_F(ReportsTest, AReportBeingPrintedWhenTheSessionEndsStopsAtItsNextRow) {
  // A second entity gives the print a row after the first, where the end request takes effect.
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'FUNDO EXEMPLAR', 2)"));
  TdmTeste m(Referencia::Periodo);
  m.DTAINICIO = QStringLiteral("01.01.2024");
  m.DTAFIM = QStringLiteral("31.01.2024");
  QTemporaryDir pasta;
  const QString pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
  m.visualiza = [&](report::Report& r) {
    // The end is requested inside visualiza, just before composing, so printToPdf meets it while
    // walking the rows and program::Stopped leaves imprime.
    program::interrupt(128 + 15);
    report::printToPdf({&r}, pdf);
  };
  EXPECT_THROW(m.imprime(), program::Stopped);
  // The end request stays set after Stopped; clearing it keeps later tests from stopping.
  program::clearEndRequest();
  EXPECT_TRUE(m.fechou);
  // The folder lists nothing, hidden entries included, so the partial PDF was not left behind.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Measures read by one shared statement give what each one's own statement gives: a key its
// condition never meets stays absent (null), a key whose rows meet it with null amounts
// reads 0, a row may count in more than one measure, and keys compare without trailing
// blanks.
TEST_F(ReportsTest, SumsByCodeAddTheCodesAFilterAdmitsEachOnce) {
  int n = 0;
  // Eight rows, NLANC 1 to 8, each with a debit of 10 × NLANC and no credit: 2511 (10), 251101 (20
  // and 30), "2512 " (40), 2512 (50), 25 (60), 3 (70) and null (80). Grouping by BALCO gives one
  // row per distinct code with its sums.
  for (const char* c : {"'2511'", "'251101'", "'251101'", "'2512 '", "'2512'", "'25'", "'3'", "NULL"})
    sql(QStringLiteral("INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, DEBIT, CREDI) VALUES (%1, 1, '2024-03-01', "
                       "%2, %3, NULL)")
            .arg(++n)
            .arg(QString::fromLatin1(c))
            .arg(n * 10));
  db::Query q(dm->Conexao);
  q.setSql(QStringLiteral("SELECT BALCO, SUM(DEBIT), SUM(CREDI) FROM CONDIA GROUP BY BALCO"));
  q.open();
  SomasPorCodigo s;
  // le reads the grouped rows once. Each soma call then matches its patterns against the codes
  // read, with a final % admitting any rest of the code, and returns one total per summed column:
  // debits, then credits.
  s.le(q);
  const auto soma = [&s](const QStringList& padroes) {
    const QList<Decimal> v = s.soma(padroes);
    // value() gives a default Decimal for a missing column, so a short result still compares.
    return std::pair(v.value(0), v.value(1));
  };
  const auto de = [](int debito) { return std::pair(Decimal(debito, 0), Decimal()); };
  // 2511 and 251101 under both prefixes count once.
  EXPECT_EQ(soma({QStringLiteral("251%"), QStringLiteral("2511%")}), de(10 + 20 + 30 + 40 + 50));
  // The order of the patterns changes nothing.
  EXPECT_EQ(soma({QStringLiteral("2511%"), QStringLiteral("251%")}), de(10 + 20 + 30 + 40 + 50));
  // A whole code: neither the codes under it nor above it; a trailing blank is no difference.
  EXPECT_EQ(soma({QStringLiteral("2511")}), de(10));
  // "2512 " and 2512 both match: 40+50 = 90.
  EXPECT_EQ(soma({QStringLiteral("2512")}), de(40 + 50));
  EXPECT_EQ(soma({QStringLiteral("25"), QStringLiteral("3")}), de(60 + 70));
  // 25% admits 25 itself as well as every longer code starting with it: 210.
  EXPECT_EQ(soma({QStringLiteral("25%")}), de(10 + 20 + 30 + 40 + 50 + 60));
  // No code admitted, and the null code admitted by nothing.
  EXPECT_EQ(soma({QStringLiteral("26%")}), de(0));
  // % admits every code except the null one: 280, not 360.
  EXPECT_EQ(soma({QStringLiteral("%")}), de(10 + 20 + 30 + 40 + 50 + 60 + 70));
}

TEST_F(ReportsTest, ComputedFieldsReadTheirOwnRowEvenAfterOneFailed) {
  // Totals of subtotals read computed fields of the same row; none may carry a value of
  // another row, nor of a row whose making stopped on an error.
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'FUNDO')"));
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (7, 'CÂMARA')"));
  // The three computed fields follow the query's two columns in the order calcula declares them,
  // so currentRow has five values: EMPRESA, NOME, Dobro, Soma, Falha.
  ConsultaRelatorio q(dm->Conexao, QStringLiteral("q"));
  q.setSql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
  q.calcula(QStringLiteral("Dobro"), [](const ConsultaRelatorio& r) { return Value(r.value(u"EMPRESA").asInteger() * 2); });
  // Reads one made before it and one made after it.
  q.calcula(QStringLiteral("Soma"), [](const ConsultaRelatorio& r) {
    // Soma reads Dobro under a name in another case, and reads Falha, which is declared after it.
    return Value(r.value(u"dobro").asInteger() + r.value(u"Falha").asInteger());
  });
  q.calcula(QStringLiteral("Falha"), [](const ConsultaRelatorio& r) {
    if (r.value(u"EMPRESA").asInteger() == 1) throw Error(QStringLiteral("sem valor"));
    return Value(r.value(u"EMPRESA").asInteger() * 100);
  });
  q.first();
  ASSERT_FALSE(q.eof());
  ASSERT_EQ(q.value(u"EMPRESA").asInteger(), 1);
  // On entity 1 Falha throws, and reading the whole row throws with it.
  EXPECT_THROW(q.currentRow(), Error);
  q.next();
  int rows = 0;
  for (; !q.eof(); q.next(), ++rows) {
    const qint64 e = q.value(u"EMPRESA").asInteger();
    const QList<Value> row = q.currentRow();
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row[2].asInteger(), e * 2);
    // For entity 2: Dobro 4, Falha 200, Soma 204; for entity 7: 14, 700, 714. No value comes from
    // the failed row.
    EXPECT_EQ(row[3].asInteger(), e * 2 + e * 100);
    EXPECT_EQ(row[4].asInteger(), e * 100);
    EXPECT_EQ(q.value(u"SOMA").asInteger(), e * 2 + e * 100);
  }
  // At least one row after entity 1 was checked, so the loop did not pass empty.
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace murav::reports
