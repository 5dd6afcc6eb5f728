#include "program_process.h"

#include "application.h"
#include "core/base/app_exception.h"
#include "core/program/end_signals.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "core/dialogs/message_box_person.h"
#include "platform/db/connection.h"
#include "platform/text/formats.h"
#include "platform/widgets/column_fit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace murav {
namespace {

// Qt keeps its per-session files (sockets, locks) in the folder XDG_RUNTIME_DIR names; a
// session without one (a terminal through su, a bare X server) would make every start warn
// in English and fall back on its own. The program makes that same private folder and
// names it, so nothing needs saying.
void garantePastaDeSessao() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
  const QByteArray pasta = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(geteuid());
  ::mkdir(pasta.constData(), 0700);
  struct stat info {};
  if (::lstat(pasta.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) return;
  if ((info.st_mode & 0777) != 0700 && ::chmod(pasta.constData(), 0700) != 0) return;
  qputenv("XDG_RUNTIME_DIR", pasta);
}

}  // namespace

int executaProcesso(int& argc, char** argv, const std::function<int(MuravApplication&)>& programa) {
  EndSignals::blockInEveryThread();
  garantePastaDeSessao();
  text::fixSystemLocaleEnvironment();
  MuravApplication app(argc, argv);
  widgets::fitEveryListsColumns(&app);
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
