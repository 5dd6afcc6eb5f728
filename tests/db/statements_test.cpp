// The schema is held to the statements of what the program does not run yet (the
// registers' and reports' screens, the court files still to be written, the rules
// engine's reads): every statement of the statement files must run on small books or on
// the rules database, so that a missing or ambiguous column, a type the SQL cannot
// compare or a procedure's missing output shows up here. What the program already runs
// is held to the schema by the tests that drive the program.

#include "books.h"

#include "platform/value/errors.h"

#include <gtest/gtest.h>

#include <memory>

namespace murav::testdb {
namespace {

// Each statement runs in a transaction of its own that is rolled back, so that no
// statement depends on another's changes.
void runAndRollBack(db::Connection& connection, const Statement& statement) {
  connection.startTransaction();
  try {
    run(connection, statement.sql);
  } catch (const Error& e) {
    connection.rollback();
    FAIL() << statement.file.toStdString() << ":" << statement.line << " (" << statement.description.toStdString()
           << ")\n"
           << e.message().toStdString() << "\n"
           << statement.sql.toStdString();
  }
  connection.rollback();
}

QList<Statement> programStatements() {
  QList<Statement> all;
  for (const char* file : {"registers.sql", "reports.sql"})
    all += readStatements(QString::fromLatin1(file));
  return all;
}

class ProgramStatement : public ::testing::TestWithParam<Statement> {
 protected:
  static void SetUpTestSuite() { books_ = std::make_unique<Books>(Books::Kind::Accounting, true); }
  static void TearDownTestSuite() { books_.reset(); }
  static std::unique_ptr<Books> books_;
};
std::unique_ptr<Books> ProgramStatement::books_;

TEST_P(ProgramStatement, RunsOnSmallBooks) { runAndRollBack(books_->connection(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Accounting, ProgramStatement, ::testing::ValuesIn(programStatements()),
                         [](const ::testing::TestParamInfo<Statement>& info) {
                           return testName(info.param).toStdString();
                         });

class RulesStatement : public ::testing::TestWithParam<Statement> {
 protected:
  static void SetUpTestSuite() { books_ = std::make_unique<Books>(Books::Kind::Rules); }
  static void TearDownTestSuite() { books_.reset(); }
  static std::unique_ptr<Books> books_;
};
std::unique_ptr<Books> RulesStatement::books_;

TEST_P(RulesStatement, RunsOnTheRulesDatabase) { runAndRollBack(books_->connection(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Rules, RulesStatement, ::testing::ValuesIn(readStatements(QStringLiteral("rules.sql"))),
                         [](const ::testing::TestParamInfo<Statement>& info) {
                           return testName(info.param).toStdString();
                         });

}  // namespace
}  // namespace murav::testdb
