#pragma once

#include "report.h"

#include <QList>

class QPagedPaintDevice;
class QPrinter;

namespace murav::report {

// Prints the reports one after the other onto the device, each numbering its own pages from
// 1, and returns the number of pages. Everything a layout names is checked first, so that a
// missing field or handler fails before the first page.
int render(const QList<Report*>& reports, QPagedPaintDevice& device);

// Writes the reports into one PDF file, without any window. The file is replaced only once
// the whole document is written: a report that fails leaves an earlier file as it was.
int printToPdf(const QList<Report*>& reports, const QString& fileName);

// Prints onto a printer already chosen (or the printer a preview hands over).
int printTo(const QList<Report*>& reports, QPrinter& printer);

// The title of the document the reports make: the first report's caption, else "Relatório".
QString documentTitle(const QList<Report*>& reports);
// The file name offered for that document: its title, with each character a file name cannot
// hold (/ \ : * ? " < > |) as "-", and the extension (".pdf").
QString documentFileName(const QList<Report*>& reports, const QString& extension);

}  // namespace murav::report
