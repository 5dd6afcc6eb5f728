/*
 * Tests the Brazilian text conversions. They cover fixed-decimal and masked formatting of doubles
 * and exact decimals, date and time masks, month names, and parsing of numbers, integers and dates
 * with Portuguese error messages. Most tests run a table of cases through a single function and
 * compare std::string results. The last fixture sets the process locale and runs the same checks
 * before and after fixProcessLocale, showing that the results do not depend on the C library's
 * decimal separator.
 */
#include "platform/text/formats.h"
#include "platform/value/errors.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace murav::text;
using murav::ConvertError;
using murav::Decimal;

namespace {

// NaN and the infinities are formatted as the words "NAN" and "INF", not as digits.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Converts to std::string so gtest prints a mismatch as readable text.
std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

TEST(FormatFixed, RoundsHalfAwayFromZeroOnEighteenDigits) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  };
  // Each double is first read to 18 significant digits and then rounded half away from zero. For
  // example, 999.995 reads as 999.995000000000000, so its third decimal 5 rounds up and the carry
  // gives 1000,00. By contrast, 1.005 reads as 1.00499999999999989, whose third decimal 4 rounds
  // down to 1,00.
  const Case cases[] = {
      {1234.5, 2, "1234,50"},
      {0.125, 2, "0,13"},  // printf("%.2f") gives 0,12: the tie is exact in binary
      {-0.125, 2, "-0,13"},
      {1.005, 2, "1,00"},  // really 1.00499999999999989...
      {9.995, 2, "9,99"},
      {999.995, 2, "1000,00"},  // 999.99500000000000455: the carry runs through every digit
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {123456789012.345, 2, "123456789012,35"},
      {0.0, 2, "0,00"},
      {-0.0, 2, "0,00"},
      {-0.001, 2, "0,00"},  // rounds to zero: no sign
      {-0.005, 2, "-0,01"},
      {1e-300, 2, "0,00"},
      {5e-324, 4, "0,0000"},
      {1e20, 2, "100000000000000000000,00"},
      {std::ldexp(1.0, 64), 0, "18446744073709551600"},  // 18 digits, then zeros
      {12.3, -1, "12"},                                   // a negative count is no decimals
      {0.1, 20, "0,100000000000000006"},                  // at most 18 decimals
      {kNaN, 2, "NAN"},
      {kInf, 2, "INF"},
      {-kInf, 2, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(s(formatFixed(c.value, c.decimals)), c.expected) << c.value;

  // A huge value is written in full, never in scientific notation.
  const QString huge = formatFixed(1e300, 2);
  // 1e300 has 301 integer digits; the comma and two decimals bring the length to 304.
  EXPECT_EQ(huge.size(), 301 + 3);
  // Only the first 18 digits come from the double's expansion; every later digit is written as
  // zero.
  EXPECT_TRUE(huge.startsWith(u"100000000000000005") && huge.endsWith(u"000,00")) << s(huge);
}

TEST(FormatFixed, DecimalsAreExact) {
  struct Case {
    Decimal value;
    int decimals;
    const char* expected;
  };
  // Decimal(units, scale) stands for units × 10^-scale, so Decimal(1005, 3) is exactly 1.005, a
  // true tie that rounds up. Decimal(max, 18) is about 9.22 and rounds to 9. The minimum qint64
  // keeps all its digits, with no overflow from its sign.
  const Case cases[] = {
      {Decimal(100499, 5), 2, "1,00"},     {Decimal(1005, 3), 2, "1,01"},  // exact ties round up
      {Decimal(-1005, 3), 2, "-1,01"},     {Decimal(-4, 3), 2, "0,00"},
      {Decimal(5, 0), 2, "5,00"},          {Decimal(123456, 2), 4, "1234,5600"},
      {Decimal(999995, 3), 2, "1000,00"},  {Decimal(std::numeric_limits<qint64>::min(), 0), 2, "-9223372036854775808,00"},
      {Decimal(std::numeric_limits<qint64>::max(), 18), 0, "9"},
  };
  for (const auto& c : cases) EXPECT_EQ(s(formatFixed(c.value, c.decimals)), c.expected) << s(c.value.toString());
}

TEST(FormatFloat, MasksGiveSectionsPlacesAndLiterals) {
  struct Case {
    const char16_t* mask;
    double value;
    const char* expected;
  };
  // ';' separates the positive, negative and zero sections. '0' forces a digit and '#' is
  // optional. A ',' in the integer part turns on '.' grouping, and the '.' of the mask is written
  // as ','. Any other text is written as is. In "00-00", the four digits of 1234 fill the four
  // zeros around the hyphen, giving 12-34. With one section, a negative value's sign goes before
  // the whole text, literals included, as "-R$ 5,00" shows.
  const Case cases[] = {
      // The amounts of the screens and reports.
      {u"#,0.00;-#,0.00", 1234.5, "1.234,50"},
      {u"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
      {u"#,0.00;-#,0.00", 0, "0,00"},
      {u"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
      {u"#,0.00;-#,0.00", 999.995, "1.000,00"},
      {u"#,0.00;-#,0.00", -0.001, "0,00"},
      {u"#,0.00;(#,0.00)", -1234.5, "(1.234,50)"},
      {u"#,0.00;(#,0.00)", 0.125, "0,13"},
      {u"#,0.00;(#,0.00)", -0.004, "0,00"},  // rounds to zero: the first section, no sign
      {u"#,##0.00", 1234.5, "1.234,50"},
      {u"#,##0.00", 0.5, "0,50"},
      {u"#,##0.00", -5, "-5,00"},
      {u"#,##0.00", 123, "123,00"},
      {u"#,##0.00", 1e20, "100.000.000.000.000.000.000,00"},
      {u",0.00", 1234567, "1.234.567,00"},
      {u"0.00", 1.005, "1,00"},
      {u"0.00", -1234.5, "-1234,50"},
      // Codes.
      {u"00", 5, "05"},
      {u"00", 123, "123"},
      {u"00000", 42, "00042"},
      {u"OP 00000", 42, "OP 00042"},
      {u"00-00", 1234, "12-34"},
      {u"0 'kg'", 5, "5 kg"},
      {u"R$ #,0.00", -5, "-R$ 5,00"},
      {u"0", -2.5, "-3"},
      {u"0", -0.4, "0"},
      // Optional places.
      {u"#.##", 0, ""},
      {u"#.##", 0.5, ",5"},
      {u"#.##", 1234, "1234"},
      {u"0.##", 1, "1"},
      {u"0.##", 1.2, "1,2"},
      {u"0.0#", 1.256, "1,26"},
      // Empty sections fall back on the first; a quoted empty text is a real section.
      {u"#,0.00;;Zero", -1234, "-1.234,00"},
      {u"#,0.00;;Zero", 0, "Zero"},
      {u"#,0.00;-#,0.00;", 0, "0,00"},
      {u"#,0.00;-#,0.00;''", 0, ""},
      {u"#,0.00;-#,0.00;\"-\"", -0.001, "-"},
      {u"'a;b' 0", 7, "a;b 7"},
      // No mask, and values that are not numbers.
      {u"", 1.5, "1,5"},
      {u"#,0.00", kNaN, "NAN"},
      {u"#,0.00", -kInf, "-INF"},
  };
  for (const auto& c : cases) {
    const QString mask = QString::fromUtf16(c.mask);
    EXPECT_EQ(s(formatFloat(mask, c.value)), c.expected) << s(mask) << " " << c.value;
  }
}

// A Decimal is formatted from its own digits, not through a double. 123456789012345678 units has
// 18 digits and still prints exactly. Decimal(-4, 3) is -0.004, which rounds to zero and so takes
// the third section, "Zero". With an empty mask, 1.2350 drops its trailing zero and prints as
// 1,235.
TEST(FormatFloat, DecimalsUseTheirOwnDigits) {
  EXPECT_EQ(s(formatFloat(u"#,0.00", Decimal(123456789012345678, 2))), "1.234.567.890.123.456,78");
  EXPECT_EQ(s(formatFloat(u"#,0", Decimal(std::numeric_limits<qint64>::min(), 0))), "-9.223.372.036.854.775.808");
  EXPECT_EQ(s(formatFloat(u"#,0.00;(#,0.00)", Decimal(-1005, 3))), "(1,01)");
  EXPECT_EQ(s(formatFloat(u"0.00;-0.00;Zero", Decimal(-4, 3))), "Zero");
  EXPECT_EQ(s(formatFloat(u"", Decimal(12350, 4))), "1,235");
}

TEST(FormatDateTime, WritesBrazilianDatesAndTimes) {
  // The date is a Friday ("sex"), and the 7 ms show in the "zzz" case.
  const QDateTime friday(QDate(2021, 3, 5), QTime(14, 5, 9, 7));
  struct Case {
    const char16_t* mask;
    const char* expected;
  };
  const Case cases[] = {
      {u"dd/mm/yyyy", "05/03/2021"},
      {u"d/m/yy", "5/3/21"},
      {u"DD/MM/YYYY", "05/03/2021"},
      {u"dd", "05"},
      {u"mm", "03"},
      {u"yyyy", "2021"},
      {u"mmm", "mar"},
      {u"mmmm", "março"},
      {u"ddd", "sex"},
      {u"dddd", "sexta-feira"},
      {u"ddddd", "05/03/2021"},
      {u"dddddd", "sexta-feira, 5 de março de 2021"},
      {u"hh:nn:ss", "14:05:09"},
      {u"hh:mm", "14:05"},  // "m" after the hour is the minute
      {u"hh:nn:ss.zzz", "14:05:09.007"},
      {u"t", "14:05"},
      {u"tt", "14:05:09"},
      {u"c", "05/03/2021 14:05:09"},
      {u"dd' de 'mmmm' de 'yyyy", "05 de março de 2021"},
      {u"dd \" de \" mmmm \" de \" yyyy", "05  de  março  de  2021"},  // blanks inside and outside the quotes
      {u"dd de mmmm", "05 5e março"},  // an unquoted "d" is the day
  };
  for (const auto& c : cases) {
    const QString mask = QString::fromUtf16(c.mask);
    EXPECT_EQ(s(formatDateTime(mask, friday)), c.expected) << s(mask);
  }
}

// The "c" mask writes no time when the time is midnight. A null QDate or QDateTime is written as
// day zero, 30/12/1899, not as an empty text.
TEST(FormatDateTime, NamesEveryWeekdayAndMonthAndTakesTheNullDateAsDayZero) {
  EXPECT_EQ(s(formatDateTime(u"ddd dddd", QDate(2024, 3, 2))), "sáb sábado");
  EXPECT_EQ(s(formatDateTime(u"ddd dddd", QDate(2024, 3, 3))), "dom domingo");
  EXPECT_EQ(s(formatDateTime(u"ddd dddd", QDate(2024, 3, 4))), "seg segunda-feira");
  EXPECT_EQ(s(formatDateTime(u"mmm mmmm", QDate(2024, 12, 1))), "dez dezembro");
  EXPECT_EQ(s(formatDateTime(u"c", QDate(2024, 12, 1))), "01/12/2024");  // no time at midnight
  EXPECT_EQ(s(formatDateTime(u"dd/mm/yyyy", QDate())), "30/12/1899");
  EXPECT_EQ(s(formatDateTime(u"dd/mm/yyyy hh:nn", QDateTime())), "30/12/1899 00:00");

  // monthNames gives lowercase names; the nomeDoMes family below gives capitalised ones.
  const QStringList months = monthNames();
  ASSERT_EQ(months.size(), 12);
  EXPECT_EQ(s(months.join(u',')),
            "janeiro,fevereiro,março,abril,maio,junho,julho,agosto,setembro,outubro,novembro,dezembro");
}

TEST(MonthNames, TheScreensAndReportsNamesByMonthNumber) {
  // Index 0 is empty, so month numbers 1 to 12 index the list directly.
  EXPECT_EQ(NomesMeses()[0], QString());
  EXPECT_EQ(s(nomeDoMes(1)), "Janeiro");
  EXPECT_EQ(s(nomeDoMes(3)), "Março");
  EXPECT_EQ(s(nomeDoMes(12)), "Dezembro");
  // A month number out of range gives an empty text, not an exception.
  for (int fora : {0, 13, -1}) EXPECT_EQ(nomeDoMes(fora), QString()) << fora;
  const QStringList itens = mesesNumerados();
  ASSERT_EQ(itens.size(), 12);
  EXPECT_EQ(s(itens.first()), "01 - Janeiro");
  EXPECT_EQ(s(itens[2]), "03 - Março");
  EXPECT_EQ(s(itens.last()), "12 - Dezembro");
}

TEST(StrToFloat, ReadsBrazilianNumbersAndRefusesTheRest) {
  struct Good {
    const char16_t* text;
    double value;
  };
  // '.' is accepted only as a thousands separator before groups of three digits, and ',' is the
  // decimal mark. An exponent is allowed, and blanks, tabs and line breaks around the number are
  // trimmed.
  const Good good[] = {
      {u"1234,56", 1234.56}, {u"1.234,56", 1234.56}, {u" -0,5 ", -0.5},     {u"+7", 7},
      {u",5", 0.5},          {u"5,", 5},              {u"1,5E3", 1500},     {u"1.234.567", 1234567},
      {u"0", 0},             {u"\t12\r\n", 12},       {u"-1,5e-2", -0.015},
  };
  // EXPECT_EQ compares exactly, so each parsed text must give the same double as the literal.
  for (const auto& g : good) EXPECT_EQ(strToFloat(QString::fromUtf16(g.text)), g.value) << s(QString::fromUtf16(g.text));

  // "1.5" would be 15 if points were simply dropped: refused instead.
  for (const char16_t* bad : {u"", u" ", u"1.5", u"1.23", u"12.3456", u"1.", u"1,2,3", u"abc", u"1e", u"-", u"--1",
                              u"1 000", u"\uFF11", u"1e999", u"1,5 R$"}) {
    // The refused texts include a point not followed by groups of three, a blank inside the
    // number, a full-width digit, an exponent that overflows and a trailing currency sign.
    const QString text = QString::fromUtf16(bad);
    EXPECT_THROW(strToFloat(text), ConvertError) << s(text);
  }
  try {
    strToFloat(u"1.5");
    FAIL();
  } catch (const ConvertError& e) {
    // The message quotes the text exactly as it was passed in.
    EXPECT_EQ(s(e.message()), "'1.5' não é um número válido");
  }
}

TEST(StrToInt, ReadsDecimalIntegersWithinThirtyTwoBits) {
  EXPECT_EQ(strToInt(u"42"), 42);
  EXPECT_EQ(strToInt(u" -7 "), -7);
  EXPECT_EQ(strToInt(u"+3"), 3);
  EXPECT_EQ(strToInt(u"007"), 7);
  EXPECT_EQ(strToInt(u"2147483647"), 2147483647);
  EXPECT_EQ(strToInt(u"-2147483648"), std::numeric_limits<int>::min());
  // Only ASCII decimal digits with an optional sign are read. 2147483648 exceeds int and is
  // refused, and no hex, currency or non-ASCII digits are accepted.
  for (const char16_t* bad : {u"", u"-", u"1,0", u"1.000", u"2147483648", u"abc", u"0x10", u"$10", u"\u0663", u"1 2"}) {
    const QString text = QString::fromUtf16(bad);
    EXPECT_THROW(strToInt(text), ConvertError) << s(text);
  }
  try {
    strToInt(u"12a");
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_EQ(s(e.message()), "'12a' não é um número inteiro válido");
  }
}

TEST(StrToDate, ReadsDayMonthYear) {
  // The current year is read from the clock, so these cases follow the date the test runs on.
  const int thisYear = QDate::currentDate().year();
  EXPECT_EQ(strToDate(u"05/03/2024"), QDate(2024, 3, 5));
  EXPECT_EQ(strToDate(u"5/3/2024"), QDate(2024, 3, 5));
  EXPECT_EQ(strToDate(u" 29/02/2024 "), QDate(2024, 2, 29));
  // A two-digit year lies within 50 years of this one, on either side.
  for (int year : {thisYear - 40, thisYear, thisYear + 40})
    EXPECT_EQ(strToDate(QStringLiteral("01/01/%1").arg(year % 100, 2, 10, QLatin1Char('0'))), QDate(year, 1, 1));
  EXPECT_EQ(strToDate(u"5/3"), QDate(thisYear, 3, 5));
  // Refused: impossible days or months, a non-leap 29 February, the ISO order, dots as separators,
  // a trailing time, an empty part and a five-digit year.
  for (const char16_t* bad : {u"", u"31/02/2024", u"29/02/2023", u"2024-03-05", u"05.03.2024", u"05/03/2024 10:00",
                              u"5//2024", u"00/01/2024", u"05/13/2024", u"5", u"05/03/20245", u"a5/03/2024"}) {
    const QString text = QString::fromUtf16(bad);
    EXPECT_THROW(strToDate(text), ConvertError) << s(text);
  }
  try {
    strToDate(u"31/02/2024");
    FAIL();
  } catch (const ConvertError& e) {
    EXPECT_EQ(s(e.message()), "'31/02/2024' não é uma data válida");
  }
}

TEST(FloatToStr, WritesFifteenDigitsWithADecimalComma) {
  EXPECT_EQ(s(floatToStr(1234.5)), "1234,5");
  // 0.1 + 0.2 is 0.30000000000000004; written to 15 significant digits, it becomes 0,3.
  EXPECT_EQ(s(floatToStr(0.1 + 0.2)), "0,3");
  EXPECT_EQ(s(floatToStr(-2)), "-2");
}

// The locale is process-wide: each test puts back what it found.
class ProcessLocale : public ::testing::Test {
 protected:
  // Querying with nullptr changes nothing. The result is copied into a string because a later
  // setlocale call may overwrite the text it points to.
  void SetUp() override { savedC_ = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override {
    std::setlocale(LC_ALL, savedC_.c_str());
    QLocale::setDefault(savedQt_);
  }
  // snprintf follows the C library's current numeric locale, so this shows which separator it is
  // using right now.
  static std::string printed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
  }

 private:
  std::string savedC_;
  // Default-constructed when the fixture is made, so it holds the default Qt locale from before
  // the test.
  QLocale savedQt_;
};

TEST_F(ProcessLocale, FixingItMakesQtBrazilian) {
  fixProcessLocale();
  const QLocale locale;
  EXPECT_EQ(locale.decimalPoint(), QStringLiteral(","));
  EXPECT_EQ(locale.groupSeparator(), QStringLiteral("."));
  EXPECT_EQ(s(locale.toString(1234.5, 'f', 2)), "1.234,50");
  EXPECT_EQ(s(locale.toString(QDate(2021, 3, 5), QLocale::ShortFormat)), "05/03/2021");
  // fixProcessLocale makes the default Qt locale Brazilian but leaves C's printf writing a point.
  EXPECT_EQ(printed(1.5), "1.5");
}

// Needs a machine locale with a decimal comma (the tests otherwise run under LC_ALL=C):
// scripts/setup generates de_DE.UTF-8 for it; a machine without one skips it.
TEST_F(ProcessLocale, AMachineLocaleWithADecimalCommaChangesNothing) {
  bool found = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "pt_BR.UTF-8", "pt_BR.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_ALL, name) && printed(1.5) == "1,5") {
      found = true;
      break;
    }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma on this machine";

  // The same checks run under the machine's decimal-comma locale and again after fixProcessLocale;
  // the results must match both times.
  const auto check = [] {
    EXPECT_EQ(s(formatFixed(1234.5, 2)), "1234,50");
    EXPECT_EQ(s(formatFixed(0.125, 2)), "0,13");
    EXPECT_EQ(s(formatFloat(u"#,0.00;-#,0.00", -1234567.891)), "-1.234.567,89");
    EXPECT_EQ(strToFloat(u"1.234,5"), 1234.5);
    EXPECT_THROW(strToFloat(u"1.5"), ConvertError);
    EXPECT_EQ(s(floatToStr(1.5)), "1,5");
    EXPECT_EQ(s(formatDateTime(u"dddddd", QDate(2021, 3, 5))), "sexta-feira, 5 de março de 2021");
    EXPECT_EQ(Decimal::fromDouble(0.125, 2), Decimal(13, 2));
  };
  check();
  fixProcessLocale();
  EXPECT_EQ(printed(1.5), "1.5");
  check();
}
