/*
 * Tests Value, which can hold null, text, integers, doubles, decimals, dates, date-times and
 * booleans, and converts between them on request. A null Value reads as empty text, zero or an
 * invalid date. Text forms use a decimal comma and dd/mm/yyyy. Text is parsed when a number, date
 * or boolean is asked for, and a failure raises a ConvertError whose Portuguese message quotes the
 * text. Equality compares numbers of different kinds by value, but never treats text as equal to a
 * number.
 */
#include "platform/value/errors.h"
#include "platform/value/value.h"

#include <gtest/gtest.h>

using murav::Decimal;
using murav::Value;

TEST(Value, NullReadsAsEmptyTextZeroAndNullDate) {
  const Value v;
  EXPECT_TRUE(v.isNull());
  EXPECT_EQ(v.asString(), QString());
  EXPECT_EQ(v.asInteger(), 0);
  EXPECT_EQ(v.asFloat(), 0.0);
  EXPECT_TRUE(v.asDecimal().isZero());
  EXPECT_FALSE(v.asDate().isValid());
  // A Value built from a null QDate is itself null, not a date.
  EXPECT_TRUE(Value(QDate()).isNull());
}

TEST(Value, TextFormsUseTheFixedBrazilianSettings) {
  struct Case {
    Value value;
    const char16_t* text;
  };
  const Case cases[] = {
      {Value(1234.5), u"1234,5"},
      {Value(-0.25), u"-0,25"},
      {Value(Decimal(123450, 2)), u"1234,5"},
      {Value(Decimal(-5, 0)), u"-5"},
      {Value(qint64(42)), u"42"},
      {Value(QDate(2024, 3, 5)), u"05/03/2024"},
      {Value(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5))), u"05/03/2024 13:04:05"},
      {Value(true), u"True"},
      {Value(u"São João"), u"São João"},
  };
  // Decimal(123450, 2) is written as 1234,5, without the trailing zero; true is written as "True".
  for (const auto& c : cases) EXPECT_EQ(c.value.asString(), QString::fromUtf16(c.text));
}

TEST(Value, ConversionsFromText) {
  EXPECT_EQ(Value(u" 12 ").asInteger(), 12);
  EXPECT_DOUBLE_EQ(Value(u"12,5").asFloat(), 12.5);
  // "12,50" parses as 12.50, which equals 12.5 because comparison ignores scale.
  EXPECT_EQ(Value(u"12,50").asDecimal(), Decimal(125, 1));
  EXPECT_EQ(Value(u"05/03/2024").asDate(), QDate(2024, 3, 5));
  // Converting a decimal to an integer rounds half away from zero: 12.5 gives 13 and -12.5 gives
  // -13.
  EXPECT_EQ(Value(Decimal(125, 1)).asInteger(), 13);
  EXPECT_EQ(Value(Decimal(-125, 1)).asInteger(), -13);
}

// What the person typed comes back quoted, as typed, in the person's language.
TEST(Value, TextThatIsNoValueOfTheKindAskedIsNamedInTheError) {
  struct Case {
    const char16_t* typed;
    // A plain function pointer; lambdas with no captures convert to it.
    void (*convert)(const Value&);
    const char16_t* message;
  };
  const Case cases[] = {
      {u"abc", [](const Value& v) { v.asInteger(); }, u"'abc' não é um número inteiro válido"},
      {u"x", [](const Value& v) { v.asFloat(); }, u"'x' não é um número válido"},
      {u" ", [](const Value& v) { v.asDecimal(); }, u"' ' não é um número válido"},
      {u"1,2,3", [](const Value& v) { v.asDecimal(); }, u"'1,2,3' não é um número válido"},
      // More digits than a decimal holds.
      {u"12345678901234567890", [](const Value& v) { v.asDecimal(); },
       u"'12345678901234567890' não é um número válido"},
      {u"31/13/2024", [](const Value& v) { v.asDate(); }, u"'31/13/2024' não é uma data válida"},
      {u"31/02/2024 10:00", [](const Value& v) { v.asDateTime(); }, u"'31/02/2024 10:00' não é uma data válida"},
      {u"talvez", [](const Value& v) { v.asBoolean(); }, u"'talvez' não é um valor lógico válido"},
  };
  for (const auto& c : cases) {
    const QString typed = QString::fromUtf16(c.typed);
    SCOPED_TRACE(typed.toStdString());
    try {
      c.convert(Value(typed));
      // ADD_FAILURE lets the remaining cases run, where FAIL would return from the test.
      ADD_FAILURE() << "no error";
    } catch (const murav::ConvertError& e) {
      EXPECT_EQ(e.message(), QString::fromUtf16(c.message));
    }
  }
}

TEST(Value, EqualityComparesNumbersByValue) {
  EXPECT_EQ(Value(qint64(2)), Value(Decimal(200, 2)));
  EXPECT_EQ(Value(2.5), Value(Decimal(25, 1)));
  // Text is never converted for a comparison, so "2" does not equal the integer 2.
  EXPECT_FALSE(Value(u"2") == Value(qint64(2)));
  EXPECT_EQ(Value(), Value());
}
