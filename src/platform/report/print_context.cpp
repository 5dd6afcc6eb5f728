#include "print_context.h"

#include "fonts.h"
#include "page_geometry.h"

#include "platform/value/errors.h"

namespace murav::report {

PrintContext::PrintContext(Report& report, QPaintDevice& device, TextHeights& heights)
    : report_(report),
      device_(device),
      pxPerMm_(device.logicalDpiX() / 25.4),
      bodyLeft_(report.layout().page.marginLeft * pxPerMm_),
      bodyWidth_(bodyWidthMm(report.layout().page) * pxPerMm_),
      printTime_(report.printTime().isValid() ? report.printTime() : QDateTime::currentDateTime()),
      heights_(heights) {}

const QFont& PrintContext::font(const FontSpec& fonte) {
  // A report uses a handful of fonts: a look-up by their description, no key to build.
  for (const auto& [descrita, font] : fonts_)
    if (descrita == fonte) return font;
  // Made for the device, so that measuring and drawing share the font's loaded glyphs
  // instead of preparing the font again for the device's resolution on every text.
  fonts_.emplace_back(fonte, QFont(makeFont(fonte), &device_));
  return fonts_.back().second;
}

void PrintContext::fire(const QString& handler) {
  if (handler.isEmpty()) return;
  const EventHandler* h = report_.handler(handler);
  if (!h) throw Error(QStringLiteral("Manipulador \"%1\" não registrado.").arg(handler));
  (*h)();
}

void PrintContext::calc(const QString& handler, Value& value) {
  if (handler.isEmpty()) return;
  const CalcHandler* h = report_.calcHandler(handler);
  if (!h) throw Error(QStringLiteral("Manipulador de cálculo \"%1\" não registrado.").arg(handler));
  (*h)(value);
}

DataSource& PrintContext::source(const QString& name) {
  DataSource* s = report_.dataSource(name);
  if (!s) throw Error(QStringLiteral("Fonte de dados \"%1\" não associada.").arg(name));
  return *s;
}

}  // namespace murav::report
