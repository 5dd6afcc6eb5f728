// The LICON workbooks' binary route against the Office Open XML route, at the workbook
// layer, with the lots bid template of the demo installation.
//
//   licon_route <cache folder> [--workbooks 30,300] [--passes 3] [--binary-only]
//
// The binary template is the one the large demo installation under <cache folder>/large
// carries (built there when missing, as licon_bench does); the Office Open XML route fills
// our own source of the same template. For each count of workbooks, each pass times, one
// after the other:
//   - ooxml: the workbooks filled from the template's Office Open XML source and written as
//     ".xlsx": the work without the office suite at all;
//   - start: the office suite started in a fresh profile, converting one small workbook;
//   - batch: the filled workbooks converted to ".xls" by a fresh session (its start
//     included; in calls of OfficeSession::kFilesPerCall files);
//   - binary: what a run does: the binary template opened (converted once), the workbooks
//     filled, converted and each put in place under its ".xls" name;
//   - the binary route's input floor: the template's bytes read once (the values are made
//     in memory: the database side is licon_bench's);
//   - its output floor: a plain copy of each workbook the route wrote.
// With --binary-only only the binary route and its floors are timed.
// Each workbook gets the header cells and 20 list rows of 8 columns, as a bid of a
// middling size. Printed: the medians, the aim (binary within ooxml + start + batch), the
// binary route's time per workbook at each count (linear: the same at every count) and,
// for each count, the binary route against its floors (support/measure.h).

#include "exports/licon/licon_workbooks.h"
#include "platform/value/errors.h"
#include "platform/workbook/office_conversion.h"
#include "platform/workbook/template_workbook.h"
#include "support/large_demo.h"
#include "support/measure.h"
#include "support/output_floor.h"
#include "support/process_stats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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
  if (args.size() < 2 || args[1].startsWith(u'-')) {
    std::fprintf(stderr, "usage: licon_route <cache folder> [--workbooks 30,300] [--passes 3] [--binary-only]\n");
    return 2;
  }
  QList<int> counts{30, 300};
  int passes = 3;
  if (const qsizetype i = args.indexOf(QStringLiteral("--workbooks")); i > 0 && i + 1 < args.size()) {
    counts.clear();
    for (const QString& n : args[i + 1].split(u',')) counts << n.toInt();
  }
  if (const qsizetype i = args.indexOf(QStringLiteral("--passes")); i > 0 && i + 1 < args.size()) passes = args[i + 1].toInt();
  const bool binaryOnly = args.contains(QStringLiteral("--binary-only"));
  try {
    const QString installation = bench::largeDemoInstallation(args[1]);
    QTemporaryDir work(QDir(args[1]).filePath(QStringLiteral("rota-XXXXXX")));
    const QString sources = work.filePath(QStringLiteral("fontes"));
    licon::writeTemplateSources(sources);
    const QString source = QDir(sources).filePath(licon::sourceName(licon::kLotesBidTemplate));
    const QString binary = QDir(QDir(installation).filePath(QStringLiteral("TABDEF"))).filePath(licon::kLotesBidTemplate);
    if (formatOfFile(binary) != FileFormat::Binary)
      throw Error(QStringLiteral("o modelo da instalação não é binário: ") + binary);

    print(QStringLiteral("workbooks | ooxml ms | start ms | batch ms | binary ms | aim: binary <= ooxml+start+batch | "
                         "binary ms a workbook"));
    QList<bench::Figures> figures;
    for (const int count : counts) {
      std::vector<double> ooxml, start, batch;
      bench::Figures f;
      f.bench = QStringLiteral("licon_route");
      f.what = QStringLiteral("binary-%1").arg(count);
      f.inputRows = 0;
      for (int pass = 0; pass < passes; ++pass) {
        QTemporaryDir out(work.filePath(QStringLiteral("saida-XXXXXX")));
        QDir(out.path()).mkpath(QStringLiteral("x"));
        QDir(out.path()).mkpath(QStringLiteral("b"));
        QDir(out.path()).mkpath(QStringLiteral("piso"));
        QStringList filled;
        if (!binaryOnly) {
          ooxml.push_back(bench::timed([&] {
            WorkbookRun run;
            for (int n = 0; n < count; ++n) {
              TemplateWorkbook book = run.fromTemplate(source);
              fill(book, n);
              filled << out.filePath(QStringLiteral("x/%1.xlsx").arg(n));
              run.add(book, filled.back());
            }
            run.finish();
          }));
          start.push_back(
              bench::timed([&] { convertWithOffice(source, binaryFilter(), out.filePath(QStringLiteral("start"))); }));
          batch.push_back(bench::timed([&] {
            OfficeSession office;
            office.convert(filled, binaryFilter(), out.filePath(QStringLiteral("batch")));
          }));
        }
        QStringList written;
        f.work.ms.push_back(bench::timed([&] {
          WorkbookRun run;
          run.openTemplates({binary});
          for (int n = 0; n < count; ++n) {
            TemplateWorkbook book = run.fromTemplate(binary);
            fill(book, n);
            run.add(book, out.filePath(QStringLiteral("b/Licitacao_%1.xls").arg(n)));
          }
          run.finish([&](const QString& target) { written << target; });
        }));
        f.input.ms.push_back(bench::timed([&] {
          QFile file(binary);
          if (!file.open(QIODevice::ReadOnly) || file.readAll().isEmpty()) throw Error(QStringLiteral("não lê ") + binary);
        }));
        f.output.ms.push_back(bench::timed([&] {
          int n = 0;
          for (const QString& w : written) bench::copyFile(w, out.filePath(QStringLiteral("piso/%1.xls").arg(++n)));
        }));
        if (binaryOnly)
          std::fprintf(stderr, "%d workbooks, pass %d: binary %.0f ms\n", count, pass + 1, f.work.ms.back());
        else
          std::fprintf(stderr, "%d workbooks, pass %d: ooxml %.0f, start %.0f, batch %.0f, binary %.0f ms\n", count,
                       pass + 1, ooxml.back(), start.back(), batch.back(), f.work.ms.back());
      }
      const double r = f.work.median();
      if (binaryOnly) {
        print(QStringLiteral("%1 | - | - | - | %2 | - | %3").arg(count).arg(r, 0, 'f', 0).arg(r / count, 0, 'f', 1));
      } else {
        const double o = bench::median(ooxml), s = bench::median(start), b = bench::median(batch);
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
      f.extra = {{QStringLiteral("workbooks"), double(count)}, {QStringLiteral("ms_per_workbook"), r / count}};
      figures << f;
    }
    for (bench::Figures& f : figures) {
      f.peakKb = bench::peakKb();
      bench::printFigures(f);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "licon_route: %s\n", e.what());
    return 1;
  }
}
