#pragma once

#include "platform/db/statement_observer.h"
#include "support/sql_reads.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace murav::db {
class Connection;
}

// The input floor of a piece of work that reads a database: the client library alone
// reading each table the work's reads touch once, only the columns they name and only the
// rows their own conditions on indexed or dated columns select (the month, the year to
// date, the entity, the bid). It is made from the reads themselves: the engine's plan of
// each names the tables (views and procedures expanded to the tables under them), the text
// of each (and of each view and procedure it goes through, with the procedure's inputs as
// the call gave them) names the columns and the conditions. It never runs the work's own
// statements: each table is read by a plain SELECT of its own.
namespace murav::bench {

class BareAttachment;

// One read a piece of work ran: the database, the text as the engine prepares it, the
// values of its "?" as the engine reads them from text, and a label of the caller's
// (the step it belongs to).
struct RecordedRead {
  QString database;
  QString sql;
  QList<SqlValue> values;
  QString label;
};

// Records the reads (SELECT and WITH) every connection of the process runs while it
// exists, each distinct read once, with the rows they returned. Writes are left out: what
// a work writes is its output, not its input.
class ReadRecorder : public db::StatementObserver {
 public:
  ReadRecorder();
  ~ReadRecorder() override;
  ReadRecorder(const ReadRecorder&) = delete;
  ReadRecorder& operator=(const ReadRecorder&) = delete;

  void started(const db::Connection&, const QString&) override {}
  void bound(const db::Connection& connection, const QString& sql, const QList<Value>& values) override;
  void ended(const db::Connection& connection, const QString& sql, qint64 rows) override;

  // Stops recording (the destructor does too).
  void stop();

  QList<RecordedRead> reads;
  // Rows the reads returned, in all and by label.
  qint64 rows = 0;
  QHash<QString, qint64> rowsByLabel;
  // The label given to the reads from now on.
  QString label;
  // A connection whose statements are not recorded (a monitor of the caller's).
  const db::Connection* ignored = nullptr;

 private:
  db::StatementObserver* previous_ = nullptr;
  bool installed_ = false;
  QSet<QString> seen_;
};

// How one table is read by the floor.
struct FloorTable {
  QString database;
  QString table;
  QStringList columns;  // the columns read
  int allColumns = 0;   // the table's columns
  bool whole = true;    // every row (no condition bounds them)
  QString why;          // why whole, or the condition
  // The statements that read it (more than one only when its keys are too many for one),
  // each with its values.
  QList<QString> sql;
  QList<QList<SqlValue>> values;
  qint64 rows = -1;  // rows the last read fetched
  double ms = 0;     // and its time
};

class InputFloor {
 public:
  // Asks the engine (outside any timing) what the reads touch, and attaches the client
  // library to each database. `registers`: tables read whole whatever the conditions
  // ("*": every one).
  explicit InputFloor(const QList<RecordedRead>& reads, const QStringList& registers = {});
  ~InputFloor();
  InputFloor(InputFloor&&) noexcept;
  InputFloor& operator=(InputFloor&&) noexcept;

  // Reads the floor once (each database in one read-only transaction); returns the rows.
  qint64 read();
  // Today's whole-table floor beside it: every column of every row of the same tables.
  qint64 readWhole();
  // The same as read() for the reads with one label only, untimed: the rows a step's own
  // reads select (by their conditions, whether or not a whole read would be quicker).
  qint64 rowsOf(const QString& label);

  const QList<FloorTable>& tables() const { return tables_; }
  // One line per table: rows and time of the last read, columns read of all, the condition
  // or why it is whole.
  QStringList describe() const;

 private:
  struct Plan;
  // `quickest`: each table read whole where that is quicker than by its conditions.
  static void build(const QList<RecordedRead>& reads, const QStringList& registers, QList<FloorTable>& out,
                    std::map<QString, std::unique_ptr<BareAttachment>>& bare, bool quickest);
  qint64 readTables(QList<FloorTable>& tables, bool whole);

  QList<FloorTable> tables_;
  QList<RecordedRead> reads_;
  QStringList registers_;
  std::map<QString, std::unique_ptr<BareAttachment>> bare_;
};

}  // namespace murav::bench
