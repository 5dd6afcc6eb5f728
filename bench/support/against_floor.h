#pragma once

#include "support/measure.h"

#include <QString>
#include <QStringList>

#include <functional>

// One piece of work that reads a database, measured against its floor in the same run:
//   1. a recording run of the work: its reads with their values, the records the engine
//      read for it (its monitoring tables, through an attachment of the client library),
//      and the peak memory after it, before the floor attaches;
//   2. the input floor made from those reads (support/input_floor.h);
//   3. <passes> passes, interleaved: the work, the input floor, the output floor, the
//      whole-table floor.
namespace murav::bench {

// What an export or a report may cost: twice the bare reading of its input and the bare
// writing of its output.
inline constexpr double kAimOfExportsAndReports = 2.0;

struct AgainstFloor {
  QString bench;
  QString what;
  int passes = 3;
  QString database;  // whose engine counts the records read
  std::function<void()> work;
  // Run before each run of the work, untimed (to put back what the work changed).
  std::function<void()> before;
  // The output floor; made after the recording run, so it may write what that run wrote.
  std::function<std::function<void()>()> output;
  QStringList registers;  // tables read whole
  double aim = 0;
  // Prints the input floor's tables (rows, columns, conditions) before the figures.
  bool describe = true;
};

// Measures and returns the figures (not printed).
Figures measureAgainstFloor(const AgainstFloor& a);

}  // namespace murav::bench
