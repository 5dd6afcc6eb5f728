#include "core/program/program.h"
#include "core/program/end_signals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace murav;

namespace {
// As the program's main does first thing: before any thread of the test program exists.
[[maybe_unused]] const bool blocked = (EndSignals::blockInEveryThread(), true);
}  // namespace

// A signal that ends the session becomes an interruption, handled by the event loop, for
// each of the three signals: the dialogs are closed first, then the end is requested, with
// the code a shell gives a process that the signal ended.
TEST(EndSignals, SessionEndSignalsInterruptTheProgram) {
  for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
    QStringList vistos;
    program::setInterruptHandler([&] { vistos << QStringLiteral("dialogs"); });
    program::setEndRequestHandler([&] { vistos << QStringLiteral("end %1").arg(program::endCode()); });
    program::clearEndRequest();
    {
      EndSignals sinais;
      // As a session manager sends it: to the process, not to a thread.
      ::kill(::getpid(), sinal);
      QElapsedTimer espera;
      espera.start();
      while (!program::endRequested() && espera.elapsed() < 5000) QCoreApplication::processEvents();
    }
    program::setEndRequestHandler({});
    program::setInterruptHandler({});
    EXPECT_TRUE(program::interrupted()) << sinal;
    EXPECT_EQ(vistos, QStringList({QStringLiteral("dialogs"), QStringLiteral("end %1").arg(128 + sinal)})) << sinal;
    program::clearEndRequest();
  }
}

// A program thread held in the database never gets back to its event loop: the waiting
// thread cancels the statements itself, and goes on doing so until the program has ended.
TEST(EndSignals, AProgramHeldInTheDatabaseHasItsStatementsCancelled) {
  std::atomic<int> cancelamentos{0};
  program::clearEndRequest();
  {
    EndSignals sinais({[&] { ++cancelamentos; }, [] { return false; }});
    ::kill(::getpid(), SIGTERM);
    // Held: no event is handled here.
    QElapsedTimer espera;
    espera.start();
    while (cancelamentos < 2 && espera.elapsed() < 5000) QThread::msleep(10);
    EXPECT_FALSE(program::interrupted());
  }
  EXPECT_GE(cancelamentos, 2);
  program::clearEndRequest();
}

// A program started from here does not inherit the block: it ends when its session ends.
TEST(EndSignals, ProgramsStartedFromHereGetTheOrdinarySignalMask) {
  EndSignals sinais;
  QTemporaryDir pasta;
  const QString saida = pasta.filePath(QStringLiteral("mascara"));
  bool iniciou = false;
  EndSignals::startingChild([&] {
    iniciou = QProcess::startDetached(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("grep SigBlk /proc/self/status > ") + saida});
  });
  ASSERT_TRUE(iniciou);
  QElapsedTimer espera;
  espera.start();
  QString linha;
  while (espera.elapsed() < 5000) {
    QFile f(saida);
    if (f.open(QIODevice::ReadOnly) && (linha = QString::fromLatin1(f.readAll()).trimmed()).size() > 8) break;
    QThread::msleep(20);
  }
  ASSERT_TRUE(linha.startsWith(QStringLiteral("SigBlk:"))) << linha.toStdString();
  const quint64 bloqueados = linha.section(u'\t', 1).trimmed().toULongLong(nullptr, 16);
  for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) EXPECT_EQ(bloqueados & (1ULL << (sinal - 1)), 0u) << sinal;
}
