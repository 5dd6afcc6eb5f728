#pragma once

#include "platform/db/connection.h"
#include "platform/db/sql_parameters.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Firebird {
class IResultSet;
class IStatement;
class ITransaction;
}  // namespace Firebird

namespace murav::db {

namespace detail {
class InputMessage;
class OutputMessage;
}  // namespace detail
namespace fb {
class Status;
}  // namespace fb

// An SQL statement on a connection, with ":NAME" parameters (a name may appear several
// times; each place gets the same value; a parameter never set goes as null). Each place
// takes the type the engine describes for it, and the value is converted here: a text for
// an integer place is parsed (murav::ConvertError when it is not a number), a decimal or a
// double for a NUMERIC place is rounded half away from zero to the column's scale.
//
// Reading is forward only and keeps no rows: open() stands on the first row (eof() at
// once for an empty result), next() moves on, and field() decodes a value of the current
// row. At eof there is no current row and every field reads as null ("" as text, 0 as a
// number). fetchAll() copies the remaining rows into a DataPacket.
//
// The statement stays prepared while its text does not change, so executing it again with
// other parameter values costs only the execution.
class Query {
 public:
  // `name` goes in front of dataset messages ("qrAux: Field 'X' not found").
  explicit Query(Connection& connection, QString name = {});
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Closes the query and forgets the parameter values.
  void setSql(const QString& sql);
  const QString& sql() const { return sql_; }

  // The parameter names, each once, in the order they first appear.
  const QStringList& paramNames() const { return names_; }
  // Names are matched without regard to case. An unknown name throws murav::DatasetError.
  void setParam(QStringView name, const Value& value);
  // Sets the named ones the statement has and ignores the rest, as a provider hands its
  // client's parameters to the query. A Param's type is not needed: see above.
  void setParams(const Params& params);
  void clearParams();

  void open();
  // Ends the read and, outside an explicit transaction, commits the query's own one.
  void close();
  bool isOpen() const { return open_; }
  bool eof() const { return eof_; }
  void next();

  // The columns of the open query.
  const QList<FieldDef>& fields() const;
  // Without regard to case; -1 when absent.
  int fieldIndex(QStringView name) const;
  // Throws murav::DatasetError when the query is closed or has no such field.
  Value field(QStringView name) const;
  Value field(int index) const;

  // Opens the query when needed and reads the rest of it; the query ends closed.
  DataPacket fetchAll();
  // Runs a statement that returns no rows; returns the rows inserted, updated or deleted.
  qint64 execute();

 private:
  friend class Connection;

  Connection& connectionOrThrow() const;
  void prepare(Firebird::ITransaction* transaction);
  void bind(Firebird::ITransaction* transaction);
  void fetch();
  // The read is over: closes the cursor and commits the query's own transaction.
  void endRead();
  // The read failed or its connection goes away: lets everything go without raising.
  void abandonRead();
  void requireOpen() const;
  // Tell the statement observer, when one is installed, that a run starts or is over.
  void observeStart();
  void observeEnd();
  // The platform puts the dataset's name in front of some of its messages.
  QString prefixed(const QString& message) const;
  [[noreturn]] void fieldNotFound(QStringView name) const;
  // Called by the connection: a transaction is ending, or the attachment goes away.
  void transactionEnding(Firebird::ITransaction* transaction);
  void releaseHandles();
  void connectionGone();

  Connection* connection_;
  QString name_;
  QString sql_;
  ParsedSql parsed_;
  QStringList names_;
  QList<int> slotName_;  // for each placeholder, its index in names_
  QList<Value> values_;  // one per name

  Firebird::IStatement* statement_ = nullptr;
  unsigned statementType_ = 0;
  std::unique_ptr<detail::InputMessage> input_;
  std::unique_ptr<detail::OutputMessage> output_;
  std::unique_ptr<fb::Status> status_;  // for the calls of every row

  Firebird::IResultSet* cursor_ = nullptr;
  Firebird::ITransaction* transaction_ = nullptr;  // the open read's transaction
  bool ownTransaction_ = false;
  bool open_ = false;
  bool eof_ = true;
  bool singleton_ = false;  // a statement that returns one row without a cursor
  qint64 fetched_ = 0;      // rows of the current read
  bool observed_ = false;   // the observer was told the current run started
};

}  // namespace murav::db
