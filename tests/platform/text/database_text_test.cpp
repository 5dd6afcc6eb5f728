#include "platform/text/database_text.h"

#include <gtest/gtest.h>

using namespace murav::text;

TEST(DatabaseText, OnlyTrailingBlanksDoNotCount) {
  struct Case {
    QString text, expected;
  } cases[] = {
      {QStringLiteral("0012  "), QStringLiteral("0012")},
      {QStringLiteral("  0012"), QStringLiteral("  0012")},  // leading blanks are part of the text
      {QStringLiteral("A B "), QStringLiteral("A B")},
      {QStringLiteral("   "), QString()},
      {QString(), QString()},
      {QStringLiteral("x\t"), QStringLiteral("x\t")},  // only the blank counts as padding
  };
  for (const Case& c : cases) EXPECT_EQ(withoutTrailingBlanks(c.text), c.expected) << c.text.toStdString();
}

TEST(DatabaseText, OrderKeysFollowTheCodePageBytesNotUnicode) {
  // The en dash is 0x96 and "Á" 0xC1 in Windows-1252: the dash comes first, though its
  // Unicode code (U+2013) is above "Á" (U+00C1).
  EXPECT_LT(databaseOrderKey(u"A \u2013 B"), databaseOrderKey(u"A \u00C1"));
  EXPECT_GT(QString::fromUtf16(u"A \u2013 B"), QString::fromUtf16(u"A \u00C1"));
  // Bytes above 0x7F order after ASCII, as unsigned bytes.
  EXPECT_LT(databaseOrderKey(u"Z"), databaseOrderKey(u"\u00C7"));
  EXPECT_EQ(databaseOrderKey(u"ABC  "), databaseOrderKey(u"ABC"));
  EXPECT_LT(databaseOrderKey(u"AB"), databaseOrderKey(u"AB C"));
}
