#include "decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace murav {
namespace {

// Adds one to a string of decimal digits, growing it by a "1" in front when every digit was 9.
void increment(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// A non-negative double in scientific notation with `significant` digits, correctly
// rounded (an exact tie to even).
struct Scientific {
  std::string digits;
  int exponent = 0;  // of the first digit
};

Scientific scientific(double magnitude, int significant) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
  const std::string text(buf, r.ptr);  // "d.dddde+XX"
  const auto e = text.find('e');
  Scientific s;
  s.digits = text.substr(0, 1) + (significant > 1 ? text.substr(2, e - 2) : std::string());
  s.exponent = std::stoi(text.substr(e + 1));
  return s;
}

// Whether the positive double is exactly `digits` (19 of them, the last odd) times
// 10^(exponent - 18). Such a number is an odd integer T over 10^j (j > 0) or times 10^k;
// a double is an odd m times 2^e. With k >= 0 the odd parts would need m = T * 5^k, more
// than a double's 53 bits hold; with j > 0 equality needs e = -j and m * 5^j = T.
bool exactly(double magnitude, const std::string& digits, int exponent) {
  const int j = 18 - exponent;
  if (j <= 0) return false;
  unsigned long long t = 0;
  for (char c : digits) t = t * 10 + unsigned(c - '0');
  int e = 0;
  const double fraction = std::frexp(magnitude, &e);
  auto m = static_cast<unsigned long long>(std::ldexp(fraction, 53));
  if (m == 0) return false;
  e -= 53;
  while ((m & 1) == 0) {
    m >>= 1;
    ++e;
  }
  if (e != -j) return false;
  unsigned __int128 product = m;
  for (int i = 0; i < j; ++i) {
    product *= 5;
    if (product > t) return false;
  }
  return product == t;
}

}  // namespace

DecimalDigits digitsOf(double value) {
  const double magnitude = std::fabs(value);
  DecimalDigits x;
  x.negative = std::signbit(value);
  // One digit more than is kept: it decides the rounding, except where it is a 5 that may
  // stand for a little less or a little more than half.
  const Scientific s = scientific(magnitude, 19);
  const char deciding = s.digits[18];
  if (deciding == '5' && !exactly(magnitude, s.digits, s.exponent)) {
    // Not a tie: the correctly rounded 18 digits are the ones half away from zero too.
    const Scientific kept = scientific(magnitude, 18);
    x.digits = kept.digits;
    x.point = kept.exponent + 1;
    return x;
  }
  x.digits = s.digits.substr(0, 18);
  x.point = s.exponent + 1;
  if (deciding >= '5') {
    increment(x.digits);
    if (x.digits.size() > 18) {
      x.digits.pop_back();
      ++x.point;
    }
  }
  return x;
}

DecimalDigits digitsOf(const Decimal& value) {
  const QString text = value.toString();  // "-1234.50"
  DecimalDigits x;
  for (QChar c : text) {
    if (c == u'-') x.negative = true;
    else if (c == u'.') x.point = int(x.digits.size());
    else x.digits.push_back(char(c.unicode()));
  }
  if (value.scale() == 0) x.point = int(x.digits.size());
  return x;
}

std::string roundedUnits(const DecimalDigits& x, int decimals) {
  const long keep = long(x.point) + decimals;
  std::string units;
  bool up = false;
  if (keep <= 0) {
    up = keep == 0 && !x.digits.empty() && x.digits[0] >= '5';
  } else {
    units = x.digits.substr(0, std::min<size_t>(size_t(keep), x.digits.size()));
    units.resize(size_t(keep), '0');
    up = size_t(keep) < x.digits.size() && x.digits[size_t(keep)] >= '5';
  }
  if (up) increment(units);
  if (units.size() < size_t(decimals) + 1) units.insert(0, size_t(decimals) + 1 - units.size(), '0');
  return units;
}

}  // namespace murav
