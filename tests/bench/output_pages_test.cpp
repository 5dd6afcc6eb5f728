// What the reports' output floor reads back from a report's PDF (the texts and glyphs each
// page draws in each face, the images it draws) and what it draws from that. A face or an
// image it misses makes the floor cheaper than any writer of those pages could be; one it
// counts twice makes it dearer.
#include "support/output_pages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>

using namespace murav::bench;

namespace {

// Two pages: the first draws three texts in the regular face and two in bold, and one
// half-transparent image twice; the second one italic text and an opaque image.
void writeFixture(const QString& path) {
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  QPainter p(&pdf);
  QFont regular(QStringLiteral("Arial")), bold(regular), italic(regular);
  regular.setPixelSize(40);
  bold.setPixelSize(40);
  bold.setBold(true);
  italic.setPixelSize(30);
  italic.setItalic(true);
  QImage emblem(40, 30, QImage::Format_ARGB32);
  emblem.fill(QColor(20, 90, 160, 128));
  QImage opaque(20, 10, QImage::Format_RGB32);
  opaque.fill(QColor(200, 30, 30));
  p.drawImage(QRectF(0, 0, 200, 150), emblem);
  p.setFont(regular);
  p.drawText(QPointF(100, 300), QStringLiteral("AB"));
  p.drawText(QPointF(100, 400), QStringLiteral("CA"));
  p.setFont(bold);
  p.drawText(QPointF(100, 500), QStringLiteral("XY"));
  p.setFont(regular);
  p.drawText(QPointF(100, 600), QStringLiteral("D"));
  p.setFont(bold);
  p.drawText(QPointF(100, 700), QStringLiteral("Z"));
  p.drawImage(QRectF(0, 800, 200, 150), emblem);
  pdf.newPage();
  p.setFont(italic);
  p.drawText(QPointF(100, 300), QStringLiteral("ok"));
  p.drawImage(QPointF(0, 400), opaque);
  p.end();
}

int faceNamed(const DocumentOutput& d, bool bold, bool italic) {
  for (qsizetype f = 0; f < d.faces.size(); ++f)
    if (d.faces[f].name.contains(QLatin1String("Bold")) == bold && d.faces[f].name.contains(QLatin1String("Italic")) == italic)
      return int(f);
  return -1;
}

FaceShare shareOf(const PageTexts& page, int face) {
  for (const FaceShare& s : page.faces)
    if (s.face == face) return s;
  return {};
}

// Each page's texts and glyphs per face and its image drawings, as (face or image, count) pairs.
void expectSameDrawing(const DocumentOutput& a, const DocumentOutput& b) {
  ASSERT_EQ(a.pages.size(), b.pages.size());
  for (qsizetype page = 0; page < a.pages.size(); ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(a.pages[page].texts, b.pages[page].texts);
    EXPECT_EQ(a.pages[page].glyphs, b.pages[page].glyphs);
    for (const bool bold : {false, true})
      for (const bool italic : {false, true}) {
        const FaceShare x = shareOf(a.pages[page], faceNamed(a, bold, italic));
        const FaceShare y = shareOf(b.pages[page], faceNamed(b, bold, italic));
        EXPECT_EQ(x.texts, y.texts) << bold << italic;
        EXPECT_EQ(x.glyphs, y.glyphs) << bold << italic;
      }
    EXPECT_EQ(a.pages[page].images.size(), b.pages[page].images.size());
  }
}

TEST(OutputFloorTest, ReadsEachPagesFacesAndImagesAndItsFloorDrawsTheSame) {
  QTemporaryDir dir;
  const QString report = dir.filePath(QStringLiteral("report.pdf"));
  writeFixture(report);
  const DocumentOutput d = documentOutput(report);

  ASSERT_EQ(d.pages.size(), 2);
  ASSERT_EQ(d.faces.size(), 3);
  const int regular = faceNamed(d, false, false), bold = faceNamed(d, true, false), italic = faceNamed(d, false, true);
  ASSERT_GE(regular, 0);
  ASSERT_GE(bold, 0);
  ASSERT_GE(italic, 0);
  // The subset's tag is not part of the face's name; its size is the distinct glyphs.
  EXPECT_FALSE(d.faces[regular].name.contains(u'+'));
  EXPECT_EQ(d.faces[regular].distinctGlyphs, 4);
  EXPECT_EQ(d.faces[bold].distinctGlyphs, 3);
  EXPECT_EQ(d.faces[italic].distinctGlyphs, 2);
  EXPECT_TRUE(d.faces[bold].bold);
  EXPECT_TRUE(d.faces[italic].italic);

  struct Expected {
    int page, face, texts, glyphs;
  };
  for (const Expected& e : {Expected{0, regular, 3, 5}, Expected{0, bold, 2, 3}, Expected{0, italic, 0, 0},
                            Expected{1, regular, 0, 0}, Expected{1, italic, 1, 2}}) {
    SCOPED_TRACE(testing::Message() << "page " << e.page << " face " << e.face);
    EXPECT_EQ(shareOf(d.pages[e.page], e.face).texts, e.texts);
    EXPECT_EQ(shareOf(d.pages[e.page], e.face).glyphs, e.glyphs);
  }
  EXPECT_EQ(d.pages[0].texts, 5);
  EXPECT_EQ(d.pages[0].glyphs, 8);

  // The writer embeds an image once however often it is drawn.
  ASSERT_EQ(d.images.size(), 2);
  ASSERT_EQ(d.pages[0].images.size(), 2);
  EXPECT_EQ(d.pages[0].images[0], d.pages[0].images[1]);
  const DocumentImage& emblem = d.images[d.pages[0].images[0]];
  EXPECT_EQ(QSize(emblem.width, emblem.height), QSize(40, 30));
  EXPECT_TRUE(emblem.alpha);
  EXPECT_EQ(emblem.pixels.size(), QSize(40, 30));
  EXPECT_TRUE(emblem.pixels.hasAlphaChannel());
  ASSERT_EQ(d.pages[1].images.size(), 1);
  EXPECT_EQ(QSize(d.images[d.pages[1].images[0]].width, d.images[d.pages[1].images[0]].height), QSize(20, 10));
  EXPECT_FALSE(d.images[d.pages[1].images[0]].alpha);

  // The floor's own PDF, read back the same way, draws and embeds what the report's does.
  const QString floor = dir.filePath(QStringLiteral("floor.pdf"));
  EXPECT_EQ(paintDocument(floor, d), 2);
  const DocumentOutput drawn = documentOutput(floor);
  EXPECT_EQ(describeOutput(drawn), describeOutput(d));
  expectSameDrawing(d, drawn);
  EXPECT_TRUE(floorEmbedsTheSame(d, dir.filePath(QStringLiteral("scratch.pdf"))));
}

TEST(OutputFloorTest, APdfWhoseResourcesItCannotReadKeepsItsTextsInOneFace) {
  QTemporaryDir dir;
  const QString report = dir.filePath(QStringLiteral("report.pdf"));
  writeFixture(report);
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
  const QString junk = dir.filePath(QStringLiteral("junk.pdf"));
  QFile out(broken);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray(bytes).replace("/BaseFont", "/BaseFonX"));
  out.close();
  QFile other(junk);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write(bytes.left(200) + "not a pdf object\n");
  other.close();

  const DocumentOutput d = documentOutput(broken);
  ASSERT_EQ(d.pages.size(), 2);
  EXPECT_TRUE(d.faces.isEmpty());
  EXPECT_TRUE(d.images.isEmpty());
  EXPECT_EQ(d.pages[0].texts, 5);
  EXPECT_EQ(d.pages[0].glyphs, 8);
  EXPECT_TRUE(d.pages[0].faces.isEmpty());
  EXPECT_TRUE(d.pages[0].images.isEmpty());
  const QString floor = dir.filePath(QStringLiteral("floor.pdf"));
  EXPECT_EQ(paintDocument(floor, d), 2);
  const DocumentOutput drawn = documentOutput(floor);
  ASSERT_EQ(drawn.pages.size(), 2);
  EXPECT_EQ(drawn.faces.size(), 1);
  EXPECT_EQ(drawn.pages[0].glyphs, 8);

  for (const QString& unreadable : {junk, dir.filePath(QStringLiteral("missing.pdf"))}) {
    const DocumentOutput none = documentOutput(unreadable);
    EXPECT_TRUE(none.pages.isEmpty()) << unreadable.toStdString();
    EXPECT_EQ(paintDocument(dir.filePath(QStringLiteral("none.pdf")), none), 0);
  }
}

}  // namespace
