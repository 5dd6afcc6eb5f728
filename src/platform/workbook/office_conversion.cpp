#include "platform/workbook/office_conversion.h"

#include "platform/value/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace murav::workbook {

QString officeProgram() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

QString officePackageName() { return QStringLiteral("libreoffice-calc-nogui"); }

QStringList convertedFiles(const QString& outputFolder) {
  QStringList files;
  for (const QFileInfo& info : QDir(outputFolder).entryInfoList(QDir::Files, QDir::Name)) files << info.absoluteFilePath();
  return files;
}

QString csvEverySheetFilter() {
  return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1");
}

QString convertWithOffice(const QString& source, const QString& filter, const QString& outputFolder,
                          int timeoutSeconds) {
  const QString program = officeProgram();
  if (program.isEmpty())
    throw Error(QStringLiteral("O LibreOffice não está instalado (pacote %1): é ele que converte planilhas do "
                               "formato binário \".xls\".")
                    .arg(officePackageName()));
  if (!QDir().mkpath(outputFolder))
    throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(outputFolder));
  const QStringList before = convertedFiles(outputFolder);
  QTemporaryDir profile;
  if (!profile.isValid())
    throw Error(QStringLiteral("Não foi possível criar uma pasta temporária: %1.").arg(profile.errorString()));

  QProcess office;
  office.setProcessChannelMode(QProcess::MergedChannels);
  office.start(program, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                         QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outputFolder, source});
  if (!office.waitForStarted(30000))
    throw Error(QStringLiteral("Não foi possível iniciar o LibreOffice (%1): %2.").arg(program, office.errorString()));
  if (!office.waitForFinished(timeoutSeconds * 1000)) {
    office.kill();
    office.waitForFinished(5000);
    throw Error(QStringLiteral("O LibreOffice não terminou de converter \"%1\" em %2 segundos.").arg(source).arg(timeoutSeconds));
  }
  const QString output = QString::fromLocal8Bit(office.readAll()).trimmed();
  QStringList written;
  for (const QString& file : convertedFiles(outputFolder))
    if (!before.contains(file)) written << file;
  if (office.exitStatus() != QProcess::NormalExit || office.exitCode() != 0 || written.isEmpty())
    throw Error(QStringLiteral("O LibreOffice não converteu \"%1\" (%2): %3").arg(source, filter, output));
  return written.front();
}

}  // namespace murav::workbook
