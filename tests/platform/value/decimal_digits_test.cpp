#include "platform/text/formats.h"
#include "platform/value/decimal.h"
#include "platform/value/decimal_digits.h"
#include "platform/value/errors.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace murav;

// A double is read through its expansion to 18 significant digits, rounded half away from
// zero, and then rounded half away from zero to the decimals asked for. The exact decimal
// and the number text must agree on every case.
TEST(DoubleRounding, ExactDecimalsAndNumberTextsAgree) {
  struct Case {
    double value;
    int decimals;
    const char* expected;  // with a point; the text writes a comma
    bool fits = true;      // within the exact decimal's 64 bits
  };
  const Case cases[] = {
      // Ties at the decimals asked for.
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {4503599627370495.5, 0, "4503599627370496"},
      // Near ties: the double lies just below the half, and its 18 digits say so.
      {1.005, 2, "1.00"},   // 1.00499999999999989...
      {2.675, 2, "2.67"},   // 2.67499999999999982...
      {-0.285, 2, "-0.28"},  // -0.28499999999999997...
      {0.0049999999999999992, 2, "0.00"},
      {0.005, 2, "0.01"},  // 0.00500000000000000010...
      // Exactly a tie at the 19th significant digit: away from zero, not to even.
      {1000000000000000.125, 2, "1000000000000000.13"},
      {-1000000000000000.125, 2, "-1000000000000000.13"},
      {-1000000000000000.625, 2, "-1000000000000000.63"},
      {1000000000000000.375, 2, "1000000000000000.38"},
      {1125899906842623.875, 2, "1125899906842623.88"},
      // A 19th digit that rounds to 5 without being a tie: below it (8.09999999999999964|47...)
      // and above it (2.40000000000000035|527...).
      {8.1, 17, "8.09999999999999964"},
      {2.4000000000000004, 17, "2.40000000000000036"},
      // Large magnitudes.
      {90000000000000000.0, 2, "90000000000000000.00"},
      {1152921504606846976.0, 0, "1152921504606846980"},  // 2^60, read to 18 digits
      {1e17, 2, "100000000000000000.00", false},
      {1e20, 2, "100000000000000000000.00", false},
      // Zero keeps no sign.
      {-0.0, 2, "0.00"},
      {-0.001, 2, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected) + " at " + std::to_string(c.decimals));
    std::string text = c.expected;
    for (char& ch : text)
      if (ch == '.') ch = ',';
    EXPECT_EQ(text::formatFixed(c.value, c.decimals).toStdString(), text);
    if (c.fits)
      EXPECT_EQ(Decimal::fromDouble(c.value, c.decimals).toString().toStdString(), c.expected);
    else
      EXPECT_THROW(Decimal::fromDouble(c.value, c.decimals), ConvertError);
  }
}

TEST(DoubleRounding, ScalesOutsideTheExactDecimalsAreRefused) {
  EXPECT_THROW(Decimal::fromDouble(1.5, 19), ConvertError);
  EXPECT_THROW(Decimal::fromDouble(1.5, -1), ConvertError);
  EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN(), 2), ConvertError);
}
