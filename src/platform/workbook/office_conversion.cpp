#include "platform/workbook/office_conversion.h"

#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/process/process_group.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <unistd.h>

namespace murav::workbook {

QString officeProgram() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

QString officePackageName() { return QStringLiteral("libreoffice-calc-nogui"); }

QString binaryFilter() { return QStringLiteral("xls:MS Excel 97"); }
QString ooxmlFilter() { return QStringLiteral("xlsx"); }

QStringList convertedFiles(const QString& outputFolder) {
  QStringList files;
  for (const QFileInfo& info : QDir(outputFolder).entryInfoList(QDir::Files, QDir::Name)) files << info.absoluteFilePath();
  return files;
}

QString csvEverySheetFilter() {
  return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1");
}

namespace {
// "convert <source> -> <target> using filter : <filter>", printed as the suite takes a file.
bool isConversionLine(QStringView line) {
  return line.startsWith(QLatin1String("convert ")) && line.contains(QLatin1String(" -> "));
}

// What the suite prints on a run that goes well: its complaint that Java cannot be found
// (the conversion needs no Java), and the line it prints as it takes each file.
bool saysNothingOfTheFailure(const QString& line) {
  static const char* const harmless[] = {
      "warning: failed to launch javaldx",
      "javaldx:",
      "please ensure that a jvm",
      "is installed.",
      "if it is already installed then try removing",
      "fontconfig warning",
  };
  const QStringView trimmed = QStringView(line).trimmed();
  if (trimmed.isEmpty() || isConversionLine(trimmed)) return true;
  for (const char* h : harmless)
    if (trimmed.startsWith(QLatin1String(h), Qt::CaseInsensitive)) return true;
  return false;
}
}  // namespace

QString officeFailureReason(const QString& output) {
  const struct {
    const char* said;
    const char* meant;
  } known[] = {
      {"source file could not be loaded", "o LibreOffice não conseguiu abrir o arquivo (danificado ou em formato que ele não lê)"},
      {"no export filter", "o LibreOffice não tem como gravar nesse formato"},
      {"could not be written", "o LibreOffice não conseguiu gravar o arquivo convertido"},
      {"general input/output error", "o LibreOffice encontrou um erro de leitura ou gravação"},
      {"please reverify input parameters", "o LibreOffice recusou os parâmetros da conversão"},
  };
  for (const auto& k : known)
    if (output.contains(QLatin1String(k.said), Qt::CaseInsensitive)) return QString::fromUtf8(k.meant);
  QStringList said;
  for (const QString& line : output.split(u'\n'))
    if (!saysNothingOfTheFailure(line)) said << line.trimmed();
  return said.isEmpty() ? QStringLiteral("o LibreOffice terminou sem gravar o arquivo")
                        : QStringLiteral("o LibreOffice respondeu: %1").arg(said.join(u' '));
}

OfficeSession::OfficeSession(std::function<bool()> cancelled, qsizetype filesPerCall)
    : isCancelled_(std::move(cancelled)), filesPerCall_(std::max<qsizetype>(filesPerCall, 1)) {}
OfficeSession::~OfficeSession() = default;

namespace {
// Roughly what a command line may hold here, with room to spare.
constexpr qsizetype kCommandLineBudget = 100000;

// The name the suite gives the socket of a session: "OSL_PIPE_<user>_SingleOfficeIPC_<hash>".
bool isSuitesSocket(const QString& path) { return QFileInfo(path).fileName().startsWith(u"OSL_PIPE_"); }

QString extensionOf(const QString& filter) { return filter.section(u':', 0, 0); }

// The file the suite wrote for `source`: "<base>.<ext>", or for a filter that writes one
// file per sheet, the first "<base>-<sheet>.<ext>".
// A file the folder held before the call is not taken for the suite's work.
QString writtenFor(const QString& source, const QString& extension, const QString& outputFolder,
                   const QStringList& before) {
  const QString base = QFileInfo(source).completeBaseName();
  const QString plain = QDir(outputFolder).filePath(base + u'.' + extension);
  if (QFileInfo::exists(plain) && !before.contains(QFileInfo(plain).absoluteFilePath())) return plain;
  for (const QString& file : convertedFiles(outputFolder)) {
    if (before.contains(file)) continue;
    const QString name = QFileInfo(file).fileName();
    if (name.startsWith(base + u'-') && name.endsWith(u'.' + extension)) return file;
  }
  return {};
}

// The session's folder, as files::TemporaryFolder names it; the record of the group of the
// suite it runs, inside it.
const QString kSessionFolder = QStringLiteral("murav-libreoffice");
const QString kGroupRecord = QStringLiteral("grupo");

// The argument that gives the suite its profile in the session's `folder`: also what tells
// a running suite of that session from any other program.
QString profileArgument(const QString& folder) {
  return QStringLiteral("-env:UserInstallation=") +
         QUrl::fromLocalFile(files::joinPath(folder, QStringLiteral("perfil"))).toString();
}

// Where the suite binds its socket, whatever TMPDIR says.
const QString kSuitesSocketFolder = QStringLiteral("/tmp");

// What a killed run's suite may still be doing in its session's folder is ended before the
// folder is removed: it would write there again, and keep on converting for nobody. The
// socket of a suite that did not end by itself (ended here, or with its killed run) stays
// where it was bound, one a session, until it is removed here once nothing answers on it.
void endKilledSessionsSuites() {
  for (const QString& dead : files::staleTemporaries(QDir::tempPath(), kSessionFolder))
    process::endRecordedGroup(files::joinPath(dead, kGroupRecord), QFile::encodeName(profileArgument(dead)),
                              isSuitesSocket);
  process::removeAbandonedSockets(kSuitesSocketFolder,
                                  QStringLiteral("OSL_PIPE_%1_SingleOfficeIPC_*").arg(::geteuid()));
}

}  // namespace

QString OfficeSession::runOnce(const QStringList& sources, const QString& filter, const QString& outputFolder,
                               const std::function<void(qsizetype)>& started) {
  const QString program = officeProgram();
  if (program.isEmpty())
    throw Error(QStringLiteral("O LibreOffice não está instalado (pacote %1): é ele que converte planilhas do "
                               "formato binário \".xls\".")
                    .arg(officePackageName()));
  // The profile and every temporary file of the suite live in one folder of the session,
  // named so that the next session can tell it from a live one's when this process is
  // killed.
  if (!folder_) {
    endKilledSessionsSuites();
    folder_ = std::make_unique<files::TemporaryFolder>(kSessionFolder);
  }
  QStringList arguments{profileArgument(folder_->path()), QStringLiteral("--headless"), QStringLiteral("--norestore"),
                        QStringLiteral("--nolockcheck"), QStringLiteral("--convert-to"), filter,
                        QStringLiteral("--outdir"), outputFolder};
  arguments << sources;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TMPDIR"), folder_->subfolder(QStringLiteral("tmp")));
  // The suite's program is a launcher that starts the converter as a child of its own
  // (LibreOffice's oosplash and soffice.bin): the group holds them both, and everything of
  // it ends with the call (cancelled, out of time, done, or left by an exception), or soon
  // after this process when it is killed.
  process::ProcessGroup office;
  if (!office.start({program, arguments, environment, folder_->filePath(kGroupRecord), isSuitesSocket}))
    throw Error(QStringLiteral("Não foi possível iniciar o LibreOffice (%1): %2.").arg(program, office.errorString()));
  // A generous limit that grows with the work: the suite converts a small workbook in a
  // fraction of a second once started, but starting it on a busy machine has taken minutes.
  // A person who will not wait cancels.
  const qint64 limit = (600 + 10 * qint64(sources.size())) * 1000;
  QElapsedTimer clock;
  clock.start();
  QString output;
  qsizetype taken = 0;
  // The suite announces each file as it takes it: that is how far the call is.
  const auto read = [&] {
    output += QString::fromLocal8Bit(office.readAll());
    qsizetype now = 0;
    for (const QStringView line : QStringView(output).split(u'\n'))
      if (isConversionLine(line.trimmed())) ++now;
    if (now != taken && started) started(now);
    taken = now;
  };
  while (!office.waitForLeader(100)) {
    read();
    if (isCancelled_ && isCancelled_()) {
      cancelled_ = true;
      office.end();
      return {};
    }
    if (clock.elapsed() > limit) {
      office.end();
      throw Error(QStringLiteral("O LibreOffice não terminou de converter %1 planilha(s) em %2 segundos; a conversão "
                                 "foi interrompida.")
                      .arg(sources.size())
                      .arg(limit / 1000));
    }
  }
  read();
  const bool crashed = office.crashed();
  office.end();
  if (crashed) output += QStringLiteral("\n(o LibreOffice terminou de forma anormal)");
  return output;
}

QStringList OfficeSession::convert(const QStringList& sources, const QString& filter, const QString& outputFolder,
                                   const QStringList& names, const Progress& progress) {
  if (sources.isEmpty()) return {};
  if (!QDir().mkpath(outputFolder))
    throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(outputFolder));
  const QStringList before = convertedFiles(outputFolder);
  const QString extension = extensionOf(filter);
  const qsizetype total = sources.size();
  QStringList written(total);
  // Told as the suite takes files and as each is found written: never backwards.
  qsizetype done = 0, told = -1;
  const auto tell = [&](qsizetype converted) {
    converted = std::min(converted, total);
    if (converted <= told) return;
    told = converted;
    if (progress) progress(converted, total);
  };
  tell(0);
  qsizetype first = 0;
  while (first < total) {
    // The next call: up to filesPerCall_ files, as many as the command line holds.
    qsizetype end = first, length = 0;
    while (end < total && end - first < filesPerCall_ &&
           (end == first || length + sources[end].size() + 1 <= kCommandLineBudget))
      length += sources[end++].size() + 1;
    QList<qsizetype> todo;
    for (qsizetype i = first; i < end; ++i) todo << i;
    // The suite may stop part way through a call and leave the rest undone: what a call
    // left is handed over again together while calls get somewhere; after a call that
    // converted none of several files, the first of them goes alone. A file that fails
    // on its own fails the run.
    bool alone = false;
    while (!todo.isEmpty()) {
      const QList<qsizetype> call = alone ? todo.mid(0, 1) : todo;
      QStringList files;
      for (qsizetype i : call) files << sources[i];
      // The file the suite has just taken is not done yet.
      const QString said = runOnce(files, filter, outputFolder,
                                   [&](qsizetype taken) { tell(done + std::max<qsizetype>(taken - 1, 0)); });
      if (cancelled_) return {};
      QList<qsizetype> missed;
      for (qsizetype i : call) {
        const QString file = writtenFor(sources[i], extension, outputFolder, before);
        if (file.isEmpty()) {
          missed << i;
        } else {
          written[i] = file;
          tell(++done);
        }
      }
      if (call.size() == 1 && !missed.isEmpty())
        throw Error(QStringLiteral("Não foi possível converter a planilha \"%1\": %2.")
                        .arg(missed.front() < names.size() ? names[missed.front()] : sources[missed.front()],
                             officeFailureReason(said)));
      alone = missed.size() == call.size();
      todo = missed + todo.mid(call.size());
    }
    first = end;
  }
  return written;
}

QString convertWithOffice(const QString& source, const QString& filter, const QString& outputFolder) {
  OfficeSession session;
  return session.convert({source}, filter, outputFolder).front();
}

}  // namespace murav::workbook
