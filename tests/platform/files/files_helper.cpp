// A process that holds a folder's lock, or puts a set of files in place, and is killed at a
// chosen point (it kills itself with SIGKILL: no destructor, no clean-up runs), for the tests
// of what such a kill leaves behind.
//
//   files_helper lock <folder> <name>
//       takes the lock, prints "locked" (or "held" when another holder has it) and waits
//       for the test to kill it.
//   files_helper place <staging> <folder> <moves> <name>...
//       begins placing the set <name>... from <staging> into <folder>, makes <moves> of its
//       moves ("all": every move and the commit) and is killed.

#include "platform/files/file_set.h"
#include "platform/files/folder_lock.h"

#include <QString>
#include <QStringList>

#include <csignal>
#include <iostream>
#include <string>

using namespace murav::files;

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (args.size() == 3 && args[0] == u"lock") {
    const auto lock = FolderLock::tryLock(args[1], args[2]);
    std::cout << (lock ? "locked" : "held") << std::endl;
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
  std::cerr << "usage: files_helper lock <folder> <name> | place <staging> <folder> <moves> <name>...\n";
  return 2;
}
