#pragma once

#include <QImage>
#include <QString>

// What the layout checks (amount boxes, captions) measure with: text widths as the PDF
// writer lays them out, whatever screen the tests run on.
namespace murav::report {

// The resolution of the PDF writer, at which the checks measure as the page is drawn.
constexpr int kCheckDpi = 1200;
constexpr double kCheckPxPerMm = kCheckDpi / 25.4;

// A device of that resolution, with the layouts' fonts mapped. Needs a QGuiApplication.
QImage checkDevice();

// A component's or layout's name as a finding shows it.
QString nameOf(const QString& name);

}  // namespace murav::report
