#pragma once

#include <QList>
#include <QString>

// The output floor of a report: Qt's painter alone drawing pages into a PDF.
namespace murav::bench {

// Draws `pages` pages of a plain listing (a header box, 45 lines of text with amounts, a
// footer) into a PDF at `path`; returns the pages drawn. Needs a QGuiApplication.
int paintPages(const QString& path, int pages);

// What one page of a PDF holds: its texts and the glyphs they draw.
struct PageTexts {
  int texts = 0;
  int glyphs = 0;
};

// The texts and glyphs of each page of a PDF written by Qt's PDF writer, read back from
// its page contents; empty when the file cannot be read.
QList<PageTexts> pageTexts(const QString& pdfPath);

// Draws, page by page, as many texts of as many glyphs as `pages` says, each in one plain
// call of Qt's painter at its own place, into a PDF at `path`: the bare cost of pages as
// dense as a report's. Returns the pages drawn. Needs a QGuiApplication.
int paintTexts(const QString& path, const QList<PageTexts>& pages);

}  // namespace murav::bench
