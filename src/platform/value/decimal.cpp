#include "decimal.h"

#include "decimal_digits.h"
#include "errors.h"

#include <cmath>
#include <limits>

namespace murav {
namespace {

constexpr qint64 kPow10[] = {1LL,
                             10LL,
                             100LL,
                             1000LL,
                             10000LL,
                             100000LL,
                             1000000LL,
                             10000000LL,
                             100000000LL,
                             1000000000LL,
                             10000000000LL,
                             100000000000LL,
                             1000000000000LL,
                             10000000000000LL,
                             100000000000000LL,
                             1000000000000000LL,
                             10000000000000000LL,
                             100000000000000000LL,
                             1000000000000000000LL};

// A result the 18 digits of a decimal cannot hold.
[[noreturn]] void overflow() { throw ConvertError(QStringLiteral("Valor numérico fora da faixa permitida")); }

qint64 pow10(int n) {
  if (n < 0 || n > 18)
    throw ConvertError(QStringLiteral("Número de casas decimais fora da faixa (de 0 a 18): %1").arg(n));
  return kPow10[n];
}

qint64 checkedMul(qint64 a, qint64 b) {
  qint64 r;
  if (__builtin_mul_overflow(a, b, &r)) overflow();
  return r;
}

qint64 checkedAdd(qint64 a, qint64 b) {
  qint64 r;
  if (__builtin_add_overflow(a, b, &r)) overflow();
  return r;
}

// Divides by 10^n, rounding half away from zero.
qint64 roundDiv(qint64 v, int n) {
  const qint64 p = pow10(n);
  qint64 q = v / p;
  const qint64 r = v % p;
  if (r != 0 && (r < 0 ? -r : r) * 2 >= p) q += (v < 0 ? -1 : 1);
  return q;
}

}  // namespace

Decimal Decimal::parse(QStringView text) {
  const QStringView t = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) negative = t[i++] == u'-';
  qint64 units = 0;
  int scale = 0;
  bool seenPoint = false;
  bool seenDigit = false;
  bool tooLong = false;  // more digits than a decimal holds: typed text that is no number here
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c >= u'0' && c <= u'9') {
      tooLong = tooLong || __builtin_mul_overflow(units, qint64(10), &units) ||
                __builtin_add_overflow(units, qint64(c.unicode() - u'0'), &units);
      if (seenPoint) ++scale;
      seenDigit = true;
    } else if ((c == u'.' || c == u',') && !seenPoint) {
      seenPoint = true;
    } else {
      seenDigit = false;
      break;
    }
  }
  if (!seenDigit || tooLong || i != t.size() || scale > 18) throw ConvertError::notNumber(text.toString());
  return {negative ? -units : units, scale};
}

Decimal Decimal::fromDouble(double value, int scale) {
  if (!std::isfinite(value)) overflow();
  pow10(scale);  // a scale out of range throws
  const DecimalDigits x = digitsOf(value);
  qint64 units = 0;
  for (char c : roundedUnits(x, scale)) units = checkedAdd(checkedMul(units, 10), c - '0');
  return {x.negative ? -units : units, scale};
}

double Decimal::toDouble() const {
  // The double nearest to the value (0.1 at scale 1 is the double nearest to 0.1). Units of
  // at most 2^53 and a power of ten up to 10^18 are both exact doubles, so one division is
  // rounded once, to the nearest: the same double the text would read as, without the text.
  constexpr qint64 kExactInDouble = qint64(1) << 53;
  if (units_ >= -kExactInDouble && units_ <= kExactInDouble && scale_ >= 0 && scale_ <= 18)
    return double(units_) / double(kPow10[scale_]);
  return toString().toDouble();
}

QString Decimal::toString() const {
  const bool negative = units_ < 0;
  // Magnitude as unsigned so that the smallest qint64 does not overflow.
  quint64 magnitude = negative ? quint64(0) - quint64(units_) : quint64(units_);
  QString digits = QString::number(magnitude);
  if (scale_ > 0) {
    if (digits.size() <= scale_) digits.prepend(QString(scale_ - digits.size() + 1, u'0'));
    digits.insert(digits.size() - scale_, u'.');
  }
  if (negative) digits.prepend(u'-');
  return digits;
}

Decimal Decimal::rescaled(int scale) const {
  if (scale == scale_) return *this;
  if (scale > scale_) return {checkedMul(units_, pow10(scale - scale_)), scale};
  return {roundDiv(units_, scale_ - scale), scale};
}

Decimal Decimal::operator+(const Decimal& other) const {
  const int s = std::max(scale_, other.scale_);
  return {checkedAdd(rescaled(s).units_, other.rescaled(s).units_), s};
}

Decimal Decimal::operator-(const Decimal& other) const { return *this + (-other); }

std::strong_ordering Decimal::operator<=>(const Decimal& other) const {
  const int s = std::max(scale_, other.scale_);
  return rescaled(s).units_ <=> other.rescaled(s).units_;
}

}  // namespace murav
