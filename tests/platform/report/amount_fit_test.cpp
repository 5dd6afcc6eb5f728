// Amounts on the page: never cut at their box, and every amount box checked to hold the
// widest amount of the books at a size that reads.

#include "report_test_support.h"

#include "platform/report/amount_fit.h"
#include "platform/report/fonts.h"
#include "platform/report/template_format.h"

#include <QFontMetricsF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murav::report {
namespace {

using test::lines;
using test::money;
using test::packet;

QString s(const char* text) { return QString::fromUtf8(text); }

constexpr double kMargin = 6.35;
constexpr double kRow = 8;
constexpr double kAmountLeft = 30;
constexpr double kAmountWidth = 14;

// One row per value: a tag, the amount right-aligned in a box too narrow for the large
// ones, and a name in a box too narrow for it.
ReportLayout narrowColumns() {
  ReportLayout l;
  l.name = s("Colunas");
  l.dataSource = s("linhas");
  Band& d = l.setDetail(kRow);
  d.add(dataField(s("dTag"), s("TAG")).at(0, 1, 10, 4).withFont(s("Arial"), 7));
  d.add(dataField(s("dValor"), s("VALOR"), s("#,0.00;-#,0.00")).at(kAmountLeft, 1, kAmountWidth, 4).withFont(s("Arial"), 7).alignRight());
  d.add(dataField(s("dTexto"), s("TEXTO")).at(60, 1, 40, 4).withFont(s("Arial"), 7).alignRight());
  d.add(dataField(s("dNome"), s("NOME")).at(120, 1, 20, 4).withFont(s("Arial"), 7));
  return l;
}

TEST(ReportAmounts, AnAmountWiderThanItsBoxPrintsWholeInsideItWhileATextIsCut) {
  const DataPacket rows = packet({s("TAG"), s("VALOR"), s("TEXTO"), s("NOME")},
                                 {{s("a"), money("9465075477.10"), s("-776.517.821,62"), s("FORNECEDOR DE NOME MUITO LONGO LTDA")},
                                  {s("b"), money("-776517821.62"), s("12,00"), s("CURTO")},
                                  {s("c"), money("1.5"), Value(), Value()}});
  PacketSource source(rows);
  Report report(narrowColumns());
  report.setDataSource(s("linhas"), source);
  QTemporaryDir dir;
  const QString path = dir.filePath(s("valores.pdf"));
  printToPdf({&report}, path);

  const QStringList printed = lines(test::pdfPages(path).value(0));
  ASSERT_EQ(printed.size(), 3) << printed.join(u'\n').toStdString();
  EXPECT_TRUE(printed[0].startsWith(s("a 9.465.075.477,10 -776.517.821,62 FORNECEDOR"))) << printed[0].toStdString();
  EXPECT_EQ(printed[1], s("b -776.517.821,62 12,00 CURTO"));
  EXPECT_EQ(printed[2], s("c 1,50"));

  // The amounts stay inside their box: nothing is painted between the tag and the box, and
  // the box has ink on every row.
  constexpr int kDpi = 150;
  const QImage page = test::pdfPageImage(path, 1, kDpi);
  const auto px = [&](double mm) { return int((kMargin + mm) * kDpi / 25.4); };
  for (int row = 0; row < 3; ++row) {
    bool outside = false;
    bool inside = false;
    for (int y = px(row * kRow + 0.5); y < px(row * kRow + 6); ++y) {
      for (int x = px(12); x < px(kAmountLeft - 0.3); ++x) outside = outside || page.pixelColor(x, y).lightness() < 128;
      for (int x = px(kAmountLeft); x < px(kAmountLeft + kAmountWidth); ++x)
        inside = inside || page.pixelColor(x, y).lightness() < 128;
    }
    EXPECT_FALSE(outside) << "row " << row;
    EXPECT_TRUE(inside) << "row " << row;
  }
  // A text keeps being cut at its box: the long name paints nothing past it.
  bool past = false;
  for (int y = px(0.5); y < px(6); ++y)
    for (int x = px(140.3); x < px(190); ++x) past = past || page.pixelColor(x, y).lightness() < 128;
  EXPECT_FALSE(past);
}

TEST(ReportAmounts, FittingShrinksOnlyWhatIsWiderThanItsBox) {
  installFontSubstitutions();
  QImage device(1, 1, QImage::Format_Mono);
  device.setDotsPerMeterX(qRound(1200 / 0.0254));
  device.setDotsPerMeterY(qRound(1200 / 0.0254));
  FontSpec seven;
  seven.size = 7;
  const QFont font = makeFont(seven);
  const QString text = s("-999.999.999.999,99");
  const double width = QFontMetricsF(font, &device).horizontalAdvance(text);

  EXPECT_EQ(fittedFont(font, text, width + 1, device), font);
  const QFont half = fittedFont(font, text, width / 2, device);
  EXPECT_LE(QFontMetricsF(half, &device).horizontalAdvance(text), width / 2);
  EXPECT_GT(half.pointSizeF(), 3.2);
  EXPECT_LT(half.pointSizeF(), 3.6);
}

TEST(ReportAmounts, ThePaintersQuickFitAndWidthAreWhatMeasuringGives) {
  // The painter decides most amounts without shaping them: it must never keep a font that
  // measuring would have shrunk, nor shrink one differently, at any width around the edge;
  // and the width it places a right-aligned amount by is the shaped width to the last bit.
  const QImage device = test::pdfResolutionDevice();
  AmountFitter fitter(device);
  const QFont fonts[] = {test::deviceFont(device, "Arial", 7), test::deviceFont(device, "Arial", 8, true),
                         test::deviceFont(device, "Times New Roman", 9), test::deviceFont(device, "Tahoma", 6),
                         test::deviceFont(device, "Draft 10cpi", 10)};
  // Kerned pairs ("11", "1."), every character amounts are written with, one outside them.
  const QString amounts[] = {s("0,00"), s("11.111.111,11"), s("-999.999.999.999,99"), s("(1.234,50)"),
                             s("+7,0"), s("1 234,56"), s("-(0,01)"), s("7.471.117,14"), s("R$ 12,00")};
  for (const QFont& f : fonts)
    for (const QString& amount : amounts) {
      const double exact = QFontMetricsF(f, &device).horizontalAdvance(amount);
      EXPECT_EQ(fitter.width(f, amount), amount.contains(u'R') ? -1 : exact) << f.family().toStdString() << " " << amount.toStdString();
      for (const double width : {exact * 0.5, exact - 1, exact - 1.0 / 64, exact, exact + 1.0 / 64, exact + 1, exact + 40, exact * 2}) {
        const QFont quick = fitter.fitted(f, amount, width);
        const QFont measured = fittedFont(f, amount, width, device);
        EXPECT_EQ(quick, measured) << f.family().toStdString() << " " << amount.toStdString() << " in " << width;
        EXPECT_EQ(quick.pointSizeF(), measured.pointSizeF()) << amount.toStdString() << " in " << width;
      }
    }
}

TEST(ReportAmounts, WhatCountsAsAnAmount) {
  struct Case {
    const char* text;
    bool amount;
  };
  const Case cases[] = {{"9.465.075.477,10", true}, {"-776.517.821,62", true}, {"(1.234,50)", true},
                        {"0,50", true},             {"1234,5", true},          {"2024", true},
                        {"1210.29.07", false},      {"3.1.90.01", false},      {"12/03/2024", false},
                        {"PREFEITURA", false},      {"", false}};
  for (const Case& c : cases) EXPECT_EQ(isAmountText(s(c.text)), c.amount) << c.text;
}

// A layout with one amount box in its detail and one in a sub-report.
ReportLayout withBoxes(const Component& detail, const Component& inSubreport) {
  ReportLayout sub;
  sub.name = s("Sub");
  sub.setDetail(5).add(inSubreport);
  ReportLayout l;
  l.name = s("Principal");
  Band& d = l.setDetail(10);
  d.add(detail);
  d.add(subreport(s("ppSub"), sub).at(0, 5, 100, 5));
  return l;
}

TEST(ReportAmounts, TheLayoutCheckFindsEveryAmountBoxTooNarrowForTheWidestAmount) {
  const QString money = s("#,0.00;-#,0.00");
  const Component wide = dataField(s("dLargo"), s("V"), money).at(0, 0, 30, 4).withFont(s("Arial"), 7);
  struct Case {
    const char* what;
    Component component;
    int findings;
  };
  const Case cases[] = {
      {"wide enough at its own size", wide, 0},
      {"wide enough scaled down", dataField(s("dMedio"), s("V"), money).at(0, 0, 20, 4).withFont(s("Arial"), 7), 0},
      {"too narrow", dataField(s("dEstreito"), s("V"), money).at(0, 0, 12, 4).withFont(s("Arial"), 7), 1},
      {"a sum too narrow", sum(s("sEstreito"), s("V"), s(",0.00")).at(0, 0, 12, 4).withFont(s("Arial"), 7), 1},
      {"parentheses count", dataField(s("dParen"), s("V"), s("#,0.00;(#,0.00)")).at(0, 0, 12, 4).withFont(s("Arial"), 7), 1},
      {"a narrow column that says why",
       dataField(s("dPct"), s("V"), money).at(0, 0, 9, 4).withFont(s("Arial"), 7).holdsAtMost(s("100.00"), s("percentual")), 0},
      {"a limit without its reason",
       dataField(s("dSemMotivo"), s("V"), money).at(0, 0, 9, 4).withFont(s("Arial"), 7).holdsAtMost(s("100.00"), s(" ")), 1},
      {"a limit still too wide",
       dataField(s("dLimite"), s("V"), money).at(0, 0, 3, 4).withFont(s("Arial"), 7).holdsAtMost(s("100.00"), s("percentual")), 1},
      {"not an amount: a number", dataField(s("dNumero"), s("V"), s("00000")).at(0, 0, 3, 4), 0},
      {"not an amount: a date", dataField(s("dData"), s("V"), s("dd/mm/yyyy")).at(0, 0, 3, 4), 0},
      {"not an amount: a count", count(s("cLinhas")).at(0, 0, 3, 4), 0},
  };
  for (const Case& c : cases) {
    Component inSub = c.component;
    inSub.name += s("Sub");
    const QStringList found = checkAmountBoxes(withBoxes(c.component, wide));
    EXPECT_EQ(found.size(), c.findings) << c.what << ": " << found.join(u'\n').toStdString();
    // The same box in a sub-report is found as well.
    EXPECT_EQ(checkAmountBoxes(withBoxes(wide, inSub)).size(), c.findings) << c.what << " (sub-report)";
  }
  const QStringList found = checkAmountBoxes(
      withBoxes(dataField(s("dEstreito"), s("V"), money).at(0, 0, 12, 4).withFont(s("Arial"), 7), wide));
  ASSERT_EQ(found.size(), 1);
  EXPECT_TRUE(found[0].startsWith(s("Principal, dEstreito: \"-999.999.999.999,99\""))) << found[0].toStdString();
}

TEST(ReportAmounts, ATemplateKeepsAColumnsStatedLimit) {
  const ReportLayout l = withBoxes(
      dataField(s("dPct"), s("V"), s("#,0.00;-#,0.00")).at(0, 0, 9, 4).holdsAtMost(s("100.00"), s("percentual")),
      label(s("lbl"), s("x")));
  const ReportLayout back = readTemplate(writeTemplate(l), s("modelo.rtm"));
  const Component& c = back.detail->components.front();
  EXPECT_EQ(c.widest, s("100.00"));
  EXPECT_EQ(c.widestReason, s("percentual"));
}

}  // namespace
}  // namespace murav::report
