#pragma once

#include "platform/value/value.h"

#include <QList>
#include <QString>

namespace murav::db {

class Connection;

// Watches the statements that every connection of the process runs, for a benchmark or a
// test that needs to know what a piece of work ran: which statements, on which database,
// how many rows each returned. The program installs none; while none is installed a
// statement costs one pointer test more.
class StatementObserver {
 public:
  virtual ~StatementObserver() = default;
  // A statement starts: a read opens, or a statement runs. `sql` is the text the engine
  // prepares (each parameter as "?").
  virtual void started(const Connection& connection, const QString& sql) = 0;
  // The values it runs with, one per "?" in order, as they go to the engine (once a
  // statement is prepared, before it runs).
  virtual void bound(const Connection& connection, const QString& sql, const QList<Value>& values) {
    (void)connection, (void)sql, (void)values;
  }
  // It is over: a read once its last row is read or it is closed (or it failed), `rows` the
  // rows it fetched; a statement that returns no rows as soon as it has run, with 0.
  virtual void ended(const Connection& connection, const QString& sql, qint64 rows) = 0;
};

// Installs `observer` (null: none) for every connection of the process and returns the one
// it replaces. Like the connections, not thread-safe.
StatementObserver* setStatementObserver(StatementObserver* observer);

}  // namespace murav::db
