/*
 * Checks how reports print. Each test builds a ReportLayout from bands and positioned components
 * and wraps it in a Report. Where the layout needs them, the test binds named data sources,
 * handlers and calculations by the strings the layout holds, then prints through printedPages or
 * printToPdf. It compares the text lines of each page, and in some tests sampled pixels or the
 * embedded fonts, with what the layout should yield. Expected page breaks are worked out in
 * millimetres of band height from kBody. Shared builders give a numbered listing, a ledger with
 * two nested groups and a listing with one group per account, and outline condenses grouped pages
 * into short strings.
 */
#include "report_test_support.h"

#include "platform/value/errors.h"
#include "support/full_disk.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace murav::report {
namespace {

using test::lines;
using test::money;
using test::packet;
using test::printedPages;

// Decodes a literal as UTF-8, since the layouts and the expected texts hold accented letters.
QString s(const char* text) { return QString::fromUtf8(text); }

// A4 portrait with the default 6.35 mm margins leaves 284.3 mm between them.
constexpr double kBody = 297 - 2 * 6.35;

// Rows of (UNIDADE, CONTA, VALOR, SALDO).
DataPacket ledger(const QList<QList<Value>>& rows) {
  // These four columns are the fields the ledger layouts read; every row passed in must hold its
  // values in this order.
  return packet({s("UNIDADE"), s("CONTA"), s("VALOR"), s("SALDO")}, rows);
}

// The lines of every page but its page header and footer, when the layout marks them with
// these texts.
QStringList bodyLines(const QString& page) {
  QStringList out = lines(page);
  // A line is dropped when it starts with either marker, so a header line such as "CABEÇALHO
  // Página 2 de 3" goes too, while a body line that merely contains the word stays.
  out.removeIf([](const QString& l) { return l.startsWith(u"CABEÇALHO") || l.startsWith(u"RODAPÉ"); });
  return out;
}

// Page header "CABEÇALHO Página N de M" 20 mm, footer "RODAPÉ" 10 mm, detail 10 mm.
ReportLayout numberedListing(const QString& source, const QString& field, const QString& mask) {
  ReportLayout l;
  l.name = s("Listagem");
  l.dataSource = source;
  // With 20 mm of header and 10 mm of footer, (kBody - 30) / 10 gives the 25 detail rows of 10 mm
  // that fit on a page. The left label and the page variable, right-aligned in its 150 to 197 mm
  // box, share one printed line.
  Band& head = l.setPageHeader(20, s("cabecalho"));
  head.add(label(s("lblCab"), s("CABEÇALHO")).at(0, 0, 60, 5));
  // PageSet prints the current page and the total after the prefix; the total is known only once
  // the pages are counted, which is why the tests treat this listing as printed in two passes.
  head.add(systemVariable(s("ppSystemVariable1"), SystemVariableKind::PageSet, s("Página ")).at(150, 0, 47, 5).alignRight());
  // The band names "cabecalho" and "detalhe" are the ones handlers later look up, and the caller's
  // mask decides the text, so with "000" row 7 prints as "007".
  l.setDetail(10, s("detalhe")).add(dataField(s("dCampo"), field, mask).at(0, 0, 60, 5));
  l.setPageFooter(10).add(label(s("lblRodape"), s("RODAPÉ")).at(0, 0, 60, 5));
  return l;
}

TEST(ReportPrint, PagesBreakBeforeTheFooterAndAreNumberedOfTheTotal) {
  // 60 rows streamed, never held: a two-pass report must read them twice.
  int next = 0;
  // The fill lambda writes one row per call and returns false after the sixtieth; the third lambda
  // rewinds the counter to zero, and without it a second pass would find the source exhausted and
  // print no rows.
  RowStreamSource rows({s("N")}, [&](QList<Value>& row) {
    if (next == 60) return false;
    row = {Value(++next)};
    return true;
  }, [&] { next = 0; });
  Report report(numberedListing(s("pipe"), s("N"), s("000")));
  report.setDataSource(s("pipe"), rows);
  // The asset caption shows on the first page only, decided when each page starts.
  report.layout().pageHeader->add(label(s("lblAtivo"), s("ATIVO")).at(0, 10, 30, 5));
  report.layout().pageHeader->beforePrint = s("cabecalhoBeforePrint");
  // The handler runs each time the page header is about to print and reads pageNumber then, so the
  // label shows on page 1 and is hidden on pages 2 and 3.
  report.setHandler(s("cabecalhoBeforePrint"), [&] { report.setVisible(u"lblAtivo", report.pageNumber() == 1); });

  const QStringList pages = printedPages({&report});

  const int perPage = int((kBody - 20 - 10) / 10);  // 25 rows between header and footer
  // 60 rows at 25 a page need 25, 25 and 10 rows, hence three pages.
  ASSERT_EQ(pages.size(), 3);
  int expected = 0;
  for (int p = 0; p < pages.size(); ++p) {
    const QStringList all = lines(pages[p]);
    // Page 1 already reads "de 3", which is only possible when the pages were counted before page
    // 1 was printed.
    EXPECT_EQ(all.first(), QStringLiteral("CABEÇALHO Página %1 de 3").arg(p + 1));
    EXPECT_EQ(all.last(), s("RODAPÉ"));
    EXPECT_EQ(all.contains(s("ATIVO")), p == 0);
    QStringList body = bodyLines(pages[p]);
    // bodyLines keeps the ATIVO line, so it is taken out here before the rows are compared.
    body.removeAll(s("ATIVO"));
    QStringList want;
    // Rows are expected as the "000" mask prints them; the loop stops at 25 per page or at row 60,
    // leaving 10 on the last page.
    for (int i = 0; i < perPage && expected < 60; ++i) want.append(QStringLiteral("%1").arg(++expected, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(body, want) << "page " << p + 1;
  }
}

TEST(ReportPrint, PageHeaderFieldsReadTheRowThePageStartsWith) {
  QList<QList<Value>> rows;
  // Each row holds a month label and its number; at 25 rows a page the second page starts with row
  // 26.
  for (int i = 1; i <= 30; ++i) rows.append({QStringLiteral("Mês %1").arg(i), i});
  const DataPacket months = packet({s("M11"), s("N")}, rows);
  PacketSource source(months);
  ReportLayout layout = numberedListing(s("pipe"), s("N"), s("000"));
  // The field sits at 70 mm, between the left label and the page variable at 150 mm, so its text
  // lands in the middle of the header line.
  layout.pageHeader->add(dataField(s("TMes11"), s("M11")).at(70, 0, 40, 5));
  Report report(layout);
  report.setDataSource(s("pipe"), source);

  const QStringList pages = printedPages({&report});

  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(lines(pages[0]).first(), s("CABEÇALHO Mês 1 Página 1 de 2"));
  // The second header shows "Mês 26", the row the page begins with, not row 25 that ended the page
  // before.
  EXPECT_EQ(lines(pages[1]).first(), s("CABEÇALHO Mês 26 Página 2 de 2"));
}

// Two nested groups with sums, a count and the last row's balance in the footers.
ReportLayout groupedLedger() {
  ReportLayout l;
  l.name = s("Razao");
  l.dataSource = s("ppDBPipeline1");
  // Groups nest in the order added: the unit group is outer and the account group inner, so a
  // change of unit also closes the open account group, as the U2/C1 row shows.
  Group& unit = l.addGroup(s("grpUnidade"), s("UNIDADE"));
  unit.setHeader(6).add(label(s("lblUnid"), s("Unidade:")).at(0, 0, 20, 5));
  unit.header->add(dataField(s("dUnid"), s("UNIDADE")).at(22, 0, 30, 5));
  Band& unitFoot = unit.setFooter(6);
  unitFoot.add(label(s("lblTotUnid"), s("Total unidade")).at(0, 0, 30, 5));
  unitFoot.add(dataField(s("dUnidRod"), s("UNIDADE")).at(32, 0, 20, 5));
  // The part after the semicolon is the negative section; as the expected text shows, thousands
  // are split by dots and decimals follow a comma.
  unitFoot.add(sum(s("sUnid"), s("VALOR"), s("#,0.00;-#,0.00")).at(60, 0, 40, 5).alignRight());
  Group& account = l.addGroup(s("grpConta"), s("CONTA"));
  account.setHeader(6).add(label(s("lblConta"), s("Conta:")).at(0, 0, 20, 5));
  account.header->add(dataField(s("dConta"), s("CONTA")).at(22, 0, 30, 5));
  Band& accountFoot = account.setFooter(6);
  accountFoot.add(label(s("lblTotConta"), s("Total conta")).at(0, 0, 30, 5));
  accountFoot.add(sum(s("sConta"), s("VALOR"), s("#,0.00;-#,0.00")).at(60, 0, 40, 5).alignRight());
  accountFoot.add(label(s("lblSaldo"), s("Saldo atual")).at(105, 0, 25, 5));
  // A data field in a footer reads the group's last row, so C1 under U1 shows balance 20 and not
  // 30 from the row that opened the next group.
  accountFoot.add(dataField(s("dSaldo"), s("SALDO")).at(130, 0, 15, 5));
  // This count restarts with each account group (2, 1, 1 below) while the one in the summary
  // counts all 4 rows.
  accountFoot.add(count(s("cConta")).at(150, 0, 10, 5));
  Band& detail = l.setDetail(6, s("detalhe"));
  detail.add(dataField(s("dDetConta"), s("CONTA")).at(0, 0, 20, 5));
  detail.add(dataField(s("dValor"), s("VALOR"), s("#,0.00;-#,0.00")).at(60, 0, 40, 5).alignRight());
  Band& summary = l.setSummary(6);
  summary.add(label(s("lblGeral"), s("TOTAL GERAL")).at(0, 0, 30, 5));
  summary.add(sum(s("sGeral"), s("VALOR"), s("#,0.00;-#,0.00")).at(60, 0, 40, 5).alignRight());
  summary.add(count(s("cGeral")).at(150, 0, 10, 5));
  return l;
}

TEST(ReportPrint, GroupsPrintHeadersFootersAndExactTotals) {
  // money builds values from decimal strings, and the totals are compared as exact text.
  const DataPacket rows = ledger({{s("U1"), s("C1"), money("0.10"), 10},
                                  {s("U1"), s("C1"), money("0.20"), 20},
                                  {s("U1"), s("C2"), money("1000000.00"), 30},
                                  // The same account under the next unit is a new account group.
                                  {s("U2"), s("C1"), money("-0.30"), 40}});
  PacketSource source(rows);
  Report report(groupedLedger());
  report.setDataSource(s("ppDBPipeline1"), source);

  const QStringList pages = printedPages({&report});

  ASSERT_EQ(pages.size(), 1);
  // Worked totals: C1 under U1 is 0.10 + 0.20 = 0.30 over 2 rows; U1 is 0.30 + 1000000.00 =
  // 1000000.30; the grand total adds -0.30 for 1000000.00 over 4 rows.
  EXPECT_EQ(lines(pages[0]), (QStringList{
                                 s("Unidade: U1"),
                                 s("Conta: C1"),
                                 s("C1 0,10"),
                                 s("C1 0,20"),
                                 s("Total conta 0,30 Saldo atual 20 2"),
                                 s("Conta: C2"),
                                 s("C2 1.000.000,00"),
                                 s("Total conta 1.000.000,00 Saldo atual 30 1"),
                                 s("Total unidade U1 1.000.000,30"),
                                 s("Unidade: U2"),
                                 s("Conta: C1"),
                                 s("C1 -0,30"),
                                 s("Total conta -0,30 Saldo atual 40 1"),
                                 s("Total unidade U2 -0,30"),
                                 s("TOTAL GERAL 1.000.000,00 4"),
                             }));
}

// `count` accounts of `rows` rows each, one group per account (header, footer 10 mm each,
// detail 10 mm), with the page header and footer of numberedListing.
DataPacket accounts(const QList<int>& rowsPerAccount) {
  QList<QList<Value>> rows;
  // The account letter is 'A' plus its index, VALOR numbers the rows from 1 within each account
  // and SALDO is 0; for {2, 3} the rows are (A,1), (A,2), (B,1), (B,2), (B,3).
  for (qsizetype a = 0; a < rowsPerAccount.size(); ++a)
    for (int r = 1; r <= rowsPerAccount[a]; ++r)
      rows.append({s("U"), QString(QChar(char16_t(u'A' + a))), Value(r), 0});
  return ledger(rows);
}

ReportLayout accountGroups() {
  // numberedListing supplies the page header and footer and a detail printing VALOR through the
  // "000" mask.
  ReportLayout l = numberedListing(s("pipe"), s("VALOR"), s("000"));
  // front() is the dCampo field numberedListing put in the detail; only its left edge moves.
  l.detail->components.front().rect.left = 10;
  // Breaking on CONTA gives each account letter a 10 mm "Conta: X" header and a 10 mm "Fim da
  // conta" footer, so with the rows every line is 10 mm and 25 fit on a page.
  Group& g = l.addGroup(s("grpConta"), s("CONTA"));
  g.setHeader(10).add(label(s("lblConta"), s("Conta:")).at(0, 0, 20, 5));
  g.header->add(dataField(s("dConta"), s("CONTA")).at(22, 0, 20, 5));
  g.setFooter(10).add(label(s("lblFim"), s("Fim da conta")).at(0, 0, 30, 5));
  return l;
}

// For each page, the account headers and footers it holds and how many rows.
QStringList outline(const QStringList& pages) {
  QStringList out;
  for (const QString& page : pages) {
    QStringList parts;
    int rows = 0;
    for (const QString& line : bodyLines(page)) {
      // A group header or footer closes the run of rows counted so far; a header adds its account
      // after "Conta: " (mid(7)), a footer adds "fim". A page with A's header, 3 rows, its footer,
      // B's header and 19 rows gives "A 3 fim B 19".
      if (line.startsWith(u"Conta:") || line.startsWith(u"Fim")) {
        if (rows) parts.append(QString::number(rows));
        rows = 0;
        parts.append(line.startsWith(u"Conta:") ? line.mid(7) : s("fim"));
      } else {
        ++rows;
      }
    }
    // Rows still counted at the end of the page are flushed, so a page that ends in rows ends with
    // their number.
    if (rows) parts.append(QString::number(rows));
    out.append(parts.join(u' '));
  }
  return out;
}

TEST(ReportPrint, NewPagePerGroupIsSwitchedWhenTheReportStarts) {
  const DataPacket rows = accounts({2, 2, 2});
  // The same data is printed twice with the flag set each way; each run builds its own source,
  // layout and report.
  for (const bool newPage : {true, false}) {
    PacketSource source(rows);
    ReportLayout layout = accountGroups();
    layout.beforePrint = s("relatorioBeforePrint");
    Report report(layout);
    report.setDataSource(s("pipe"), source);
    // The report's beforePrint handler sets newPage on the Report's group, and the outlines show
    // that value is the one the run uses.
    report.setHandler(s("relatorioBeforePrint"), [&] { report.group(u"grpConta").newPage = newPage; });

    // With newPage each account gets its own page; without it the three take 3 × 4 = 12 of the 25
    // lines of one page.
    const QStringList want = newPage ? QStringList{s("A 2 fim"), s("B 2 fim"), s("C 2 fim")}
                                     : QStringList{s("A 2 fim B 2 fim C 2 fim")};
    EXPECT_EQ(outline(printedPages({&report})), want) << "newPage " << newPage;
  }
}

TEST(ReportPrint, AGroupCanBreakOnTheValueAHandlerGives) {
  const DataPacket rows = ledger({{s("U"), s("1.1.01"), 1, 0}, {s("U"), s("1.1.02"), 2, 0}, {s("U"), s("1.2.01"), 3, 0}});
  PacketSource source(rows);
  ReportLayout layout = numberedListing(s("pipe"), s("CONTA"), {});
  // The group has no field; it breaks on the value returned by the calculation named in
  // expression.
  Group& g = layout.addGroup(s("grpGrupo"), {});
  g.expression = s("grupoDaConta");
  // The header prints the same calculation when the band prints, so it shows the value of the
  // group that is starting.
  g.setHeader(10).add(variable(s("vGrupo"), s("grupoDaConta")).at(0, 0, 40, 5).calculatedWhen(CalcWhen::BandPrint));
  g.setFooter(10).add(sum(s("sGrupo"), s("VALOR")).at(0, 0, 40, 5));
  Report report(layout);
  report.setDataSource(s("pipe"), source);
  // left(3) keeps three characters: "1.1.01" and "1.1.02" give "1.1" and share a group, "1.2.01"
  // gives "1.2" and starts another.
  report.setCalcHandler(s("grupoDaConta"), [&](Value& v) { v = report.value(u"CONTA").asString().left(3); });

  // The unmasked footer sums are 1 + 2 = 3 for "1.1" and 3 for "1.2"; value(0) yields an empty
  // string if no page printed, so the comparison fails rather than reading past the list.
  EXPECT_EQ(bodyLines(printedPages({&report}).value(0)),
            (QStringList{s("1.1"), s("1.1.01"), s("1.1.02"), s("3"), s("1.2"), s("1.2.01"), s("3")}));
}

TEST(ReportPrint, AGroupKeptTogetherMovesToTheNextPageAndSplitsOnlyWhenLongerThanAPage) {
  // 25 lines of 10 mm fit between header and footer. A takes 5 (header, 3 rows, footer).
  struct Case {
    QList<int> rows;
    bool keepTogether;
    QStringList pages;
  };
  const Case cases[] = {
      {{3, 20}, false, {s("A 3 fim B 19"), s("B 1 fim")}},
      {{3, 20}, true, {s("A 3 fim"), s("B 20 fim")}},
      // Longer than a page: it starts where it is and breaks, as any group.
      {{3, 30}, true, {s("A 3 fim B 19"), s("B 11 fim")}},
  };
  for (const Case& c : cases) {
    const DataPacket rows = accounts(c.rows);
    PacketSource source(rows);
    Report report(accountGroups());
    report.group(u"grpConta").keepTogether = c.keepTogether;
    report.setDataSource(s("pipe"), source);
    EXPECT_EQ(outline(printedPages({&report})), c.pages) << "keepTogether " << c.keepTogether;
  }
}

TEST(ReportPrint, AGroupHeaderNeverEndsAPageWithoutARowUnderIt) {
  // A's header, 22 rows and footer take 24 of the 25 lines; B's header fits on the last, its
  // first row does not: the header goes to the next page with it, once, whether or not
  // headers are repeated.
  const DataPacket rows = accounts({22, 3});
  for (const bool reprint : {true, false}) {
    PacketSource source(rows);
    Report report(accountGroups());
    report.group(u"grpConta").reprintHeader = reprint;
    report.setDataSource(s("pipe"), source);
    EXPECT_EQ(outline(printedPages({&report})), (QStringList{s("A 22 fim"), s("B 3 fim")})) << "reprint " << reprint;
  }
}

TEST(ReportPrint, AGroupHeaderIsRepeatedOnTheFollowingPagesUnlessSwitchedOff) {
  // One account of 30 rows: its header and 24 rows fill the 25 lines of page 1, leaving 6 rows and
  // the footer.
  const DataPacket rows = accounts({30});
  for (const bool reprint : {true, false}) {
    PacketSource source(rows);
    Report report(accountGroups());
    report.group(u"grpConta").reprintHeader = reprint;
    report.setDataSource(s("pipe"), source);
    // With repeating on, page 2 opens with "Conta: A", so outline begins it with "A"; with it off
    // the page starts with the bare count 6.
    const QStringList want = reprint ? QStringList{s("A 24"), s("A 6 fim")} : QStringList{s("A 24"), s("6 fim")};
    EXPECT_EQ(outline(printedPages({&report})), want) << "reprint " << reprint;
  }
}

TEST(ReportPrint, TheSecondPassStartsFromTheSameStateAsTheFirst) {
  const DataPacket rows = ledger({{s("U"), s("A"), money("1.00"), 0},
                                  {s("U"), s("B"), money("2.00"), 0},
                                  {s("U"), s("C"), money("3.00"), 0}});
  PacketSource source(rows);
  ReportLayout layout = numberedListing(s("pipe"), s("CONTA"), {});  // "Página N de M": two passes
  layout.beforePrint = s("relatorioBeforePrint");
  // The calculation adds VALOR to the value it holds: 1.00, then 1.00 + 2.00 = 3.00, then 3.00 +
  // 3.00 = 6.00; had the first pass's total carried over, the column would read 7,00, 9,00 and
  // 12,00.
  layout.detail->add(variable(s("Acumulado"), s("AcumuladoCalc"), s("#,0.00")).at(60, 0, 30, 5).alignRight());
  // The label starts empty; the calculation handler sets its text on every row, so the summary
  // shows the account of the last row.
  layout.setSummary(10).add(label(s("lblUltima"), {}).at(0, 0, 60, 5));
  Report report(layout);
  report.setDataSource(s("pipe"), source);
  int beforePrints = 0;
  report.setHandler(s("relatorioBeforePrint"), [&] { ++beforePrints; });
  report.setCalcHandler(s("AcumuladoCalc"), [&](Value& v) {
    v = v.asDecimal() + report.value(u"VALOR").asDecimal();
    report.setText(u"lblUltima", s("Última conta: ") + report.value(u"CONTA").asString());
  });

  const QStringList pages = printedPages({&report});

  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(bodyLines(pages[0]), (QStringList{s("A 1,00"), s("B 3,00"), s("C 6,00"), s("Última conta: C")}));
  // The report's beforePrint handler ran once though the listing printed in two passes.
  EXPECT_EQ(beforePrints, 1);
}

TEST(ReportPrint, HandlersHideComponentsAndBandsPerRowWhileSumsCountEveryRow) {
  const DataPacket rows = ledger({{s("U"), s("A"), money("5.00"), 0},
                                  {s("U"), s("OCULTA"), money("100.00"), 0},
                                  {s("U"), s("B"), money("-2.00"), 0}});
  PacketSource source(rows);
  ReportLayout layout = numberedListing(s("pipe"), s("CONTA"), {});
  layout.detail->beforePrint = s("detalheBeforePrint");
  layout.detail->add(dataField(s("dValor"), s("VALOR"), s("#,0.00;-#,0.00")).at(60, 0, 30, 5).alignRight());
  layout.detail->add(label(s("lblNegativo"), s("NEGATIVO")).at(100, 0, 30, 5));
  layout.setSummary(10).add(sum(s("sTotal"), s("VALOR"), s("#,0.00;-#,0.00")).at(60, 0, 30, 5).alignRight());
  Report report(layout);
  report.setDataSource(s("pipe"), source);
  report.setHandler(s("detalheBeforePrint"), [&] {
    // Hiding the detail band for the OCULTA row leaves that row off the page.
    report.band(u"detalhe").visible = report.value(u"CONTA").asString() != u"OCULTA";
    // lblNegativo is shown for negative amounts only, so only B's line carries "NEGATIVO".
    report.setVisible(u"lblNegativo", report.value(u"VALOR").asDecimal().isNegative());
  });

  const QStringList pages = printedPages({&report});

  ASSERT_EQ(pages.size(), 1);
  // The summary sum still takes the hidden row: 5.00 + 100.00 - 2.00 = 103.00.
  EXPECT_EQ(bodyLines(pages[0]), (QStringList{s("A 5,00"), s("B -2,00 NEGATIVO"), s("103,00")}));
}

TEST(ReportPrint, AnEmptySourcePrintsWhatItsNoDataModeSays) {
  struct Case {
    NoData mode;
    QStringList lines;
  };
  // One page prints in every mode: BlankPage has no text, BlankReport prints all bands but the
  // detail with the sum at 0,00, Message prints only the message, and BlankReportWithMessage puts
  // it between title and summary.
  const Case cases[] = {
      {NoData::BlankPage, {}},
      {NoData::BlankReport, {s("CABEÇALHO"), s("TÍTULO"), s("TOTAL 0,00"), s("RODAPÉ")}},
      {NoData::Message, {s("Nenhum registro encontrado.")}},
      {NoData::BlankReportWithMessage,
       {s("CABEÇALHO"), s("TÍTULO"), s("Nenhum registro encontrado."), s("TOTAL 0,00"), s("RODAPÉ")}},
  };
  // No rows, but the fields exist, so the detail's CONTA and the sum's VALOR still resolve.
  const DataPacket empty = ledger({});
  for (const Case& c : cases) {
    PacketSource source(empty);
    ReportLayout layout;
    layout.dataSource = s("pipe");
    layout.noData = c.mode;
    layout.setPageHeader(10).add(label(s("lblCab"), s("CABEÇALHO")).at(0, 0, 60, 5));
    layout.setTitle(10).add(label(s("lblTitulo"), s("TÍTULO")).at(0, 0, 60, 5));
    layout.setDetail(10).add(dataField(s("dConta"), s("CONTA")).at(0, 0, 60, 5));
    layout.setSummary(10).add(label(s("lblTotal"), s("TOTAL")).at(0, 0, 20, 5));
    layout.summary->add(sum(s("sTotal"), s("VALOR"), s("#,0.00;-#,0.00")).at(20, 0, 30, 5));
    layout.setPageFooter(10).add(label(s("lblRodape"), s("RODAPÉ")).at(0, 0, 60, 5));
    Report report(layout);
    report.setDataSource(s("pipe"), source);

    const QStringList pages = printedPages({&report});

    ASSERT_EQ(pages.size(), 1) << int(c.mode);
    EXPECT_EQ(lines(pages[0]), c.lines) << int(c.mode);
  }
}

TEST(ReportPrint, DisplayFormatsAreBrazilianWhateverTheMachineLocale) {
  // The process default locale becomes C, so the Brazilian separators below cannot come from the
  // machine's locale.
  QLocale::setDefault(QLocale::c());
  struct Case {
    const char* mask;
    Value value;
    bool blankWhenZero;
    const char* text;
  };
  // The section after a semicolon formats negatives, so "(#,0.00)" brackets them; zeros pad and
  // surrounding text stays; blankWhenZero prints nothing for zero; an empty mask gives the plain
  // number with a decimal comma; "mmmm" spells the month in Portuguese; a null Value prints
  // nothing; 1234567.891 is rounded to two places.
  const Case cases[] = {
      {"#,0.00;-#,0.00", money("-1234.5"), false, "-1.234,50"},
      {"#,0.00;-#,0.00", 1234567.891, false, "1.234.567,89"},
      {"#,0.00;(#,0.00)", money("-1234.5"), false, "(1.234,50)"},
      {"#,##0.00", money("0.5"), false, "0,50"},
      {",0.00", 1234, false, "1.234,00"},
      {"00", 7, false, "07"},
      {"00000", 42, false, "00042"},
      {"OP 00000", 42, false, "OP 00042"},
      {"#,0.00;-#,0.00", money("0.00"), true, ""},
      {"#,0.00;-#,0.00", money("0.00"), false, "0,00"},
      {"", 1234.5, false, "1234,5"},
      {"dd/mm/yyyy", QDate(2021, 3, 5), false, "05/03/2021"},
      {"dd 'de' mmmm 'de' yyyy", QDate(2021, 3, 5), false, "05 de março de 2021"},
      {"#,0.00;-#,0.00", Value(), false, ""},
  };
  DataPacket row;
  ReportLayout layout;
  layout.dataSource = s("pipe");
  // Six millimetres per case, so each case's label and field get a line of their own at y = 6 × i.
  Band& detail = layout.setDetail(6 * std::size(cases));
  // A one-row packet built by hand: each case adds a field F<i> and its value to that row.
  row.rows.append(QList<Value>());
  int i = 0;
  for (const Case& c : cases) {
    const QString field = QStringLiteral("F%1").arg(i);
    row.fields.append(FieldDef{field});
    row.rows[0].append(c.value);
    // The "c<i>:" label at the left and the field at 20 mm share a line, read back as "c<i>:
    // text".
    detail.add(label(field + u'L', QStringLiteral("c%1:").arg(i)).at(0, 6 * i, 15, 5));
    detail.add(dataField(field + u'D', field, s(c.mask)).at(20, 6 * i, 50, 5).blankZero(c.blankWhenZero));
    ++i;
  }
  PacketSource source(row);
  Report report(layout);
  report.setDataSource(s("pipe"), source);

  const QStringList printed = lines(printedPages({&report}).value(0));

  ASSERT_EQ(printed.size(), qsizetype(std::size(cases)));
  // Trimmed because a blank text, as in cases 8 and 13, leaves the line as "c8:" with no trailing
  // space.
  for (i = 0; i < printed.size(); ++i)
    EXPECT_EQ(printed[i], QStringLiteral("c%1: %2").arg(i).arg(s(cases[i].text)).trimmed()) << cases[i].mask;
}

TEST(ReportPrint, SubreportsRunInSequenceOnTheirOwnSourcesWithWhatIsBelowThemAfter) {
  const DataPacket receipts = ledger({{s("U"), s("R1"), money("10.00"), 0}, {s("U"), s("R2"), money("20.00"), 0}});
  const DataPacket periods = packet({s("BIMESTRE"), s("DIFERENCA")},
                                    {{s("1º Bimestre"), money("-5.00")}, {s("2º Bimestre"), money("7.50")}});
  PacketSource receiptSource(receipts), periodSource(periods);

  ReportLayout summary;
  summary.name = s("Resumo");
  summary.dataSource = s("qrResumo");
  summary.setTitle(6, s("resumoTitulo")).add(label(s("lblPeriodo"), s("Período Diferença Acumulada")).at(0, 0, 90, 5));
  // The handler bound to this name below resets the running total, so it starts from zero when the
  // subreport prints its title.
  summary.title->beforePrint = s("resumoTituloBeforePrint");
  Band& line = summary.setDetail(6);
  line.add(dataField(s("dBim"), s("BIMESTRE")).at(0, 0, 30, 5));
  line.add(dataField(s("dDif"), s("DIFERENCA"), s("#,0.00;(#,0.00)")).at(30, 0, 25, 5).alignRight());
  line.add(variable(s("Acumulado"), s("AcumuladoCalc"), s("#,0.00;(#,0.00)")).at(60, 0, 25, 5).alignRight());
  summary.setSummary(6).add(label(s("lblTot"), s("Total .....")).at(0, 0, 30, 5));
  summary.summary->add(sum(s("sDif"), s("DIFERENCA"), s("#,0.00;(#,0.00)")).at(30, 0, 25, 5).alignRight());

  ReportLayout main;
  main.name = s("Anexo3");
  main.dataSource = s("qrContas");
  main.setDetail(6).add(dataField(s("dConta"), s("CONTA")).at(0, 0, 30, 5));
  Band& end = main.setSummary(30);
  end.add(label(s("lblResumo"), s("RESUMO")).at(0, 0, 30, 5));
  // The subreport's box is 12 mm, yet its title, two rows and summary take 4 × 6 = 24 mm; the
  // expected lines show the label placed under it still prints after all of them.
  end.add(subreport(s("srResumo"), summary).at(10, 8, 150, 12));
  end.add(label(s("lblAssinatura"), s("ASSINATURA")).at(0, 24, 40, 5));

  Report report(main);
  report.setDataSource(s("qrContas"), receiptSource);
  // Both sources are bound on the main Report, the subreport's under the name its own layout
  // gives.
  report.setDataSource(s("qrResumo"), periodSource);
  Decimal running;
  report.setHandler(s("resumoTituloBeforePrint"), [&] { running = Decimal(); });
  // Running total: -5.00 prints as (5,00) under the bracket mask, then -5.00 + 7.50 = 2.50.
  report.setCalcHandler(s("AcumuladoCalc"), [&](Value& v) {
    running += report.value(u"DIFERENCA").asDecimal();
    v = running;
  });

  const QStringList pages = printedPages({&report});

  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(lines(pages[0]), (QStringList{s("R1"), s("R2"), s("RESUMO"), s("Período Diferença Acumulada"),
                                          s("1º Bimestre (5,00) (5,00)"), s("2º Bimestre 7,50 2,50"),
                                          s("Total ..... 2,50"), s("ASSINATURA")}));
}

TEST(ReportPrint, TheTotalStaysUnderItsRowsAndTheSignaturesWithTheTableAboveThem) {
  // The summary: a total, a table of two periods (title, rows, total) and, 10 mm under the
  // table, the signatures, with 25 mm of blank under them to the band's bottom. The rows
  // are 10 mm, and 254.3 mm lie between page header and footer.
  const DataPacket periods = packet({s("BIMESTRE"), s("DIFERENCA")},
                                    {{s("1º Bimestre"), money("-5.00")}, {s("2º Bimestre"), money("7.50")}});
  ReportLayout table;
  table.name = s("Resumo");
  table.dataSource = s("qrResumo");
  table.setTitle(6, s("resumoTitulo")).add(label(s("lblPeriodo"), s("Período Diferença")).at(0, 0, 90, 5));
  Band& line = table.setDetail(6);
  line.add(dataField(s("dBim"), s("BIMESTRE")).at(0, 0, 30, 5));
  line.add(dataField(s("dDif"), s("DIFERENCA"), s("#,0.00;(#,0.00)")).at(30, 0, 25, 5).alignRight());
  table.setSummary(6).add(label(s("lblTot"), s("Total .....")).at(0, 0, 30, 5));
  table.summary->add(sum(s("sDif"), s("DIFERENCA"), s("#,0.00;(#,0.00)")).at(30, 0, 25, 5).alignRight());

  // numbers(n) gives "001" up to the n-th number, the lines the main detail prints through its
  // "000" mask.
  const auto numbers = [](int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out.append(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    return out;
  };
  const QStringList tableLines{s("Período Diferença"), s("1º Bimestre (5,00)"), s("2º Bimestre 7,50")};
  struct Case {
    int rows;
    QList<QStringList> pages;
  };
  const Case cases[] = {
      // 20 rows, the total and the table leave 22.3 mm: the signatures need 15.
      {20, {numbers(20) + QStringList{s("TOTAL")} + tableLines + QStringList{s("Total ..... 2,50"), s("ASSINATURA")}}},
      // 21 rows leave 12.3 mm: the total stays under them, the table goes to the next page
      // with the signatures.
      {21, {numbers(21) + QStringList{s("TOTAL")}, tableLines + QStringList{s("Total ..... 2,50"), s("ASSINATURA")}}},
      // 25 rows leave 4.3 mm, too little for the total: it takes the last row along.
      {25, {numbers(24), QStringList{s("025"), s("TOTAL")} + tableLines + QStringList{s("Total ..... 2,50"), s("ASSINATURA")}}},
  };
  for (const Case& c : cases) {
    QList<QList<Value>> rows;
    for (int i = 1; i <= c.rows; ++i) rows.append(QList<Value>{i});
    const DataPacket main = packet({s("N")}, rows);
    PacketSource mainSource(main), periodSource(periods);
    ReportLayout layout = numberedListing(s("pipe"), s("N"), s("000"));
    // The 60 mm summary holds TOTAL at the top, the table in a box from 8 to 20 mm and the
    // signatures at 30 mm. With 20 rows, 200 + 60 = 260 mm exceeds 254.3, yet one page holds it
    // all, so the blank under the signatures need not fit.
    Band& end = layout.setSummary(60);
    end.add(label(s("lblTotal"), s("TOTAL")).at(0, 0, 30, 5));
    end.add(subreport(s("srResumo"), table).at(0, 8, 150, 12));
    end.add(label(s("lblAssinatura"), s("ASSINATURA")).at(0, 30, 40, 5));
    Report report(layout);
    report.setDataSource(s("pipe"), mainSource);
    report.setDataSource(s("qrResumo"), periodSource);

    QList<QStringList> got;
    // bodyLines drops header and footer, so each page compares as the lines between them.
    for (const QString& page : printedPages({&report})) got.append(bodyLines(page));
    EXPECT_EQ(got, c.pages) << c.rows << " rows";
  }
}

TEST(ReportPrint, SubreportsSideBySideShareThePagesTheyRunOver) {
  QList<QList<Value>> left, right;
  for (int i = 1; i <= 30; ++i) left.append({QStringLiteral("REC%1").arg(i, 2, 10, QLatin1Char('0'))});
  for (int i = 1; i <= 60; ++i) right.append({QStringLiteral("DES%1").arg(i, 2, 10, QLatin1Char('0'))});
  const DataPacket receipts = packet({s("NOME")}, left), expenses = packet({s("NOME")}, right);
  PacketSource receiptSource(receipts), expenseSource(expenses);
  // Each column is a layout of its own, with only a 10 mm detail reading NOME from the named
  // source.
  auto column = [](const QString& source, const QString& prefix) {
    ReportLayout l;
    l.dataSource = source;
    l.setDetail(10).add(dataField(prefix + s("Nome"), s("NOME")).at(0, 0, 40, 5));
    return l;
  };
  ReportLayout main;  // no data source of its own: prints its bands once
  main.setPageHeader(20).add(label(s("lblCab"), s("CABEÇALHO")).at(0, 0, 60, 5));
  Band& detail = main.setDetail(10);
  // Both subreports sit in the same 10 mm detail band, so the i-th name of each lands on one line,
  // as "REC01 DES01".
  detail.add(subreport(s("srReceita"), column(s("ppDBPipeline1"), s("r"))).at(0, 0, 90, 10));
  detail.add(subreport(s("srDespesa"), column(s("ppDBPipeline2"), s("d"))).at(100, 0, 90, 10));
  Report report(main);
  report.setDataSource(s("ppDBPipeline1"), receiptSource);
  report.setDataSource(s("ppDBPipeline2"), expenseSource);

  const QStringList pages = printedPages({&report});

  // Without a page footer, 284.3 - 20 = 264.3 mm hold 26 rows; 60 expenses need 26, 26 and 8, so
  // three pages, while the 30 receipts end after 4 rows on page 2.
  const int perPage = int((kBody - 20) / 10);  // 26
  ASSERT_EQ(pages.size(), 3);
  int row = 0;
  for (const QString& page : pages) {
    const QStringList body = bodyLines(page);
    EXPECT_EQ(lines(page).first(), s("CABEÇALHO"));
    QStringList want;
    for (int i = 0; i < perPage && row < 60; ++i, ++row) {
      const QString des = QStringLiteral("DES%1").arg(row + 1, 2, 10, QLatin1Char('0'));
      // Past row 30 the receipt column has nothing left, so only the expense name prints.
      want.append(row < 30 ? QStringLiteral("REC%1 %2").arg(row + 1, 2, 10, QLatin1Char('0')).arg(des) : des);
    }
    EXPECT_EQ(body, want);
  }
}

TEST(ReportPrint, APrinterGetsTheSamePagesAsThePdf) {
  const DataPacket rows = ledger({{s("U1"), s("C1"), money("1.00"), 0}, {s("U2"), s("C2"), money("2.00"), 0}});
  PacketSource source(rows);
  Report report(groupedLedger());
  report.setDataSource(s("ppDBPipeline1"), source);
  report.layout().page.orientation = Orientation::Landscape;
  QTemporaryDir dir;
  const QString direct = dir.filePath(s("direto.pdf")), printed = dir.filePath(s("impressora.pdf"));
  printToPdf({&report}, direct);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(printed);
  printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);  // a printer's own margins
  printTo({&report}, printer);

  // Same page texts, and page 1 rendered at 60 dpi is identical, so the printer's margins change
  // nothing on the page.
  EXPECT_EQ(test::pdfPages(printed), test::pdfPages(direct));
  EXPECT_TRUE(test::pdfPageImage(printed, 1, 60) == test::pdfPageImage(direct, 1, 60));
}

TEST(ReportPrint, ReportsPrintedTogetherNumberTheirOwnPagesEachOnItsPaper) {
  QList<QList<Value>> many;
  for (int i = 1; i <= 30; ++i) many.append(QList<Value>{i});
  // The first report's 30 rows take 25 + 5, two pages; the second report has one row.
  const DataPacket first = packet({s("N")}, many), second = packet({s("N")}, {{99}});
  PacketSource firstSource(first), secondSource(second);
  Report a(numberedListing(s("pipe"), s("N"), s("000")));
  a.setDataSource(s("pipe"), firstSource);
  ReportLayout landscape = numberedListing(s("pipe"), s("N"), s("000"));
  landscape.page.orientation = Orientation::Landscape;
  Report b(landscape);
  b.setDataSource(s("pipe"), secondSource);

  QTemporaryDir dir;
  const QString path = dir.filePath(s("dois.pdf"));
  // printToPdf returns the pages written, 2 + 1 here.
  EXPECT_EQ(printToPdf({&a, &b}, path), 3);

  const QStringList pages = test::pdfPages(path);
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(lines(pages[0]).first(), s("CABEÇALHO Página 1 de 2"));
  EXPECT_EQ(lines(pages[1]).first(), s("CABEÇALHO Página 2 de 2"));
  // Report b counts from 1 again and its total is its own.
  EXPECT_EQ(lines(pages[2]).first(), s("CABEÇALHO Página 1 de 1"));
  EXPECT_EQ(bodyLines(pages[2]), QStringList{s("099")});
  // Rendered at 20 dpi, page 2 from the portrait report is taller than wide and page 3 from the
  // landscape one wider than tall.
  const QImage portrait = test::pdfPageImage(path, 2, 20), wide = test::pdfPageImage(path, 3, 20);
  EXPECT_LT(portrait.width(), portrait.height());
  EXPECT_GT(wide.width(), wide.height());
}

// Parameterised by DiskFault; each value gives one instance of the test below.
class ReportPdfOnAFullDisk : public ::testing::TestWithParam<murav::testing::DiskFault> {};

TEST_P(ReportPdfOnAFullDisk, FailsAndKeepsTheLastPdf) {
  murav::testing::FullDisk disk(GetParam());
  // Mounting may need rights the runner lacks; the test is then skipped instead of failing.
  if (!disk.ready()) GTEST_SKIP() << "no right to mount a small file system";
  const QByteArray last = "%PDF-1.4 o relatório do mês passado";
  // The previous PDF goes in first and the disk is then filled, so no room is left for a new one.
  disk.put(s("razao.pdf"), last);
  disk.fill();
  const DataPacket rows = packet({s("N")}, {{1}, {2}});
  PacketSource source(rows);
  Report report(numberedListing(s("pipe"), s("N"), s("000")));
  report.setDataSource(s("pipe"), source);
  const QString path = disk.file(s("razao.pdf"));
  try {
    printToPdf({&report}, path);
    ADD_FAILURE() << "a full disk took the PDF";
  } catch (const Error& e) {
    // The message names the target path and says there is no free space.
    EXPECT_EQ(e.message(), s("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco.").arg(path));
  }
  QFile pdf(path);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // The old bytes survive and no other file remains on the disk, so nothing half-written or
  // temporary was left.
  EXPECT_EQ(pdf.readAll(), last);
  EXPECT_EQ(disk.files(), QStringList{s("razao.pdf")});
}

// The empty prefix gives the instances no prefix; diskFaultName names each after its fault.
INSTANTIATE_TEST_SUITE_P(, ReportPdfOnAFullDisk, murav::testing::kDiskFaults, murav::testing::diskFaultName);

TEST(ReportPrint, AGrowingMemoPushesWhatFollowsDown) {
  const QString text = s("Informe a data de emissão do empenho no cadastro de empenhos e gere o arquivo "
                         "novamente depois de conferir a unidade orçamentária FIM");
  const DataPacket rows = packet({s("ERRO"), s("SOLUCAO")}, {{s("PRIMEIRO"), text}, {s("SEGUNDO"), s("Curta.")}});
  PacketSource source(rows);
  ReportLayout layout;
  layout.dataSource = s("pipe");
  Band& detail = layout.setDetail(6);
  detail.add(dataField(s("dErro"), s("ERRO")).at(0, 0, 30, 5));
  // The memo is 45 mm wide, too narrow for the text, so it wraps over several lines beside and
  // under the error code.
  detail.add(memo(s("mSolucao"), s("SOLUCAO")).at(40, 0, 45, 5));
  Report report(layout);
  report.setDataSource(s("pipe"), source);

  const QStringList printed = lines(printedPages({&report}).value(0));

  const qsizetype second = printed.indexOf(s("SEGUNDO Curta."));
  // Finding the second row at index 3 or later means the first row took at least three lines.
  ASSERT_GT(second, 2) << printed.join(u'\n').toStdString();  // the memo took several lines
  EXPECT_TRUE(printed[0].startsWith(u"PRIMEIRO Informe"));
  EXPECT_TRUE(printed[second - 1].endsWith(u"FIM"));
  QStringList words;
  // The words before the second row, less the leading "PRIMEIRO", rebuild the text exactly:
  // wrapping lost, repeated or reordered none.
  for (qsizetype i = 0; i < second; ++i) words += printed[i].split(u' ');
  words.removeFirst();
  EXPECT_EQ(words.join(u' '), text);
}

TEST(ReportPrint, AMemoTallerThanAPageRunsOnOverTheNextPage) {
  // Ninety lines of 10 points take some 370 mm; 254.3 mm lie between page header and footer.
  QStringList text;
  for (int i = 1; i <= 90; ++i) text << QStringLiteral("linha %1").arg(i, 3, 10, QLatin1Char('0'));
  // The 90 lines are joined with newlines, so each "linha NNN" is a line of its own.
  const DataPacket rows = packet({s("ERRO"), s("SOLUCAO")}, {{s("PRIMEIRO"), text.join(u'\n')}, {s("SEGUNDO"), s("Curta.")}});
  PacketSource source(rows);
  ReportLayout layout = numberedListing(s("pipe"), s("ERRO"), {});
  // growing lets the memo take the height of its text; at some 370 mm it cannot fit the 254.3 mm
  // body of one page.
  layout.detail->add(memo(s("mSolucao"), s("SOLUCAO")).at(40, 0, 45, 5).growing());
  Report report(layout);
  report.setDataSource(s("pipe"), source);

  const QStringList pages = printedPages({&report});
  ASSERT_EQ(pages.size(), 2);
  // Every line once, in order, on one page or the other; the next row after the last.
  QStringList printed;
  for (const QString& page : pages) printed += bodyLines(page);
  ASSERT_FALSE(printed.isEmpty());
  // The memo's first line shares the line of the error code.
  EXPECT_EQ(printed.takeFirst(), s("PRIMEIRO linha 001"));
  EXPECT_EQ(printed.takeLast(), s("SEGUNDO Curta."));
  EXPECT_EQ(printed, text.mid(1));
  // Page 2's body opens with a memo line, so the memo continued there before the second row.
  EXPECT_TRUE(bodyLines(pages[1]).value(0).startsWith(u"linha"));
}

TEST(ReportPrint, APictureTallerThanAPageIsCutAtTheFootAndTheRowsFollowOnTheNextPage) {
  // The title: a red picture 100 by 400 mm; 254.3 mm lie between page header and footer.
  // Fifteen rows of 10 mm follow it.
  QImage red(40, 160, QImage::Format_RGB32);
  // The 40 by 160 pixel picture is stretched into 100 by 400 mm.
  red.fill(Qt::red);
  QList<QList<Value>> numbers;
  for (int i = 1; i <= 15; ++i) numbers.append({Value(i)});
  const DataPacket rows = packet({s("N")}, numbers);
  PacketSource source(rows);
  ReportLayout layout = numberedListing(s("pipe"), s("N"), s("000"));
  // The 400 mm title band is taller than the 254.3 mm body, so it fills page 1 and the rows go to
  // page 2.
  layout.setTitle(400).add(image(s("foto"), red).at(50, 0, 100, 400));
  Report report(layout);
  report.setDataSource(s("pipe"), source);
  QTemporaryDir dir;
  const QString path = dir.filePath(s("foto.pdf"));
  printToPdf({&report}, path);

  const QStringList pages = test::pdfPages(path);
  ASSERT_EQ(pages.size(), 2);
  // Page 1's body has no text lines; the picture adds none.
  EXPECT_EQ(bodyLines(pages[0]), QStringList());
  EXPECT_EQ(bodyLines(pages[1]).value(0), s("001"));
  EXPECT_EQ(bodyLines(pages[1]).size(), 15);
  // The body's foot is at 280.65 mm from the top of the sheet: the picture reaches it, and
  // neither the footer's room nor the margin under it.
  const QImage page = test::pdfPageImage(path, 1, 50);
  const auto redAt = [&](double yMm) {
    // Samples at x = 6.35 + 100 mm, the middle of the picture's 50 to 150 mm, at 50 dots per inch,
    // a millimetre being 50 / 25.4 dots.
    const QColor c = page.pixelColor(int((6.35 + 100) * 50 / 25.4), int(yMm * 50 / 25.4));
    return c.red() > 192 && c.green() < 64;
  };
  // 279 mm lies just above the body's foot, 283 mm in the 10 mm footer under it, 292 mm in the
  // margin past 290.65 mm.
  EXPECT_TRUE(redAt(279));
  EXPECT_FALSE(redAt(283));
  EXPECT_FALSE(redAt(292));
}

TEST(ReportPrint, AComponentUnderAGrowingOneMovesDownAsFarAsItGrew) {
  const QString nome = s("COOPERATIVA REGIONAL DE TRABALHO EM SAUDE E SERVICOS GERAIS LTDA");
  const DataPacket rows = packet({s("NOME"), s("HIST")}, {{nome, s("HISTORICO UM")}, {s("CURTO"), s("HISTORICO DOIS")}});
  PacketSource source(rows);
  ReportLayout layout;
  layout.dataSource = s("pipe");
  Band& detail = layout.setDetail(10);
  detail.add(memo(s("mNome"), s("NOME")).at(0, 0, 30, 4).growing());
  // under ties mHist to mNome: it starts at 5 mm, 1 mm below the 4 mm memo, and moves down as far
  // as mNome grows.
  detail.add(memo(s("mHist"), s("HIST")).at(0, 5, 80, 4).growing().under(s("mNome")));
  Report report(layout);
  report.setDataSource(s("pipe"), source);

  const QStringList printed = lines(printedPages({&report}).value(0));
  // The name wraps over several lines; its history follows them, never over them; the
  // short name's row keeps its history on the next line.
  const qsizetype primeiro = printed.indexOf(s("HISTORICO UM"));
  ASSERT_GT(primeiro, 2) << printed.join(u'\n').toStdString();
  // The lines before "HISTORICO UM" rebuild the whole name, so no history text was printed over
  // it.
  EXPECT_EQ(printed.mid(0, primeiro).join(u' '), nome);
  // "CURTO" fits one line, so its history keeps the next line and nothing follows.
  EXPECT_EQ(printed.mid(primeiro + 1), (QStringList{s("CURTO"), s("HISTORICO DOIS")}));
}

TEST(ReportPrint, ImagesAndShadedStripsArePaintedWhereTheLayoutPutsThem) {
  QImage red(40, 40, QImage::Format_RGB32);
  red.fill(Qt::red);
  ReportLayout layout;
  Band& title = layout.setTitle(40);
  // The picture covers 10 to 30 mm both ways, the blue strip 50 to 150 by 10 to 20 mm, and the
  // line runs at 30 mm.
  title.add(image(s("logo"), red).at(10, 10, 20, 20));
  title.add(shape(s("faixa"), ShapeKind::Rectangle, QColor(0, 0, 255)).at(50, 10, 100, 10));
  title.add(horizontalLine(s("linha")).at(50, 30, 100, 0));
  Report report(layout);
  QTemporaryDir dir;
  const QString path = dir.filePath(s("imagem.pdf"));
  printToPdf({&report}, path);

  const QImage page = test::pdfPageImage(path, 1, 50);
  // Pictures are stored compressed with loss: colours are compared loosely.
  const auto at = [&](double xMm, double yMm) {
    // Layout coordinates are shifted by the 6.35 mm margin on both axes and turned into dots at 50
    // per inch.
    const QColor c = page.pixelColor(int((6.35 + xMm) * 50 / 25.4), int((6.35 + yMm) * 50 / 25.4));
    QString channels;
    // A channel above 192 counts as full: "R--" is red, "--B" blue, "RGB" white and "---" dark.
    channels += c.red() > 192 ? u'R' : u'-';
    channels += c.green() > 192 ? u'G' : u'-';
    channels += c.blue() > 192 ? u'B' : u'-';
    return channels;
  };
  EXPECT_EQ(at(20, 20), s("R--"));  // the picture
  EXPECT_EQ(at(100, 15), s("--B"));  // the strip
  EXPECT_EQ(at(100, 25), s("RGB"));  // between strip and line
  EXPECT_EQ(at(100, 30), s("---"));  // the line
  // Away from any component the paper stays white.
  EXPECT_EQ(at(5, 5), s("RGB"));
}

TEST(ReportPrint, WindowsFontNamesPrintWithFontsOfTheSameMetrics) {
  ReportLayout layout;
  Band& title = layout.setTitle(40);
  const char* families[] = {"Times New Roman", "Arial", "MS Sans Serif", "Tahoma", "Draft 10cpi"};
  for (int i = 0; i < int(std::size(families)); ++i)
    title.add(label(QStringLiteral("f%1").arg(i), s(families[i])).at(0, 6 * i, 100, 5).withFont(s(families[i]), 8));
  Report report(layout);
  QTemporaryDir dir;
  const QString path = dir.filePath(s("fontes.pdf"));
  printToPdf({&report}, path);

  QProcess fonts;
  // pdffonts lists the fonts embedded in the PDF; the test waits up to a minute for it.
  fonts.start(s("pdffonts"), {path});
  ASSERT_TRUE(fonts.waitForFinished(60000));
  QStringList names;
  // The first two output lines are headings; the font name is the first column of each line after
  // them.
  for (const QString& line : QString::fromUtf8(fonts.readAllStandardOutput()).split(u'\n').mid(2))
    if (!line.isEmpty()) names.append(line.section(u' ', 0, 0));
  names.sort();
  // Five family names give four entries, so two of them are printed with the same font.
  EXPECT_EQ(names, (QStringList{s("DejaVuSansCondensed"), s("LiberationMono"), s("LiberationSans"), s("LiberationSerif")}));
}

TEST(ReportPrint, LayoutProblemsFailBeforeAnythingIsWritten) {
  const DataPacket rows = ledger({{s("U"), s("A"), money("1.00"), 0}, {s("U"), s("B"), money("2.00"), 0}});
  struct Case {
    const char* what;
    std::function<void(Report&)> spoil;
    const char* message;
  };
  // "DCAMPO" differs from dCampo only in letter case, so names clash regardless of case. The
  // failing handler throws on the second row, after the first has printed.
  const Case cases[] = {
      {"unbound source", [](Report& r) { r.layout().dataSource = s("ppOutro"); },
       "a fonte de dados \"ppOutro\" não foi associada"},
      {"unknown field", [](Report& r) { r.component(u"dCampo").field = s("HISTORICO"); },
       "o campo \"HISTORICO\" (usado por \"dCampo\") não existe na fonte de dados \"pipe\""},
      {"unknown handler", [](Report& r) { r.band(u"detalhe").beforePrint = s("ppDetailBand1BeforePrint"); },
       "o manipulador \"ppDetailBand1BeforePrint\" não foi registrado"},
      {"unknown calculation", [](Report& r) { r.layout().detail->add(variable(s("ppVariable1"), s("ppVariable1Calc"))); },
       "o manipulador de cálculo \"ppVariable1Calc\" não foi registrado"},
      {"repeated name", [](Report& r) { r.layout().detail->add(label(s("DCAMPO"), s("x"))); },
       "há mais de um(a) componente com o nome \"DCAMPO\""},
      {"unknown reset group", [](Report& r) { r.layout().detail->add(sum(s("sX"), s("VALOR")).resetOn(s("grpNada"))); },
       "o grupo \"grpNada\" (usado por \"sX\") não existe"},
      // A handler that fails halfway leaves no half-written file either.
      {"failing handler",
       [](Report& r) {
         r.band(u"detalhe").beforePrint = s("falha");
         r.setHandler(s("falha"), [&r] {
           if (r.value(u"CONTA").asString() == u"B") throw Error(s("falhou na conta B"));
         });
       },
       "falhou na conta B"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(s("anterior.pdf"));
  for (const Case& c : cases) {
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("conteúdo anterior");
    }
    PacketSource source(rows);
    Report report(numberedListing(s("pipe"), s("CONTA"), {}));
    report.setDataSource(s("pipe"), source);
    // spoil runs after the source is bound, so each case carries only its one problem.
    c.spoil(report);
    try {
      printToPdf({&report}, path);
      ADD_FAILURE() << c.what << ": printed";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(s(c.message))) << c.what << ": " << e.message().toStdString();
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The earlier content is intact after each failure, so printToPdf wrote nothing to the path.
    EXPECT_EQ(old.readAll(), QByteArray("conteúdo anterior")) << c.what;
  }
}

}  // namespace
}  // namespace murav::report
