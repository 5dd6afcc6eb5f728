// The cost of our reading over the client library's own.
//
//   bench_db [rows]   (default 1,000,000)
//
// Builds a scratch database with a table of VARCHAR, INTEGER, NUMERIC(15,2) and DATE
// columns, then reads the whole table:
//   (a) the floor: the client library's cursor fetching into its buffer, nothing else, on
//       an attachment made before the timing (as (b) and (c) read on a connected one);
//   (b) Query's streaming read, taking every field of every row as a Value;
//   (c) fetchAll() into a DataPacket.
// Each read is timed the same number of times, the best pass counting.
// Aims: (b) within 1.3x of (a), (c) within 3x.

#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "support/bare_read.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace murav;
using namespace murav::db;

namespace {

const QString kTable = QStringLiteral("BENCH");
const QString kSelect = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM BENCH");
constexpr int kPasses = 3;

long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The best of a few runs, in milliseconds, so that one disturbed run does not decide.
double best(int runs, const std::function<qint64()>& read, qint64 expectedRows) {
  double fastest = 1e300;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    const qint64 rows = read();
    fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    if (rows != expectedRows) {
      std::fprintf(stderr, "read %lld rows, expected %lld\n", rows, expectedRows);
      std::exit(1);
    }
  }
  return fastest;
}

void fill(Connection& c, int rows) {
  c.executeDirect(
      QStringLiteral("CREATE TABLE BENCH (ID INTEGER NOT NULL, NOME VARCHAR(60), VALOR NUMERIC(15,2), DATA DATE)"));
  c.executeDirect(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                                 "  WHILE (I < %1) DO BEGIN\n"
                                 "    INSERT INTO BENCH VALUES (:I, 'Fornecedor ' || :I || ' de Serviços Ltda',\n"
                                 "      :I * 1.37 - 50000, DATEADD(MOD(:I, 3650) DAY TO DATE '2015-01-01'));\n"
                                 "    I = I + 1;\n"
                                 "  END\n"
                                 "END")
                      .arg(rows));
}

// (b) Our streaming read: every field of every row decoded into a Value and looked at.
qint64 streaming(Connection& c) {
  Query q(c);
  q.setSql(kSelect);
  q.open();
  qint64 rows = 0;
  qint64 seen = 0;
  while (!q.eof()) {
    for (int i = 0; i < 4; ++i) seen += q.field(i).isNull() ? 0 : 1;
    ++rows;
    q.next();
  }
  if (seen != rows * 4) std::exit(1);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  try {
    QTemporaryDir dir;
    ConnectionParams p;
    p.database = dir.filePath(QStringLiteral("bench.fdb"));
    p.user = QStringLiteral("SYSDBA");
    NewDatabase options;
    options.forcedWrites = false;
    Connection::createDatabase(p.database, options);
    Connection c(p);

    QElapsedTimer build;
    build.start();
    fill(c, rows);
    std::printf("table of %d rows built in %.1f s\n\n", rows, build.nsecsElapsed() / 1e9);
    // (a) The client library alone, on an attachment made outside the timing.
    murav::bench::BareAttachment bareLoop(p.database);
    bareLoop.readAll({kTable});  // the first read brings the pages into the cache

    const double bare = best(
        kPasses, [&] { return bareLoop.readAll({kTable}); }, rows);
    const long afterBare = peakKb();
    const double stream = best(
        kPasses, [&] { return streaming(c); }, rows);
    const long afterStream = peakKb();
    const double packet = best(
        kPasses, [&] { return qint64(c.select(kSelect).rows.size()); }, rows);
    const long afterPacket = peakKb();

    std::printf("%-36s %9s %7s %14s\n", "read", "ms", "ratio", "peak RSS (MB)");
    std::printf("%-36s %9.1f %7s %14.1f\n", "(a) client library, fetch only", bare, "1.00", afterBare / 1024.0);
    std::printf("%-36s %9.1f %7.2f %14.1f\n", "(b) Query, every field as a Value", stream, stream / bare,
                afterStream / 1024.0);
    std::printf("%-36s %9.1f %7.2f %14.1f\n", "(c) fetchAll into a DataPacket", packet, packet / bare,
                afterPacket / 1024.0);
    std::printf("\naims: (b) within 1.30x, (c) within 3.00x\n");
    return 0;
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
