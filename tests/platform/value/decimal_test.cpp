/*
 * Tests Decimal, an exact number held as qint64 units with a scale of decimal places, so its value
 * is units × 10^-scale. The tests cover parsing with either separator, rejection of malformed or
 * oversized text as ConvertError, and rounding from double half away from zero on 18 digits. They
 * also cover arithmetic and comparison across scales, and conversion to the nearest double.
 */
#include "platform/value/decimal.h"
#include "platform/value/errors.h"

#include <cmath>

#include <gtest/gtest.h>

using murav::Decimal;

TEST(Decimal, ParsesAndPrintsExactly) {
  struct Case {
    const char16_t* text;
    qint64 units;
    int scale;
    const char* printed;
  };
  // The scale is the number of digits after the separator, trailing zeros included, so "3.000"
  // keeps scale 3. Both comma and point are read, surrounding blanks are trimmed, and the qint64
  // maximum fits at scale 0.
  const Case cases[] = {
      {u"1234.56", 123456, 2, "1234.56"},  {u"-0.05", -5, 2, "-0.05"},
      {u"+7", 7, 0, "7"},                  {u"12,5", 125, 1, "12.5"},
      {u" 3.000 ", 3000, 3, "3.000"},      {u"9223372036854775807", 9223372036854775807LL, 0, "9223372036854775807"},
  };
  for (const auto& c : cases) {
    const Decimal d = Decimal::parse(QString::fromUtf16(c.text));
    EXPECT_EQ(d.units(), c.units) << c.printed;
    EXPECT_EQ(d.scale(), c.scale) << c.printed;
    EXPECT_EQ(d.toString().toStdString(), c.printed);
  }
}

TEST(Decimal, RejectsWhatIsNotANumber) {
  // No exponent is read. Twenty digits overflow qint64.
  for (const char16_t* bad : {u"", u"-", u"1.2.3", u"abc", u"1e5", u"92233720368547758070"})
    EXPECT_THROW(Decimal::parse(QString::fromUtf16(bad)), murav::ConvertError) << QString::fromUtf16(bad).toStdString();
}

TEST(Decimal, RoundsHalfAwayFromZeroOnEighteenDigits) {
  struct Case {
    double value;
    int scale;
    const char* expected;
  };
  // 0.1 + 0.2 is 0.30000000000000004, which reads as 0.300000000000000044 at 18 digits and so
  // rounds to 0.30.
  const Case cases[] = {
      {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"}, {2.5, 0, "3"},          {-2.5, 0, "-3"},
      {1.005, 2, "1.00"},   // 1.00499999999999989... at 18 digits
      {1234.56, 2, "1234.56"}, {0.1 + 0.2, 2, "0.30"}, {-0.001, 2, "0.00"}, {1e-7, 4, "0.0000"},
      {123456789012.345, 2, "123456789012.35"}, {0.0, 2, "0.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Decimal::fromDouble(c.value, c.scale).toString().toStdString(), c.expected) << c.value;
}

TEST(Decimal, ArithmeticAndComparisonAcrossScales) {
  // Values at different scales compare by value: 150 at scale 2 and 15 at scale 1 are both 1.5.
  EXPECT_EQ(Decimal(150, 2), Decimal(15, 1));
  EXPECT_LT(Decimal(-1, 0), Decimal(1, 3));
  // The sum takes the larger scale: 1.05 + 0.1 gives 1.15 at scale 2.
  EXPECT_EQ((Decimal(105, 2) + Decimal(1, 1)).toString().toStdString(), "1.15");
  EXPECT_EQ((Decimal(1, 0) - Decimal(125, 2)).toString().toStdString(), "-0.25");
  // Lowering the scale rounds half away from zero, so 0.125 becomes 0.13 and -0.125 becomes -0.13.
  EXPECT_EQ(Decimal(125, 3).rescaled(2).toString().toStdString(), "0.13");
  EXPECT_EQ(Decimal(-125, 3).rescaled(2).toString().toStdString(), "-0.13");
  // Raising the scale to 2 multiplies the units by 100, which overflows qint64 here.
  EXPECT_THROW(Decimal(9223372036854775807LL, 0).rescaled(2), murav::ConvertError);
}

TEST(Decimal, ReadsAsTheDoubleNearestToItsValue) {
  // Sums that meet a floating-point value go through double: each decimal must become the
  // double its own text names, whatever its size and scale.
  struct Case {
    qint64 units;
    int scale;
    double expected;
  };
  const Case cases[] = {
      {1, 1, 0.1},
      {123456, 2, 1234.56},
      {-5, 2, -0.05},
      {0, 2, 0.0},
      {3, 0, 3.0},
      {1, 18, 1e-18},
      {123456789012345678LL, 18, 0.123456789012345678},
      {999999999999999LL, 2, 9999999999999.99},
      {-9007199254740992LL, 3, -9007199254740.992},  // 2^53, the largest exact units
      {9007199254740993LL, 0, 9007199254740992.0},   // 2^53 + 1 lies between two doubles
      {9007199254740993LL, 2, 90071992547409.93},
      {9223372036854775807LL, 0, 9223372036854775807.0},
      {-9223372036854775807LL, 4, -922337203685477.5807},
  };
  for (const auto& c : cases) {
    const double read = Decimal(c.units, c.scale).toDouble();
    EXPECT_EQ(read, c.expected) << c.units << " at scale " << c.scale;
    // Zero units must read as +0.0, never as -0.0.
    EXPECT_FALSE(std::signbit(read) && c.units == 0);
  }
}
