/*
 * Times benchmark work and reports it against its floors. timed measures one call on a nanosecond
 * clock, and interleave runs several measures in turn over a number of passes into one Series
 * each, whose best and median sum up the passes. recordsReadByAttachment snapshots the engine's
 * monitoring tables through a BareAttachment, and recordsReadSince subtracts an earlier snapshot
 * to count what a work read. printFigures turns a Figures into two lines for a person and one
 * RESULT line, which parseResult splits back into key and value pairs.
 */
#include "support/measure.h"

#include "support/bare_read.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace murav::bench {

// An empty series gives 0 rather than failing, so printFigures can print a floor that was never
// measured.
double Series::best() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }

double Series::median() const {
  if (ms.empty()) return 0;
  // A copy is sorted so the passes keep their run order. With an even count the two middle values
  // are averaged: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5, while {5, 1, 3}
  // gives 3.
  std::vector<double> v = ms;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double timed(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  // Dividing nanoseconds by 1e6 keeps fractions of a millisecond: 1 500 000 ns gives 1.5 ms.
  return double(t.nsecsElapsed()) / 1e6;
}

std::vector<Series> interleave(int passes, const std::vector<std::function<void()>>& measures) {
  std::vector<Series> out(measures.size());
  // Pass p adds one entry to every series, so all series end with `passes` entries; zero or fewer
  // passes leave them empty, with best and median 0.
  for (int p = 0; p < passes; ++p)
    for (std::size_t m = 0; m < measures.size(); ++m) out[m].ms.push_back(timed(measures[m]));
  return out;
}

// Each row is one attachment's id with the sum of its sequential and indexed record reads. Only
// attachments with system flag 0 served by this process's id are kept, and the asking connection
// is left out so the monitor's own query is not counted. A missing value becomes 0.
QHash<qint64, qint64> recordsReadByAttachment(BareAttachment& monitor) {
  QHash<qint64, qint64> read;
  // The engine runs in each process that opens the books (shared mode): an attachment of
  // another process on the same books (a second benchmark, a test) is not this work's.
  for (const auto& row : monitor.fetchIntegerRows(
           "SELECT A.MON$ATTACHMENT_ID, R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS FROM MON$ATTACHMENTS A "
           "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
           "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$SYSTEM_FLAG = 0 AND A.MON$SERVER_PID = " +
           QByteArray::number(QCoreApplication::applicationPid())))
    read.insert(row.value(0).value_or(0), row.value(1).value_or(0));
  return read;
}

qint64 recordsReadSince(BareAttachment& monitor, const QHash<qint64, qint64>& before) {
  qint64 records = 0;
  const QHash<qint64, qint64> now = recordsReadByAttachment(monitor);
  // An attachment missing from `before` counts from zero: before {7: 100}, now {7: 160, 9: 40}
  // gives 60 + 40 = 100.
  for (auto it = now.cbegin(); it != now.cend(); ++it) records += it.value() - before.value(it.key(), 0);
  return records;
}

namespace {
// Records per row, or -1 when the records are unknown (negative) or there are no rows to divide
// by.
double per(qint64 a, qint64 b) { return a >= 0 && b > 0 ? double(a) / double(b) : -1; }
}  // namespace

void printFigures(const Figures& f) {
  const double floorMedian = f.input.median() + f.output.median();
  const double floorBest = f.input.best() + f.output.best();
  // Medians are set against medians and bests against bests. A zero floor leaves the ratio 0. Work
  // median 30 against input 10 plus output 5 gives ratio 2.00, "met" under an aim of 3.
  const double ratio = floorMedian > 0 ? f.work.median() / floorMedian : 0;
  const double ratioBest = floorBest > 0 ? f.work.best() / floorBest : 0;
  QString aim = f.aim > 0 ? QStringLiteral("aim <= %1: %2")
                                .arg(f.aim, 0, 'g', 3)
                                .arg(ratio <= f.aim ? QStringLiteral("met") : QStringLiteral("MISSED"))
                          : QStringLiteral("no aim stated");
  // A floor above the work reads rows the work does not: a condition on a procedure's
  // variable or an expression the floor could not follow. It bounds nothing.
  if (ratio > 0 && ratio < 1)
    aim += QStringLiteral("; the floor is above the work: it reads rows the work's own conditions avoid");
  std::printf("%s\n",
              QStringLiteral("%1 %2: work %3 ms (best %4) | input floor %5 ms%6 + output floor %7 ms = %8 ms | "
                             "ratio %9 (%10)")
                  .arg(f.bench, f.what)
                  .arg(f.work.median(), 0, 'f', 1)
                  .arg(f.work.best(), 0, 'f', 1)
                  .arg(f.input.median(), 0, 'f', 1)
                  .arg(f.inputRows >= 0 ? QStringLiteral(" (%1 rows)").arg(f.inputRows) : QString())
                  .arg(f.output.median(), 0, 'f', 1)
                  .arg(floorMedian, 0, 'f', 1)
                  .arg(ratio, 0, 'f', 2)
                  .arg(aim)
                  .toLocal8Bit()
                  .constData());
  // The second line is printed only when a whole-table floor was timed or the records were
  // counted.
  if (!f.whole.ms.empty() || f.records >= 0)
    std::printf("%s\n", QStringLiteral("  whole-table floor %1 ms (%2 rows), ratio %3; records the work read %4: %5 per "
                                       "floor row, %6 per whole-table row")
                            .arg(f.whole.median(), 0, 'f', 1)
                            .arg(f.wholeRows)
                            .arg(f.whole.median() > 0 ? f.work.median() / f.whole.median() : 0, 0, 'f', 2)
                            .arg(f.records)
                            .arg(per(f.records, f.inputRows), 0, 'f', 2)
                            .arg(per(f.records, f.wholeRows), 0, 'f', 2)
                            .toLocal8Bit()
                            .constData());
  // Blanks in the case become underscores, so each pair stays one token for parseResult, which
  // splits on spaces.
  QString line = QStringLiteral("RESULT bench=%1 case=%2").arg(f.bench, QString(f.what).replace(u' ', u'_'));
  // Every key is written whether or not it was measured: an unset row count or record count prints
  // as -1.
  const auto add = [&line](const QString& key, double v, int decimals = 1) {
    line += QStringLiteral(" %1=%2").arg(key).arg(v, 0, 'f', decimals);
  };
  add(QStringLiteral("work_best"), f.work.best());
  add(QStringLiteral("work_median"), f.work.median());
  add(QStringLiteral("input_floor_best"), f.input.best());
  add(QStringLiteral("input_floor_median"), f.input.median());
  add(QStringLiteral("output_floor_best"), f.output.best());
  add(QStringLiteral("output_floor_median"), f.output.median());
  add(QStringLiteral("floor_median"), floorMedian);
  add(QStringLiteral("ratio"), ratio, 2);
  add(QStringLiteral("ratio_best"), ratioBest, 2);
  add(QStringLiteral("aim"), f.aim, 2);
  add(QStringLiteral("input_rows"), double(f.inputRows), 0);
  add(QStringLiteral("whole_floor_median"), f.whole.median());
  add(QStringLiteral("whole_rows"), double(f.wholeRows), 0);
  add(QStringLiteral("records"), double(f.records), 0);
  add(QStringLiteral("records_per_floor_row"), per(f.records, f.inputRows), 2);
  add(QStringLiteral("records_per_whole_row"), per(f.records, f.wholeRows), 2);
  add(QStringLiteral("peak_kb"), double(f.peakKb), 0);
  // Extra figures follow the fixed keys in the caller's order, each with two decimals.
  for (const auto& [key, value] : f.extra) add(key, value, 2);
  std::printf("%s\n", line.toLocal8Bit().constData());
  std::fflush(stdout);
}

QList<std::pair<QString, QString>> parseResult(const QString& line) {
  QList<std::pair<QString, QString>> out;
  if (!line.startsWith(QStringLiteral("RESULT "))) return out;
  // mid(7) skips "RESULT ". Each pair splits at its first '=', so a value may hold further '='
  // signs, and a token without one gets an empty value.
  for (const QString& pair : line.mid(7).split(u' ', Qt::SkipEmptyParts))
    out.append({pair.section(u'=', 0, 0), pair.section(u'=', 1)});
  return out;
}

}  // namespace murav::bench
