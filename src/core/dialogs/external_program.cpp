#include "external_program.h"

#include "core/program/end_signals.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace murav {
namespace {

ProgramCommand fromWords(QStringList words) {
  if (words.isEmpty()) return {};
  const QString program = words.takeFirst();
  return {program, words};
}

// Where the program's path ends in an unquoted command line: the shortest prefix that ends
// at a blank or at the end, holds a "/" and names an existing file; -1 when none does.
qsizetype programPathEnd(const QString& line) {
  for (qsizetype blank = line.indexOf(u' ');; blank = line.indexOf(u' ', blank + 1)) {
    const qsizetype end = blank < 0 ? line.size() : blank;
    const QString candidate = line.left(end);
    if (candidate.contains(u'/') && QFileInfo(candidate).isFile()) return end;
    if (blank < 0) return -1;
  }
}

}  // namespace

ProgramCommand parseCommandLine(const QString& commandLine) {
  const QString line = commandLine.trimmed();
  if (!line.startsWith(u'"')) {
    if (const qsizetype end = programPathEnd(line); end >= 0)
      return {line.left(end), QProcess::splitCommand(line.mid(end))};
  }
  return fromWords(QProcess::splitCommand(line));
}

bool ExecutaPrograma(const QString& commandLine) {
  const ProgramCommand command = parseCommandLine(commandLine);
  if (command.program.isEmpty()) return false;
  // The program started gets the ordinary signal mask, not the one that keeps this
  // program's end signals for its own thread.
  bool started = false;
  EndSignals::startingChild([&] { started = QProcess::startDetached(command.program, command.arguments); });
  return started;
}

bool AbreComProgramaPadrao(const QString& path) {
  bool opened = false;
  EndSignals::startingChild([&] { opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
  return opened;
}

}  // namespace murav
