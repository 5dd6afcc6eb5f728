// A process that holds a folder's lock, or puts a set of files in place, and is killed at a
// chosen point (it kills itself with SIGKILL: no destructor, no clean-up runs), for the tests
// of what such a kill leaves behind.
//
//   files_helper lock <folder> <name> [<user id>]
//       takes the lock (as the user of that id, with its group of the same id and no other,
//       when one is given: the test runs as the administrator for that), prints "locked"
//       (or "held" when another holder has it, "free" when it holds nothing, or "error
//       <message>" when it cannot be taken) and waits for the test to kill it.
//   files_helper place <staging> <folder> <moves> <name>...
//       begins placing the set <name>... from <staging> into <folder>, makes <moves> of its
//       moves ("all": every move and the commit) and is killed.

#include "platform/files/file_set.h"
#include "platform/files/folder_lock.h"
#include "platform/value/errors.h"

#include <QString>
#include <QStringList>

#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <grp.h>
#include <unistd.h>

using namespace murav::files;

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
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
    std::string line;
    std::getline(std::cin, line);
    return 0;
  }
  if (args.size() >= 4 && args[0] == u"place") {
    FileSetPlacement placing(args[1], args[2], args.mid(4));
    placing.begin();
    if (args[3] == u"all") {
      while (placing.step()) {
      }
      placing.commit();
    } else {
      for (int i = args[3].toInt(); i > 0; --i) placing.step();
    }
    std::raise(SIGKILL);
  }
  std::cerr << "usage: files_helper lock <folder> <name> [<user id>] | place <staging> <folder> <moves> <name>...\n";
  return 2;
}
