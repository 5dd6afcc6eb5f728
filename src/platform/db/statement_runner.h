#pragma once

#include "platform/value/value.h"

#include <QList>
#include <QString>

#include <memory>

namespace murav::db {

// A named parameter of a statement (":NAME" in the SQL text). A parameter without a value
// goes to the database as null; `type` says how a null or a text is bound when the value
// alone does not tell (for example a memo, or an integer key given as text).
struct Param {
  QString name;
  Value value;
  FieldType type = FieldType::Unknown;
};
using Params = QList<Param>;

// Statements run one after another for the rows of one piece of work (a dataset's save):
// the same few texts again and again with new values. A runner may keep each text prepared
// while the batch lives; preparing a statement costs several times running it.
class StatementBatch {
 public:
  virtual ~StatementBatch() = default;
  // As StatementRunner::execute.
  virtual qint64 execute(const QString& sql, const Params& params) = 0;
};

// What a dataset needs of a database connection: run a statement, fetch a whole result,
// and take part in the connection's explicit transaction. The Firebird connection
// implements it; tests of the in-memory datasets can use a fake.
class StatementRunner {
 public:
  virtual ~StatementRunner() = default;

  // Runs a statement that returns no rows, inside the explicit transaction when one is
  // active, otherwise in a transaction of its own that is committed at once. Returns the
  // number of rows affected. Throws murav::DatabaseError.
  virtual qint64 execute(const QString& sql, const Params& params = {}) = 0;

  // Runs a query and returns all its rows; an empty result still carries its columns.
  virtual DataPacket select(const QString& sql, const Params& params = {}) = 0;

  // A batch for many statements in a row; the default runs each through execute().
  virtual std::unique_ptr<StatementBatch> batch();

  virtual bool inTransaction() const = 0;
  virtual void startTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};

inline std::unique_ptr<StatementBatch> StatementRunner::batch() {
  struct EachOnItsOwn : StatementBatch {
    StatementRunner& runner;
    explicit EachOnItsOwn(StatementRunner& r) : runner(r) {}
    qint64 execute(const QString& sql, const Params& params) override { return runner.execute(sql, params); }
  };
  return std::make_unique<EachOnItsOwn>(*this);
}

}  // namespace murav::db
