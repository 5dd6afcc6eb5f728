#pragma once

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <vector>

// What every benchmark reports beside its times.
namespace murav::bench {

// The process's own peak resident memory in kB, -1 when unknown. (getrusage's maximum
// would carry over the parent's, which builds the demo books, into a child started by fork
// and exec.)
inline long peakKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLong();
  return -1;
}

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace murav::bench
