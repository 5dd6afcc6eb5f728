#pragma once

#include "demo/books.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace murav::db {
class Connection;
}

// Demo installations: a folder laid out as the program finds a local installation of
// the accounting product, with the demo books in it.
//
//   <folder>/DORV.INI                   [DORV] keys of local mode (empty Servidor)
//   <folder>/ARQ<year>/DORV<year>.FDB   the fiscal year's books
//   <folder>/ARQ<year-1>/DORV<year-1>.FDB  the previous year's books, whose unpaid
//                                       commitments this year carries
//   <folder>/TABDEF/TCE_PCASP.FDB       the chart-of-accounts rules database
//   <folder>/TABDEF/MURAV_*.XML         the court's code tables
//   <folder>/RTM/                       report templates (none: the built-in layouts print)
//
// The program reads DORV.INI from its own folder; copy the file there (or run the program
// from this folder) to use the installation.
namespace murav::testdb {

struct DemoInstallation;

struct DemoOptions {
  int year = 2024;
  demo::Scale scale = demo::Scale::Test;
  quint64 seed = 1;
  // Without books the databases hold only the schema and its start-up rows (the company
  // of the fiscal year), for a fixture that brings its own rows.
  bool books = true;
  // Names of demo faults (demo/faults.h) applied to the fiscal year's books.
  QStringList faults;
  // Runs after the books and the faults, on the fiscal year's database: a test's own rows.
  std::function<void(db::Connection&)> fixture;
  // Runs after everything else, just before "DORV.INI" is written: what a tool adds to the
  // installation before it is complete.
  std::function<void(const DemoInstallation&)> completing;
};

struct DemoInstallation {
  int year = 0;              // the fiscal year
  QString folder;            // absolute, without a trailing separator
  QString ini;
  QString database;          // the fiscal year's
  QString previousDatabase;  // the previous year's
  QString rules;
  QString tabdef;
};


// Builds the installation in `folder` (created when missing; files of the same names are
// replaced). "DORV.INI", through which the program and scripts/run find an installation,
// is removed first and written last: an installation that stops half-way (killed, or a
// failure) has none, and is made again whole over what it left. Throws murav::Error for an
// unknown fault or a file that cannot be written, murav::DatabaseError when the database
// refuses a row.
DemoInstallation buildDemoInstallation(const QString& folder, const DemoOptions& options = {});

// The demo books of the suites that run on them, clean, at scale "test" unless the
// environment's MURAV_DEMO_SCALE says "small", "large" or "huge", to hold the big books to
// the same rules now and then.
DemoInstallation buildDemoForTests(const QString& folder);

// A copy of `from` in `folder` (created when missing; files of the same names are
// replaced), with its own DORV.INI naming `folder`, for a test that lets the program
// change the books or spoils them. Throws murav::Error when a file cannot be copied.
DemoInstallation copyDemoInstallation(const DemoInstallation& from, const QString& folder);

}  // namespace murav::testdb
