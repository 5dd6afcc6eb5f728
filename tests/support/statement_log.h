#pragma once

#include "platform/db/statement_observer.h"

#include <QString>
#include <QStringList>

namespace murav::testing {

// The statements every connection of the process starts while it lives, in order, as the
// engine prepares them: a test can tell that a piece of work ran none, or which.
class StatementLog : public db::StatementObserver {
 public:
  StatementLog() : before_(db::setStatementObserver(this)) {}
  ~StatementLog() override { db::setStatementObserver(before_); }
  StatementLog(const StatementLog&) = delete;
  StatementLog& operator=(const StatementLog&) = delete;

  void started(const db::Connection&, const QString& sql) override { statements << sql; }
  void bound(const db::Connection&, const QString&, const QList<Value>& values) override {
    for (const Value& v : values) this->values << v.asString();
  }
  void ended(const db::Connection&, const QString&, qint64) override {}

  // The statements that name `word` (a table, a verb), without regard to case.
  QStringList naming(const QString& word) const { return statements.filter(word, Qt::CaseInsensitive); }
  // Whether a statement was given `text` as a value, or has it in its own text.
  bool reached(const QString& text) const {
    return values.contains(text) || !statements.filter(text).isEmpty();
  }

  QStringList statements;
  QStringList values;  // every value bound to a statement, as text

 private:
  db::StatementObserver* before_;
};

}  // namespace murav::testing
