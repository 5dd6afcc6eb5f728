#include "platform/process/process_group.h"

#include "platform/process/process_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace murav::process {

namespace {

constexpr int kGraceMs = 3000;
constexpr int kKilledMs = 5000;
constexpr int kStepMs = 20;

// The watcher: it reads the group's number, which the leader writes before its program
// runs, and then waits for the end of its input. That end comes only once every copy of
// the other end is closed: the leader's at its exec, this process's when it ends, however
// it ends. This process ends the watcher itself (SIGKILL) once it has ended the group, so
// a watcher that sees the end finds the group left behind: it ends it as end() does,
// SIGTERM and, after the same grace (its argument, in tenths of a second), SIGKILL. A
// member that has ended but is not reaped (an orphan whose new parent does not reap) runs
// nothing and does not count.
const char kWatcher[] = R"sh(read -r group || exit 0
case $group in ''|*[!0-9]*) exit 0;; esac
[ "$group" -gt 1 ] || exit 0
while read -r _; do :; done
running() {
  for stat in /proc/[0-9]*/stat; do
    read -r line < "$stat" 2>/dev/null || continue
    set -- ${line##*) }
    [ "$3" = "$group" ] && [ "$1" != Z ] && return 0
  done
  return 1
}
running || exit 0
kill -TERM -"$group" 2>/dev/null
waited=0
while running; do
  if [ $waited -ge "$1" ]; then kill -KILL -"$group" 2>/dev/null; exit 0; fi
  sleep 0.1
  waited=$((waited + 1))
done
)sh";

// Starts the watcher on `input` (its standard input) in a session of its own, so that a
// signal to this program's group does not take it first, holding nothing else of ours.
// Its number, or 0 when it could not be started.
pid_t startWatcher(int input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char shell[] = "/bin/sh", option[] = "-c", name[] = "murav-vigia", path[] = "PATH=/usr/bin:/bin";
  std::array<char, sizeof kWatcher> script{};
  std::copy(std::begin(kWatcher), std::end(kWatcher), script.begin());
  QByteArray grace = QByteArray::number(kGraceMs / 100);
  char* const arguments[] = {shell, option, script.data(), name, grace.data(), nullptr};
  char* const environment[] = {path, nullptr};
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, shell, &actions, &attributes, arguments, environment);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

// In the leader between fork and exec: its own number, which is the group's, to the
// watcher. Async-signal-safe; a watcher already gone is no reason to stop.
void tellWatcher(int fd) {
  char text[24];
  char* at = text + sizeof text;
  *--at = '\n';
  unsigned long n = static_cast<unsigned long>(::getpid());
  do {
    *--at = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  [[maybe_unused]] const ssize_t sent = ::send(fd, at, size_t(text + sizeof text - at), MSG_NOSIGNAL);
}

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
    const std::optional<ProcessState> member = processState(pid);
    if (member && member->state != 'Z' && member->group == group) members << pid;
  }
  return members;
}

bool commandLineHolds(pid_t pid, QByteArrayView mark) {
  QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
  return command.open(QIODevice::ReadOnly) && command.readAll().contains(mark);
}

// Whether nothing of a group that is not this process's own runs any more within `ms`;
// what of it this process has adopted meanwhile is reaped.
bool noneRunningWithin(pid_t group, int ms) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    while (::waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    if (runningMembers(group).isEmpty()) return true;
    if (clock.elapsed() >= ms) return false;
    ::usleep(kStepMs * 1000);
  }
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

// The record of a group: its number, in a file of this user's own.
void writeRecord(const QString& path, pid_t group) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;  // the watcher alone then sees to the group
  const QByteArray text = QByteArray::number(group) + '\n';
  [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), size_t(text.size()));
  ::close(fd);
}

pid_t readRecord(const QString& path) {
  // Not through a link, and never waiting on something that is not a file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  std::array<char, 32> text{};
  ssize_t length = -1;
  struct stat file {};
  if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid())
    length = ::read(fd, text.data(), text.size() - 1);
  ::close(fd);
  bool number = false;
  const qint64 group = QByteArray(text.data(), std::max<ssize_t>(length, 0)).trimmed().toLongLong(&number);
  return number && group > 1 ? pid_t(group) : 0;
}

// A Unix socket bound to a path that a process still holds: "Num RefCount Protocol Flags Type
// St Inode Path" in the system's table.
struct BoundSocket {
  QByteArray number;  // the number the kernel gives it (its inode)
  QString path;
};

QList<BoundSocket> boundSockets() {
  QList<BoundSocket> sockets;
  QFile table(QStringLiteral("/proc/net/unix"));
  if (!table.open(QIODevice::ReadOnly)) return sockets;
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
    if (rest.startsWith('/')) sockets.append({inode.toByteArray(), QFile::decodeName(rest.toByteArray())});
  }
  return sockets;
}

// Whether a connection to the socket `entry` (opened as a path, not followed) is refused:
// nothing listens on it. Never waiting on a listener that is busy.
bool nobodyAnswers(int entry) {
  const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d", entry);
  const bool refused =
      ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
  ::close(probe);
  return refused;
}

}  // namespace

struct ProcessGroup::Running {
  QProcess process;
  pid_t group = 0;
  bool adopting = false;
  OwnSocket ownSocket;
  pid_t watcher = 0;
  int watcherEnd = -1;  // this process's end of the watcher's input
  QString failure;      // why it did not start, as told before anything was ended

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
  // Ended before this process lets go of its input, so that it never mistakes that for
  // this process's end.
  void stopWatcher() {
    if (watcher > 0) {
      ::kill(watcher, SIGKILL);
      while (::waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
      }
      watcher = 0;
    }
    if (watcherEnd >= 0) ::close(watcherEnd);
    watcherEnd = -1;
  }
};

ProcessGroup::ProcessGroup() : running_(std::make_unique<Running>()) {}
ProcessGroup::~ProcessGroup() { end(); }

bool ProcessGroup::start(const Start& how) {
  Running& r = *running_;
  r.ownSocket = how.ownSocket;
  r.process.setProcessChannelMode(QProcess::MergedChannels);
  r.process.setProcessEnvironment(how.environment);
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
    r.watcher = startWatcher(ends[1]);
    ::close(ends[1]);
    if (r.watcher > 0)
      r.watcherEnd = ends[0];
    else
      ::close(ends[0]);
  }
  // In the leader, before its program runs: the signals first, as soon as can be; a session
  // of its own (its process group too); its number to the watcher; none of our files.
  r.process.setChildProcessModifier([watcherEnd = r.watcherEnd] {
    clearSignalsBeforeExec();
    ::setsid();
    if (watcherEnd >= 0) tellWatcher(watcherEnd);
    closeOnExecAboveStandard();
  });
  int already = 0;
  if (::prctl(PR_GET_CHILD_SUBREAPER, &already, 0, 0, 0) == 0 && !already)
    r.adopting = ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
  r.process.start(how.program, how.arguments);
  const bool started = r.process.waitForStarted(30000);
  if (r.process.processId() > 0) r.group = pid_t(r.process.processId());
  if (!started) {
    r.failure = r.process.errorString();
    end();
    return false;
  }
  if (!how.record.isEmpty()) writeRecord(how.record, r.group);
  return true;
}

QString ProcessGroup::errorString() const { return running_->failure; }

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
  r.stopWatcher();
}

void endRecordedGroup(const QString& record, QByteArrayView mark, const OwnSocket& ownSocket) {
  const pid_t group = readRecord(record);
  if (group <= 1 || mark.isEmpty()) return;
  const QList<pid_t> members = runningMembers(group);
  if (std::none_of(members.begin(), members.end(), [mark](pid_t pid) { return commandLineHolds(pid, mark); })) return;
  stopGroup(group, ownSocket, [group](int ms) { return noneRunningWithin(group, ms); });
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
  // ...and, of those, the ones bound to a path.
  QStringList paths;
  if (held.isEmpty()) return paths;
  for (const BoundSocket& socket : boundSockets())
    if (held.contains(socket.number) && !paths.contains(socket.path)) paths << socket.path;
  return paths;
}

void removeAbandonedSockets(const QString& folder, const QString& pattern) {
  const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  QSet<QString> bound;
  for (const BoundSocket& socket : boundSockets()) bound.insert(socket.path);
  const QDir listing(folder);
  for (const QString& name :
       listing.entryList({pattern}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QByteArray native = QFile::encodeName(name);
    // The entry itself, never what a link names, and the same one throughout.
    const int entry = ::openat(dir, native.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) continue;
    struct stat file {};
    if (::fstat(entry, &file) == 0 && S_ISSOCK(file.st_mode) && file.st_uid == ::geteuid() &&
        !bound.contains(listing.filePath(name)) && nobodyAnswers(entry)) {
      struct stat now {};
      if (::fstatat(dir, native.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == file.st_dev &&
          now.st_ino == file.st_ino)
        ::unlinkat(dir, native.constData(), 0);
    }
    ::close(entry);
  }
  ::close(dir);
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
