#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// What the system says of a process of this machine, read in one place: whether it runs,
// its group, and when it started, so that a process given the same number later is never
// taken for it.
namespace murav::process {

struct ProcessState {
  char state = 0;     // 'R' running, 'S' asleep, ..., 'Z' ended and not yet reaped
  qint64 group = 0;   // its process group
  QByteArray start;   // when it started ("<boot>/<clock ticks since the boot>"); "" when unknown
};

// The process `pid` of this machine as the system sees it now; none when there is no such
// process or the system hides it. No `pid`: this process, which may know itself by another
// number than the system does (in a container).
std::optional<ProcessState> processState(qint64 pid = 0);

// When the process `pid` started (processState's start); "" when that cannot be read.
QByteArray startOf(qint64 pid = 0);

// Whether the process `pid` of this machine may still be running: a process of that number
// exists and has not ended, and, where `start` is given and the system says when that
// process started, it is the one that started then. A process the system hides from this
// one (another user's, seen without the right to signal it) may be running.
bool mayRun(qint64 pid, QByteArrayView start = {});

}  // namespace murav::process
