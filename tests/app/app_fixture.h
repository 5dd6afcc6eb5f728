#pragma once

#include "app/navigation.h"
#include "core/program/person.h"
#include "platform/db/connection.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the tests of the program's start-up and main window share: a fresh installation, a
// person who answers from a script, program ends that the test can see, and a connection
// of the test's own to arrange and read the accounting database.
namespace murav::testing {

// The ends of the program become visible to the test: an immediate end throws
// program::EndedNow, and a requested end is only recorded. Both are cleared before and after.
class ProgramEnds {
 public:
  ProgramEnds();
  ~ProgramEnds();
  ProgramEnds(const ProgramEnds&) = delete;
  ProgramEnds& operator=(const ProgramEnds&) = delete;
};

// The test's own connection to the installation's accounting database.
class Books {
 public:
  explicit Books(const Installation& inst);
  void run(const QString& sql) { c_.execute(sql); }
  // The first column of the first row as text ("" for null or no row).
  QString text(const QString& sql);
  qint64 count(const QString& from);

 private:
  db::Connection c_;
};

// An installation, the scripted person and the visible ends, for one test.
struct AppTest {
  Installation inst;
  ScriptedPerson person;
  PersonScope scope{person};
  ProgramEnds ends;
  Books books{inst};
};

// The accounting rows that the showing's data fixes touch: expense authorisers with and
// without a unit, and expense and revenue fichas with court codes of the older layout only.
void addOlderLayoutRows(Books& books);

}  // namespace murav::testing
