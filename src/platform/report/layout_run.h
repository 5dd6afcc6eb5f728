#pragma once

#include "band_evaluator.h"
#include "page_composer.h"

#include <QHash>

namespace murav::report {

// Sum or count of a field over the rows read since the last reset. Exact while the values
// are exact (decimals, integers); a floating-point value makes the sum floating-point.
class Accumulator {
 public:
  void add(const Value& value);
  void reset() { *this = Accumulator(); }
  Value result(CalcKind kind) const;

 private:
  Decimal exact_;
  double approx_ = 0;
  bool inexact_ = false;
  qint64 rows_ = 0;
};

// One pass of one layout (the report or a sub-report) over its data source: reads the rows,
// breaks them into groups, keeps sums and variables, runs the handlers, and hands the
// evaluated bands to a sink.
class LayoutRun {
 public:
  // `closes`: the run's summary is the last band of the report (not a sub-report's).
  LayoutRun(PrintContext& ctx, ReportLayout& layout, double xOffsetPx, bool closes);

  // Moves to the first row; false when the source has none. A layout without a data source
  // prints once, as if it had one row.
  bool open();
  void print(BandSink& sink);
  // What an empty source prints in a blank report: title, optional message, summary.
  void printWithoutRows(BandSink& sink, bool withMessage);
  // The page header or footer of the current page; empty when hidden.
  BandInstance pageBand(std::optional<Band>& band);
  BandInstance messageBand() const;

 private:
  struct Total {
    int resetLevel;  // group index; -1: the whole report
    int field;       // in the source's row; -1 for a count
    Accumulator value;
  };

  void collect();
  void snapshot();
  void processRow(BandSink& sink);
  std::vector<Value> breakValues();
  int firstChangedGroup(const std::vector<Value>& keys) const;
  void closeGroups(int level, BandSink& sink);
  void openGroups(int level, const std::vector<Value>& keys, BandSink& sink);
  void rowRead();
  void printBand(std::optional<Band>& band, const RowSnapshot& row, BandSink& sink, BandRole role);
  bool prepareBand(Band& band);
  BandInstance evaluate(const Band& band, const BandSlice& slice);
  BandInstance evaluateWhole(const Band& band);
  void printAroundSubreports(Band& band, BandSink& sink, BandRole role);
  void runSubreport(Component& sub, BandSink& sink);
  void printSummary(BandSink& sink);
  Value valueOf(const Component& c);

  PrintContext& ctx_;
  ReportLayout& layout_;
  double xOffset_;
  bool closes_;
  DataSource* source_ = nullptr;
  std::shared_ptr<FieldIndex> index_;
  RowSnapshot current_;
  RowSnapshot previous_;
  std::vector<Total> totals_;
  QHash<const Component*, size_t> totalOf_;
  std::vector<Component*> rowVariables_;
  std::vector<Value> openKeys_;
  std::vector<int> instances_;
  int open_ = 0;
};

}  // namespace murav::report
