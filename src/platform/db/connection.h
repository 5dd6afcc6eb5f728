#pragma once

#include "platform/db/statement_runner.h"

#include <QList>
#include <QString>

#include <functional>

namespace murav {
class DatabaseError;
}

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace murav::db {

class Query;

struct ConnectionParams {
  // A local path opens the file with the engine inside this process; "host:path" or
  // "host/port:path" goes to a Firebird server.
  QString database;
  QString user;
  QString password;
  QString role;
  // NONE (the accounting databases) or WIN1252 (the rules database): either way the text
  // is Windows-1252 on our side, decoded and encoded here.
  QString charset = QStringLiteral("NONE");
};

// How long a server has to answer a new connection before the attempt fails, in seconds.
// The client library's own default is three minutes of silence; a server that accepts the
// connection and never answers must be told within seconds.
constexpr int kConnectTimeoutSeconds = 10;

// How an explicit transaction starts.
struct TransactionOptions {
  // Seconds a statement waits for a row that another transaction has changed and not yet
  // ended, before it fails with a lock conflict; 0 waits until that transaction ends.
  int lockTimeoutSeconds = 0;
  // Reads only: a statement that writes is refused, and the engine keeps no record of the
  // transaction beyond its start.
  bool readOnly = false;
};

// True when a statement was refused because another transaction holds a row it writes:
// the other transaction changed the row and has not ended (a lock conflict, or the wait
// for it ran out), or changed and committed it while this one waited (an update conflict,
// which the engine reports as a deadlock). Nothing of the statement was written, and the
// transaction may be rolled back and tried again later.
bool isLockConflict(const DatabaseError& error);

// How a new database file is made.
struct NewDatabase {
  QString user = QStringLiteral("SYSDBA");
  QString password;
  QString charset = QStringLiteral("WIN1252");  // the database's default character set
  int pageSize = 8192;
  // Off for scratch databases (tests, demo): no flush to disk at every commit.
  bool forcedWrites = true;
};

// A connection to one Firebird database, SQL dialect 3.
//
// Statements outside an explicit transaction each run in a transaction of their own,
// committed when the statement ends (for a query: when its last row has been read or it
// is closed). While an explicit transaction is active every statement of the connection
// joins it. Transactions read committed record versions and wait on locks: as long as the
// other transaction lasts, unless the explicit transaction was started with a lock timeout.
// A connection to a server gives up when the server does not answer within
// kConnectTimeoutSeconds.
//
// The connection connects on first use and again after disconnect(); the before-connect
// hook runs every time, before the attachment, and may change the parameters or throw to
// refuse. Rows already read (data packets, values) are copies and survive a disconnect;
// open queries are closed by it.
//
// While a ReadScope lives, the reads that would each start and commit a transaction of
// their own share one read-only transaction instead (see below).
//
// Every failure of the database throws murav::DatabaseError with the engine's text; a value
// that cannot be converted for a parameter throws murav::ConvertError. Not thread-safe:
// one connection belongs to one thread.
class Connection : public StatementRunner {
 public:
  using BeforeConnect = std::function<void(Connection&)>;

  explicit Connection(ConnectionParams params = {});
  ~Connection() override;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  ConnectionParams& params() { return params_; }
  const ConnectionParams& params() const { return params_; }
  void setBeforeConnect(BeforeConnect hook) { beforeConnect_ = std::move(hook); }

  // Reads the state only; never connects.
  bool connected() const { return attachment_ != nullptr; }
  // Does nothing when connected.
  void connect();
  // Closes the open queries, rolls back an explicit transaction left open, detaches. Never
  // throws: a connection that is already broken is simply let go.
  void disconnect();

  qint64 execute(const QString& sql, const Params& params = {}) override;
  DataPacket select(const QString& sql, const Params& params = {}) override;
  // Keeps each text prepared for the batch's life (the batch must not outlive the connection).
  std::unique_ptr<StatementBatch> batch() override;
  // Runs a statement without preparing it first (DDL: CREATE, ALTER, ...), committed at
  // once unless an explicit transaction is active. The engine needs DDL committed before
  // the new objects can be used.
  void executeDirect(const QString& sql);

  bool inTransaction() const override { return transaction_ != nullptr; }
  // Throws murav::DatabaseError when a transaction is already active. Without options the
  // transaction waits on locks for as long as they are held.
  void startTransaction() override;
  void startTransaction(const TransactionOptions& options);
  // Throws when none is active. When the commit fails the transaction stays active, so that
  // it can be rolled back.
  void commit() override;
  // Does nothing when none is active. The transaction is let go even when the rollback
  // fails (the engine rolls it back when the connection ends).
  void rollback() override;

  static void createDatabase(const QString& database, const NewDatabase& options = {});
  static void dropDatabase(const ConnectionParams& params);

 private:
  friend class Query;
  friend class ReadScope;

  // Enter and leave the process's list that cancelRunningStatements() goes through.
  void attached();
  void detaching();

  Firebird::IAttachment* attachment();  // connects when needed
  Firebird::ITransaction* explicitTransaction() const { return transaction_; }
  Firebird::ITransaction* startOwnTransaction(const TransactionOptions& options = {});
  void endingTransaction(Firebird::ITransaction* transaction);
  // Inside a read scope, its transaction (started on first use); otherwise null.
  Firebird::ITransaction* sharedReadTransaction();
  // Closes the reads still open in the read scope's transaction and ends it; never throws.
  void endSharedRead();

  ConnectionParams params_;
  BeforeConnect beforeConnect_;
  Firebird::IAttachment* attachment_ = nullptr;
  Firebird::ITransaction* transaction_ = nullptr;
  bool sharedRead_ = false;
  Firebird::ITransaction* readTransaction_ = nullptr;
  QList<Query*> queries_;
};

// When the program must end now, from any thread: cancels the statement that each
// connection of the process is running, which then fails with a cancellation (see
// isCancellation). A connection with nothing running is left as it is. Safe to call while the
// connections' own threads use them.
void cancelRunningStatements();

// Whether a thread of the process is connecting now. Nothing cancels a connection being made:
// a server that accepts and never answers holds it for kConnectTimeoutSeconds.
bool connecting();

// Whether the error is a statement cancelled by cancelRunningStatements().
bool isCancellation(const DatabaseError& error);

// Lets the reads of a piece of work share one transaction: while the scope lives, every
// query of the connection that only reads (a plain SELECT, opened outside an explicit
// transaction) joins one read-only, read-committed transaction, started by the first of
// them, instead of starting and committing one of its own. A statement run for every row
// of a long read then costs its execution only. Each read still sees what others have
// committed by the time it runs, as before.
//
// Everything else keeps its own transaction behaviour: statements that write (and a
// selectable procedure that writes, which needs an explicit transaction), and every
// statement inside an explicit transaction, which joins that one. When the scope ends,
// however it is left, the reads still open in its transaction are closed and the
// transaction ends. An inner scope on the same connection joins the outer one.
class ReadScope {
 public:
  explicit ReadScope(Connection& connection) : connection_(connection), own_(!connection.sharedRead_) {
    connection_.sharedRead_ = true;
  }
  ~ReadScope() {
    if (own_) connection_.endSharedRead();
  }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  Connection& connection_;
  const bool own_;
};

}  // namespace murav::db
