/*
 * Tests that report layouts survive being saved as text templates and loaded back. A round trip
 * must give the same template text, the same page text and the same rendered pixels. A template
 * found in a folder, matched without regard to letter case, replaces a built-in layout and binds
 * handlers registered by name. Other tests fix the exact JSON written, show that a foreign file is
 * ignored with one warning, and show that each malformed template throws an Error naming the file
 * and the path of the bad property.
 */
#include "report_test_support.h"

#include "platform/report/template_format.h"
#include "platform/value/errors.h"

#include <QFile>

#include <gtest/gtest.h>

namespace murav::report {
namespace {

using test::lines;
using test::money;
using test::packet;

// Literals are decoded as UTF-8 so accented text such as "Página" compares correctly.
QString s(const char* text) { return QString::fromUtf8(text); }

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // ASSERT_TRUE returns only from this helper, so the calling test goes on without the file.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A layout that uses every kind of component, a group, a sub-report and handlers.
ReportLayout everything() {
  // A solid image, so the round trip also has to carry image data.
  QImage logo(30, 20, QImage::Format_RGB32);
  logo.fill(QColor(0, 128, 0));
  ReportLayout sub;
  sub.dataSource = s("qrResumo");
  sub.noData = NoData::BlankReport;
  sub.setDetail(5).add(dataField(s("dResumo"), s("NOME")).at(0, 0, 40, 4).withFont(s("Tahoma"), 8));
  sub.setSummary(6).add(count(s("cResumo")).at(0, 0, 20, 4));

  ReportLayout l;
  l.name = s("Anexo");
  l.caption = s("Anexo Mensal");
  l.dataSource = s("ppDBPipeline1");
  // Paper, orientation and four margins, none of them defaults, so each must be written and read
  // back.
  l.page = {Paper::Letter, Orientation::Landscape, 10, 8, 10, 8};
  l.noData = NoData::BlankReportWithMessage;
  l.beforePrint = s("relatorioBeforePrint");
  Band& head = l.setPageHeader(30, s("cabecalho"));
  head.add(image(s("logo"), logo).at(0, 0, 15, 10));
  head.add(label(s("Nome"), s("ENTIDADE")).at(20, 0, 100, 6).withFont(s("Times New Roman"), 14).bold());
  head.add(systemVariable(s("pagina"), SystemVariableKind::PageSet, s("Página ")).at(200, 0, 60, 5).alignRight());
  head.add(systemVariable(s("data"), SystemVariableKind::Date, s("Emitido em ")).at(200, 6, 60, 5).alignRight());
  head.add(shape(s("faixa"), ShapeKind::RoundRect, QColor(192, 220, 192)).at(0, 20, 260, 8));
  head.add(label(s("titulo"), s("Conta   Histórico   Valor")).at(2, 21, 200, 5).italic());
  Group& g = l.addGroup(s("grpConta"), s("CONTA"));
  g.keepTogether = true;
  g.reprintHeader = false;
  g.setHeader(7, s("grpCab")).add(dataField(s("dConta"), s("CONTA")).at(0, 1, 30, 5).bold());
  Band& foot = g.setFooter(8);
  foot.add(horizontalLine(s("linha")).at(100, 1, 60, 0));
  // Group sums: account 1.1 gives 10.50 + (-0.50) = 10.00, and account 2.1 gives 1000.00. A
  // negative sum would print in parentheses, and a zero sum prints blank.
  foot.add(sum(s("sConta"), s("VALOR"), s("#,0.00;(#,0.00)")).at(120, 2, 40, 5).alignRight().blankZero());
  Band& detail = l.setDetail(6, s("detalhe"));
  detail.beforePrint = s("detalheBeforePrint");
  detail.add(memo(s("mHist"), s("HISTO")).at(30, 0.5, 60, 5).withFont(s("Draft 10cpi"), 8));
  detail.add(richText(s("rt"), s("HTML")).at(92, 0.5, 25, 5));
  detail.add(dataField(s("dValor"), s("VALOR"), s("#,0.00;-#,0.00")).at(120, 0.5, 40, 5).alignRight());
  detail.add(variable(s("Acumulado"), s("AcumuladoCalc"), s("#,0.00")).at(165, 0.5, 30, 5).alignRight());
  detail.add(shape(s("circulo"), ShapeKind::Ellipse).at(200, 1, 3, 3));
  detail.add(verticalLine(s("sep")).at(118, 0, 0, 6).stretching());
  Band& end = l.setSummary(30);
  // Forces the summary onto a second page, which is why the test expects two pages.
  end.newPage = true;
  end.add(sum(s("sTotal"), s("VALOR"), s("#,0.00;-#,0.00")).at(120, 0, 40, 5).alignRight());
  end.add(subreport(s("srResumo"), sub).at(0, 8, 100, 10));
  end.add(label(s("ass"), s("__________________")).at(0, 22, 60, 5).alignCenter());
  l.setPageFooter(6).add(label(s("rodape"), s("MURAV")).at(0, 0, 50, 4).withFont(s("Arial"), 7));
  return l;
}

struct Bound {
  // The third row has a null HTML value, so the rich text must cope with no content.
  DataPacket rows = packet({s("CONTA"), s("HISTO"), s("VALOR"), s("HTML")},
                           {{s("1.1"), s("Pagamento de fornecedor com histórico longo que quebra a linha"), money("10.50"),
                             s("<b>negrito</b> <i>itálico</i>")},
                            {s("1.1"), s("Estorno"), money("-0.50"), s("texto simples")},
                            {s("2.1"), s("Receita"), money("1000"), Value()}});
  DataPacket summary = packet({s("NOME")}, {{s("A")}, {s("B")}});
  PacketSource source{rows};
  PacketSource summarySource{summary};
  // The running total lives in each Bound, so every report gets its own Bound or its totals would
  // carry over. Its calc handler gives 10.50, 10.00 and 1010.00 over the three rows.
  Decimal running;

  void bind(Report& r) {
    r.setDataSource(s("ppDBPipeline1"), source);
    r.setDataSource(s("qrResumo"), summarySource);
    // A fixed print time keeps the date variable the same in both PDFs.
    r.setPrintTime(QDateTime(QDate(2022, 3, 31), QTime(10, 0)));
    // Replaces the Nome label's text before printing. The first test checks that the page header
    // shows it.
    r.setHandler(s("relatorioBeforePrint"), [&r] { r.setText(u"Nome", s("PREFEITURA MUNICIPAL")); });
    // The circle shows only on the -0.50 row.
    r.setHandler(s("detalheBeforePrint"), [&r] { r.setVisible(u"circulo", r.value(u"VALOR").asDecimal().isNegative()); });
    // Captures this for running, and the report by reference for the current row's VALOR.
    r.setCalcHandler(s("AcumuladoCalc"), [this, &r](Value& v) {
      running += r.value(u"VALOR").asDecimal();
      v = running;
    });
  }
};

TEST(ReportTemplate, ALayoutSavedAsTemplateAndLoadedBackPrintsTheSamePages) {
  QTemporaryDir dir;
  Bound a;
  Report builtIn(everything());
  a.bind(builtIn);
  const QString rtm = dir.filePath(s("MURAV_FrmAnexo.RTM"));
  builtIn.saveTemplate(rtm);
  // Everything written is read back: writing what was read gives the same text.
  const QByteArray written = writeTemplate(builtIn.layout());
  // Writing, reading and writing again must give identical bytes, so any property that is read but
  // not written, or written differently, fails here.
  EXPECT_EQ(writeTemplate(readTemplate(written, rtm)), written);
  const QString builtInPdf = dir.filePath(s("codigo.pdf"));
  printToPdf({&builtIn}, builtInPdf);
  Bound b;
  Report loaded;
  b.bind(loaded);
  // The handlers were bound before loading and are found by the names the template stores.
  loaded.loadTemplate(rtm);
  const QString loadedPdf = dir.filePath(s("modelo.pdf"));
  printToPdf({&loaded}, loadedPdf);

  const QStringList pages = test::pdfPages(builtInPdf);
  ASSERT_EQ(pages.size(), 2);  // the summary starts a new page
  EXPECT_EQ(test::pdfPages(loadedPdf), pages);
  // The pages are rendered at 60 dpi and compared as QImage values, which catches differences that
  // the text alone would not show.
  for (int p = 1; p <= pages.size(); ++p)
    EXPECT_TRUE(test::pdfPageImage(builtInPdf, p, 60) == test::pdfPageImage(loadedPdf, p, 60)) << "page " << p;
  // lines() collapses the spacing between the name and the page number. The PageSet variable shows
  // the page and the page count, two here.
  EXPECT_TRUE(lines(pages[0]).contains(s("PREFEITURA MUNICIPAL Página 1 de 2")));
  EXPECT_TRUE(lines(pages[0]).contains(s("Emitido em 31/03/2022")));
}

TEST(ReportTemplate, TheTemplateIsReadableTextThatStartsWithItsFormat) {
  ReportLayout l;
  l.name = s("Tabela");
  l.setDetail(5).add(label(s("lbl"), s("Razão Social")).at(1, 2, 30, 4).bold());
  // Properties that were not set, such as the data source or the font family and size, are left
  // out of the output.
  EXPECT_EQ(writeTemplate(l), QByteArray(R"({
  "format": "murav-report",
  "version": 1,
  "name": "Tabela",
  "detail": {
    "height": 5,
    "components": [
      {"type": "label", "name": "lbl", "rect": [1, 2, 30, 4], "text": "Razão Social", "font": {"bold": true}}
    ]
  }
}
)"));
}

// The built-in layout prints "LAYOUT PADRÃO"; templates replace it.
Report& builtInReport(Report& r, PacketSource& source) {
  ReportLayout l;
  l.name = s("relatorio");
  l.dataSource = s("qrAnalitico");
  l.setTitle(6).add(label(s("Nome"), s("LAYOUT PADRÃO")).at(0, 0, 80, 5));
  l.setDetail(6).add(dataField(s("dBalco"), s("BALCO")).at(0, 0, 40, 5));
  r.setLayout(l);
  r.setDataSource(s("qrAnalitico"), source);
  return r;
}

TEST(ReportTemplate, ATemplateInTheFolderReplacesTheLayoutAndBindsHandlersByName) {
  // No rows at all, so the template's blankReport setting prints title and summary with no detail
  // lines.
  const DataPacket rows = packet({s("BALCO")}, {});
  PacketSource source(rows);
  Report report;
  builtInReport(report, source);
  // A handler the built-in layout leaves unbound; the template prints it in a blank report.
  report.setCalcHandler(s("ppVariable1Calc"), [&](Value& v) {
    // The rows are empty, so the variable shows the no-movement message.
    v = rows.rows.isEmpty() ? s("Sem Movimento no Período") : QString();
  });
  QTemporaryDir dir;
  QImage logo(12, 8, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(logo.save(dir.filePath(s("brasao.png"))));
  // Saved by a Windows editor: with the UTF-8 mark, under another letter case.
  writeFile(dir.filePath(s("murav_frmanexo_xvii.rtm")), QByteArray("\xEF\xBB\xBF") + QByteArray(R"({
  "format": "murav-report", "version": 1,
  "name": "relatorio",
  "dataSource": "qrAnalitico",
  "noData": "blankReport",
  "title": {"height": 6, "components": [
    {"type": "image", "name": "brasao", "rect": [100, 0, 6, 4], "imageFile": "brasao.png"},
    {"type": "label", "name": "Nome", "rect": [0, 0, 80, 5], "text": "MODELO DO USUÁRIO"}
  ]},
  "detail": {"height": 6, "components": [{"type": "dataField", "field": "BALCO", "rect": [0, 0, 40, 5]}]},
  "summary": {"height": 8, "components": [
    {"type": "variable", "name": "ppVariable1", "handler": "ppVariable1Calc", "calcWhen": "bandPrint",
     "rect": [0, 0, 100, 6], "font": {"size": 12}}
  ]}
})"));

  std::vector<QString> warnings;
  // The image's file name is looked up in the template folder, which gives the 12×8 size checked
  // below.
  EXPECT_TRUE(report.applyTemplate(dir.path(), s("MURAV_FrmAnexo_XVII.RTM"), [&](const QString& w) { warnings.push_back(w); }));
  // Runs after the template is applied, so it reads and extends the template's text, not the
  // built-in one.
  report.setText(u"Nome", report.component(u"Nome").text + s(" - ENTIDADE"));

  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(report.component(u"brasao").image.size(), QSize(12, 8));
  // value(0) gives an empty page if nothing printed. The image has no text and the empty detail
  // adds no lines, so only the title and the summary message are expected.
  EXPECT_EQ(lines(test::printedPages({&report}).value(0)),
            (QStringList{s("MODELO DO USUÁRIO - ENTIDADE"), s("Sem Movimento no Período")}));
}

TEST(ReportTemplate, AFileInAnotherFormatIsIgnoredWithAWarning) {
  const DataPacket rows = packet({s("BALCO")}, {{s("313")}});
  // The explicit length keeps the bytes after the embedded NUL, which a plain C-string constructor
  // would drop.
  const QByteArray foreign[] = {
      QByteArray("\x00\x07\xffLAYOUT\x01\x02relatorio\x00", 20),  // another designer's binary file
      QByteArray("{\"report\": \"relatorio\", \"bands\": []}"),         // JSON, but not ours
  };
  for (const QByteArray& bytes : foreign) {
    PacketSource source(rows);
    Report report;
    builtInReport(report, source);
    QTemporaryDir dir;
    const QString path = dir.filePath(s("MURAV_FrmAnexo_II.RTM"));
    writeFile(path, bytes);

    std::vector<QString> warnings;
    const auto warn = [&](const QString& w) { warnings.push_back(w); };
    // A file that exists but is not in this format is refused with a warning, and the call returns
    // false.
    EXPECT_FALSE(report.applyTemplate(dir.path(), s("MURAV_FrmAnexo_II.RTM"), warn));
    // No file by this name exists: the call returns false without a warning.
    EXPECT_FALSE(report.applyTemplate(dir.path(), s("MURAV_FrmAnexo_III.RTM"), warn));

    ASSERT_EQ(warnings.size(), 1u);  // a missing template is no warning
    EXPECT_TRUE(warnings[0].contains(path)) << warnings[0].toStdString();
    // The built-in layout still prints after the refused template.
    EXPECT_EQ(lines(test::printedPages({&report}).value(0)), (QStringList{s("LAYOUT PADRÃO"), s("313")}));
    // Loading a file directly throws for a foreign format, where applyTemplate only warns.
    EXPECT_THROW(report.loadTemplate(path), Error);
  }
}

TEST(ReportTemplate, ATemplateThatCannotBeLoadedThrowsAndNamesTheProblem) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each case pairs a bad template with the part of the message it must produce. That part is a
  // JSON syntax line, a version problem, or a dotted path such as detail.components[0].type
  // followed by the reason. The first case lacks the comma after "x", and the error is reported on
  // its third line. The last names an image file that is not in the folder.
  const Case cases[] = {
      {"{\"format\": \"murav-report\", \"version\": 1,\n \"name\": \"x\"\n \"detail\": {}}", "linha 3"},
      {"{\"format\": \"murav-report\"}", "version: versão não suportada"},
      {"{\"format\": \"murav-report\", \"version\": 2}", "version: versão não suportada"},
      {"{\"format\": \"murav-report\", \"version\": 1, \"detail\": {\"heigth\": 5}}", "detail.heigth: propriedade desconhecida"},
      {"{\"format\": \"murav-report\", \"version\": 1, \"detail\": {\"height\": \"5\"}}", "detail.height: deve ser um número"},
      {"{\"format\": \"murav-report\", \"version\": 1, \"detail\": {\"height\": 5, \"components\": [{\"type\": \"lable\"}]}}",
       "detail.components[0].type: valor \"lable\" desconhecido"},
      {"{\"format\": \"murav-report\", \"version\": 1, \"detail\": {\"height\": 5, \"components\": [{\"type\": \"shape\", \"brush\": \"verde\"}]}}",
       "detail.components[0].brush: cor \"verde\" inválida"},
      {"{\"format\": \"murav-report\", \"version\": 1, \"groups\": [{\"name\": \"g\"}]}",
       "groups[0]: informe \"field\" ou \"expression\""},
      {"{\"format\": \"murav-report\", \"version\": 1, \"title\": {\"height\": 5, \"components\": [{\"type\": \"subreport\", "
       "\"subreport\": {\"detail\": {\"height\": -1}}}]}}",
       "title.components[0].subreport.detail.height: não pode ser negativo"},
      {"{\"format\": \"murav-report\", \"version\": 1, \"title\": {\"height\": 5, \"components\": [{\"type\": \"image\", "
       "\"imageFile\": \"brasao.png\"}]}}",
       "title.components[0].imageFile: imagem"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(s("MURAV_Tabela_I.RTM"));
  for (const Case& c : cases) {
    writeFile(path, QByteArray(c.text));
    Report report;
    try {
      // Unlike a foreign format, a template that claims this format but is malformed throws
      // instead of warning, so no warning callback is needed.
      report.applyTemplate(dir.path(), s("MURAV_Tabela_I.RTM"), {});
      // Reached only when the template was accepted; the case text identifies which one.
      ADD_FAILURE() << c.text;
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(s(c.message))) << e.message().toStdString();
    }
  }
}

}  // namespace
}  // namespace murav::report
