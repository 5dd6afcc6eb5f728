#pragma once

#include "platform/value/errors.h"
#include "platform/value/value.h"

#include <QString>

#include <exception>
#include <functional>

// Turning errors into Portuguese messages: the handler for every error that no code
// caught, and the translator that the edited datasets call for a refused save.
namespace murav {

// An error of the old InterBase client library, carrying its status code. The program's
// own data access never raises it; the handler still knows its messages.
class IscError : public Error {
 public:
  IscError(long code, QString message) : Error(std::move(message)), code_(code) {}
  long code() const noexcept { return code_; }

 private:
  long code_;
};

// Binds the handler to the application's unhandled-error event (the program's event
// dispatch calls `AppException` for every exception that leaves a handler).
void InstalaTratadorExcecao();
bool tratadorExcecaoInstalado();

// Hands core/database, which sits below this folder and cannot call it, what it needs of
// it: the configuration-file locator installs the handler at every call, and the main data
// module's register datasets pass a refused save's error to TrataErro. The program calls it
// before it creates the data modules.
void installDatabaseErrorHooks();

// Shows one message for an error that no code caught; never rethrows.
void AppException(const std::exception_ptr& error);
void MensagemErroIB(const IscError& error);

// Translates a database error text into Portuguese messages, one per recognised pattern.
// Ends the program (by request) on a deadlock. Always returns true.
bool TrataErro(const QString& errorText);

// What a person reads when an action failed: "Não foi possível <acao>." and, after a blank
// line, what went wrong in Portuguese. A database error is told by what it means (a record
// another user holds, a lost connection, a record that already exists or that others
// depend on, a required field left empty, a table or column the database lacks, a locked
// database, a check of the database's own in its own words); one the program cannot name
// is told as a refusal with its error code, never in the engine's English. A typed date or
// number that does not convert is told as such; the program's other errors are written in
// Portuguese and shown as they stand.
QString MensagemDeErro(const QString& acao, const std::exception& erro);
// Shows that message, with the caption given ("Erro" unless a screen's own caption holds).
void MostraErro(const QString& acao, const std::exception& erro, const QString& titulo = QStringLiteral("Erro"));

// The character after `position` (0-based) up to and including the first double quote,
// or to the end, after a line feed.
QString ExtraiAteAspas(const QString& text, qsizetype position);

// The company record's per-database SQL condition, or "" when there is none yet.
QString FiltroDB(const QString& alias, const QString& keyword);

// What the handler and the translator need of the database. By default the main data
// module's (`dm`), while it exists; setErrorServices replaces them one by one (tests), an
// empty function going back to the module's.
struct ErrorServices {
  // Closes and reopens the current year's connection (after a lost connection).
  std::function<void()> reconnect;
  // Runs a query on a fresh connection to the current year's database, as the
  // configuration names it, and closes it. Throws when it cannot.
  std::function<DataPacket(const QString& sql)> freshQuery;
  // The company record's FiltraDB.
  std::function<QString(const QString& alias, const QString& keyword)> filtraDB;
};
void setErrorServices(ErrorServices services);

}  // namespace murav
