#pragma once

#include "report.h"
#include "text_height.h"

#include <QFont>
#include <QPaintDevice>

#include <deque>
#include <utility>

// What the layout of one report needs while it prints: the report and its bindings, the
// device that measures text, the units of that device and the fonts already made.
namespace murav::report {

class PrintContext {
 public:
  // `heights` measures on `device`; the painter of the same print draws with it, so a font's
  // tables are made once for both.
  PrintContext(Report& report, QPaintDevice& device, TextHeights& heights);

  Report& report() { return report_; }
  QPaintDevice& device() { return device_; }
  double px(double mm) const { return mm * pxPerMm_; }
  double pointsToPx(double points) const { return points * pxPerMm_ * 25.4 / 72.0; }
  const QFont& font(const FontSpec& fonte);
  // The height `text` needs in a box `widthPx` wide, drawn with `flags` (and its width, when
  // that shows it is one line: TextHeights::of).
  double textHeight(const QFont& font, int flags, double widthPx, const QString& text, double* lineWidth = nullptr) {
    return heights_.of(font, flags, widthPx, text, lineWidth);
  }
  const QDateTime& printTime() const { return printTime_; }
  // Where the page margins of the report being printed leave room, across.
  double bodyLeft() const { return bodyLeft_; }
  double bodyWidth() const { return bodyWidth_; }

  // Handlers by name; an empty name does nothing.
  void fire(const QString& handler);
  void calc(const QString& handler, Value& value);
  DataSource& source(const QString& name);

  void setRow(const RowSnapshot* row) { report_.printState().row = row; }
  const RowSnapshot* row() const { return report_.printState().row; }

 private:
  Report& report_;
  QPaintDevice& device_;
  double pxPerMm_;
  double bodyLeft_;
  double bodyWidth_;
  QDateTime printTime_;
  // The fonts made so far; a deque keeps the references handed out valid as it grows.
  std::deque<std::pair<FontSpec, QFont>> fonts_;
  TextHeights& heights_;
};

}  // namespace murav::report
