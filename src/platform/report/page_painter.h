#pragma once

#include "amount_fit.h"
#include "render_items.h"
#include "text_height.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <optional>

namespace murav::report {

// Paints laid-out pages onto a paged device one at a time, so that a long report never
// holds more than the page being painted.
class PagePainter {
 public:
  explicit PagePainter(QPagedPaintDevice& device) : device_(device), amounts_(device), lines_(device) {}
  void paint(const PageContent& page, int pageCount);
  void finish();
  int pages() const { return pages_; }
  // What the painter knows of the fonts on its device, for the layout of the same print to
  // measure with.
  TextHeights& textHeights() { return lines_; }

 private:
  void draw(const DrawItem& item, double y, int page, int pageCount);
  void drawWhole(const DrawItem& item, const QRectF& rect, int page, int pageCount);
  void drawText(const DrawItem& item, const QRectF& rect, const QString& text);
  void drawAmount(const DrawItem& item, const QRectF& rect, const QString& text);
  bool drawOneLine(const QFont& font, const QRectF& rect, int flags, const QString& text, double widthPx);
  void drawImage(const DrawItem& item, const QRectF& rect);
  void useFont(const QFont& font);

  QPagedPaintDevice& device_;
  QPainter painter_;
  AmountFitter amounts_;
  TextHeights lines_;
  // The font last given to the painter: setting the same one again would prepare it again.
  std::optional<QFont> font_;
  int pages_ = 0;
};

}  // namespace murav::report
