#pragma once

#include "platform/report/output.h"
#include "platform/report/report.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

namespace murav::report::test {

// A result with the given columns; each row lists its values in column order.
DataPacket packet(const QStringList& columns, const QList<QList<Value>>& rows);

Decimal money(const char* text);

// Prints the reports into a PDF in a temporary folder and gives each page's text as
// `pdftotext -layout` reads it back.
QStringList printedPages(const QList<Report*>& reports);

// The text of each page of a PDF file.
QStringList pdfPages(const QString& pdfPath);

// The first page of a PDF rendered as an image at the given resolution.
QImage pdfPageImage(const QString& pdfPath, int page, int dpi);

// A device at the PDF writer's 1200 dpi, to measure text on as the page is drawn.
QImage pdfResolutionDevice();

// A layout's font (fonts.h substitutions installed) made for `device`.
QFont deviceFont(const QPaintDevice& device, const char* family, double size, bool bold = false);

// The lines of a page, trailing blanks removed and blank lines dropped, runs of blanks made one.
QStringList lines(const QString& page);

}  // namespace murav::report::test
