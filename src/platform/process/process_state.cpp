#include "platform/process/process_state.h"

#include <QFile>
#include <QList>
#include <QString>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace murav::process {

std::optional<ProcessState> processState(qint64 pid) {
  static const QByteArray boot = [] {
    QFile id(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return id.open(QIODevice::ReadOnly) ? id.readAll().trimmed() : QByteArray();
  }();
  if (pid < 0) return std::nullopt;
  QFile stat(pid ? QStringLiteral("/proc/%1/stat").arg(pid) : QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return std::nullopt;
  // "<pid> (<name>) <state> <parent> <group> ...": the name may hold blanks and parentheses;
  // the start is the 20th field after it.
  const QByteArray line = stat.readAll();
  const qsizetype name = line.lastIndexOf(')');
  if (name < 0) return std::nullopt;
  const QList<QByteArray> fields = line.mid(name + 2).split(' ');
  if (fields.size() < 3 || fields.at(0).isEmpty()) return std::nullopt;
  ProcessState s;
  s.state = fields.at(0).at(0);
  s.group = fields.at(2).toLongLong();
  if (fields.size() > 19 && !boot.isEmpty()) s.start = boot + '/' + fields.at(19);
  return s;
}

QByteArray startOf(qint64 pid) {
  const std::optional<ProcessState> s = processState(pid);
  return s ? s->start : QByteArray();
}

bool mayRun(qint64 pid, QByteArrayView start) {
  if (pid <= 0) return false;
  if (const std::optional<ProcessState> s = processState(pid)) {
    // Ended (a zombie runs nothing), or another process that has its number now.
    if (s->state == 'Z' || s->state == 'X') return false;
    return start.isEmpty() || s->start.isEmpty() || s->start == start;
  }
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace murav::process
