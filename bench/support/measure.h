#pragma once

#include <QList>
#include <QHash>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// What every benchmark shares: timing interleaved passes, the engine's count of records
// read, and one way of printing the work against its floor.
namespace murav::bench {

class BareAttachment;

struct Series {
  std::vector<double> ms;
  double best() const;
  double median() const;
};

// Milliseconds the work took.
double timed(const std::function<void()>& work);

// Each measure once per pass, in turn (A B C A B C ...), so that a machine that slows down
// or speeds up touches them alike; one series per measure.
std::vector<Series> interleave(int passes, const std::vector<std::function<void()>>& measures);

// The records the engine has read, sequentially and through an index, by each attachment
// this process has to the database but the asking one (its monitoring tables, a fresh
// snapshot each call), by attachment.
QHash<qint64, qint64> recordsReadByAttachment(BareAttachment& monitor);
// The records read since `before` (recordsReadByAttachment's) by the attachments there are
// now: what each read since then, the whole count of one made since. An attachment that
// ended meanwhile is not counted (its figures are gone with it; before, the sum of them
// all fell by what such an attachment had read over its life, below zero at times).
qint64 recordsReadSince(BareAttachment& monitor, const QHash<qint64, qint64>& before);

// A work against its floor.
struct Figures {
  QString bench;  // the benchmark
  QString what;   // the configuration measured (no blanks)
  Series work, input, output, whole;
  qint64 inputRows = -1;  // rows the input floor read
  qint64 wholeRows = -1;  // rows the whole-table floor read
  qint64 records = -1;    // records the engine read for one run of the work
  long peakKb = -1;
  double aim = 0;        // the ratio aimed at, work over input + output floor; 0 when none
  QList<std::pair<QString, double>> extra;  // more figures for the RESULT line
};

// Two lines for a person (the work against the sum of the floors, the ratio and the aim;
// the whole-table floor with the records read per floor row) and one RESULT line of
// key=value pairs:
//   RESULT bench= case= work_best= work_median= input_floor_best= input_floor_median=
//          output_floor_best= output_floor_median= floor_median= ratio= ratio_best= aim=
//          input_rows= whole_floor_median= whole_rows= records= records_per_floor_row=
//          records_per_whole_row= peak_kb= [extra...]
// The ratio is of the medians; ratio_best of the bests.
void printFigures(const Figures& f);

// The same pairs parsed back from a RESULT line (empty when the line is none).
QList<std::pair<QString, QString>> parseResult(const QString& line);

}  // namespace murav::bench
