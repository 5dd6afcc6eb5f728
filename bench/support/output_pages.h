#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The output floor of a report: Qt's painter alone drawing pages into a PDF.
namespace murav::bench {

// Draws `pages` pages of a plain listing (a header box, 45 lines of text with amounts, a
// footer) into a PDF at `path`; returns the pages drawn. Needs a QGuiApplication.
int paintPages(const QString& path, int pages);

// A face a document's pages draw in, as its PDF names it (the font's /BaseFont without the
// subset's tag, e.g. "LiberationSans-Bold"), and the distinct glyphs its texts use: the
// size of the subset the writer embeds.
// `family`, `bold` and `italic` are what the floor asks Qt for to draw in that face.
struct DocumentFace {
  QString name;
  int distinctGlyphs = 0;
  QString family;
  bool bold = false;
  bool italic = false;
};

// An image a document's pages draw: its size, whether it has a soft mask (alpha), and its
// pixels decoded from the PDF's own streams when they could be (null otherwise).
struct DocumentImage {
  int width = 0;
  int height = 0;
  bool alpha = false;
  QImage pixels;
};

// The texts and glyphs one page draws in one face (an index into the document's faces).
struct FaceShare {
  int face = 0;
  int texts = 0;
  int glyphs = 0;
};

// What one page of a PDF holds: its texts and the glyphs they draw, each face's share of
// them, and the images it draws (indices into the document's images, one per drawing).
struct PageTexts {
  int texts = 0;
  int glyphs = 0;
  QList<FaceShare> faces;
  QList<int> images;
};

// What a document's pages draw. `faces` and `images` are empty when the reader did not
// understand the PDF's resources; the pages then hold only their texts and glyphs.
struct DocumentOutput {
  QList<PageTexts> pages;
  QList<DocumentFace> faces;
  QList<DocumentImage> images;
};

// The pages of a PDF written by Qt's PDF writer with the faces and images they draw, read
// back from the page contents and their resources. Where the resources cannot be read, it
// says so on stderr and keeps only the texts and glyphs. Needs a QGuiApplication (the
// images are decoded).
DocumentOutput documentOutput(const QString& pdfPath);

// One line naming a document's faces (with their distinct glyphs) and images (size, mask,
// drawings): what its PDF embeds, to compare a report's with its floor's.
QString describeOutput(const DocumentOutput& document);

// Draws a document as its PDF says, page by page, each text in one plain call of Qt's
// painter at its own place: each page's share of texts and glyphs in each face with a font
// of that face, and its images, each drawing a plain drawImage of an image of the same size
// and alpha; into one PDF at `path`, as the report writes one per document: the bare cost
// of pages as dense as a report's. Pages whose faces are unknown draw their texts in one
// face (Arial). Returns the pages drawn. Needs a QGuiApplication.
int paintDocument(const QString& path, const DocumentOutput& document);

// Paints the document's floor once into `scratchPdf`, reads it back and says on stderr what
// the report's PDF embeds and, when the floor's differs, what the floor's does; true when
// they are the same.
bool floorEmbedsTheSame(const DocumentOutput& document, const QString& scratchPdf);

}  // namespace murav::bench
