#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>

namespace murav {

// An exact decimal: an integer number of units of 10^-scale, as the database's NUMERIC and
// DECIMAL columns hold them. Amounts never pass through double on the way in or out.
class Decimal {
 public:
  constexpr Decimal() = default;
  constexpr Decimal(qint64 units, int scale) : units_(units), scale_(scale) {}

  // "-1234.56", "1234", "+0.5"; a comma is accepted in place of the point. Throws
  // ConvertError on anything else or on overflow.
  static Decimal parse(QStringView text);
  // The double rounded half away from zero to `scale` decimals (0 to 18), read from its
  // decimal expansion to 18 significant digits (digitsOf in decimal_digits.h): 0.125 ->
  // 0.13 at scale 2, 1.005 -> 1.00. Throws ConvertError for a value that is not finite or
  // does not fit.
  static Decimal fromDouble(double value, int scale);

  constexpr qint64 units() const { return units_; }
  constexpr int scale() const { return scale_; }
  double toDouble() const;
  // Plain text with a point and exactly `scale` decimals: "-1234.50".
  QString toString() const;
  // The same value at another scale, rounded half away from zero when decimals are dropped.
  Decimal rescaled(int scale) const;
  bool isZero() const { return units_ == 0; }
  bool isNegative() const { return units_ < 0; }

  Decimal operator+(const Decimal& other) const;
  Decimal operator-(const Decimal& other) const;
  Decimal operator-() const { return {-units_, scale_}; }
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  // Compares values, not representations: 1.50 == 1.5.
  std::strong_ordering operator<=>(const Decimal& other) const;
  bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

 private:
  qint64 units_ = 0;
  int scale_ = 0;
};

}  // namespace murav
