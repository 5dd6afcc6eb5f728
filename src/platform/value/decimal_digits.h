#pragma once

#include "platform/value/decimal.h"

#include <string>

// Numbers as strings of decimal digits, and rounding them half away from zero: what the
// exact decimals and the number texts share when they read a double.
namespace murav {

// A number written as decimal digits with the point after `point` of them (`point` may lie
// before the first digit or after the last).
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// A finite double's decimal expansion rounded half away from zero to 18 significant
// digits, as the accounting product reads a double: 1.005 (really 1.00499999999999989...)
// keeps its 4, and 1000000000000000.125, exactly a tie at the 19th digit, becomes
// 1000000000000000.13. The sign is the double's own (-0.0 is negative). Made without the C
// library's locale.
DecimalDigits digitsOf(double value);
// The exact digits of a decimal.
DecimalDigits digitsOf(const Decimal& value);

// The digits rounded half away from zero at `decimals` decimals (0 or more), as a whole
// number of units of 10^-decimals: at least `decimals` + 1 digits, zeros in front where
// needed, the sign left to the caller ("0.125" at 2 -> "013").
std::string roundedUnits(const DecimalDigits& x, int decimals);

}  // namespace murav
