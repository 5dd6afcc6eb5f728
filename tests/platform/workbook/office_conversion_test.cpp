#include "platform/files/file_writing.h"
#include "platform/process/process_group.h"
#include "platform/value/errors.h"
#include "platform/workbook/office_conversion.h"
#include "platform/workbook/template_workbook.h"
#include "support/compound_container.h"
#include "support/file_bytes.h"
#include "support/processes.h"
#include "support/unix_sockets.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace murav;
using namespace murav::workbook;
using murav::testing::childrenOf;
using murav::testing::processesNaming;
using murav::testing::readBytes;
using murav::testing::runs;
using murav::testing::waitFor;
using murav::testing::writeBytes;

namespace {

// A stand-in for the office suite, found first on the search path: it takes the suite's
// arguments, "converts" a file by copying it under the filter's extension, announces each
// file as the suite does, and prints the suite's harmless Java warning on every run. Each
// call is logged as one line of the files it was given. A few names make it misbehave:
// "para-uma-vez" stops the call there the first time (the rest undone, as the suite has
// been seen to do), "ilegivel" is refused as the suite refuses a damaged file, "mudo" is
// skipped without a word, "lento" takes a second. Before each file it makes a temporary
// folder in TMPDIR, removed when the file is done, and notes its process number, its group
// and session, its blocked signals and its open files in "<name>.pid", ".grupo",
// ".bloqueados" and ".abertos" (and the number of a child it starts in "<name>.filho").
// A few more names play the suite's ways of ending: "na-checagem" ends once the file "vai"
// exists beside it; "deixa-filho" starts a child that keeps writing to TMPDIR (making it
// again when it is gone, as the converter does) and ignores SIGTERM, and ends at once, as
// the launcher leaving the converter behind; "espera-filho" starts that child and waits for
// it, as the launcher waiting for the converter; "eterno" never ends. MODO_SUITE, when set,
// names the way for every file.
const char kStandIn[] = R"sh(#!/bin/sh
here=$(dirname "$0")
while [ $# -gt 0 ]; do
  case "$1" in
    --convert-to) ext=${2%%:*}; shift 2;;
    --outdir) out=$2; shift 2;;
    -*) shift;;
    *) break;;
  esac
done
echo "Warning: failed to launch javaldx - java may not function correctly"
line=""
for f in "$@"; do line="$line $(basename "$f")"; done
echo "${line# }" >> "$here/chamadas.txt"
for f in "$@"; do
  base=$(basename "$f"); base=${base%.*}
  case "$base" in
    *para-uma-vez*) if [ ! -e "$f.parou" ]; then : > "$f.parou"; exit 0; fi;;
    *ilegivel*) echo "Error: source file could not be loaded"; continue;;
    *mudo*) continue;;
    *lento*) sleep 1;;
  esac
  # As the suite does, a folder of its own among the temporary files while it works.
  mkdir -p "${TMPDIR:-/tmp}/lu$$.tmp"
  echo $$ > "$here/$base.pid"
  cut -d' ' -f5,6 /proc/$$/stat > "$here/$base.grupo"
  grep SigBlk /proc/$$/status | tr -d ' \t' > "$here/$base.bloqueados"
  for fd in /proc/$$/fd/*; do readlink "$fd"; done > "$here/$base.abertos"
  # What the converter does while it works, which keeps its temporary files up to date.
  filho() { (trap '' TERM; while :; do mkdir -p "${TMPDIR:-/tmp}"; echo > "${TMPDIR:-/tmp}/filho-$base"; sleep 0.1; done) & echo $! > "$here/$base.filho"; }
  case "${MODO_SUITE:-$base}" in
    *na-checagem*) while [ ! -e "$here/vai" ]; do sleep 0.05; done;;
    *deixa-filho*) filho;;
    *espera-filho*) filho; wait;;
    *eterno*) while :; do sleep 1; done;;
  esac
  echo "convert $f -> $out/$base.$ext using filter : $ext"
  cp "$f" "$out/$base.$ext"
  rmdir "${TMPDIR:-/tmp}/lu$$.tmp"
done
)sh";

class OfficeConversion : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QTemporaryDir suite;
  QByteArray path = qgetenv("PATH");

  void SetUp() override {
    const QString program = QDir(suite.path()).filePath(QStringLiteral("soffice"));
    writeBytes(program, kStandIn);
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(suite.path()) + ':' + path);
    ASSERT_EQ(officeProgram(), program);
  }
  void TearDown() override { qputenv("PATH", path); }

  // Source files with these base names, each with content of its own.
  QStringList sources(const QStringList& bases) {
    QStringList files;
    for (const QString& base : bases) {
      files << dir.filePath(base + QStringLiteral(".xlsx"));
      writeBytes(files.last(), "planilha " + base.toUtf8());
    }
    return files;
  }
  QStringList calls() const {
    return QString::fromUtf8(readBytes(QDir(suite.path()).filePath(QStringLiteral("chamadas.txt"))))
        .split(u'\n', Qt::SkipEmptyParts);
  }
  QString out() const { return dir.filePath(QStringLiteral("saida")); }
};

}  // namespace

TEST_F(OfficeConversion, FilesGoInCallsOfTheSessionsSizeAndWhatACallLeftUndoneIsRetriedAlone) {
  const QStringList files = sources({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c-para-uma-vez"),
                                     QStringLiteral("d"), QStringLiteral("e")});
  OfficeSession session({}, 2);
  QList<std::pair<qsizetype, qsizetype>> told;
  const QStringList written =
      session.convert(files, binaryFilter(), out(), {},
                      [&](qsizetype done, qsizetype total) { told.append({done, total}); });

  // The second call stopped at its first file: both of its files were handed over again,
  // each on its own, before the last call.
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("a.xlsx b.xlsx"), QStringLiteral("c-para-uma-vez.xlsx d.xlsx"),
                                  QStringLiteral("c-para-uma-vez.xlsx"), QStringLiteral("d.xlsx"),
                                  QStringLiteral("e.xlsx")}));
  ASSERT_EQ(written.size(), files.size());
  for (qsizetype i = 0; i < files.size(); ++i) {
    EXPECT_EQ(written[i], QDir(out()).filePath(QFileInfo(files[i]).completeBaseName() + QStringLiteral(".xls")));
    EXPECT_EQ(readBytes(written[i]), readBytes(files[i]));
  }
  // Progress only goes forward, from nothing to the whole.
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.first(), std::make_pair(qsizetype(0), qsizetype(5)));
  EXPECT_EQ(told.last(), std::make_pair(qsizetype(5), qsizetype(5)));
  for (qsizetype i = 1; i < told.size(); ++i) EXPECT_LE(told[i - 1].first, told[i].first);
}

TEST_F(OfficeConversion, WhatACallLeftUndoneGoesBackTogetherAndProgressNeverGoesBack) {
  const QStringList files = sources({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                     QStringLiteral("d-para-uma-vez"), QStringLiteral("e")});
  OfficeSession session({}, 5);
  QList<qsizetype> told;
  const QStringList written = session.convert(files, binaryFilter(), out(), {},
                                              [&](qsizetype done, qsizetype) { told.append(done); });

  // The first call stopped after three of its five files: the two it left go back in one
  // call, not in a start of the suite each.
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("a.xlsx b.xlsx c.xlsx d-para-uma-vez.xlsx e.xlsx"),
                                  QStringLiteral("d-para-uma-vez.xlsx e.xlsx")}));
  ASSERT_EQ(written.size(), files.size());
  for (qsizetype i = 0; i < files.size(); ++i) EXPECT_EQ(readBytes(written[i]), readBytes(files[i]));
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.first(), 0);
  EXPECT_EQ(told.last(), 5);
  for (qsizetype i = 1; i < told.size(); ++i) EXPECT_LT(told[i - 1], told[i]) << "step " << i;
}

TEST_F(OfficeConversion, AFileTheSuiteMissesTwiceStopsTheWorkNamedWithWhatTheSuiteSaid) {
  const struct {
    const char* base;
    QString reason;
  } cases[] = {
      {"ilegivel", QStringLiteral("o LibreOffice não conseguiu abrir o arquivo (danificado ou em formato que ele não lê)")},
      // Its Java warning says nothing of the failure and is not shown.
      {"mudo", QStringLiteral("o LibreOffice terminou sem gravar o arquivo")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    QFile::remove(QDir(suite.path()).filePath(QStringLiteral("chamadas.txt")));
    const QStringList files = sources({QStringLiteral("antes"), QString::fromLatin1(c.base), QStringLiteral("depois")});
    OfficeSession session;
    try {
      session.convert(files, binaryFilter(), out() + QString::fromLatin1(c.base),
                      {QStringLiteral("Um.xls"), QStringLiteral("Licitacao_por_lotes_2024_7.xls"), QStringLiteral("Tres.xls")});
      ADD_FAILURE() << "a file was not converted, and no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(),
                QStringLiteral("Não foi possível converter a planilha \"Licitacao_por_lotes_2024_7.xls\": %1.").arg(c.reason));
    }
    const QString missed = QString::fromLatin1(c.base) + QStringLiteral(".xlsx");
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("antes.xlsx ") + missed + QStringLiteral(" depois.xlsx"), missed}));
  }
}

TEST_F(OfficeConversion, ACancelStopsTheSuiteAndNoFurtherCallIsMade) {
  const QStringList files =
      sources({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c-lento"), QStringLiteral("d"), QStringLiteral("e")});
  // The person cancels while the second call works.
  OfficeSession session([&] { return calls().size() >= 2; }, 2);
  EXPECT_TRUE(session.convert(files, binaryFilter(), out()).isEmpty());
  EXPECT_TRUE(session.wasCancelled());
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("a.xlsx b.xlsx"), QStringLiteral("c-lento.xlsx d.xlsx")}));
  EXPECT_FALSE(QFile::exists(QDir(out()).filePath(QStringLiteral("c-lento.xls"))));
}

// A suite that the system cannot start is told, with the system's reason, as a failure of
// the work; and what was made to watch over it goes with it, leaving no process behind.
TEST_F(OfficeConversion, ASuiteThatCannotStartIsToldWithTheSystemsReason) {
  const QString program = officeProgram();
  writeBytes(program, "#!/nao/existe/sh\n");
  try {
    OfficeSession().convert(sources({QStringLiteral("a")}), binaryFilter(), out());
    ADD_FAILURE() << "the suite did not start, and no error";
  } catch (const Error& e) {
    const QString told = QStringLiteral("Não foi possível iniciar o LibreOffice (%1): ").arg(program);
    EXPECT_TRUE(e.message().startsWith(told) && e.message().size() > told.size() + 1) << e.what();
  }
  EXPECT_EQ(murav::testing::childrenOf(::getpid()), QList<qint64>());
}

namespace {

// The stand-in's ways of ending, each in a TMPDIR of the test's own: what the suite leaves
// there and what it starts are looked for once the session is over.
class OfficeEnding : public OfficeConversion {
 protected:
  QTemporaryDir temporarios;
  QByteArray tmpdir = qgetenv("TMPDIR");

  void SetUp() override {
    OfficeConversion::SetUp();
    qputenv("TMPDIR", QFile::encodeName(temporarios.path()));
    ASSERT_EQ(QDir::tempPath(), QDir::cleanPath(temporarios.path()));
  }
  void TearDown() override {
    // What the old way of stopping left running goes now, not with the next test.
    for (const qint64 pid : noted(QStringLiteral("*.pid")) + noted(QStringLiteral("*.filho"))) endIfOurs(pid);
    if (tmpdir.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", tmpdir);
    OfficeConversion::TearDown();
  }
  // What the stand-in noted in its files of the given pattern, as numbers.
  QList<qint64> noted(const QString& pattern) const {
    QList<qint64> numbers;
    for (const QFileInfo& f : QDir(suite.path()).entryInfoList({pattern}, QDir::Files))
      numbers << readBytes(f.absoluteFilePath()).trimmed().toLongLong();
    return numbers;
  }
  QStringList inTmpdir() const {
    return QDir(temporarios.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  QString note(const QString& name) const {
    return QString::fromLatin1(readBytes(QDir(suite.path()).filePath(name)).trimmed());
  }
  static bool gone(qint64 pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }
  // Kills the process, with its group when it leads one, if it is still a stand-in of this
  // test (a number noted earlier may be another process's by now).
  void endIfOurs(qint64 pid) const {
    if (pid <= 0 || !readBytes(QStringLiteral("/proc/%1/cmdline").arg(pid)).contains(QFile::encodeName(suite.path())))
      return;
    ::kill(-pid_t(pid), SIGKILL);
    ::kill(pid_t(pid), SIGKILL);
  }
  // The entries of the test's TMPDIR, by name.
  std::string leftInTmpdir() const { return inTmpdir().join(u' ').toStdString(); }
};

}  // namespace

// The wait on the suite ends as the suite ends, also when the suite's end was seen while
// the cancel check let the program's events run: a finished suite is never waited on
// again and again. And the suite runs in a session of its own, with the signals this
// program blocks for itself unblocked, holding none of the program's open files (as the
// database engine's lock files).
TEST_F(OfficeEnding, TheWaitEndsWithTheSuiteWhoeverSawItsEnd) {
  const QString held = dir.filePath(QStringLiteral("fb_lock_do_programa"));
  const int heldFile = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CREAT, 0600);  // no O_CLOEXEC
  ASSERT_GE(heldFile, 0);
  const auto closeHeld = qScopeGuard([&] { ::close(heldFile); });
  // The program blocks the session's end signals in every thread; the suite must not inherit that.
  sigset_t ends, before;
  sigemptyset(&ends);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ends, signal);
  pthread_sigmask(SIG_BLOCK, &ends, &before);
  const auto restore = qScopeGuard([&] { pthread_sigmask(SIG_SETMASK, &before, nullptr); });
  const struct {
    const char* base;
  } cases[] = {{"de-uma-vez"}, {"na-checagem"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    const QString base = QString::fromLatin1(c.base);
    int checks = 0, afterTheEnd = 0;
    bool ended = false;
    OfficeSession session([&] {
      ++checks;
      if (ended) return ++afterTheEnd > 200;  // the old wait went round until its limit: give up
      const QString pidFile = QDir(suite.path()).filePath(base + QStringLiteral(".pid"));
      if (!QFile::exists(pidFile)) return false;
      // The suite is told to end, and its end is seen here, by the program's events.
      writeBytes(QDir(suite.path()).filePath(QStringLiteral("vai")), "");
      const QString entry = QStringLiteral("/proc/%1").arg(note(base + QStringLiteral(".pid")));
      QElapsedTimer clock;
      clock.start();
      while (QFileInfo::exists(entry) && clock.elapsed() < 60000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
      }
      ended = !QFileInfo::exists(entry);
      return false;
    });
    const QStringList written = session.convert(sources({base}), binaryFilter(), out());
    EXPECT_FALSE(session.wasCancelled());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(QFileInfo(written[0]).fileName(), base + QStringLiteral(".xls"));
    if (base == u"na-checagem") {
      EXPECT_TRUE(ended) << "the stand-in did not end during the check";
    }
    EXPECT_EQ(afterTheEnd, 0) << "checks after the suite had ended (" << checks << " in all)";
    const QString pid = note(base + QStringLiteral(".pid"));
    EXPECT_EQ(note(base + QStringLiteral(".grupo")), pid + u' ' + pid) << "its own group and session";
    EXPECT_EQ(note(base + QStringLiteral(".bloqueados")), QStringLiteral("SigBlk:0000000000000000"));
    EXPECT_FALSE(note(base + QStringLiteral(".abertos")).contains(held)) << note(base + QStringLiteral(".abertos")).toStdString();
  }
}

// Whatever the suite started ends with the call: what the launcher left running when it
// ended by itself, and, on a cancel, the launcher and what it waits for, a child that
// ignores SIGTERM included. Nothing of the suite is left in TMPDIR once the session is over.
TEST_F(OfficeEnding, EverythingTheSuiteStartedEndsWithTheCallAndLeavesNothingBehind) {
  const struct {
    const char* base;
    bool cancel;  // once the stand-in has started (and its child, when it has one)
  } cases[] = {
      {"deixa-filho", false},
      {"espera-filho", true},
      {"eterno", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    const QString base = QString::fromLatin1(c.base);
    {
      OfficeSession session([&] {
        const bool started = QFile::exists(QDir(suite.path()).filePath(base + QStringLiteral(".pid"))) &&
                             (base == u"eterno" || QFile::exists(QDir(suite.path()).filePath(base + QStringLiteral(".filho"))));
        return c.cancel && started;
      });
      const QStringList written = session.convert(sources({base}), binaryFilter(), out());
      EXPECT_EQ(session.wasCancelled(), c.cancel);
      EXPECT_EQ(written.size(), c.cancel ? 0 : 1);
      // Gone and reaped as the call returns, not later.
      const QList<qint64> started = noted(base + QStringLiteral(".pid")) + noted(base + QStringLiteral(".filho"));
      ASSERT_EQ(started.size(), base == u"eterno" ? 1 : 2);
      for (const qint64 pid : started) EXPECT_TRUE(gone(pid)) << "process " << pid << " is still there";
    }
    EXPECT_EQ(leftInTmpdir(), "");
  }
}

// A killed program's session folder (the suite's profile and temporary files) is removed
// by the next session; a live program's stays. So is the socket of this user's suite that
// nothing answers on any more (the suite removes it only when it ends by itself), in the
// system's temporary folder where the suite binds it; one a suite answers on stays.
TEST_F(OfficeEnding, TheNextSessionRemovesWhatAKilledOnesSuiteLeft) {
  const auto sessionFolderOf = [&](qint64 pid) {
    const QString ours = files::temporaryBeside(temporarios.path(), QStringLiteral("murav-libreoffice"));
    QStringList parts = ours.split(u'-');
    parts[parts.size() - 2] = QString::number(pid);
    return parts.join(u'-');
  };
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const QString killed = sessionFolderOf(child);
  const QString live = sessionFolderOf(::getppid());
  for (const QString& folder : {killed, live}) {
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/perfil/user")));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/tmp/lu1.tmp")));
    writeBytes(folder + QStringLiteral("/tmp/lu1.tmp/x"), "x");
  }
  const auto socket = [](const char* session) {
    return QStringLiteral("/tmp/OSL_PIPE_%1_SingleOfficeIPC_%2%3")
        .arg(::geteuid())
        .arg(QLatin1String(session))
        .arg(::getpid());
  };
  const QString deadSocket = socket("morta"), liveSocket = socket("viva");
  const int listening = murav::testing::bindSocket(liveSocket, true);
  const auto removeSockets = qScopeGuard([&] {
    ::close(listening);
    QFile::remove(liveSocket);
    QFile::remove(deadSocket);
  });
  ASSERT_GE(listening, 0);
  ASSERT_TRUE(murav::testing::leaveSocket(deadSocket));
  {
    OfficeSession session;
    ASSERT_EQ(session.convert(sources({QStringLiteral("a")}), binaryFilter(), out()).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(live + QStringLiteral("/tmp/lu1.tmp/x")));
    EXPECT_FALSE(QFileInfo::exists(deadSocket));
    EXPECT_TRUE(QFileInfo::exists(liveSocket));
  }
  EXPECT_EQ(leftInTmpdir(), QFileInfo(live).fileName().toStdString());
}

// A run killed while the suite converts for it: the suite (the launcher and the converter it
// waits for, which ignores SIGTERM) is ended within seconds all the same. When even that was
// prevented (whatever else the run started killed too), the next run's start ends the suite
// before it removes the killed run's folders, where the suite would go on writing. Either
// way the next run leaves nothing of the killed one behind.
TEST_F(OfficeEnding, AKilledRunsSuiteDoesNotOutliveItAndItsFoldersGoWithTheNextRun) {
  // A whole binary container with a workbook stream: the run hands it to the suite.
  const QString modelo = dir.filePath(QStringLiteral("modelo.xls"));
  writeBytes(modelo, murav::testing::container(QStringLiteral("Workbook"), 300));
  const struct {
    const char* what;
    bool allButTheSuiteKilled;
  } cases[] = {{"the run killed", false}, {"the run and all it started but the suite killed", true}};
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The notes of the case before, and whatever of it a failure there left running.
    for (const qint64 pid : noted(QStringLiteral("0.*"))) endIfOurs(pid);
    for (const QString& entry : QDir(suite.path()).entryList({QStringLiteral("0.*")}, QDir::Files))
      QFile::remove(QDir(suite.path()).filePath(entry));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MODO_SUITE"), QStringLiteral("espera-filho"));
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(MURAV_WORKBOOK_RUN_DRIVER), {modelo});
    ASSERT_TRUE(run.waitForStarted());
    // The run's template copy is "0.xls": the suite notes its number as it starts on it, and
    // its converter's.
    ASSERT_TRUE(waitFor([&] { return noted(QStringLiteral("0.filho")).value(0) > 0 || run.waitForFinished(0); }))
        << "the suite never started its converter";
    ASSERT_EQ(run.state(), QProcess::Running) << run.readAllStandardError().toStdString();
    const QList<qint64> suitePids = {note(QStringLiteral("0.pid")).toLongLong(), note(QStringLiteral("0.filho")).toLongLong()};
    if (c.allButTheSuiteKilled)
      for (const qint64 child : childrenOf(run.processId()))
        if (child != suitePids[0]) ::kill(pid_t(child), SIGKILL);
    ::kill(pid_t(run.processId()), SIGKILL);
    run.waitForFinished();
    const auto suiteRuns = [&] {
      return std::any_of(suitePids.begin(), suitePids.end(),
                         [&](qint64 pid) { return runs(pid, QFile::encodeName(suite.path())); });
    };
    if (c.allButTheSuiteKilled)
      ASSERT_TRUE(suiteRuns()) << "nothing was left to end the suite";
    else
      EXPECT_TRUE(waitFor([&] { return !suiteRuns(); })) << "the suite outlived the killed run";
    const QStringList left = inTmpdir();
    ASSERT_EQ(left.size(), 2) << leftInTmpdir();
    {
      WorkbookRun next;
      OfficeSession session;
      ASSERT_EQ(session.convert(sources({QStringLiteral("a")}), binaryFilter(), out() + QString::number(index++)).size(), 1);
      EXPECT_FALSE(suiteRuns()) << "the next run left the killed run's suite at work";
      const QStringList now = inTmpdir();
      EXPECT_EQ(now.size(), 2) << leftInTmpdir();
      for (const QString& dead : left) EXPECT_FALSE(now.contains(dead)) << dead.toStdString();
    }
    EXPECT_EQ(leftInTmpdir(), "");
  }
}

namespace {

// The suite itself, where it is installed, in a TMPDIR of the test's own, and held at work
// with its socket open (suite_hold), so that it is found so whatever the machine's speed.
class OfficeSuiteStopped : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QTemporaryDir temporarios;
  QByteArray tmpdir = qgetenv("TMPDIR");
  QByteArray preload = qgetenv("LD_PRELOAD");

  void SetUp() override {
    if (officeProgram().isEmpty())
      GTEST_SKIP() << "LibreOffice (" << officePackageName().toStdString() << ") is not installed";
    qputenv("TMPDIR", QFile::encodeName(temporarios.path()));
    qputenv("LD_PRELOAD", MURAV_SUITE_HOLD);
  }
  void TearDown() override {
    // What a failed test left running goes now.
    for (const qint64 pid : suiteProcesses()) ::kill(pid_t(pid), SIGKILL);
    for (const auto& [name, value] : {std::pair{"TMPDIR", tmpdir}, std::pair{"LD_PRELOAD", preload}}) {
      if (value.isNull()) qunsetenv(name);
      else qputenv(name, value);
    }
  }
  QString source() const {
    const QString file = dir.filePath(QStringLiteral("linhas.csv"));
    writeBytes(file, "1;um\n2;dois\n");
    return file;
  }
  // The suite's processes that run: those whose command line names the test's TMPDIR, where
  // its profile is.
  QList<qint64> suiteProcesses() const { return processesNaming(QFile::encodeName(temporarios.path())); }
  // The suite's own sockets that its processes hold, added to `sockets`; whether there are any.
  bool suiteSockets(QStringList& sockets) const {
    for (const qint64 pid : suiteProcesses())
      for (const QString& path : process::socketPathsBoundBy(::getpgid(pid_t(pid))))
        if (QFileInfo(path).fileName().startsWith(u"OSL_PIPE_") && !sockets.contains(path)) sockets << path;
    return !sockets.isEmpty();
  }
};

}  // namespace

// The suite binds a socket in the system's temporary folder, whatever TMPDIR says, and
// removes it only when it ends by itself: a stopped suite's socket goes with it.
TEST_F(OfficeSuiteStopped, LeavesNoSocketOfItsOwnBehind) {
  QStringList sockets;
  QElapsedTimer clock;
  clock.start();
  OfficeSession session([&] { return suiteSockets(sockets) || clock.elapsed() > 120000; });
  session.convert({source()}, binaryFilter(), dir.filePath(QStringLiteral("saida")));
  ASSERT_TRUE(session.wasCancelled());
  ASSERT_FALSE(sockets.isEmpty()) << "the suite's socket was never seen";
  for (const QString& path : sockets) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_TRUE(suiteProcesses().isEmpty());
}

// A program killed while the suite works for it (here the suite would never end by itself):
// the suite is gone within seconds, and the next session removes the killed one's folder and
// the socket the suite kept.
TEST_F(OfficeSuiteStopped, EndsWithinSecondsOfTheProgramsKill) {
  QProcess run;
  run.start(QStringLiteral(MURAV_WORKBOOK_RUN_DRIVER),
            {QStringLiteral("convert"), source(), dir.filePath(QStringLiteral("saida"))});
  ASSERT_TRUE(run.waitForStarted());
  QStringList sockets;
  waitFor([&] { return suiteSockets(sockets) || run.waitForFinished(0); }, 120000);
  ASSERT_EQ(run.state(), QProcess::Running) << run.readAllStandardError().toStdString();
  ASSERT_FALSE(sockets.isEmpty()) << "the suite never came to work";
  ::kill(pid_t(run.processId()), SIGKILL);
  run.waitForFinished();
  EXPECT_TRUE(waitFor([&] { return suiteProcesses().isEmpty(); })) << "the suite outlived the killed program";
  // Whatever the test's end, no socket of the killed program's suite stays behind.
  const auto removeSockets = qScopeGuard([&] {
    for (const QString& path : sockets) QFile::remove(path);
  });

  qunsetenv("LD_PRELOAD");
  OfficeSession next;
  ASSERT_EQ(next.convert({source()}, binaryFilter(), dir.filePath(QStringLiteral("de-novo"))).size(), 1);
  EXPECT_EQ(QDir(temporarios.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1)
      << "the killed program's folder is still there";
  for (const QString& path : sockets) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

TEST(OfficeFailureReason, WhatTheSuiteSaysEveryTimeIsLeftOutOfTheReason) {
  const struct {
    const char* output;
    const char* reason;
  } cases[] = {
      {"Warning: failed to launch javaldx - java may not function correctly\n"
       "convert /tmp/a.xlsx -> /tmp/s/a.xls using filter : MS Excel 97\n",
       "o LibreOffice terminou sem gravar o arquivo"},
      {"javaldx: Could not find a Java Runtime Environment!\n"
       "Please ensure that a JVM and the package libreoffice-java-common\nis installed.\n"
       "Warning: failed to launch javaldx - java may not function correctly\n"
       "Fatal exception: Signal 6\nStack:\n",
       "o LibreOffice respondeu: Fatal exception: Signal 6 Stack:"},
      {"Warning: failed to launch javaldx - java may not function correctly\nError: source file could not be loaded\n",
       "o LibreOffice não conseguiu abrir o arquivo (danificado ou em formato que ele não lê)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(officeFailureReason(QString::fromUtf8(c.output)), QString::fromUtf8(c.reason)) << c.output;
}
