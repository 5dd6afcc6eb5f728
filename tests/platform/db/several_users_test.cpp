// Two program instances working on one database at the same time: on the embedded engine
// (several users on one machine) and, when one is available, on a Firebird server.

#include "platform/db/connection.h"
#include "platform/db/transaction_guard.h"
#include "platform/value/errors.h"
#include "scratch_database.h"
#include "support/running_statement.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>

#include <chrono>
#include <future>
#include <optional>

namespace murav::db {
namespace {

const QString kCreateShared = QStringLiteral("CREATE TABLE SHARED (ID INTEGER NOT NULL PRIMARY KEY, WHO VARCHAR(10))");

qint64 count(Connection& c) {
  return c.select(QStringLiteral("SELECT COUNT(*) FROM SHARED")).rows.at(0).at(0).asInteger();
}

void insert(Connection& c, int id) {
  c.execute(QStringLiteral("INSERT INTO SHARED (ID, WHO) VALUES (:ID, 'test')"), {Param{QStringLiteral("ID"), id}});
}

// This process and a peer process hold connections at the same time and each reads what
// the other wrote.
void workTogether(const ConnectionParams& params) {
  Connection mine(params);
  mine.executeDirect(kCreateShared);
  insert(mine, 1);

  QProcess peer;
  peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  peer.start(QStringLiteral(MURAV_DB_PEER), {params.database, params.user, params.password, QStringLiteral("10")});
  ASSERT_TRUE(peer.waitForStarted(10000));
  ASSERT_TRUE(peer.waitForReadyRead(30000));
  ASSERT_EQ(peer.readLine().trimmed(), QByteArray("ready"));

  ASSERT_TRUE(mine.connected());
  EXPECT_EQ(count(mine), 2);  // the peer's row, with both connected
  insert(mine, 2);

  peer.write("go\n");
  ASSERT_TRUE(peer.waitForFinished(30000));
  EXPECT_EQ(peer.exitCode(), 0);
  EXPECT_EQ(peer.readAll().trimmed(), QByteArray("count 3"));  // our second row
  EXPECT_EQ(count(mine), 4);
}

// Another user's transaction holds a row that a transaction with a lock timeout writes:
// the write is refused as a lock conflict, within its timeout, or as soon as the other
// commits; it goes through when the other rolls back.
void lockTimeoutEndsTheWait(const ConnectionParams& params) {
  Connection setup(params);
  setup.executeDirect(QStringLiteral("CREATE TABLE HELD (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"));
  enum class Other { KeepsIt, Commits, RollsBack };
  const struct {
    Other other;
    int lockTimeout;
    bool refused;
    const char* nome;  // the row's name afterwards
  } cases[] = {{Other::KeepsIt, 1, true, ""}, {Other::Commits, 60, true, "outro"}, {Other::RollsBack, 60, false, "meu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.other));
    setup.execute(QStringLiteral("DELETE FROM HELD"));
    setup.execute(QStringLiteral("INSERT INTO HELD (ID) VALUES (1)"));
    Connection other(params);
    other.startTransaction();
    other.execute(QStringLiteral("UPDATE HELD SET NOME = 'outro' WHERE ID = 1"));

    // The waiting write runs on a thread of its own, with its own connection.
    std::promise<void> started;
    auto write = std::async(std::launch::async, [&]() -> std::optional<DatabaseError> {
      Connection mine(params);
      mine.connect();
      TransactionGuard guard(mine, TransactionOptions{c.lockTimeout});
      started.set_value();
      try {
        mine.execute(QStringLiteral("UPDATE HELD SET NOME = 'meu' WHERE ID = 1"));
        guard.commit();
        return std::nullopt;
      } catch (const DatabaseError& e) {
        return e;
      }
    });
    started.get_future().wait();
    if (c.other != Other::KeepsIt) {
      EXPECT_TRUE(murav::testing::waitForRunningStatement(params, QStringLiteral("UPDATE HELD SET NOME = 'meu'%")))
          << "the write never started";
      c.other == Other::Commits ? other.commit() : other.rollback();
    }
    const bool ended = write.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    other.rollback();  // ends a write that still waits, so that a failure never hangs the test
    EXPECT_TRUE(ended) << "the write waited for the other transaction to end";
    const std::optional<DatabaseError> refusal = write.get();
    EXPECT_EQ(refusal.has_value(), c.refused);
    if (refusal) {
      EXPECT_TRUE(isLockConflict(*refusal)) << refusal->message().toStdString();
    }
    EXPECT_EQ(setup.select(QStringLiteral("SELECT NOME FROM HELD WHERE ID = 1")).rows[0][0].asString(),
              QString::fromLatin1(c.nome));
  }
}

// A database of its own on the server MURAV_TEST_SERVER names (for example "localhost"),
// dropped at the end; the test is skipped without one. MURAV_TEST_SERVER_USER / _PASSWORD
// (default MURAV / wenk) log in, and MURAV_TEST_SERVER_DIR is a folder the server may
// create databases in (default /tmp).
class ServerDatabase {
 public:
  ServerDatabase() {
    const QString host = qEnvironmentVariable("MURAV_TEST_SERVER");
    if (host.isEmpty()) return;
    const auto setting = [](const char* name, const QString& fallback) {
      const QString v = qEnvironmentVariable(name);
      return v.isEmpty() ? fallback : v;
    };
    params_.user = setting("MURAV_TEST_SERVER_USER", QStringLiteral("MURAV"));
    params_.password = setting("MURAV_TEST_SERVER_PASSWORD", QStringLiteral("wenk"));
    params_.database = host + u':' + setting("MURAV_TEST_SERVER_DIR", QStringLiteral("/tmp")) +
                       QStringLiteral("/murav-test-%1-%2.fdb")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QDateTime::currentMSecsSinceEpoch());
    NewDatabase options;
    options.user = params_.user;
    options.password = params_.password;
    options.forcedWrites = false;
    Connection::createDatabase(params_.database, options);
  }
  ~ServerDatabase() {
    if (!available()) return;
    try {
      Connection::dropDatabase(params_);
    } catch (const DatabaseError&) {  // a file left in the server's scratch folder harms nothing
    }
  }
  ServerDatabase(const ServerDatabase&) = delete;
  ServerDatabase& operator=(const ServerDatabase&) = delete;

  bool available() const { return !params_.database.isEmpty(); }
  const ConnectionParams& params() const { return params_; }

 private:
  ConnectionParams params_;
};

TEST(SeveralUsers, TwoProcessesShareAnEmbeddedDatabase) {
  const testing::ScratchDatabase db;
  workTogether(db.params());
}

TEST(SeveralUsers, TwoProcessesShareADatabaseOnAServer) {
  const ServerDatabase db;
  if (!db.available()) GTEST_SKIP() << "MURAV_TEST_SERVER is not set: no Firebird server to test against";
  workTogether(db.params());
}

TEST(SeveralUsers, ALockTimeoutEndsTheWaitForAnotherUsersRow) {
  const testing::ScratchDatabase db;
  lockTimeoutEndsTheWait(db.params());
}

TEST(SeveralUsers, ALockTimeoutEndsTheWaitForAnotherUsersRowOnAServer) {
  const ServerDatabase db;
  if (!db.available()) GTEST_SKIP() << "MURAV_TEST_SERVER is not set: no Firebird server to test against";
  lockTimeoutEndsTheWait(db.params());
}

}  // namespace
}  // namespace murav::db
