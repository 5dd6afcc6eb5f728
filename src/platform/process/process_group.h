#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Another program run by this one as a process group of its own, for a program that starts
// programs of its own (LibreOffice's launcher starts its converter as its child, and ending
// the launcher leaves the converter at work): whatever the group holds is ended together,
// and nothing of it outlives this process for long, even when this process is killed.
namespace murav::process {

// Which of the Unix sockets a group binds in the file system are its own to remove once it
// has been stopped: a program that removes its socket only when it ends by itself leaves
// it behind otherwise.
using OwnSocket = std::function<bool(const QString& path)>;

// One run of a program in a session (and so a process group) of its own. Everything the
// group holds is ended, as a whole, by end() or the destructor: SIGTERM to the group,
// SIGKILL to what is left after a grace, each piece reaped. While it runs, this process
// adopts what the leader leaves behind, so that every piece is reaped here and none lingers
// as a dead entry of the process table. A small watcher of our own, in a session of its
// own, ends the group the same way as soon as this process is gone without having ended
// it (killed, crashed).
class ProcessGroup {
 public:
  struct Start {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    // A file the group's number is written to once it runs, for endRecordedGroup (none
    // when empty).
    QString record;
    OwnSocket ownSocket;
  };

  ProcessGroup();
  ~ProcessGroup();
  ProcessGroup(const ProcessGroup&) = delete;
  ProcessGroup& operator=(const ProcessGroup&) = delete;

  // Starts the program, its standard output and error merged, with none of this program's
  // signal handlers and no signal blocked, holding none of this process's open files (the
  // database engine's lock files and the books are among them). False when it could not
  // be started (errorString() says why). Once per object.
  bool start(const Start& how);
  QString errorString() const;

  // Waits up to `ms` for the group's leader to end; true once it has, whoever saw its end
  // first (an event handled meanwhile may have).
  bool waitForLeader(int ms);
  QByteArray readAll();
  // Whether the leader ended by a signal.
  bool crashed() const;

  // Ends whatever of the group still runs; also after the leader ended by itself, for what
  // it left running. The group's own sockets go once nothing of it is left.
  void end();

 private:
  struct Running;
  std::unique_ptr<Running> running_;
};

// Ends the group whose number `record` holds, left by a process that is gone (a killed run),
// as ProcessGroup::end() does, when it still runs and the command line of one of its
// members holds `mark`: a number the system has since given to another program is never
// signalled. Returns once nothing of it runs, or when even SIGKILL has not ended it after a
// while. A record that is missing, not a plain file of this user's, or unreadable is
// nothing to end.
void endRecordedGroup(const QString& record, QByteArrayView mark, const OwnSocket& ownSocket = {});

// The paths of the Unix sockets that the processes of the process group `group` have bound
// in the file system.
QStringList socketPathsBoundBy(qint64 group);

// Removes the Unix sockets in `folder` whose names match `pattern` ("*" for any characters)
// that a program of this user's left when it was killed: sockets of the effective user's,
// reached through no link, that no process holds any more and on which nothing answers.
// Another user's stays, and so does one that a process still holds (listening, or about to).
void removeAbandonedSockets(const QString& folder, const QString& pattern);

// In a child between fork and exec, before the program runs: every signal this program
// handles set back to its default action (a signal coming before the exec would otherwise
// run this program's handler in the child), then no signal blocked; signals ignored stay
// ignored. Async-signal-safe.
void clearSignalsBeforeExec();

}  // namespace murav::process
