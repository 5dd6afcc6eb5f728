// Prints a long grouped report with sums and "Página N de M" (two passes) to PDF, and tells
// how long it took and the process's peak memory.
//
//   bench_report            runs 500, 1000 and 2000 pages, each in a fresh process
//   bench_report PAGES      runs one size in this process
//
// Time should grow in proportion to the pages and peak memory stay flat: rows are produced
// one at a time and pages are painted one at a time. Beside it, in the same process, its
// floor: the rows produced alone (the input floor) and Qt's painter alone drawing, page by
// page, as many texts of as many glyphs in each face and the same images as the report's
// pages hold into a PDF (the output floor, support/output_pages.h), each report and floor in interleaved passes. Aim: within
// 3x of input + output floor. MURAV_BENCH_PDF=<folder> keeps each size's PDF there.

#include "platform/report/output.h"
#include "platform/report/report.h"
#include "support/measure.h"
#include "support/output_pages.h"
#include "support/process_stats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace murav;
using namespace murav::report;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

constexpr int kRowsPerGroup = 30;
// About this many rows fill a page of the layout below (41 detail lines less the group bands).
constexpr double kRowsPerPage = 37.5;

ReportLayout ledgerLayout() {
  ReportLayout l;
  l.name = s("Razao");
  l.dataSource = s("qrLancamentos");
  Band& head = l.setPageHeader(20);
  head.add(label(s("Titulo"), s("RAZÃO ANALÍTICO")).at(0, 0, 100, 6).withFont(s("Times New Roman"), 12).bold());
  head.add(systemVariable(s("pagina"), SystemVariableKind::PageSet, s("Página ")).at(140, 0, 57, 5).alignRight());
  head.add(shape(s("faixa"), ShapeKind::Rectangle, QColor(192, 220, 192)).at(0, 12, 197, 7));
  head.add(label(s("c1"), s("Data      Histórico                                Débito        Crédito")).at(2, 13, 190, 5).bold());
  Group& account = l.addGroup(s("grpConta"), s("CONTA"));
  account.setHeader(8).add(dataField(s("dConta"), s("CONTA")).at(0, 1, 80, 5).bold());
  Band& foot = account.setFooter(8);
  foot.add(label(s("lblTotal"), s("Total da conta")).at(60, 1, 40, 5));
  foot.add(sum(s("sDebito"), s("DEBITO"), s("#,0.00;-#,0.00")).at(110, 1, 35, 5).alignRight());
  foot.add(sum(s("sCredito"), s("CREDITO"), s("#,0.00;-#,0.00")).at(150, 1, 35, 5).alignRight());
  Band& detail = l.setDetail(6);
  detail.add(dataField(s("dData"), s("DATA"), s("dd/mm/yyyy")).at(0, 0.5, 20, 5));
  detail.add(dataField(s("dHisto"), s("HISTO")).at(22, 0.5, 85, 5).withFont(s("Arial"), 8));
  detail.add(dataField(s("dDebito"), s("DEBITO"), s("#,0.00;-#,0.00")).at(110, 0.5, 35, 5).alignRight().blankZero());
  detail.add(dataField(s("dCredito"), s("CREDITO"), s("#,0.00;-#,0.00")).at(150, 0.5, 35, 5).alignRight().blankZero());
  Band& summary = l.setSummary(10);
  summary.add(label(s("lblGeral"), s("TOTAL GERAL")).at(60, 2, 40, 5).bold());
  summary.add(sum(s("sDebGeral"), s("DEBITO"), s("#,0.00;-#,0.00")).at(110, 2, 35, 5).alignRight().bold());
  summary.add(sum(s("sCreGeral"), s("CREDITO"), s("#,0.00;-#,0.00")).at(150, 2, 35, 5).alignRight().bold());
  l.setPageFooter(8).add(label(s("rodape"), s("MURAV")).at(0, 2, 50, 4).italic().withFont(s("Arial"), 7));
  return l;
}

// The rows of the listing, one at a time.
struct Rows {
  qint64 rows, produced = 0;
  bool next(QList<Value>& row) {
    if (produced == rows) return false;
    const qint64 n = produced++;
    const Decimal amount((n * 7919) % 1000000, 2);
    row = {QStringLiteral("1.1.1.%1 - CONTA MOVIMENTO %1").arg(n / kRowsPerGroup, 5, 10, QLatin1Char('0')),
           QDate(2022, 1, 1).addDays(n % 365),
           QStringLiteral("Pagamento da ordem %1 ao fornecedor de material de consumo").arg(n),
           n % 2 ? amount : Decimal(), n % 2 ? Decimal() : amount};
    return true;
  }
};

int runOne(int pages) {
  constexpr int kPasses = 3;
  const qint64 rows = qint64(pages * kRowsPerPage);
  QTemporaryDir dir;
  const QString path = dir.filePath(s("razao.pdf"));
  int printed = 0;
  const auto report = [&] {
    Rows data{rows};
    RowStreamSource source({s("CONTA"), s("DATA"), s("HISTO"), s("DEBITO"), s("CREDITO")},
                           [&](QList<Value>& row) { return data.next(row); }, [&] { data.produced = 0; },
                           s("qrLancamentos"));
    Report r(ledgerLayout());
    r.setDataSource(s("qrLancamentos"), source);
    printed = printToPdf({&r}, path);
  };
  report();
  const long peak = bench::peakKb();
  // MURAV_BENCH_PDF=<folder> keeps the report's PDF there, to compare one build's pages with another's.
  if (const QString keep = qEnvironmentVariable("MURAV_BENCH_PDF"); !keep.isEmpty()) {
    const QString kept = QDir(keep).filePath(QStringLiteral("razao-%1.pdf").arg(pages));
    QFile::remove(kept);
    QFile::copy(path, kept);
  }
  const bench::DocumentOutput drawn = bench::documentOutput(path);
  const bool same = bench::floorEmbedsTheSame(drawn, dir.filePath(s("piso.pdf")));
  const std::vector<bench::Series> v = bench::interleave(
      kPasses, {report,
                [&] {
                  Rows data{rows};
                  QList<Value> row;
                  while (data.next(row)) {
                  }
                },
                [&] { bench::paintDocument(dir.filePath(s("piso.pdf")), drawn); }});
  std::printf("%6d pages  %8lld rows  %7.2f s  %6.2f ms/page  peak %6.1f MB  pdf %6.1f MB\n", printed,
              static_cast<long long>(rows), v[0].median() / 1000, v[0].median() / printed, peak / 1024.0,
              QFileInfo(path).size() / 1048576.0);
  bench::Figures f;
  f.bench = s("bench_report");
  f.what = QStringLiteral("%1-pages").arg(printed);
  f.work = v[0];
  f.input = v[1];
  f.output = v[2];
  f.inputRows = rows;
  f.peakKb = peak;
  f.aim = 3;
  f.extra = {{s("page_ms"), v[0].median() / printed},
             {s("floor_page_ms"), v[2].median() / printed},
             {s("faces"), double(drawn.faces.size())},
             {s("images"), double(drawn.images.size())},
             {s("floor_embeds_the_same"), same ? 1.0 : 0.0}};
  bench::printFigures(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc > 1) return runOne(QString::fromLocal8Bit(argv[1]).toInt());
  std::printf("before printing: peak %.1f MB\n", bench::peakKb() / 1024.0);
  std::fflush(stdout);
  for (const int pages : {500, 1000, 2000}) {
    QProcess one;
    one.setProcessChannelMode(QProcess::ForwardedChannels);
    one.start(QCoreApplication::applicationFilePath(), {QString::number(pages)});
    one.waitForFinished(-1);
  }
  return 0;
}
