#pragma once

#include "layout.h"

#include <QFont>
#include <QPaintDevice>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Amounts on the page. A field that prints an amount is never cut at its box: when the
// amount is wider than its box it is drawn whole in a smaller font. Each layout's amount
// boxes are checked to hold the widest amount the books can hold at a size that still reads,
// so a column too narrow is found by the tests and not by the person reading the page
// (captions are checked alike: captions.h).
namespace murav::report {

// The smallest font size, in points, at which an amount scaled down to its box still reads.
constexpr double kSmallestAmountPoints = 5.0;

// Whether a field's printed text is an amount: the field's value is a number, or a text
// that holds a formatted one ("1.234,56", "-0,50", "(12,00)").
bool isAmountText(const QString& text);

// The font `text` is drawn with so that it fits `widthPx` pixels of `device`: `font` itself
// when it fits, else `font` scaled down until it does.
QFont fittedFont(const QFont& font, const QString& text, double widthPx, const QPaintDevice& device);

// Tells whether an amount fits its box without shaping it, for the painter that draws
// thousands of them: the widths of the characters amounts are written with, measured once
// per font, and the most any pair of them draws wider than its two characters apart. An
// amount whose widest possible width fits is drawn in its own font; any other (one too
// wide, or with a character outside that set) is measured as fittedFont does.
class AmountFitter {
 public:
  explicit AmountFitter(const QPaintDevice& device) : device_(device) {}
  // The same font fittedFont gives.
  QFont fitted(const QFont& font, const QString& text, double widthPx);
  // The width the text engine gives an amount in `font` (its glyphs' advances and what each
  // pair of them is kerned by, both as shaping gives them), or below 0 for a text with a
  // character amounts are not written with.
  double width(const QFont& font, const QString& text);

 private:
  static constexpr int kCharacters = 17;
  struct Widths {
    QFont font;
    std::array<double, 128> advance{};  // by character; 0: not an amount's character
    double pairWidening = 0;            // the most a pair adds to its characters' widths
    std::array<qint8, 128> index{};     // by character: its place in the set, or -1
    std::array<double, kCharacters> shaped{};                           // a character alone, shaped
    std::array<std::array<double, kCharacters>, kCharacters> kerning{};  // a pair less its two characters
  };
  const Widths& widthsOf(const QFont& font);

  const QPaintDevice& device_;
  std::vector<Widths> fonts_;
};

// Whether a component prints amounts: a data field, sum or variable whose display format
// has decimals ("#,0.00;-#,0.00", ",0.00").
bool isAmountBox(const Component& c);

// The widest amount a box must hold, as its display format prints it: the component's own
// limit when it states one (Component::holdsAtMost), else a sign and 999.999.999.999,99, the
// widest NUMERIC(15,2) the books hold.
QString widestAmountText(const Component& c);

// One finding per amount box of the layout (and its sub-reports) whose widest amount would
// be drawn smaller than kSmallestAmountPoints, or that states a limit without its reason.
// Each names the layout, the component, the amount and the size it would print at.
// Needs a QGuiApplication (fonts).
QStringList checkAmountBoxes(const ReportLayout& layout);

}  // namespace murav::report
