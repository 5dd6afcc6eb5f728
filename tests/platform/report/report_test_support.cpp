/*
 * Helpers for the report tests that build data packets and decimals, print reports to a PDF and
 * read it back, and make fonts on a device at the PDF writer's resolution. Text comes back through
 * the pdftotext tool and page images through pdftoppm, both run by run. If a tool fails, run
 * records a non-fatal test failure and still returns what it got, so a missing tool shows up as a
 * failure plus empty pages or a null image.
 */
#include "report_test_support.h"

#include "platform/report/fonts.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace murav::report::test {
namespace {

QByteArray run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Waits at most 60 seconds. A timeout or a nonzero exit adds a failure with the tool's stderr,
  // and the stdout read so far is still returned.
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

}  // namespace

DataPacket packet(const QStringList& columns, const QList<QList<Value>>& rows) {
  DataPacket p;
  for (const QString& c : columns) p.fields.append(FieldDef{c});
  p.rows = rows;
  return p;
}

Decimal money(const char* text) { return Decimal::parse(QString::fromLatin1(text)); }

QStringList pdfPages(const QString& pdfPath) {
  // The "-" output argument sends the text to stdout. Each page ends in a form feed, so two pages
  // "A\fB\f" split into "A", "B" and "".
  QStringList pages = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}))
                          .split(u'\f');
  // With no output, the split gives one empty string, and this leaves an empty list.
  pages.removeLast();  // what follows the last page's form feed
  return pages;
}

QStringList printedPages(const QList<Report*>& reports) {
  // The folder and its PDF are deleted when dir goes out of scope, after the pages have been read.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.pdf"));
  printToPdf(reports, path);
  return pdfPages(path);
}

QImage pdfPageImage(const QString& pdfPath, int page, int dpi) {
  // With -f and -l both set to page, only that page is rendered. With no output root given, the
  // PPM data comes on stdout.
  const QByteArray ppm = run(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                          QString::number(page), QStringLiteral("-r"), QString::number(dpi),
                                                          pdfPath});
  return QImage::fromData(ppm, "PPM");
}

QStringList lines(const QString& page) {
  static const QRegularExpression blanks(QStringLiteral(" {2,}"));
  QStringList out;
  for (QString line : page.split(u'\n')) {
    // For example, "  Conta    Valor  " becomes "Conta Valor".
    line = line.trimmed().replace(blanks, QStringLiteral(" "));
    if (!line.isEmpty()) out.append(line);
  }
  return out;
}

QImage pdfResolutionDevice() {
  QImage device(1, 1, QImage::Format_Mono);
  // 1200 dots per inch divided by 0.0254 metres per inch is 47244.09, stored as 47244 dots per
  // metre.
  device.setDotsPerMeterX(qRound(1200 / 0.0254));
  device.setDotsPerMeterY(qRound(1200 / 0.0254));
  return device;
}

QFont deviceFont(const QPaintDevice& device, const char* family, double size, bool bold) {
  // Runs before the font is made, so the family resolves through the same substitutions the report
  // uses.
  installFontSubstitutions();
  FontSpec fonte;
  fonte.family = QString::fromUtf8(family);
  fonte.size = size;
  fonte.bold = bold;
  return QFont(makeFont(fonte), &device);
}

}  // namespace murav::report::test
