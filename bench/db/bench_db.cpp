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

#include <firebird/Interface.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace murav;
using namespace murav::db;

namespace {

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

// (a) The client library alone: a cursor fetching into the buffer its metadata describes.
// The attachment is made and ended outside the timing.
class BareLoop {
 public:
  explicit BareLoop(const ConnectionParams& p)
      : master_(Firebird::fb_get_master_interface()),
        status_(master_->getStatus()),
        provider_(master_->getDispatcher()) {
    using namespace Firebird;
    IXpbBuilder* dpb = master_->getUtilInterface()->getXpbBuilder(&status_, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status_, isc_dpb_user_name, p.user.toUtf8().constData());
    dpb->insertString(&status_, isc_dpb_lc_ctype, "NONE");
    att_ = provider_->attachDatabase(&status_, QFile::encodeName(p.database).constData(),
                                     dpb->getBufferLength(&status_), dpb->getBuffer(&status_));
    dpb->dispose();
  }
  ~BareLoop() {
    att_->detach(&status_);
    provider_->release();
    status_.dispose();
  }
  BareLoop(const BareLoop&) = delete;
  BareLoop& operator=(const BareLoop&) = delete;

  qint64 read() {
    using namespace Firebird;
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                 isc_tpb_wait};
    ITransaction* tra = att_->startTransaction(&status_, sizeof tpb, tpb);
    const QByteArray sql = kSelect.toLatin1();
    IStatement* stmt = att_->prepare(&status_, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&status_);
    std::vector<unsigned char> buffer(meta->getMessageLength(&status_));
    IResultSet* rs = stmt->openCursor(&status_, tra, nullptr, nullptr, meta, 0);
    qint64 rows = 0;
    while (rs->fetchNext(&status_, buffer.data()) == IStatus::RESULT_OK) ++rows;
    rs->close(&status_);
    meta->release();
    stmt->free(&status_);
    tra->commit(&status_);
    return rows;
  }

 private:
  Firebird::IMaster* master_;
  Firebird::ThrowStatusWrapper status_;
  Firebird::IProvider* provider_;
  Firebird::IAttachment* att_ = nullptr;
};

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
    BareLoop bareLoop(p);
    bareLoop.read();  // the first read brings the pages into the cache

    const double bare = best(
        kPasses, [&] { return bareLoop.read(); }, rows);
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
