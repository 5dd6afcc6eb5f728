#include "program_process.h"

#include "application.h"
#include "core/base/app_exception.h"
#include "core/program/end_signals.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "core/dialogs/message_box_person.h"
#include "platform/db/connection.h"
#include "platform/text/formats.h"

namespace murav {

int executaProcesso(int& argc, char** argv, const std::function<int(MuravApplication&)>& programa) {
  EndSignals::blockInEveryThread();
  MuravApplication app(argc, argv);
  text::fixProcessLocale();
  MessageBoxPerson pessoa;
  const PersonScope escopo(pessoa);
  program::setEndNowHandler([](int code) { throw program::EndedNow(code); });
  const EndSignals sinais({db::cancelRunningStatements, db::connecting});
  int codigo = 1;
  try {
    codigo = programa(app);
  } catch (const program::EndedNow& fim) {
    codigo = fim.code;
  } catch (...) {
    // A start-up that failed outside the steps that handle their own errors is still
    // explained, never a crash.
    AppException(std::current_exception());
  }
  return program::interrupted() ? program::endCode() : codigo;
}

}  // namespace murav
