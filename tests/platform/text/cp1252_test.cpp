#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

using namespace murav::text;

TEST(Cp1252, RoundTripsEveryByte) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  const QString text = fromCp1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(toCp1252(text), all);
}

TEST(Cp1252, MapsTheCharactersOfTheHighRow) {
  EXPECT_EQ(fromCp1252("\x80\x96\x95\xe7\xc3\x93"), QString::fromUtf16(u"€–•çÃ“"));
  EXPECT_EQ(toCp1252(u"Açaí – 10€ • ok"), QByteArray("A\xe7" "a\xed \x96 10\x80 \x95 ok"));
}

TEST(Cp1252, WritesAQuestionMarkForWhatItCannotHold) {
  // A Cyrillic letter and a CJK character give one "?" each; an emoji (a surrogate pair)
  // gives two, so the bytes match the code units a fixed-width field counted.
  EXPECT_EQ(toCp1252(u"a\u0416b\u4E2Dc\U0001F600d"), QByteArray("a?b?c??d"));
  // A lone surrogate is also unmappable.
  EXPECT_EQ(toCp1252(QString(QChar(0xD800))), QByteArray("?"));
}

TEST(Cp1252, TextForTheDatabaseHasOneQuestionMarkPerCharacter) {
  struct Case {
    QString text;
    QByteArray bytes;
  } const cases[] = {
      {QStringLiteral("a\u0416b\u4E2Dc\U0001F600d"), "a?b?c?d"},
      {QStringLiteral("\U0001F600\U0001F601"), "??"},
      {QString(QChar(0xD800)) + u'x', "?x"},                  // a lone high surrogate
      {u'x' + QString(QChar(0xDC00)), "x?"},                  // a lone low surrogate
      {QStringLiteral("Conceição €"), "Concei\xE7\xE3o \x80"},  // what the code page holds
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toCp1252Text(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(cp1252Length(c.text), c.bytes.size()) << c.text.toStdString();
  }
}

TEST(Cp1252, NamesTheFirstCharacterItCannotHold) {
  struct Case {
    QString text, first;
  };
  const Case cases[] = {
      {QStringLiteral("C:\\CONTÁBIL\\5€ – ok?"), QString()},
      {QString::fromUtf16(u"/srv/Győr/中"), QString::fromUtf16(u"ő")},
      {QString::fromUtf16(u"/srv/😀/Ж"), QString::fromUtf16(u"😀")},
  };
  for (const Case& c : cases) EXPECT_EQ(firstNotInCp1252(c.text), c.first) << c.text.toStdString();
}
