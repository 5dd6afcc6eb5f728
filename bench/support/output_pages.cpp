#include "support/output_pages.h"

#include <QPageSize>
#include <QPainter>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>

#include <algorithm>

namespace murav::bench {

int paintPages(const QString& path, int pages) {
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  QPainter p(&pdf);
  const int width = pdf.width(), height = pdf.height();
  const int line = height / 52;
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(line * 7 / 10);
  p.setFont(font);
  for (int page = 0; page < pages; ++page) {
    if (page > 0) pdf.newPage();
    p.drawRect(0, 0, width - 1, line * 3);
    p.drawText(line, line * 2, QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO - DEMONSTRATIVO MENSAL"));
    for (int l = 0; l < 45; ++l) {
      const int y = line * (5 + l);
      p.drawText(line, y, QStringLiteral("%1  Pagamento da ordem %2 ao fornecedor de material de consumo")
                               .arg(l + 1, 3)
                               .arg(page * 45 + l));
      p.drawText(width - line * 12, y, QStringLiteral("%L1").arg(1234.56 + l, 0, 'f', 2));
    }
    p.drawText(line, height - line, QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));
  }
  p.end();
  return pages;
}

}  // namespace murav::bench

namespace murav::bench {
namespace {

// The stream of object `number`, inflated; empty when absent or not a compressed stream.
QByteArray objectStream(const QByteArray& pdf, int number) {
  const QByteArray head = QByteArray::number(number) + " 0 obj";
  qsizetype at = 0;
  // An object starts a line.
  while ((at = pdf.indexOf(head, at)) >= 0 && at > 0 && pdf[at - 1] != '\n') at += head.size();
  if (at < 0) return {};
  const qsizetype stream = pdf.indexOf("stream\n", at);
  const qsizetype end = pdf.indexOf("endstream", stream);
  if (stream < 0 || end < 0) return {};
  QByteArray deflated = pdf.mid(stream + 7, end - stream - 7);
  // qUncompress wants the size first; it is only a guess to start from.
  const quint32 guess = quint32(deflated.size()) * 8;
  const char size[4] = {char(guess >> 24), char(guess >> 16), char(guess >> 8), char(guess)};
  deflated.prepend(size, 4);
  return qUncompress(deflated);
}

}  // namespace

QList<PageTexts> pageTexts(const QString& pdfPath) {
  QFile file(pdfPath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray pdf = file.readAll();
  QList<PageTexts> pages;
  // Each page object names its contents: "/Type /Page" ... "/Contents N 0 R".
  static const QRegularExpression page(QStringLiteral("/Type /Page\\s[^>]*?/Contents (\\d+) 0 R"));
  for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
    const QByteArray content = objectStream(pdf, it.next().captured(1).toInt());
    PageTexts t;
    for (const QByteArray& line : content.split('\n')) {
      if (line == "BT") ++t.texts;
      else if (line.endsWith(" Tj")) ++t.glyphs;
    }
    pages.append(t);
  }
  return pages;
}

int paintTexts(const QString& path, const QList<PageTexts>& pages) {
  static const QString sample =
      QStringLiteral("PREFEITURA MUNICIPAL DE EXEMPLO MATERIAL DE CONSUMO 3.3.90.30.00 1.234.567,89 ").repeated(8);
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setResolution(300);
  QPainter p(&pdf);
  const int width = pdf.width(), height = pdf.height();
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(height / 80);
  p.setFont(font);
  for (qsizetype page = 0; page < pages.size(); ++page) {
    if (page > 0) pdf.newPage();
    const int texts = std::max(pages[page].texts, 1);
    // Four texts a line, as a listing's columns.
    const int lines = (texts + 3) / 4;
    const int step = height / (lines + 1);
    for (int i = 0; i < pages[page].texts; ++i) {
      const int length = pages[page].glyphs / texts + (i < pages[page].glyphs % texts ? 1 : 0);
      p.drawText(QPointF(width / 4.0 * (i % 4), step * (i / 4 + 1)), sample.left(length));
    }
  }
  p.end();
  return int(pages.size());
}

}  // namespace murav::bench
