#pragma once

#include <QString>
#include <QStringList>

// Starting another program without waiting for it.
namespace murav {

// A command line taken apart into the program and its arguments.
struct ProgramCommand {
  QString program;
  QStringList arguments;
  bool operator==(const ProgramCommand&) const = default;
};

// How a command line is read. A program path may hold blanks without quotes (callers
// paste the editor's path as configured, then a blank and the quoted file), so:
// - a line starting with a double quote is split by the shell-like quoting rules;
// - otherwise the shortest prefix that ends at a blank (or the end), holds a "/" and names
//   an existing file is the program, and the rest is split by the quoting rules;
// - when no prefix does, the first word is the program (a bare name is looked up on the
//   PATH).
ProgramCommand parseCommandLine(const QString& commandLine);

// Starts the command line as a new process and does not wait for it; true when the
// process started.
bool ExecutaPrograma(const QString& commandLine);

// Hands the file to the desktop, which opens it with the program it has for files of its
// kind (as a double click in the file manager would); true when the desktop took it. The
// program started gets the ordinary signal mask, as with ExecutaPrograma.
bool AbreComProgramaPadrao(const QString& path);

}  // namespace murav
