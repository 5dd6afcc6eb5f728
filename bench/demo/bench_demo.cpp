// What building the demo books costs, phase by phase.
//
//   bench_demo [test|small|large|huge]   (default large)
//
// Aim: the large books (a big city's two years) in minutes, not hours.

#include "demo/books_writer.h"
#include "demo/year_books.h"
#include "testing/testdb.h"

#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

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
    demo::writeBooks(c, *books);
    c.disconnect();
    std::printf("%-32s %8.2f s   %6.1f MB   %lld commitments, %lld payments, %lld receipts\n",
                qPrintable(QStringLiteral("write %1").arg(books->year)), double(timer.restart()) / 1000.0,
                double(QFileInfo(path).size()) / 1e6, qint64(books->commitments.size()), qint64(books->payments.size()),
                qint64(books->receipts.size()));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory %ld MB\n", usage.ru_maxrss / 1024);
  return 0;
}
