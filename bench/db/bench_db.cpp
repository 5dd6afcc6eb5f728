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
// A first round, in that order, reads the peak memory after each; then the three are timed
// in interleaved passes (a b c a b c ...), so that the machine's drift touches them alike.
// The floor is (a) as the input floor; nothing is written, so the output floor is nil.
// Aims: (b) within 1.3x of (a), (c) within 3x.

#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "support/bare_read.h"
#include "support/measure.h"
#include "support/process_stats.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <tuple>

using namespace murav;
using namespace murav::db;

namespace {

const QString kTable = QStringLiteral("BENCH");
const QString kSelect = QStringLiteral("SELECT ID, NOME, VALOR, DATA FROM BENCH");
constexpr int kPasses = 5;

// Stops the benchmark when a read does not return every row.
qint64 checked(qint64 rows, qint64 expected) {
  if (rows != expected) {
    std::fprintf(stderr, "read %lld rows, expected %lld\n", static_cast<long long>(rows),
                 static_cast<long long>(expected));
    std::exit(1);
  }
  return rows;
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

    const auto bare = [&] { checked(bareLoop.readAll({kTable}), rows); };
    const auto stream = [&] { checked(streaming(c), rows); };
    const auto packet = [&] { checked(qint64(c.select(kSelect).rows.size()), rows); };
    bare();
    const long afterBare = murav::bench::peakKb();
    stream();
    const long afterStream = murav::bench::peakKb();
    packet();
    const long afterPacket = murav::bench::peakKb();
    const std::vector<murav::bench::Series> s = murav::bench::interleave(kPasses, {bare, stream, packet});

    std::printf("%-36s %9s %9s %7s %14s\n", "read", "median ms", "best ms", "ratio", "peak RSS (MB)");
    std::printf("%-36s %9.1f %9.1f %7s %14.1f\n", "(a) client library, fetch only", s[0].median(), s[0].best(), "1.00",
                afterBare / 1024.0);
    std::printf("%-36s %9.1f %9.1f %7.2f %14.1f\n", "(b) Query, every field as a Value", s[1].median(), s[1].best(),
                s[1].median() / s[0].median(), afterStream / 1024.0);
    std::printf("%-36s %9.1f %9.1f %7.2f %14.1f\n", "(c) fetchAll into a DataPacket", s[2].median(), s[2].best(),
                s[2].median() / s[0].median(), afterPacket / 1024.0);
    std::printf("\naims: (b) within 1.30x, (c) within 3.00x\n");
    for (const auto& [what, series, aim, peak] :
         {std::tuple{"streaming", s[1], 1.3, afterStream}, std::tuple{"packet", s[2], 3.0, afterPacket}}) {
      murav::bench::Figures f;
      f.bench = QStringLiteral("bench_db");
      f.what = QString::fromLatin1(what);
      f.work = series;
      f.input = s[0];
      f.inputRows = rows;
      f.peakKb = peak;
      f.aim = aim;
      murav::bench::printFigures(f);
    }
    return 0;
  } catch (const Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
