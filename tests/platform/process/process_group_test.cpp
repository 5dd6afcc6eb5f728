#include "platform/process/process_group.h"
#include "platform/process/process_state.h"
#include "support/processes.h"
#include "support/unix_sockets.h"

#include <QByteArray>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace murav;
using murav::testing::bindSocket;
using murav::testing::childrenOf;
using murav::testing::leaveSocket;
using murav::testing::runs;
using murav::testing::waitFor;

namespace {

int handlerOutput = -1;
void programsHandler(int) {
  const char ran = 'h';
  [[maybe_unused]] const ssize_t written = ::write(handlerOutput, &ran, 1);
}

}  // namespace

// A signal that reaches the child between fork and exec, while the program's signals are
// still blocked there, takes its default action once they are cleared: the program's own
// handler, which would act for the program in a process about to become another one, never
// runs there.
TEST(ChildSignals, ASignalComingBeforeTheExecNeverRunsTheProgramsHandler) {
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  handlerOutput = output[1];
  struct sigaction ours {}, before {};
  ours.sa_handler = programsHandler;
  sigemptyset(&ours.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &ours, &before), 0);
  sigset_t term, mask;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &mask);
  const pid_t child = ::fork();
  if (child == 0) {
    ::kill(::getpid(), SIGTERM);  // pending, as the program blocks it
    process::clearSignalsBeforeExec();
    ::_exit(0);
  }
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(SIGTERM, &before, nullptr);
  ::close(output[1]);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  char ran = 0;
  EXPECT_EQ(::read(output[0], &ran, 1), 0) << "the program's handler ran in the child";
  ::close(output[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

// A killed run's group, as the next run finds it by its record: ended whole (the leader and
// the child it waits for) only when one of its members' command line holds the mark that
// tells it is that run's; a number given since to another program, or a record reached
// through a link, is never acted on.
TEST(RecordedGroup, IsEndedOnlyWhenItIsTheRunsOwn) {
  const QByteArray mark = "perfil-de-uma-execucao-morta";
  const struct {
    const char* what;
    QByteArray mark;
    bool throughLink;
    bool ended;
  } cases[] = {
      {"its own", mark, false, true},
      {"another program's", "perfil-de-outra-execucao", false, false},
      {"a record reached through a link", mark, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A shell in a session of its own that waits for its child, with the mark as its name.
    char shell[] = "/bin/sh", option[] = "-c", script[] = "sleep 1000 & wait";
    QByteArray name = mark;
    char* const arguments[] = {shell, option, script, name.data(), nullptr};
    const pid_t leader = ::fork();
    if (leader == 0) {
      ::setsid();
      ::execv(shell, arguments);
      ::_exit(127);
    }
    ASSERT_GT(leader, 0);
    pid_t sleeper = 0;
    const bool started = waitFor([&] {
      const QList<qint64> children = childrenOf(leader);
      sleeper = children.isEmpty() ? 0 : pid_t(children.front());
      return runs(leader, mark) && sleeper > 0;
    });
    const auto cleanUp = qScopeGuard([&] {
      if (runs(leader, mark)) ::kill(-leader, SIGKILL);
      ::waitpid(leader, nullptr, 0);
    });
    ASSERT_TRUE(started);
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("grupo"));
    QFile file(c.throughLink ? dir.filePath(QStringLiteral("registro")) : record);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::number(leader) + '\n');
    file.close();
    if (c.throughLink) {
      ASSERT_TRUE(QFile::link(file.fileName(), record));
    }

    process::endRecordedGroup(record, c.mark);

    for (const pid_t pid : {leader, sleeper}) {
      EXPECT_EQ(runs(pid, {}), !c.ended) << "process " << pid;
    }
  }
}

// A process is read as the system sees it whatever its name (one that holds blanks and
// parentheses and reads like the fields after it): its state, its group, when it started.
// It may run while it does and is the one that started then; once it has ended (even not
// yet reaped) or for a start of another process given its number, it runs nothing.
TEST(ProcessState, IsReadWhateverItsNameAndAnEndedOrAnotherProcessRunsNothing) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_NAME, ") Z 1 1 (x", 0, 0, 0);
    [[maybe_unused]] const ssize_t told = ::write(ready[1], "r", 1);
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  ::close(ready[1]);
  char r = 0;
  ASSERT_EQ(::read(ready[0], &r, 1), 1);
  ::close(ready[0]);
  bool reaped = false;
  const auto reap = qScopeGuard([&] {
    if (reaped) return;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  });

  const std::optional<process::ProcessState> running = process::processState(child);
  ASSERT_TRUE(running);
  EXPECT_NE(running->state, 'Z');
  EXPECT_EQ(running->group, child);
  ASSERT_FALSE(running->start.isEmpty());
  // Another process that had its number started a tick earlier. (This test's own start is no
  // such other start: a child forked in the same clock tick as its parent started shares it.)
  const qsizetype tick = running->start.lastIndexOf('/') + 1;
  const QByteArray earlier =
      running->start.left(tick) + QByteArray::number(running->start.mid(tick).toLongLong() - 1);
  EXPECT_TRUE(process::mayRun(child));
  EXPECT_TRUE(process::mayRun(child, running->start));
  EXPECT_FALSE(process::mayRun(child, earlier));

  ASSERT_EQ(::kill(child, SIGKILL), 0);
  ASSERT_TRUE(waitFor([&] {
    const std::optional<process::ProcessState> s = process::processState(child);
    return s && s->state == 'Z';
  }));
  EXPECT_FALSE(process::mayRun(child, running->start));
  reaped = ::waitpid(child, nullptr, 0) == child;
  EXPECT_FALSE(process::processState(child));
  EXPECT_FALSE(process::mayRun(child));
}

// What a killed program of this user left in a folder that everyone writes, a socket nothing
// holds or answers on, goes; whatever still works there, or is not this user's socket, stays.
TEST(AbandonedSockets, OnlyThisUsersSocketsThatNothingHoldsGo) {
  QTemporaryDir dir;
  const auto in = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  QList<int> held;
  const auto closeHeld = qScopeGuard([&] {
    for (const int fd : held) ::close(fd);
  });
  const auto hold = [&](bool listening) {
    return [&held, listening](const QString& path) {
      held << bindSocket(path, listening);
      return held.last() >= 0;
    };
  };
  const bool administrator = ::geteuid() == 0;
  const struct {
    const char* what;
    const char* name;
    std::function<bool(const QString&)> make;
    bool stays;
    bool administratorOnly;  // the test makes it as another user's
  } cases[] = {
      {"left by a killed program", "SUITE_PIPE_morto", leaveSocket, false, false},
      {"answered on", "SUITE_PIPE_ouvindo", hold(true), true, false},
      {"held by a program that does not listen yet", "SUITE_PIPE_preso", hold(false), true, false},
      // The system's table of sockets knows it by the name it was bound to.
      {"answered on, renamed since it was bound", "SUITE_PIPE_renomeado",
       [&](const QString& path) { return hold(true)(in("antes")) && QFile::rename(in("antes"), path); }, true, false},
      {"another user's, left by a killed program", "SUITE_PIPE_de_outro",
       [](const QString& path) {
         return leaveSocket(path) && ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
       },
       true, true},
      {"a link to a socket left by a killed program", "SUITE_PIPE_link",
       [&](const QString& path) { return leaveSocket(in("alvo")) && QFile::link(in("alvo"), path); }, true, false},
      {"a plain file", "SUITE_PIPE_arquivo", [](const QString& path) { return QFile(path).open(QIODevice::WriteOnly); },
       true, false},
      {"left by a killed program, of another name", "OUTRO_PIPE_morto", leaveSocket, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.administratorOnly || administrator) {
      ASSERT_TRUE(c.make(in(c.name)));
    }
  }

  process::removeAbandonedSockets(dir.path(), QStringLiteral("SUITE_PIPE_*"));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.administratorOnly && !administrator) continue;
    struct stat entry {};
    EXPECT_EQ(::lstat(QFile::encodeName(in(c.name)).constData(), &entry) == 0, c.stays);
  }
  struct stat target {};
  EXPECT_TRUE(::lstat(QFile::encodeName(in("alvo")).constData(), &target) == 0 && S_ISSOCK(target.st_mode));
}
