#include "config_file.h"

#include "core/program/program.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace murav {
namespace {

const QString kDorvIni = QStringLiteral("DORV.INI");

// The network domain of the family's maker: its own machines keep one copy per client.
const QString kMakerDomain = QStringLiteral("TALMERIC");

std::function<QString(const QString&)>& environmentSource() {
  static std::function<QString(const QString&)> source;
  return source;
}

std::function<void()>& installOnLocate() {
  static std::function<void()> install;
  return install;
}

// The name of the folder that holds the program folder, blanks made "_".
QString clientFolderName(const QString& programFolder) {
  QString path = programFolder;
  path.replace(u' ', u'_').replace(u'\\', u'/');
  const QStringList items = path.trimmed().split(u'/');
  // The path ends with a separator, so the last item is empty and the program folder's
  // own name is the one before it.
  return items.size() > 2 ? items[items.size() - 3].trimmed() : QString();
}

// The per-user folder under APPDATA, or "" when APPDATA is blank (the program folder is
// then the only place left).
QString perUserFolder(const QString& programFolder) {
  const QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
  if (appData.trimmed().isEmpty()) return {};
  QString folder = files::joinPath(appData, QStringLiteral("Talmeric/"));
  const QString client = clientFolderName(programFolder);
  if (LeVariavelAmbiente(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == kMakerDomain && !client.isEmpty()) {
    folder += client + u'/';
  }
  return folder + QStringLiteral("DORV_8/");
}

bool terminalServices(const QString& programFolder) {
  const QString path = files::joinPath(programFolder, kDorvIni);
  return ini::readString(path, QStringLiteral("DORV"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"))
             .trimmed() == u"S";
}

// Copies the program folder's file into the per-user folder unless a copy is there
// already (the user's copy is never overwritten). True when the copy exists afterwards.
bool ensureUserCopy(const QString& programFolder, const QString& userFolder, const QString& nome) {
  if (QFileInfo::exists(files::findEntry(userFolder, nome))) return true;
  if (!QDir().mkpath(userFolder)) return false;
  const QString source = files::findEntry(programFolder, nome);
  QFile::copy(source, files::joinPath(userFolder, QFileInfo(source).fileName()));
  return QFileInfo::exists(files::findEntry(userFolder, nome));
}

}  // namespace

QString LeVariavelAmbiente(const QString& nome) {
  if (environmentSource()) return environmentSource()(nome);
  return qEnvironmentVariable(nome.toLocal8Bit().constData());
}

void setEnvironmentSource(std::function<QString(const QString&)> source) {
  environmentSource() = std::move(source);
}

void setInstallOnLocate(std::function<void()> install) { installOnLocate() = std::move(install); }

QString LocalizaIni(const QString& nome) {
  if (installOnLocate()) installOnLocate()();
  const QString programFolder = files::folderPath(program::folder());
  if (!terminalServices(programFolder)) return programFolder;
  const QString userFolder = perUserFolder(programFolder);
  if (userFolder.isEmpty()) return programFolder;
  return ensureUserCopy(programFolder, userFolder, nome) ? userFolder : programFolder;
}

QString dorvIniPath() { return files::findEntry(LocalizaIni(kDorvIni), kDorvIni); }

}  // namespace murav
