#include "program_caption.h"

#include "core/program/program.h"
#include "platform/files/paths.h"
#include "platform/text/formats.h"

#include <QFileInfo>

namespace murav {

QString VersaoExecutavel() { return program::version(); }

QString TituloJanelaPrincipal() {
  // The date tells the person which build runs, so it is the running program's own file
  // (followed through a link to the real one).
  const QFileInfo programa(files::findEntry(program::folder(), program::executableName()));
  if (!programa.isFile()) return QString::fromUtf16(kCaptionPadrao);
  return QStringLiteral("DORV 8.0 - MODULO MURAV - Atualizado dia ") +
         text::formatDateTime(u"ddddd tt", programa.lastModified()) + QStringLiteral("   Versão : ") +
         VersaoExecutavel();
}

}  // namespace murav
