#include "platform/process/process_group.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murav::process {

namespace {

constexpr int kGraceMs = 3000;
constexpr int kKilledMs = 5000;
constexpr int kStepMs = 20;

// In the leader between fork and exec: none of this program's open files handed on.
void closeOnExecAboveStandard() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  rlimit files{};
  const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? std::min<rlim_t>(files.rlim_cur, 65536) : 1024;
  for (rlim_t fd = 3; fd < last; ++fd) ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
}

// The processes of the group that still run (an ended one not yet reaped runs nothing).
QList<pid_t> runningMembers(pid_t group) {
  QList<pid_t> members;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group) members << pid;
  }
  return members;
}

// SIGTERM to the whole group, SIGKILL to what is left after a grace; `goneWithin` says
// whether the group is gone within so many milliseconds. The group's own sockets, seen
// while it still held them, are removed once it is gone, when they are still sockets of
// this user's (the folder they are in is anybody's).
void stopGroup(pid_t group, const OwnSocket& ownSocket, const std::function<bool(int)>& goneWithin) {
  QStringList sockets;
  if (ownSocket) {
    sockets = socketPathsBoundBy(group);
    sockets.removeIf([&ownSocket](const QString& path) { return !ownSocket(path); });
  }
  ::kill(-group, SIGTERM);
  bool gone = goneWithin(kGraceMs);
  if (!gone) {
    ::kill(-group, SIGKILL);
    gone = goneWithin(kKilledMs);
  }
  if (!gone) return;
  for (const QString& path : sockets) {
    struct stat file {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &file) == 0 && S_ISSOCK(file.st_mode) && file.st_uid == ::geteuid())
      ::unlink(name.constData());
  }
}

}  // namespace

struct ProcessGroup::Running {
  QProcess process;
  pid_t group = 0;
  bool adopting = false;
  OwnSocket ownSocket;

  // Whether nothing of the group is left within `ms`: the leader reaped by QProcess, the
  // rest (adopted here) reaped here.
  bool groupGone(int ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      if (process.state() != QProcess::NotRunning) {
        process.waitForFinished(std::min<int>(kStepMs, std::max<qint64>(ms - clock.elapsed(), 0)));
      } else {
        // Only once the leader is reaped: its status is QProcess's to take.
        while (::waitpid(-group, nullptr, WNOHANG) > 0) {
        }
        if (::kill(-group, 0) != 0 && errno == ESRCH) return true;
        if (clock.elapsed() < ms) ::usleep(kStepMs * 1000);
      }
      if (clock.elapsed() >= ms) return process.state() == QProcess::NotRunning && ::kill(-group, 0) != 0;
    }
  }
  void stopAdopting() {
    if (adopting) ::prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
    adopting = false;
  }
};

ProcessGroup::ProcessGroup() : running_(std::make_unique<Running>()) {}
ProcessGroup::~ProcessGroup() { end(); }

bool ProcessGroup::start(const Start& how) {
  Running& r = *running_;
  r.ownSocket = how.ownSocket;
  r.process.setProcessChannelMode(QProcess::MergedChannels);
  r.process.setProcessEnvironment(how.environment);
  // In the leader, before its program runs: the signals first, as soon as can be; a session
  // of its own (its process group too); none of our files.
  r.process.setChildProcessModifier([] {
    clearSignalsBeforeExec();
    ::setsid();
    closeOnExecAboveStandard();
  });
  int already = 0;
  if (::prctl(PR_GET_CHILD_SUBREAPER, &already, 0, 0, 0) == 0 && !already)
    r.adopting = ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
  r.process.start(how.program, how.arguments);
  const bool started = r.process.waitForStarted(30000);
  if (r.process.processId() > 0) r.group = pid_t(r.process.processId());
  if (!started) {
    end();
    return false;
  }
  return true;
}

QString ProcessGroup::errorString() const { return running_->process.errorString(); }

bool ProcessGroup::waitForLeader(int ms) {
  QProcess& p = running_->process;
  if (p.state() == QProcess::NotRunning) return true;
  return p.waitForFinished(ms) || p.state() == QProcess::NotRunning;
}

QByteArray ProcessGroup::readAll() { return running_->process.readAll(); }

bool ProcessGroup::crashed() const { return running_->process.exitStatus() != QProcess::NormalExit; }

void ProcessGroup::end() {
  Running& r = *running_;
  if (r.group > 0) {
    if (!r.groupGone(0)) stopGroup(r.group, r.ownSocket, [&r](int ms) { return r.groupGone(ms); });
    r.group = 0;
  }
  r.stopAdopting();
}

QStringList socketPathsBoundBy(qint64 group) {
  // The sockets the group's processes hold open, by the number the kernel gives each...
  QSet<QByteArray> held;
  for (const pid_t pid : runningMembers(pid_t(group))) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      std::array<char, 64> target{};
      const ssize_t length =
          ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target.data(), target.size() - 1);
      const QByteArrayView link(target.data(), std::max<ssize_t>(length, 0));
      if (link.startsWith("socket:[") && link.endsWith("]")) held.insert(link.sliced(8, link.size() - 9).toByteArray());
    }
  }
  // ...and, of those, the ones bound to a path: "Num RefCount Protocol Flags Type St Inode Path".
  QStringList paths;
  if (held.isEmpty()) return paths;
  QFile table(QStringLiteral("/proc/net/unix"));
  if (!table.open(QIODevice::ReadOnly)) return paths;
  for (const QByteArray& line : table.readAll().split('\n')) {
    // Seven fields, then the path as the rest of the line (it may hold blanks).
    QByteArrayView rest(line);
    QByteArrayView inode;
    for (int field = 0; field < 7 && !rest.isEmpty(); ++field) {
      rest = rest.trimmed();
      const qsizetype blank = rest.indexOf(' ');
      if (field == 6) inode = rest.first(blank < 0 ? rest.size() : blank);
      rest = blank < 0 ? QByteArrayView() : rest.sliced(blank + 1);
    }
    if (!rest.startsWith('/') || !held.contains(inode.toByteArray())) continue;
    const QString path = QFile::decodeName(rest.toByteArray());
    if (!paths.contains(path)) paths << path;
  }
  return paths;
}

void clearSignalsBeforeExec() {
  // Every signal held while the handlers are put back, so that none runs a handler of ours
  // half way through.
  sigset_t all;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, nullptr);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction now {};
    // The numbers the C library keeps for itself answer an error and are left alone.
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN) continue;
    struct sigaction initial {};
    initial.sa_handler = SIG_DFL;
    sigemptyset(&initial.sa_mask);
    ::sigaction(signal, &initial, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace murav::process
