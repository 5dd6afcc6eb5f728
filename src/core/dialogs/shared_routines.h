#pragma once

#include "core/base/person.h"

#include <QString>
#include <QStringList>

// Small routines the screens share: a message dialog whose answer nobody reads, the help
// file, and starting another program without waiting for it.
namespace murav {

// The kinds of message dialog. The caption follows the kind: "Atenção" for warnings and
// information, "Erro" for errors, "Confirmação" for confirmations, "MURAV" otherwise.
enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// Shows a message dialog through the person and discards the answer.
void MostraMensagem(const QString& text, DialogType type, Buttons buttons = Buttons::Ok);

// The family's help file, looked up in the program folder without regard to case.
inline constexpr char16_t kHelpFileName[] = u"DORV9.chm";

// Opens the help file, or warns that it is missing. The file is handed to the desktop's
// viewer; desktop viewers open a compiled help file at its start, so the topic
// ("::/IDH_Topic30.htm") only names what the screen asked for.
void AbreAjuda(const QString& topic);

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
