#pragma once

#include "platform/value/value.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class IStatement;
class IProvider;
class ITransaction;
class ThrowStatusWrapper;
class IStatus;
}  // namespace Firebird

namespace murav::db {
class Connection;
}

// The client library alone, for the floors of the benchmarks: an attachment, its
// transactions, statements prepared once and run with values given as text, and what the
// engine's plans and dependencies say a statement reads.
namespace murav::bench {

// An attachment of the client library alone (character set NONE, like the program's
// accounting connections), made and ended outside any timing.
class BareAttachment {
 public:
  explicit BareAttachment(const QString& database);
  ~BareAttachment();
  BareAttachment(const BareAttachment&) = delete;
  BareAttachment& operator=(const BareAttachment&) = delete;

  // The engine's detailed plan of a statement ("" for one that has none).
  QString plan(const QByteArray& sql);
  // Reads every row of each table, SELECT * fetched into the buffer its description gives
  // and nothing else, in one read-only transaction; returns the rows read.
  qint64 readAll(const QStringList& tables);
  // Runs one query without parameters (in the transaction begun, or in a read-only one of
  // its own) and fetches every row it returns into the buffer its description gives;
  // returns the rows fetched.
  qint64 fetchAll(const QByteArray& sql);
  // Runs one query without parameters whose first column is an integer (a count the engine
  // made) in a read-only transaction of its own, fetches its rows and returns the first
  // row's first column (0 when there is none or it is null).
  qint64 fetchFirstInteger(const QByteArray& sql);
  // The same for a query whose first column is an integer (a key): that column of every row
  // (nulls left out).
  QList<qint64> fetchIntegers(const QByteArray& sql);
  // The same for a query whose columns are integers: every row, each column (a null, or a
  // column that is not an integer, as none).
  QList<QList<std::optional<qint64>>> fetchIntegerRows(const QByteArray& sql);

  // One transaction (read-only unless told) that the statements below run in until
  // commit(), as a piece of work runs its many statements in one transaction.
  void begin(bool writes = false);
  void commit();
  // Ends the transaction undoing what its statements wrote.
  void rollback();

 private:
  friend class BareStatement;
  friend class BareRecordedStatement;
  // Every row of the query, fetched in the transaction.
  qint64 fetchIn(Firebird::ITransaction* transaction, const QByteArray& sql,
                 QList<QList<std::optional<qint64>>>* integers = nullptr);

  Firebird::IStatus* status_;
  Firebird::ThrowStatusWrapper* wrapper_;
  Firebird::IProvider* provider_;
  Firebird::IAttachment* attachment_ = nullptr;
  Firebird::ITransaction* transaction_ = nullptr;
};

// A statement as the engine prepares it (each parameter a "?"), prepared once on the bare
// client in the attachment's open transaction and run again with new values: the floor of
// work that runs one statement per record, or a recorded statement replayed. Every
// parameter goes as text, which the engine converts to the parameter's own type (dates as
// yyyy-mm-dd, numbers with a point), whatever that type is; rows are fetched into the
// output buffer and nothing else is done with them.
class BareRecordedStatement {
 public:
  // `textLength`: room for the longest value it will be given.
  BareRecordedStatement(BareAttachment& attachment, const QString& sql, unsigned textLength = 8000);
  ~BareRecordedStatement();
  BareRecordedStatement(const BareRecordedStatement&) = delete;
  BareRecordedStatement& operator=(const BareRecordedStatement&) = delete;

  // Runs with the values, one per "?" in order, as text (an empty optional is NULL); a
  // SELECT has every row fetched. Returns the rows fetched (0 for other statements). With
  // `kept`, one column of each row (the one named `column`, or the first) is kept as text
  // (an integer or a text column), for work that reads a list and then each of its items.
  qint64 run(const QList<std::optional<QByteArray>>& values, QStringList* kept = nullptr, const QString& column = {});

 private:
  BareAttachment& attachment_;
  Firebird::IStatement* statement_ = nullptr;
  Firebird::IMessageMetadata* input_ = nullptr;
  Firebird::IMessageMetadata* output_ = nullptr;
  std::vector<unsigned char> inBuffer_, outBuffer_;
  unsigned textLength_;
};

// A value as the engine reads it from text (dates yyyy-mm-dd, numbers with a point, text
// in the connection's Windows-1252); null as an empty optional.
std::optional<QByteArray> textForEngine(const Value& value);

// The same with ":NAME" parameters, given by name.
class BareStatement {
 public:
  BareStatement(BareAttachment& attachment, const QString& sql);

  // Every placeholder of that name gets the value.
  void set(const QString& name, const Value& value);
  qint64 run(QStringList* kept = nullptr, const QString& column = {}) { return statement_.run(values_, kept, column); }

 private:
  QStringList placeholders_;
  BareRecordedStatement statement_;
  QList<std::optional<QByteArray>> values_;
};

// What a detailed plan reads: the tables (views appear as their tables) and the
// selectable procedures.
struct PlanNames {
  QSet<QString> tables;
  QSet<QString> procedures;
};
PlanNames namesInPlan(const QString& plan);

// The base tables of the names: each procedure, and each view it uses, expanded through
// RDB$DEPENDENCIES (recursively) to the tables under it. Sorted.
QStringList baseTables(db::Connection& database, const PlanNames& names);

// The message of a client library failure.
QString failureText(const Firebird::IStatus* status);

}  // namespace murav::bench
