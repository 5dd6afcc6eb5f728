#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>

// How long a process takes to end once the session's end signal (SIGTERM) comes, and the
// floor of it: a process of the client library alone that attaches the same database and
// ends on the same signal.
namespace murav::bench {

struct EndOnSignal {
  double ms = -1;             // from the signal sent to the process gone
  int exitCode = -1;
  bool endedByItself = false;  // it said `done` before the signal was due
  QString failure;             // why there is no figure (empty when there is one)
};

// Starts the program with the arguments (offscreen), waits for it to write the line `ready`
// on its standard output, lets it go on for `delayMs` and sends `signal`; the time runs from
// the signal to the process's exit, and on until `alsoGone` says yes when one is given
// (what the process started is gone too). A line `done` before the signal means the work
// ended by itself: nothing is timed. Every wait has a limit: one that is reached is a
// failure that says which.
EndOnSignal endOnSignal(const QString& program, const QStringList& arguments, const QByteArray& ready,
                        const QByteArray& done, int delayMs, const std::function<bool()>& alsoGone = {},
                        int signal = SIGTERM);

// The floor's process: blocks the end signals (as the program does before anything else),
// attaches the database through the client library with the program's embedded engine
// configuration, writes the line `ready`, waits for an end signal, lets the database go and
// returns 128 plus the signal's number (the program's exit code when the session ends it).
int bareUntilSignal(const QString& database, const QByteArray& ready);

}  // namespace murav::bench
