#include "support/signal_end.h"

#include "platform/db/embedded_engine.h"
#include "support/bare_read.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

namespace murav::bench {

namespace {

// The longest any wait for an end goes on: far beyond what a sound end takes, and short
// enough that a run that hangs is told as such.
constexpr int kEndLimitMs = 120000;

// Reads the process's output until a line equal to `line` (true) or its end (false); what
// was read is kept in `seen`.
bool waitForLine(QProcess& p, QByteArray& seen, const QByteArray& line, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    if (p.canReadLine() || p.waitForReadyRead(100)) {
      while (p.canReadLine()) {
        const QByteArray got = p.readLine();
        seen += got;
        if (got.trimmed() == line) return true;
      }
    } else if (p.state() == QProcess::NotRunning) {
      seen += p.readAll();
      return false;
    }
  }
  return false;
}

}  // namespace

EndOnSignal endOnSignal(const QString& program, const QStringList& arguments, const QByteArray& ready,
                        const QByteArray& done, int delayMs, const std::function<bool()>& alsoGone, int signal) {
  EndOnSignal r;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(program, arguments);
  QByteArray seen;
  if (!p.waitForStarted(60000) || !waitForLine(p, seen, ready, 600000)) {
    p.kill();
    p.waitForFinished(10000);
    r.failure = QStringLiteral("the process never said it was at work");
    return r;
  }
  // Waiting with the process's output read, so that a "done" before the signal is seen.
  if (!done.isEmpty() && waitForLine(p, seen, done, delayMs)) {
    r.endedByItself = true;
    if (!p.waitForFinished(kEndLimitMs)) {
      p.kill();
      p.waitForFinished(10000);
      r.failure = QStringLiteral("the process said it was done but had not ended %1 s later").arg(kEndLimitMs / 1000);
      return r;
    }
    r.exitCode = p.exitCode();
    return r;
  }
  if (done.isEmpty()) QThread::msleep(static_cast<unsigned long>(delayMs));
  if (p.state() == QProcess::NotRunning) {
    // Gone before the signal without saying it was done: it failed, and there is nothing
    // to time.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.failure = QStringLiteral("the process ended before the signal without finishing (exit code %1)").arg(r.exitCode);
    return r;
  }
  QElapsedTimer clock;
  clock.start();
  ::kill(static_cast<pid_t>(p.processId()), signal);
  if (!p.waitForFinished(kEndLimitMs)) {
    p.kill();
    p.waitForFinished(10000);
    r.failure = QStringLiteral("the process had not ended %1 s after the signal").arg(kEndLimitMs / 1000);
    return r;
  }
  if (alsoGone) {
    while (!alsoGone()) {
      if (clock.elapsed() > kEndLimitMs) {
        r.failure = QStringLiteral("what the process started was still running %1 s after the signal").arg(kEndLimitMs / 1000);
        return r;
      }
      QThread::msleep(10);
    }
  }
  r.ms = double(clock.nsecsElapsed()) / 1e6;
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

int bareUntilSignal(const QString& database, const QByteArray& ready) {
  sigset_t ends;
  sigemptyset(&ends);
  sigaddset(&ends, SIGTERM);
  sigaddset(&ends, SIGINT);
  sigaddset(&ends, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ends, nullptr);
  int signal = 0;
  try {
    db::prepareEmbeddedEngine();
    const auto attachment = std::make_unique<BareAttachment>(database);
    std::printf("%s\n", ready.constData());
    std::fflush(stdout);
    sigwait(&ends, &signal);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 128 + signal;
}

}  // namespace murav::bench
