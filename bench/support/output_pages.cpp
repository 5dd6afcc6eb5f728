#include "support/output_pages.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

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
