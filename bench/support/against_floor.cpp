/*
 * Runs the work once to record what it reads and how many records the engine reads for it, then
 * builds an input floor from those reads. It then times the work and each floor in interleaved
 * passes. The monitoring attachment is closed before peak memory is taken and before the floor is
 * built, so neither is counted in the recording.
 */
#include "support/against_floor.h"

#include "support/bare_read.h"
#include "support/input_floor.h"
#include "support/process_stats.h"

#include <cstdio>

namespace murav::bench {

Figures measureAgainstFloor(const AgainstFloor& a) {
  Figures f;
  f.bench = a.bench;
  f.what = a.what;
  f.aim = a.aim;
  QList<RecordedRead> reads;
  {
    BareAttachment monitor(a.database);
    // What puts the books back is not the work's: counted from after it.
    if (a.before) a.before();
    const QHash<qint64, qint64> before = recordsReadByAttachment(monitor);
    ReadRecorder recorder;
    a.work();
    recorder.stop();
    f.records = recordsReadSince(monitor, before);
    reads = recorder.reads;
  }
  f.peakKb = peakKb();
  InputFloor floor(reads, a.registers);
  // With no output floor given, an empty function is timed, so the output figures stay near zero
  // rather than missing.
  const std::function<void()> output = a.output ? a.output() : std::function<void()>([] {});
  for (int p = 0; p < a.passes; ++p) {
    if (a.before) a.before();
    f.work.ms.push_back(timed(a.work));
    f.input.ms.push_back(timed([&] { f.inputRows = floor.read(); }));
    f.output.ms.push_back(timed(output));
    f.whole.ms.push_back(timed([&] { f.wholeRows = floor.readWhole(); }));
  }
  if (a.describe) {
    std::printf("%s %s: input floor of %lld reads, by table:\n", a.bench.toLocal8Bit().constData(),
                a.what.toLocal8Bit().constData(), static_cast<long long>(reads.size()));
    for (const QString& line : floor.describe()) std::printf("  %s\n", line.toLocal8Bit().constData());
  }
  return f;
}

}  // namespace murav::bench
