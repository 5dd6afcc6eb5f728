// The LICON workbooks' binary route against the Office Open XML route, at the workbook
// layer, with our own lots bid template.
//
//   licon_route [--workbooks 30,300] [--passes 3]
//
// For each count of workbooks, each pass times, one after the other:
//   - ooxml: the workbooks filled from the template's Office Open XML source and written as
//     ".xlsx": the work without the office suite at all;
//   - start: the office suite started in a fresh profile, converting one small workbook;
//   - batch: the filled workbooks converted to ".xls" in one call of a fresh profile (its
//     start included);
//   - binary: what a run does: the binary template opened (converted once), the workbooks
//     filled, converted together and each put in place under its ".xls" name.
// Each workbook gets the header cells and 20 list rows of 8 columns, as a bid of a
// middling size. Printed: the medians, the aim (binary within ooxml + start + batch) and
// the binary route's time per workbook at each count (linear: the same at every count).

#include "exports/licon/licon_workbooks.h"
#include "platform/value/errors.h"
#include "platform/workbook/office_conversion.h"
#include "platform/workbook/template_workbook.h"
#include "support/process_stats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace murav;
using namespace murav::workbook;

namespace {

void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

void fill(TemplateWorkbook& book, int n) {
  const QString id = QStringLiteral("Identificação");
  const QString lots = QStringLiteral("Lotes");
  book.setText(id, u"B4", QStringLiteral("%1").arg(n, 6, 10, QChar(u'0')));
  book.setText(id, u"B5", QStringLiteral("2024"));
  book.setNumber(id, u"B6", double(n));
  book.setText(id, u"B7", QStringLiteral("PREGÃO PRESENCIAL"));
  book.setNumber(id, u"B8", 2024.0);
  book.setText(id, u"B9", QStringLiteral("Compras"));
  book.setText(id, u"B10", QStringLiteral("Por Lotes"));
  ListStyles styles;
  for (int row = 6; row < 26; ++row) {
    int column = 0;
    for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
      const QString address = QString::fromLatin1(letter) + QString::number(row);
      styles.carry(book, lots, QString::fromLatin1(letter), row);
      if (column++ % 2) book.setNumber(lots, address, 1000.25 + row);
      else book.setText(lots, address, QStringLiteral("Lote %1 de material de consumo").arg(row - 5));
    }
  }
}

double elapsedMs(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QList<int> counts{30, 300};
  int passes = 3;
  if (const qsizetype i = args.indexOf(QStringLiteral("--workbooks")); i > 0 && i + 1 < args.size()) {
    counts.clear();
    for (const QString& n : args[i + 1].split(u',')) counts << n.toInt();
  }
  if (const qsizetype i = args.indexOf(QStringLiteral("--passes")); i > 0 && i + 1 < args.size()) passes = args[i + 1].toInt();
  try {
    QTemporaryDir work;
    const QString sources = work.filePath(QStringLiteral("fontes"));
    const QString templates = work.filePath(QStringLiteral("modelos"));
    licon::writeTemplateSources(sources);
    licon::writeTemplates(templates);
    const QString source = QDir(sources).filePath(licon::sourceName(licon::kLotesBidTemplate));
    const QString binary = QDir(templates).filePath(licon::kLotesBidTemplate);

    print(QStringLiteral("workbooks | ooxml ms | start ms | batch ms | binary ms | aim: binary <= ooxml+start+batch | "
                         "binary ms a workbook"));
    for (const int count : counts) {
      std::vector<double> ooxml, start, batch, route;
      for (int pass = 0; pass < passes; ++pass) {
        QTemporaryDir out(work.filePath(QStringLiteral("saida-XXXXXX")));
        QDir(out.path()).mkpath(QStringLiteral("x"));
        QDir(out.path()).mkpath(QStringLiteral("b"));
        QStringList filled;
        QElapsedTimer clock;
        clock.start();
        {
          WorkbookRun run;
          for (int n = 0; n < count; ++n) {
            TemplateWorkbook book = run.fromTemplate(source);
            fill(book, n);
            filled << out.filePath(QStringLiteral("x/%1.xlsx").arg(n));
            run.add(book, filled.back());
          }
          run.finish();
        }
        ooxml.push_back(elapsedMs(clock));

        clock.restart();
        convertWithOffice(source, binaryFilter(), out.filePath(QStringLiteral("start")));
        start.push_back(elapsedMs(clock));

        clock.restart();
        {
          OfficeSession office;
          office.convert(filled, binaryFilter(), out.filePath(QStringLiteral("batch")));
        }
        batch.push_back(elapsedMs(clock));

        clock.restart();
        {
          WorkbookRun run;
          run.openTemplates({binary});
          for (int n = 0; n < count; ++n) {
            TemplateWorkbook book = run.fromTemplate(binary);
            fill(book, n);
            run.add(book, out.filePath(QStringLiteral("b/Licitacao_%1.xls").arg(n)));
          }
          run.finish();
        }
        route.push_back(elapsedMs(clock));
        std::fprintf(stderr, "%d workbooks, pass %d: ooxml %.0f, start %.0f, batch %.0f, binary %.0f ms\n", count, pass + 1,
                     ooxml.back(), start.back(), batch.back(), route.back());
      }
      const double o = bench::median(ooxml), s = bench::median(start), b = bench::median(batch), r = bench::median(route);
      print(QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 (%7 ms) | %8")
                .arg(count)
                .arg(o, 0, 'f', 0)
                .arg(s, 0, 'f', 0)
                .arg(b, 0, 'f', 0)
                .arg(r, 0, 'f', 0)
                .arg(r <= o + s + b ? QStringLiteral("met") : QStringLiteral("missed"))
                .arg(o + s + b, 0, 'f', 0)
                .arg(r / count, 0, 'f', 1));
    }
    print(QStringLiteral("peak memory %1 MB").arg(bench::peakKb() / 1024.0, 0, 'f', 1));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "licon_route: %s\n", e.what());
    return 1;
  }
}
