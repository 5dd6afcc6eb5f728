// Growing texts are told one line tall from their width alone when they can be: the height
// must be what laying the text out in full gives, whatever its characters and width.

#include "report_test_support.h"

#include "platform/report/text_height.h"

#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

namespace murav::report {
namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

TEST(ReportTextHeights, AGrowingTextIsAsTallAsItsFullLayoutWhateverItsCharactersAndWidth) {
  const QImage device = test::pdfResolutionDevice();
  TextHeights heights(device);
  QFont italic = test::deviceFont(device, "Arial", 9);
  italic.setItalic(true);
  const QFont fonts[] = {test::deviceFont(device, "Arial", 8), test::deviceFont(device, "Times New Roman", 7, true),
                         test::deviceFont(device, "Times New Roman", 10, true), italic,
                         test::deviceFont(device, "Verdana", 8), test::deviceFont(device, "Draft 10cpi", 10)};
  const QString texts[] = {
      s("MATERIAL DE CONSUMO"),
      s("MANUTENÇÃO DAS ATIVIDADES DA CÂMARA MUNICIPAL"),  // accents, in the font itself
      s("   "),
      s("Linha um\nLinha dois"),
      s("Tab\tentre colunas"),
      s("Seta ⇒ e rosto ☺ de outra fonte"),  // drawn by a fallback font, taller or shorter
      s("Hífen\u00admole que pode quebrar"),
      // The last glyph's ink reaches past its advance: the line wraps in a box that holds
      // the advance with a pixel to spare.
      s("Aquisicao de chef"),
      s("Obras da rua W"),
      s("Pagamento de tarifa f"),
  };
  const int alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
  for (const QFont& f : fonts)
    for (const QString& text : texts)
      for (const int align : alignments) {
        const int flags = align | Qt::AlignTop | Qt::TextWordWrap;
        const QFontMetricsF metrics(f, &device);
        const double natural = metrics.horizontalAdvance(text);
        for (const double width : {natural * 0.4, natural - 1, natural - 0.01, natural, natural + 1.01, natural + 1.5,
                                   natural + 4, natural * 3}) {
          const double full = metrics.boundingRect(QRectF(0, 0, width, 1e9), flags, text).height();
          EXPECT_EQ(heights.of(f, flags, width, text), full)
              << f.family().toStdString() << " \"" << text.toStdString() << "\" in " << width;
        }
      }
  EXPECT_EQ(heights.of(fonts[0], Qt::AlignLeft | Qt::TextWordWrap, 100, QString()), 0);
}

}  // namespace
}  // namespace murav::report
