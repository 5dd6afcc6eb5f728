#pragma once

#include <QString>

#include <exception>
#include <functional>

// The running program as the modules see it: where it lives, what it is called, and the
// ways it ends. A request to end is honoured when control returns to the event loop (also
// when the loop has not started yet); an interruption is a request to end that also closes
// every dialog and cancels the work in progress; an immediate end follows the fatal start-up
// messages and does not return.
namespace murav::program {

// The folder of the running executable, without a trailing separator. Tests may point it
// elsewhere.
QString folder();
void setFolder(const QString& path);

// The executable's file name ("murav") and the four-part version ("1.0.0.0").
QString executableName();
QString version();
// The company that supplies the program, as the main window's status bar names it.
inline const QString kFabricante = QStringLiteral("Talmeric Sistemas");

// Asks the program to end once the current handler returns.
void requestEnd();
bool endRequested();
// Clears a request and an interruption; for tests and for a fresh start of the event loop.
void clearEndRequest();
// Called by requestEnd() after it records the request (the program quits its event loop).
void setEndRequestHandler(std::function<void()> handler);

// The session ends the program (SIGTERM, SIGINT, SIGHUP): every dialog open or opened from
// now on is closed as if the person had pressed Esc, the work in progress stops at its next
// cancel point as its "Cancelar" would stop it, and the program ends with `code` (128 plus
// the signal's number, as a shell reports a process that a signal ended). Calls the
// interruption handler, then requestEnd(). For the program's own thread.
void interrupt(int code);
bool interrupted();
// The code the program ends with: the interruption's, 0 when there is none.
int endCode();
// Called by interrupt() before the request to end (the program closes its dialogs).
void setInterruptHandler(std::function<void()> handler);

// Long work (a run that writes files, an export, a print) stops at one request: its
// "Cancelar" raises it (requestStop), and so does an interruption. The work checks
// stopRequested() at every record, stops there, undoes what it had not finished and, unless
// the program is ending, tells the person kOperacaoCancelada (or its own words for it). A
// job clears the request as it begins (clearStopRequest); an interruption stays raised.
void requestStop();
bool stopRequested();
void clearStopRequest();
// What a stopped job tells the person.
inline const QString kOperacaoCancelada = QStringLiteral("Operação cancelada.");
// Raised by work that stops where it has no way out of its own (a report's next row); the
// application's error handler tells kOperacaoCancelada, or nothing when the program is
// ending.
struct Stopped : std::exception {
  const char* what() const noexcept override { return "stopped"; }
};

// Ends the program now, with the given exit code. The installed handler must not return;
// by default the process exits. Tests install a handler that throws EndedNow.
[[noreturn]] void endNow(int code = 1);
void setEndNowHandler(std::function<void(int)> handler);

struct EndedNow : std::exception {
  explicit EndedNow(int c) : code(c) {}
  const char* what() const noexcept override { return "program ended"; }
  int code;
};

}  // namespace murav::program
