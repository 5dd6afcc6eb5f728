// A process that holds a folder's lock, or puts a set of files in place, and is killed at a
// chosen point (it kills itself with SIGKILL: no destructor, no clean-up runs), for the tests
// of what such a kill leaves behind.
//
//   files_helper lock [--pause] <folder> <name> [<user id>]
//       takes the lock (as the user of that id, with its group of the same id and no other,
//       when one is given: the test runs as the administrator for that), prints "locked"
//       (or "held" when another holder has it, "free" when it holds nothing, or "error
//       <message>" when it cannot be taken) and waits for the test to kill it. --pause: where
//       it takes over a file it may only read, it prints "pausing" just before it removes
//       the file and waits there for a line on stdin.
//   files_helper place [--machine <name>] [--renumbered] [--hold] <staging> <folder> <moves> <name>...
//       begins placing the set <name>... from <staging> into <folder>, makes <moves> of its
//       moves and is killed. <moves>: a number of files; "<files>+<renames>", that many files
//       and then that many of the next file's renames (one is between the two renames of a
//       file that replaces an earlier one); "all", every move and the commit. --hold: instead
//       of being killed, it prints "placing" and waits for a line on stdin (a process that
//       still runs). --machine: it places as the machine <name>. --renumbered: it places as
//       a process whose number is, seen from the test, another process's (the first of its
//       namespace: 1). For those two it makes namespaces of its own, and says "error ..."
//       when the system lets it make none.

#include "platform/files/file_set.h"
#include "platform/files/folder_lock.h"
#include "platform/value/errors.h"

#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

using namespace murav::files;
using murav::files::testing::BeforeTakeover;

namespace {

// The renames left before the helper kills itself; -1 while it does not count them.
int renamesLeft = -1;

// How the first process of a namespace of process numbers, which its own SIGKILL does not
// end, ends as killed: without a destructor, with this code, which its parent turns into
// the kill.
constexpr int kKilled = 137;

[[noreturn]] void die() {
  std::raise(SIGKILL);
  ::_exit(kKilled);
}

void waitForTheTest() {
  std::string line;
  std::getline(std::cin, line);
}

// This process enters new namespaces of `kinds` (CLONE_NEWUTS, CLONE_NEWPID): the
// administrator makes them alone; another user in a namespace of users first, in which it
// keeps its own user and group.
bool enter(int kinds) {
  const uid_t user = ::geteuid();
  const gid_t group = ::getegid();
  if (::unshare(kinds) == 0) return true;
  if (::unshare(CLONE_NEWUSER | kinds) != 0) return false;
  const auto write = [](const char* file, const std::string& text) { return bool(std::ofstream(file) << text); };
  return write("/proc/self/setgroups", "deny") &&
         write("/proc/self/uid_map", std::to_string(user) + ' ' + std::to_string(user) + " 1\n") &&
         write("/proc/self/gid_map", std::to_string(group) + ' ' + std::to_string(group) + " 1\n");
}

// Ends as the process `child` ended: killed when it was.
[[noreturn]] void endAs(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == kKilled)) die();
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace

// Every rename of the program, the placing's among them, goes through here: the helper can
// be killed between any two of them.
extern "C" int rename(const char* from, const char* to) noexcept {
  if (renamesLeft == 0) die();
  if (renamesLeft > 0) --renamesLeft;
  return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  std::optional<BeforeTakeover> pause;
  if (args.size() >= 2 && args[0] == u"lock" && args[1] == u"--pause") {
    args.remove(1);
    pause.emplace([] {
      std::cout << "pausing" << std::endl;
      waitForTheTest();
    });
  }
  if ((args.size() == 3 || args.size() == 4) && args[0] == u"lock") {
    if (args.size() == 4) {
      const auto user = args[3].toUInt();
      if (::setgroups(0, nullptr) != 0 || ::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0) {
        std::cout << "error cannot become user " << user << std::endl;
        return 2;
      }
    }
    std::unique_ptr<FolderLock> lock;
    try {
      lock = FolderLock::tryLock(args[1], args[2]);
      std::cout << (!lock ? "held" : lock->holds() ? "locked" : "free") << std::endl;
    } catch (const murav::Error& e) {
      std::cout << "error " << e.message().toStdString() << std::endl;
    }
    waitForTheTest();
    return 0;
  }
  // The options of "place", before its arguments.
  int kinds = 0;
  std::string machine;
  bool hold = false;
  while (args.size() >= 2 && args[0] == u"place" && args[1].startsWith(u"--")) {
    if (args[1] == u"--machine" && args.size() >= 3) {
      kinds |= CLONE_NEWUTS;
      machine = args[2].toStdString();
      args.remove(2);
    } else if (args[1] == u"--renumbered") {
      kinds |= CLONE_NEWPID;
    } else if (args[1] == u"--hold") {
      hold = true;
    }
    args.remove(1);
  }
  if (kinds) {
    if (!enter(kinds) || (!machine.empty() && ::sethostname(machine.data(), machine.size()) != 0)) {
      std::cout << "error cannot make a namespace: " << std::strerror(errno) << std::endl;
      return 3;
    }
    // The first process of a new namespace of process numbers is the one started next.
    if (kinds & CLONE_NEWPID)
      if (const pid_t child = ::fork(); child != 0) endAs(child);
  }
  if (args.size() >= 4 && args[0] == u"place") {
    FileSetPlacement placing(args[1], args[2], args.mid(4));
    placing.begin();
    if (args[3] == u"all") {
      while (placing.step()) {
      }
      placing.commit();
    } else {
      const QStringList moves = args[3].split(u'+');
      for (int i = moves[0].toInt(); i > 0; --i) placing.step();
      if (moves.size() == 2) {
        renamesLeft = moves[1].toInt();
        placing.step();
      }
    }
    if (hold) {
      std::cout << "placing" << std::endl;
      waitForTheTest();
    }
    die();
  }
  std::cerr << "usage: files_helper lock [--pause] <folder> <name> [<user id>] | place [--machine <name>] "
               "[--renumbered] [--hold] <staging> <folder> <moves> <name>...\n";
  return 2;
}
