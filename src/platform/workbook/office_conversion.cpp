#include "platform/workbook/office_conversion.h"

#include "platform/files/file_writing.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// One start of the suite. The suite's program is a launcher that starts the converter as a
// child of its own (LibreOffice's oosplash and soffice.bin), and ending the launcher
// leaves the converter at work: so the suite runs in a session of its own, and everything
// it started is ended with it, as a whole, whenever the call ends (cancelled, out of time,
// done, or left by an exception). While it runs, this process adopts what the launcher
// leaves behind, so that every piece of the suite is reaped here and none lingers as a
// dead entry of the process table.
class OfficeProcess {
 public:
  // `temporaries` is where the suite keeps its own temporary files (its TMPDIR).
  OfficeProcess(const QString& program, const QStringList& arguments, const QString& temporaries) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporaries);
    process_.setProcessEnvironment(environment);
    // In the child, before the suite runs: a session of its own (its process group too);
    // the signals this program blocks for itself unblocked again, so that the suite ends on
    // SIGTERM; and none of this program's open files handed on (the database engine's lock
    // files and the books are among them, and the suite must hold none of them).
    process_.setChildProcessModifier([] {
      ::setsid();
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        rlimit files{};
        const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? std::min<rlim_t>(files.rlim_cur, 65536) : 1024;
        for (rlim_t fd = 3; fd < last; ++fd) ::fcntl(int(fd), F_SETFD, FD_CLOEXEC);
      }
    });
    int already = 0;
    if (::prctl(PR_GET_CHILD_SUBREAPER, &already, 0, 0, 0) == 0 && !already)
      adopting_ = ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0;
    process_.start(program, arguments);
    if (!process_.waitForStarted(30000)) {
      const QString why = process_.errorString();
      stopAdopting();
      throw Error(QStringLiteral("Não foi possível iniciar o LibreOffice (%1): %2.").arg(program, why));
    }
    group_ = pid_t(process_.processId());
  }
  ~OfficeProcess() { end(); }
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  // Waits up to `ms` for the launcher to end; true once it has, whoever saw its end first
  // (an event handled meanwhile may have: waitForFinished then says false at once).
  bool waitForLauncher(int ms) {
    if (process_.state() == QProcess::NotRunning) return true;
    return process_.waitForFinished(ms) || process_.state() == QProcess::NotRunning;
  }
  QByteArray readAll() { return process_.readAll(); }
  bool crashed() const { return process_.exitStatus() != QProcess::NormalExit; }

  // Ends whatever of the suite still runs: SIGTERM to the whole group, SIGKILL to what is
  // left after a grace, each piece reaped. Also after the launcher ended by itself, for
  // what it left running. The suite's socket, which it removes only when it ends by itself,
  // goes once nothing of the group is left to listen on it.
  void end() {
    if (group_ > 0) {
      if (!groupGone(0)) {
        QStringList sockets = socketPathsBoundBy(group_);
        sockets.removeIf([](const QString& path) { return !isSuitesSocket(path); });
        ::kill(-group_, SIGTERM);
        bool gone = groupGone(kGraceMs);
        if (!gone) {
          ::kill(-group_, SIGKILL);
          gone = groupGone(kKilledMs);
        }
        if (gone) {
          for (const QString& path : sockets) {
            struct stat file {};
            const QByteArray name = QFile::encodeName(path);
            if (::lstat(name.constData(), &file) == 0 && S_ISSOCK(file.st_mode) && file.st_uid == ::geteuid())
              ::unlink(name.constData());
          }
        }
      }
      group_ = 0;
    }
    stopAdopting();
  }

 private:
  static constexpr int kGraceMs = 3000;
  static constexpr int kKilledMs = 5000;
  static constexpr int kStepMs = 20;

  // Whether nothing of the group is left within `ms`: the launcher reaped by QProcess, the
  // rest (adopted here) reaped here.
  bool groupGone(int ms) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      if (process_.state() != QProcess::NotRunning) {
        process_.waitForFinished(std::min<int>(kStepMs, std::max<qint64>(ms - clock.elapsed(), 0)));
      } else {
        // Only once the launcher is reaped: its status is QProcess's to take.
        while (::waitpid(-group_, nullptr, WNOHANG) > 0) {
        }
        if (::kill(-group_, 0) != 0 && errno == ESRCH) return true;
        if (clock.elapsed() < ms) ::usleep(kStepMs * 1000);
      }
      if (clock.elapsed() >= ms) return process_.state() == QProcess::NotRunning && ::kill(-group_, 0) != 0;
    }
  }
  void stopAdopting() {
    if (adopting_) ::prctl(PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0);
    adopting_ = false;
  }

  QProcess process_;
  pid_t group_ = 0;
  bool adopting_ = false;
};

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
  if (!folder_) folder_ = std::make_unique<files::TemporaryFolder>(QStringLiteral("murav-libreoffice"));
  QStringList arguments{
      QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder_->filePath(QStringLiteral("perfil"))).toString(),
      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
      QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outputFolder};
  arguments << sources;
  OfficeProcess office(program, arguments, folder_->subfolder(QStringLiteral("tmp")));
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
  while (!office.waitForLauncher(100)) {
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

QStringList socketPathsBoundBy(qint64 group) {
  // The sockets the group's processes hold open, by the number the kernel gives each...
  QSet<QByteArray> held;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number || ::getpgid(pid) != pid_t(group)) continue;
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
      std::array<char, 64> target{};
      const ssize_t length =
          ::readlink(QFile::encodeName(fds + u'/' + fd).constData(), target.data(), target.size() - 1);
      const QByteArrayView link(target.data(), std::max<ssize_t>(length, 0));
      if (link.startsWith("socket:[") && link.endsWith("]")) held.insert(link.sliced(8, link.size() - 9).toByteArray());
    }
  }
  // ...and, of those, the ones bound to a path: "Num RefCount Protocol Flags Type St Inode Path".
  QStringList paths;
  if (held.isEmpty()) return paths;
  QFile table(QStringLiteral("/proc/net/unix"));
  if (!table.open(QIODevice::ReadOnly)) return paths;
  for (const QByteArray& line : table.readAll().split('\n')) {
    // Seven fields, then the path as the rest of the line (it may hold blanks).
    QByteArrayView rest(line);
    QByteArrayView inode;
    for (int field = 0; field < 7 && !rest.isEmpty(); ++field) {
      rest = rest.trimmed();
      const qsizetype blank = rest.indexOf(' ');
      if (field == 6) inode = rest.first(blank < 0 ? rest.size() : blank);
      rest = blank < 0 ? QByteArrayView() : rest.sliced(blank + 1);
    }
    if (!rest.startsWith('/') || !held.contains(inode.toByteArray())) continue;
    const QString path = QFile::decodeName(rest.toByteArray());
    if (!paths.contains(path)) paths << path;
  }
  return paths;
}

QString convertWithOffice(const QString& source, const QString& filter, const QString& outputFolder) {
  OfficeSession session;
  return session.convert({source}, filter, outputFolder).front();
}

}  // namespace murav::workbook
