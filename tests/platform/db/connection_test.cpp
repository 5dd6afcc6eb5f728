// Connecting, the before-connect hook, reconnecting and transactions.

#include "platform/db/query.h"
#include "platform/db/transaction_guard.h"
#include "platform/value/errors.h"
#include "scratch_database.h"
#include "support/silent_server.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <thread>

namespace murav::db {
namespace {

using testing::committedRows;
using testing::ScratchDatabase;

class Connections : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new ScratchDatabase;
    db_->connect({QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))")});
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void TearDown() override { Connection(db_->params()).execute(QStringLiteral("DELETE FROM T")); }

  // Attachments to the database other than the one asking.
  static qint64 otherAttachments() {
    Connection c(db_->params());
    return c
        .select(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                               " AND MON$SYSTEM_FLAG = 0"))
        .rows[0][0]
        .asInteger();
  }

  static qint64 insert(Connection& c, int id) {
    return c.execute(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"), {Param{QStringLiteral("ID"), id}});
  }

  static ScratchDatabase* db_;
};
ScratchDatabase* Connections::db_ = nullptr;

TEST_F(Connections, ConnectsOnFirstUseAndAgainAfterDisconnectRunningTheHookEachTime) {
  Connection c;  // no database until the hook sets it
  int hookRuns = 0;
  c.setBeforeConnect([&](Connection& self) {
    ++hookRuns;
    self.params() = db_->params();
    self.params().role = QStringLiteral("RoleName");  // a role the database does not know
  });
  EXPECT_FALSE(c.connected());
  EXPECT_EQ(hookRuns, 0);

  insert(c, 1);
  EXPECT_TRUE(c.connected());
  EXPECT_EQ(hookRuns, 1);

  c.disconnect();
  EXPECT_FALSE(c.connected());
  Query q(c);
  q.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
  q.open();
  EXPECT_EQ(q.field(0).asInteger(), 1);
  EXPECT_EQ(hookRuns, 2);
  c.connect();  // already connected: the hook does not run again
  EXPECT_EQ(hookRuns, 2);
}

TEST_F(Connections, AHookThatThrowsRefusesTheConnection) {
  Connection c(db_->params());
  c.setBeforeConnect([](Connection&) { throw Error(QStringLiteral("Base de Dados do sistema não encontrada")); });
  EXPECT_THROW(c.connect(), Error);
  EXPECT_FALSE(c.connected());
  EXPECT_THROW(insert(c, 1), Error);
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 0);
}

TEST_F(Connections, DisconnectClosesOpenQueriesAndKeepsFetchedRows) {
  Connection c(db_->params());
  insert(c, 1);
  insert(c, 2);
  const DataPacket packet = c.select(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
  Query left(c);
  left.setSql(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
  left.open();  // left open, as the program does

  c.disconnect();
  EXPECT_EQ(otherAttachments(), 0);
  EXPECT_FALSE(left.isOpen());
  EXPECT_EQ(packet.rows.size(), 2);

  left.open();  // reconnects
  EXPECT_EQ(left.field(u"ID").asInteger(), 1);
}

TEST_F(Connections, OutsideATransactionEachStatementIsCommittedAtOnce) {
  Connection c(db_->params());
  insert(c, 1);
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 1);
  // A query that has read its last row has ended its own transaction.
  Query q(c);
  q.setSql(QStringLiteral("SELECT ID FROM T"));
  q.open();
  q.next();
  EXPECT_TRUE(q.eof());
  EXPECT_EQ(
      c.select(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
          .rows[0][0]
          .asInteger(),
      1);  // only the one of that count
}

// A save sends row after row through one batch: each text is prepared once while the batch
// lives, and every execution binds only its own values (a value left out is null, not the
// one the row before gave).
TEST_F(Connections, ABatchKeepsEachTextPreparedAndBindsEachRunsOwnValues) {
  Connection c(db_->params());
  for (int id = 1; id <= 4; ++id) insert(c, id);
  const QString update = QStringLiteral("UPDATE T SET NOME = :NOME WHERE ID = :ID");
  const auto preparedUpdates = [&] {
    return c
        .select(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"
                               " AND MON$SQL_TEXT STARTING WITH 'UPDATE T SET'"))
        .rows[0][0]
        .asInteger();
  };
  {
    c.startTransaction();
    const std::unique_ptr<StatementBatch> batch = c.batch();
    EXPECT_EQ(batch->execute(update, {Param{QStringLiteral("ID"), 1}, Param{QStringLiteral("NOME"), QStringLiteral("um")}}), 1);
    EXPECT_EQ(batch->execute(update, {Param{QStringLiteral("ID"), 2}}), 1);  // NOME not given: null
    EXPECT_THROW(batch->execute(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"), {Param{QStringLiteral("ID"), 3}}),
                 DatabaseError);  // a refused row does not end the batch
    EXPECT_EQ(batch->execute(update, {Param{QStringLiteral("ID"), 3}, Param{QStringLiteral("NOME"), QStringLiteral("três")}}), 1);
    EXPECT_EQ(batch->execute(update, {Param{QStringLiteral("ID"), 9}, Param{QStringLiteral("NOME"), QStringLiteral("x")}}), 0);
    EXPECT_EQ(preparedUpdates(), 1);
    c.commit();
  }
  EXPECT_EQ(preparedUpdates(), 0);  // released with the batch
  const DataPacket rows = c.select(QStringLiteral("SELECT ID, NOME FROM T ORDER BY ID"));
  ASSERT_EQ(rows.rows.size(), 4);
  EXPECT_EQ(rows.rows[0][1], Value(QStringLiteral("um")));
  EXPECT_TRUE(rows.rows[1][1].isNull());
  EXPECT_EQ(rows.rows[2][1], Value(QStringLiteral("três")));
  EXPECT_TRUE(rows.rows[3][1].isNull());
}

TEST_F(Connections, ExplicitTransactionIsJoinedAndSeenByOthersOnlyAfterCommit) {
  Connection c(db_->params());
  c.startTransaction();
  EXPECT_TRUE(c.inTransaction());
  insert(c, 1);
  c.executeDirect(QStringLiteral("UPDATE T SET NOME = 'x' WHERE ID = 1"));
  EXPECT_EQ(c.select(QStringLiteral("SELECT COUNT(*) FROM T WHERE NOME = 'x'")).rows[0][0].asInteger(), 1);
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 0);
  c.commit();
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 1);
}

TEST_F(Connections, RollbackDiscardsAndEndsQueriesReadingInTheTransaction) {
  Connection c(db_->params());
  c.startTransaction();
  insert(c, 1);
  insert(c, 2);
  Query q(c);
  q.setSql(QStringLiteral("SELECT ID FROM T"));
  q.open();
  c.rollback();
  EXPECT_FALSE(q.isOpen());
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 0);
  c.rollback();  // nothing active: nothing to do
}

TEST_F(Connections, TransactionMisuseIsRefused) {
  Connection c(db_->params());
  EXPECT_THROW(c.commit(), DatabaseError);
  c.startTransaction();
  EXPECT_THROW(c.startTransaction(), DatabaseError);
  c.rollback();
}

TEST_F(Connections, DisconnectRollsBackATransactionLeftOpen) {
  Connection c(db_->params());
  c.startTransaction();
  insert(c, 1);
  c.disconnect();
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 0);
  EXPECT_EQ(otherAttachments(), 0);
}

TEST_F(Connections, GuardRollsBackUnlessCommittedAndJoinsAnOuterTransaction) {
  Connection c(db_->params());
  try {
    TransactionGuard guard(c);
    insert(c, 1);
    insert(c, 1);  // duplicate key: the first insert must not survive
    guard.commit();
  } catch (const DatabaseError&) {
  }
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 0);

  {
    TransactionGuard guard(c);
    insert(c, 2);
    guard.commit();
  }
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 1);

  c.startTransaction();
  {
    TransactionGuard inner(c);
    insert(c, 3);
    inner.commit();  // the outer transaction decides
  }
  EXPECT_TRUE(c.inTransaction());
  c.rollback();
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 1);
}

// The transaction a read of `c` runs in, and whether it is read-only.
struct ReadTransaction {
  qint64 id;
  bool readOnly;
};
ReadTransaction readTransaction(Connection& c) {
  const DataPacket p = c.select(QStringLiteral(
      "SELECT T.MON$TRANSACTION_ID, T.MON$READ_ONLY FROM MON$TRANSACTIONS T WHERE T.MON$TRANSACTION_ID = "
      "CURRENT_TRANSACTION"));
  return {p.rows.at(0).at(0).asInteger(), p.rows.at(0).at(1).asInteger() == 1};
}

qint64 transactionsOf(Connection& c) {
  return c
      .select(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
      .rows[0][0]
      .asInteger();
}

TEST_F(Connections, ReadsInAReadScopeShareOneReadOnlyTransactionWhileWritesKeepTheirOwn) {
  Connection c(db_->params());
  Connection other(db_->params());
  {
    ReadScope scope(c);
    const ReadTransaction shared = readTransaction(c);
    EXPECT_TRUE(shared.readOnly);
    EXPECT_EQ(readTransaction(c).id, shared.id);

    // A write, even one that returns rows, is committed at once.
    insert(c, 1);
    Query returning(c);
    returning.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (2) RETURNING ID"));
    returning.open();
    returning.close();
    EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 2);
    // Each read sees what was committed before it ran.
    insert(other, 3);
    EXPECT_EQ(c.select(QStringLiteral("SELECT COUNT(*) FROM T")).rows[0][0].asInteger(), 3);

    // An explicit transaction takes every statement, reads included, until it ends.
    c.startTransaction();
    insert(c, 4);
    EXPECT_EQ(c.select(QStringLiteral("SELECT COUNT(*) FROM T")).rows[0][0].asInteger(), 4);
    EXPECT_NE(readTransaction(c).id, shared.id);
    c.rollback();
    EXPECT_EQ(readTransaction(c).id, shared.id);

    {
      ReadScope inner(c);
      EXPECT_EQ(readTransaction(c).id, shared.id);
    }
    EXPECT_EQ(readTransaction(c).id, shared.id);
  }
  // Afterwards each read has a transaction of its own again, and nothing is left open.
  const ReadTransaction after = readTransaction(c);
  EXPECT_FALSE(after.readOnly);
  EXPECT_NE(readTransaction(c).id, after.id);
  EXPECT_EQ(transactionsOf(c), 1);
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 3);
}

TEST_F(Connections, LeavingAReadScopeOnAnErrorClosesItsReadsAndEndsItsTransaction) {
  Connection c(db_->params());
  insert(c, 1);
  insert(c, 2);
  Query reading(c);
  reading.setSql(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
  try {
    ReadScope scope(c);
    reading.open();
    EXPECT_THROW(c.select(QStringLiteral("SELECT 1 / (ID - ID) FROM T")), DatabaseError);
    throw Error(QStringLiteral("the work fails halfway through the read"));
  } catch (const Error&) {
  }
  EXPECT_FALSE(reading.isOpen());
  EXPECT_FALSE(c.inTransaction());
  EXPECT_EQ(transactionsOf(c), 1);
  reading.open();
  EXPECT_EQ(reading.field(0).asInteger(), 1);

  // A scope whose connection goes away meanwhile ends without a word, and the next one
  // starts afresh on the new attachment.
  {
    ReadScope scope(c);
    readTransaction(c);
    c.disconnect();
  }
  ReadScope again(c);
  EXPECT_TRUE(readTransaction(c).readOnly);
}

TEST_F(Connections, OnlyARowHeldByAnotherTransactionIsALockConflict) {
  Connection c(db_->params());
  insert(c, 1);
  try {
    insert(c, 1);
    FAIL() << "a duplicate key was accepted";
  } catch (const DatabaseError& e) {
    EXPECT_FALSE(isLockConflict(e));
  }
  EXPECT_FALSE(isLockConflict(DatabaseError(QStringLiteral("deadlock"))));  // the code decides, not the words
}

// A server that accepts the connection and never answers: the attempt fails within
// seconds, not after the client library's three minutes.
TEST(ConnectTimeout, ASilentServerIsGivenUpWithinSeconds) {
  const murav::testing::SilentServer server;
  ASSERT_NE(server.port(), 0);
  ConnectionParams p;
  p.database = server.host() + QStringLiteral(":/dados/x.fdb");
  p.user = QStringLiteral("MURAV");
  p.password = QStringLiteral("wenk");
  Connection c(p);
  QElapsedTimer clock;
  clock.start();
  try {
    c.connect();
    ADD_FAILURE() << "connected to a server that never answers";
  } catch (const DatabaseError& e) {
    // The words the error translator knows a failed connection by.
    EXPECT_TRUE(e.message().contains(QStringLiteral("connection rejected by remote interface"))) << e.what();
  }
  EXPECT_LT(clock.elapsed(), 30000);
  EXPECT_FALSE(c.connected());
}

TEST_F(Connections, DdlIsUsableAtOnce) {
  Connection c(db_->params());
  c.executeDirect(QStringLiteral("CREATE TABLE FRESH (ID INTEGER)"));
  EXPECT_EQ(c.execute(QStringLiteral("INSERT INTO FRESH VALUES (1)")), 1);
  EXPECT_EQ(committedRows(*db_, QStringLiteral("FRESH")), 1);
}

TEST_F(Connections, CreatesAndDropsADatabaseFile) {
  ConnectionParams p = db_->params();
  p.database = db_->folder() + QStringLiteral("/other.fdb");
  NewDatabase options;
  options.pageSize = 4096;
  options.forcedWrites = false;
  Connection::createDatabase(p.database, options);
  EXPECT_THROW(Connection::createDatabase(p.database, options), DatabaseError);  // never over an existing file
  EXPECT_EQ(Connection(p).select(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).rows[0][0].asInteger(),
            4096);
  Connection::dropDatabase(p);
  EXPECT_FALSE(QFileInfo::exists(p.database));
}

TEST_F(Connections, FailedStatementsLeaveNothingOpen) {
  Connection c(db_->params());
  EXPECT_THROW(c.executeDirect(QStringLiteral("CREATE TABLE T (ID INTEGER)")), DatabaseError);
  EXPECT_THROW(c.execute(QStringLiteral("INSERT INTO NOWHERE VALUES (1)")), DatabaseError);
  Query q(c);
  q.setSql(QStringLiteral("SELECT 1 / (ID - ID) FROM T"));
  insert(c, 1);
  EXPECT_THROW(q.open(), DatabaseError);
  EXPECT_FALSE(q.isOpen());
  EXPECT_FALSE(c.inTransaction());
  c.disconnect();
  EXPECT_EQ(otherAttachments(), 0);
}

// When the program must end, another thread cancels what the connections run: the running
// statement fails as cancelled, the transaction it ran in stays its owner's to roll back,
// and every connection goes on working.
TEST_F(Connections, AnotherThreadCancelsTheRunningStatementAndTheConnectionsGoOn) {
  Connection idle(db_->params());
  insert(idle, 1);
  Connection busy(db_->params());
  busy.startTransaction();
  insert(busy, 2);

  std::atomic<bool> cancelled{false};
  // Again and again, as the program's end does: a cancel that comes before the statement
  // starts finds nothing to cancel.
  std::thread canceller([&] {
    while (!cancelled) {
      cancelRunningStatements();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  try {
    // Counts 10^10 rows: minutes, unless cancelled.
    busy.select(QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D"));
    ADD_FAILURE() << "the statement was not cancelled";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(isCancellation(e)) << e.what();
  }
  cancelled = true;
  canceller.join();

  EXPECT_TRUE(busy.inTransaction());
  busy.rollback();
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 1);
  insert(busy, 3);
  insert(idle, 4);
  EXPECT_EQ(committedRows(*db_, QStringLiteral("T")), 3);
  // An ordinary failure is no cancellation.
  try {
    idle.execute(QStringLiteral("INSERT INTO NOWHERE VALUES (1)"));
    ADD_FAILURE() << "no failure";
  } catch (const DatabaseError& e) {
    EXPECT_FALSE(isCancellation(e));
  }
}

}  // namespace
}  // namespace murav::db
