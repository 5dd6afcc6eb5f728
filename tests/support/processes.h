#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QThread>

#include <functional>

// The processes a test starts, and what they start, seen from outside: whether they still
// run, and whose children they are.
namespace murav::testing {

// A file of the process's /proc entry, empty when there is none (the process has gone).
inline QByteArray processFile(qint64 pid, const char* name) {
  QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of the process's stat after its name: state, parent, group, ...
inline QList<QByteArray> processStat(qint64 pid) {
  const QByteArray stat = processFile(pid, "stat");
  return stat.isEmpty() ? QList<QByteArray>() : stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

// Whether the process runs (one that has ended but is not reaped runs nothing) and its
// command line holds `mark`: a number noted earlier may be another program's by now.
inline bool runs(qint64 pid, const QByteArray& mark) {
  const QList<QByteArray> stat = processStat(pid);
  return !stat.isEmpty() && stat[0] != "Z" && processFile(pid, "cmdline").contains(mark);
}

// The processes whose parent is `parent`.
inline QList<qint64> childrenOf(qint64 parent) {
  QList<qint64> children;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QList<QByteArray> stat = processStat(entry.toLongLong());
    if (stat.size() > 1 && stat[1].toLongLong() == parent) children << entry.toLongLong();
  }
  return children;
}

// The processes that run with `mark` in their command line.
inline QList<qint64> processesNaming(const QByteArray& mark) {
  QList<qint64> found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (runs(entry.toLongLong(), mark)) found << entry.toLongLong();
  return found;
}

// Waits for the condition, with a limit far beyond what it takes; whether it came.
inline bool waitFor(const std::function<bool()>& condition, int limitMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > limitMs) return false;
    QThread::msleep(20);
  }
  return true;
}

}  // namespace murav::testing
