// What building the demo books costs, phase by phase.
//
//   bench_demo [test|small|large|huge]   (default large)
//
// Each year's writing is put beside its output floor: the database file it made copied as
// plain bytes (what no writer of those pages can beat; the engine's own work of placing the
// records is above it). Deciding the books has no database input: its floor is nil.
// Aim: the large books (a big city's two years) in minutes, not hours.

#include "demo/books_writer.h"
#include "demo/year_books.h"
#include "testing/testdb.h"

#include "platform/db/connection.h"
#include "support/measure.h"
#include "support/output_floor.h"
#include "support/process_stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace murav;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString scaleName = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("large");
  const demo::Scale scale = scaleName == u"test"    ? demo::Scale::Test
                            : scaleName == u"small" ? demo::Scale::Small
                            : scaleName == u"huge"  ? demo::Scale::Huge
                                                    : demo::Scale::Large;
  QTemporaryDir dir;
  QElapsedTimer timer;
  auto phase = [&](const char* what) {
    std::printf("%-32s %8.2f s\n", what, double(timer.restart()) / 1000.0);
  };
  timer.start();
  const demo::Books previous = demo::generateBooks({2023, scale, 1});
  phase("decide 2023");
  const demo::Books current = demo::generateBooks({2024, scale, 1}, demo::unpaidAtYearEnd(previous));
  phase("decide 2024");
  for (const demo::Books* books : {&previous, &current}) {
    const QString path = testdb::freshAccounting(dir.path(), QStringLiteral("DORV%1.FDB").arg(books->year));
    db::ConnectionParams p;
    p.database = path;
    p.user = QStringLiteral("SYSDBA");
    db::Connection c(p);
    const double ms = murav::bench::timed([&] { demo::writeBooks(c, *books); });
    c.disconnect();
    const double copy = murav::bench::timed([&] { murav::bench::copyFile(path, path + QStringLiteral(".copia")); });
    QFile::remove(path + QStringLiteral(".copia"));
    murav::bench::Figures f;
    f.bench = QStringLiteral("bench_demo");
    f.what = QStringLiteral("write-%1-%2").arg(scaleName).arg(books->year);
    f.work.ms = {ms};
    f.output.ms = {copy};
    f.inputRows = 0;
    f.peakKb = murav::bench::peakKb();
    murav::bench::printFigures(f);
    std::printf("%-32s %8.2f s   %6.1f MB   %lld commitments, %lld payments, %lld receipts\n",
                qPrintable(QStringLiteral("write %1").arg(books->year)), ms / 1000.0,
                double(QFileInfo(path).size()) / 1e6, qint64(books->commitments.size()), qint64(books->payments.size()),
                qint64(books->receipts.size()));
  }
  std::printf("peak memory %.1f MB\n", murav::bench::peakKb() / 1024.0);
  return 0;
}
