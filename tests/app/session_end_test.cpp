// The program ends when the session sends SIGTERM, wherever it stands: the real program is
// started offscreen (or the program at work on its SAGRES screen), brought to where it
// waits, and sent the signal as a session manager sends it at logout.

#include "app_fixture.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "core/database/database_login.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/message_box_person.h"
#include "platform/db/connection.h"
#include "support/installation.h"
#include "support/silent_server.h"
#include "testing/installation.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <unistd.h>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace murav;

namespace {

// How a shell reports a process that SIGTERM ended.
constexpr int kEndedBySigterm = 128 + SIGTERM;
// Bounds that only keep a broken program from hanging the test: the program ends within a
// second or two of the signal, and reaches its dialogs in about one.
constexpr int kEndMs = 10000;
constexpr int kReachMs = 60000;

// The program, or the SAGRES driver, running offscreen with its modal windows named on its
// standard output.
class Running {
 public:
  Running(const QString& program, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MURAV_MODAL_PROBE"), QStringLiteral("1"));
    process_.setProcessEnvironment(env);
    process_.start(program, arguments);
    process_.waitForStarted(kReachMs);
  }
  ~Running() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(kEndMs);
    }
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

  // Waits for the modal window whose title begins with `title`.
  bool reachesModal(const QString& title) {
    return waitUntil([&] {
      const QString line = QStringLiteral("murav-modal ") + title;
      for (const QString& shown : output_.split(u'\n'))
        if (shown.startsWith(line)) return true;
      return false;
    });
  }

  // Waits, reading the program's output meanwhile, until `reached` holds; false when the
  // program ended first or the bound passed.
  bool waitUntil(const std::function<bool()>& reached) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kReachMs) {
      read();
      if (reached()) return true;
      if (process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(50);
    }
    return false;
  }

  // Sends SIGTERM as the session does; the exit code, or nothing when the program did not
  // end by itself within the bound.
  std::optional<int> endedBySigterm() {
    ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(kEndMs) || process_.exitStatus() != QProcess::NormalExit) return std::nullopt;
    return process_.exitCode();
  }

  // What the program wrote, for a failure's message.
  std::string said() {
    read();
    return (output_ + QString::fromUtf8(process_.readAllStandardError())).toStdString();
  }

 private:
  void read() { output_ += QString::fromUtf8(process_.readAllStandardOutput()); }

  QProcess process_;
  QString output_;
};

// The program as the family's main module starts it, from a program folder with "DORV.INI":
// it finds its installation beside itself.
QString programIn(const QString& folder) {
  const QString target = folder + QStringLiteral("/murav");
  QFile::remove(target);
  if (::link(MURAV_EXECUTABLE, QFile::encodeName(target).constData()) != 0) QFile::copy(MURAV_EXECUTABLE, target);
  return target;
}

// The installation's accounting database as its owner sees it.
db::ConnectionParams owner(const QString& database) {
  db::ConnectionParams p;
  p.database = database;
  p.user = QStringLiteral("SYSDBA");
  return p;
}

void onBooks(const QString& database, const QStringList& statements) {
  db::Connection c(owner(database));
  for (const QString& s : statements) c.executeDirect(s);
}

void expectEndedBySigterm(Running& program) {
  const std::optional<int> code = program.endedBySigterm();
  ASSERT_TRUE(code.has_value()) << "the program did not end: " << program.said();
  EXPECT_EQ(*code, kEndedBySigterm) << program.said();
}

// Closes what the program left open, so that a broken program fails the test instead of
// hanging it.
class Unhang {
 public:
  Unhang() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      hung_ = true;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Accepted);
      timer_.start(100);
    });
    timer_.start(kEndMs);
  }
  bool hung() const { return hung_; }

 private:
  QTimer timer_;
  bool hung_ = false;
};

}  // namespace

// In the program's own process: a message box open when the interruption comes returns as
// closed without a button, and so does the dialog under it; every dialog opened afterwards
// returns at once, rejected.
TEST(SessionEnd, TheInterruptionClosesTheModalWindowsOpenAndToCome) {
  murav::testing::ProgramEnds ends;
  MessageBoxPerson boxes;
  const PersonScope scope(boxes);
  const Unhang unhang;

  QDialog outer;
  int chosen = 0;
  QTimer::singleShot(0, &outer, [&] {
    QTimer::singleShot(0, [] { program::interrupt(kEndedBySigterm); });
    chosen = person().choose(QStringLiteral("DIARIO TCE"), QStringLiteral("?"), MessageIcon::Information,
                             {QStringLiteral("&Vou efetuar!"), QStringLiteral("&Já efetuei!")});
  });
  EXPECT_EQ(outer.exec(), QDialog::Rejected);
  EXPECT_EQ(chosen, -1);
  ASSERT_TRUE(program::interrupted());

  EXPECT_EQ(person().ask(QStringLiteral("Confirmação"), QStringLiteral("?"), MessageIcon::Question, Buttons::YesNo),
            mrCancel);
  person().show(QStringLiteral("Atenção"), QStringLiteral("!"), MessageIcon::Warning);
  QString typed = QStringLiteral("x");
  EXPECT_FALSE(person().input(QStringLiteral("Senha"), QStringLiteral("?"), typed));
  QDialog later;
  EXPECT_EQ(AbreFormComFundo(&later), mrCancel);
  EXPECT_FALSE(unhang.hung());
}

// Each message of the start-up holds the program in its own loop; the signal closes it and
// the program ends there, never reaching its main window.
TEST(SessionEnd, AStartUpMessageClosesAndTheProgramEnds) {
  struct Case {
    const char* where;
    bool databases;
    QStringList arguments;
    QStringList statements;  // on the accounting database before the start
    const char* title;
  };
  const Case cases[] = {
      {"started without \"ok\"", true, {}, {}, "Atenção"},
      {"database not found", false, {"ok", "maria"}, {}, "Erro na Base de Dados"},
      {"version gate", true, {"ok", "maria"}, {"UPDATE VERSAO SET NROSCRIPT = 14000"}, "Atenção"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    murav::testing::Installation inst(2024, c.databases);
    inst.addPreviousYear();
    if (!c.statements.isEmpty()) onBooks(inst.accountingDatabase(), c.statements);
    Running program(programIn(inst.programFolder()), c.arguments);
    ASSERT_TRUE(program.reachesModal(QString::fromUtf8(c.title))) << program.said();
    expectEndedBySigterm(program);
  }
}

// The run's dialogs: the signal closes the one open, and the run stops before it writes a
// file, its error log or the journal lock, whatever the closed dialog meant (closing the
// journal dialog means "go on").
TEST(SessionEnd, ADialogOfTheSagresRunClosesAndNothingIsWritten) {
  struct Case {
    const char* where;
    const char* fault;
    int month;
    const char* title;
  };
  const Case cases[] = {
      {"a check's question", "journal-opening-missing", 3, "Confirmação"},
      {"the journal dialog", "payment-order-without-apportionment", 3, "DIARIO TCE"},
      {"a check's report preview", "prior-year-unit-missing", 3, "Visualizar Impressão"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    QTemporaryDir scratch;
    testdb::DemoOptions options;
    options.faults = {QString::fromLatin1(c.fault)};
    const testdb::DemoInstallation inst = testdb::buildDemoInstallation(scratch.filePath(QStringLiteral("dorv")), options);
    const QString output = scratch.filePath(QStringLiteral("sagres"));
    ASSERT_TRUE(QDir().mkpath(output));
    const auto lock = [&] {
      return db::Connection(programLogin(inst.database))
          .select(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1"))
          .rows.value(0)
          .value(0)
          .asString();
    };
    const QString lockBefore = lock();

    Running program(QStringLiteral(MURAV_SAGRES_DRIVER),
                    {inst.folder, QString::number(c.month), QStringLiteral("1"), output, QString::fromUtf8(c.title)});
    ASSERT_TRUE(program.reachesModal(QString::fromUtf8(c.title))) << program.said();
    expectEndedBySigterm(program);

    const QStringList written = QDir(output).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(written.isEmpty()) << written.join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(inst.folder + QStringLiteral("/LOG_ERROS.XML")));
    EXPECT_EQ(lock(), lockBefore);
  }
}

// Held in the database the program sees nothing: a statement that runs for minutes is
// cancelled, and a connection to a server that never answers, which nothing cancels, ends
// with the process.
TEST(SessionEnd, AProgramHeldByTheDatabaseIsLetGo) {
  {
    SCOPED_TRACE("a long statement");
    murav::testing::Installation inst;
    inst.addPreviousYear();
    // The version gate's query runs as long as it takes to count 10^10 rows.
    onBooks(inst.accountingDatabase(),
            {QStringLiteral("DROP TABLE VERSAO"),
             QStringLiteral("CREATE VIEW VERSAO (NROSCRIPT) AS SELECT 15400 FROM RDB$DATABASE WHERE (SELECT COUNT(*) "
                            "FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D) > 0"),
             QStringLiteral("GRANT SELECT ON VERSAO TO PUBLIC")});
    db::Connection watcher(owner(inst.accountingDatabase()));
    Running program(programIn(inst.programFolder()), {QStringLiteral("ok"), QStringLiteral("maria")});
    ASSERT_TRUE(program.waitUntil([&] {
      return watcher
                 .select(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND MON$SQL_TEXT "
                                        "CONTAINING 'FROM VERSAO' AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
                 .rows[0][0]
                 .asInteger() > 0;
    })) << program.said();
    expectEndedBySigterm(program);
  }
  {
    SCOPED_TRACE("a server that never answers");
    murav::testing::SilentServer server;
    ASSERT_NE(server.port(), 0);
    murav::testing::Installation inst(2024, false);
    inst.writeIni(QByteArray("[DORV]\r\nAno=2024\r\nServidor=") + server.host().toUtf8() +
                  "\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dorv/\r\nDiretorio_Servidor=" + inst.root().toUtf8() +
                  "/\r\n");
    Running program(programIn(inst.programFolder()), {QStringLiteral("ok"), QStringLiteral("maria")});
    ASSERT_TRUE(program.waitUntil([&] { return server.connected(); })) << program.said();
    expectEndedBySigterm(program);
  }
}
