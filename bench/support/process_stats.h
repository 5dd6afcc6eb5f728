#pragma once

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <vector>

// What the benchmarks tell of a process and of a series of timings.
namespace murav::bench {

// The process's peak resident memory (VmHWM) in KiB; -1 when it cannot be read.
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
