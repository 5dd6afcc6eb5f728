// A text known to be one line is drawn at a point the painter computes, without Qt's line
// layout: the glyphs must land exactly where drawText(rect, flags) puts them.

#include "report_test_support.h"

#include "platform/report/fonts.h"
#include "platform/report/line_origin.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace murav::report {
namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// A device at the PDF writer's resolution whose engine keeps where each run of glyphs was
// drawn, to the last bit of its position.
class RecordingDevice : public QPaintDevice {
 public:
  struct Run {
    QPointF at;
    QString text;
    bool operator==(const Run&) const = default;
  };

  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<Run> take() { return std::exchange(engine_.runs, {}); }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return 9921;
      case PdmHeight: return 14031;
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 297;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 1200;
      case PdmDepth: return 32;
      case PdmNumColors: return 1 << 24;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  struct Engine : QPaintEngine {
    Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override { runs.push_back({at, item.text()}); }
    Type type() const override { return QPaintEngine::User; }
    std::vector<Run> runs;
  };
  mutable Engine engine_;
};

void PrintTo(const RecordingDevice::Run& run, std::ostream* out) {
  *out << "(" << QString::number(run.at.x(), 'f', 10).toStdString() << ", " << QString::number(run.at.y(), 'f', 10).toStdString()
       << ") \"" << run.text.toStdString() << "\"";
}

std::string describe(const std::vector<RecordingDevice::Run>& runs) {
  std::string out;
  for (const auto& r : runs)
    out += "(" + std::to_string(r.at.x()) + ", " + std::to_string(r.at.y()) + ") \"" + r.text.toStdString() + "\" ";
  return out;
}

QImage blankPage(const QRectF& box) {
  QImage image(int(box.right()) + 40, int(box.bottom()) + 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(ReportLineOrigin, AOneLineTextLandsWhereTheLineLayoutPutsItInEveryFontAlignmentAndBox) {
  installFontSubstitutions();
  RecordingDevice device;
  QFont italic = test::deviceFont(device, "Arial", 9);
  italic.setItalic(true);
  const QFont fonts[] = {test::deviceFont(device, "Arial", 8),       test::deviceFont(device, "Arial", 7, true),
                         test::deviceFont(device, "Times New Roman", 10), italic,
                         test::deviceFont(device, "Verdana", 6.5),   test::deviceFont(device, "Draft 10cpi", 10)};
  const QString texts[] = {
      s("MATERIAL DE CONSUMO"),
      s("Manutenção das Atividades da Câmara"),  // accents
      s("1.234.567,89"), s("-0,50"), s("(12,00)"), s("11.111,11"),  // amounts; "11" is kerned in some fonts
      s("3.3.90.30.00"),
      s("AV. TAVARES, 77 - Yoyô"),  // kerned pairs: AV, Ta, Yo
      s("office fluffy"),             // ligatures
      s("W"),
      s("CHAR PADDED   "), s("  indented"), s(" both "),
      s("SILVA & SOUZA LTDA - ME"),  // an ampersand is a mnemonic only when asked to be
  };
  const int alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  // Boxes whose corner and width sit on, beside and between the 64ths of a pixel.
  const QPointF corners[] = {{0, 0}, {37.3, 101.77}, {1200.015625, 3456.4921875}, {511.99, 2047.508}, {700.5, 3000.999}};
  QPainter painter(&device);
  for (const QFont& font : fonts) {
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    for (const QString& text : texts) {
      const double natural = metrics.horizontalAdvance(text);
      for (const int align : alignments)
        for (const QPointF& corner : corners)
          for (const double width : {natural, natural + 0.3, natural + 1.017, natural * 2 + 0.5, natural * 3 + 7.7}) {
            // A wrapping text is taken as one line only when its box holds it with room to spare.
            for (const bool wraps : {false, true}) {
              if (wraps && width < natural * 2) continue;
              const int flags = align | Qt::AlignTop | Qt::TextDontClip | (wraps ? Qt::TextWordWrap : 0);
              const QRectF box(corner, QSizeF(width, metrics.height() + 3.3));
              const auto origin = lineOrigin(box, flags, metrics.ascent(), natural);
              ASSERT_TRUE(origin.has_value());
              painter.drawText(box, flags, text);
              const auto laidOut = device.take();
              painter.drawText(*origin, text);
              EXPECT_EQ(device.take(), laidOut)
                  << font.family().toStdString() << " " << font.pointSizeF() << " \"" << text.toStdString() << "\" flags "
                  << flags << " in (" << box.x() << ", " << box.y() << ", " << width << "): " << describe(laidOut);
            }
          }
    }
  }
}

TEST(ReportLineOrigin, TheGlyphsDrawnAtTheOriginAreThePixelsOfTheLaidOutText) {
  const QImage dpi = test::pdfResolutionDevice();
  const QFont fonts[] = {test::deviceFont(dpi, "Arial", 8), test::deviceFont(dpi, "Times New Roman", 10, true)};
  for (const QFont& font : fonts)
    for (const QString& text : {s("Fornecedor de Materiais Ltda"), s("-1.234.567,89")})
      for (const int align : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter}) {
        const QFontMetricsF metrics(font, &dpi);
        const double natural = metrics.horizontalAdvance(text);
        const QRectF box(QPointF(20.3, 11.77), QSizeF(natural + 13.1, metrics.height()));
        const int flags = align | Qt::AlignTop | Qt::TextDontClip;
        QImage laidOut = blankPage(box);
        laidOut.setDotsPerMeterX(dpi.dotsPerMeterX());
        laidOut.setDotsPerMeterY(dpi.dotsPerMeterY());
        QImage atOrigin = laidOut.copy();
        {
          QPainter p(&laidOut);
          p.setFont(font);
          p.drawText(box, flags, text);
        }
        {
          QPainter p(&atOrigin);
          p.setFont(font);
          p.drawText(*lineOrigin(box, flags, metrics.ascent(), natural), text);
        }
        EXPECT_TRUE(atOrigin == laidOut) << font.family().toStdString() << " \"" << text.toStdString() << "\" align " << align;
      }
}

TEST(ReportLineOrigin, WhatItCannotPlaceIsLeftToTheLineLayout) {
  const QRectF box(10, 10, 100, 20);
  // A right-aligned or centred text of unknown width, other flags, a box off the page.
  EXPECT_FALSE(lineOrigin(box, Qt::AlignRight | Qt::AlignTop, 8, -1));
  EXPECT_FALSE(lineOrigin(box, Qt::AlignHCenter | Qt::AlignTop, 8, -1));
  EXPECT_FALSE(lineOrigin(box, Qt::AlignLeft | Qt::AlignVCenter, 8, 30));
  EXPECT_FALSE(lineOrigin(box, Qt::AlignJustify | Qt::AlignTop, 8, 30));
  EXPECT_FALSE(lineOrigin(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, 8, 30));
  EXPECT_FALSE(lineOrigin(QRectF(-1, 10, 100, 20), Qt::AlignLeft | Qt::AlignTop, 8, 30));
  EXPECT_TRUE(lineOrigin(box, Qt::AlignLeft | Qt::AlignTop, 8, -1));
}

// A growing one-line text is drawn at the origin computed from the width it was measured
// with; the same text in a box that does not grow goes through Qt's line layout (its width is
// not known). Both must print the same pixels, whatever the kind of item: a painter handing
// the origin the wrong text or width moves the glyphs.
ReportLayout oneItemPage(const Component& item, bool grow) {
  ReportLayout l;
  l.name = s("OneLine");
  l.dataSource = s("src");
  Component c = item;
  c.growing(grow);
  l.setPageHeader(20, s("cabecalho")).add(c);
  l.setDetail(10, s("detalhe")).add(dataField(s("dN"), s("N")).at(0, 0, 60, 5));
  return l;
}

TEST(ReportLineOrigin, AGrowingOneLineItemPrintsWhereTheSameItemThatDoesNotGrowPrints) {
  const DataPacket p = test::packet({s("N"), s("T")}, {{Value(1), Value(s("Secretaria de Obras"))}});
  const QList<std::pair<const char*, Component>> items{
      {"label", label(s("l"), s("Total do órgão"))},
      {"field", dataField(s("f"), s("T"))},
      {"memo", memo(s("m"), s("T"))},
      {"page number", systemVariable(s("pg"), SystemVariableKind::PageNumber, s("Folha "))},
      {"page of pages", systemVariable(s("ps"), SystemVariableKind::PageSet, s("Página "))},
  };
  QTemporaryDir dir;
  for (const auto& [kind, item] : items)
    for (const bool centred : {false, true}) {
      QImage pages[2];
      for (const bool grow : {false, true}) {
        Component c = item;
        c.at(100, 2, 90, 5);
        if (centred) c.alignCenter();
        else c.alignRight();
        PacketSource source(p);
        Report report(oneItemPage(c, grow));
        report.setDataSource(s("src"), source);
        const QString path = dir.filePath(s("r%1.pdf").arg(grow));
        printToPdf({&report}, path);
        pages[grow] = test::pdfPageImage(path, 1, 150);
      }
      ASSERT_FALSE(pages[0].isNull()) << kind;
      EXPECT_TRUE(pages[0] == pages[1]) << kind << (centred ? " centred" : " right-aligned");
    }
}

}  // namespace
}  // namespace murav::report
