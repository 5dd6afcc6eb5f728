#pragma once

#include <QString>

// The output floor of a report: Qt's painter alone drawing pages into a PDF.
namespace murav::bench {

// Draws `pages` pages of a plain listing (a header box, 45 lines of text with amounts, a
// footer) into a PDF at `path`; returns the pages drawn. Needs a QGuiApplication.
int paintPages(const QString& path, int pages);

}  // namespace murav::bench
