#include "platform/text/typed_text.h"

#include <gtest/gtest.h>

namespace murav::text {
namespace {

TEST(TypedText, ControlCharactersAreShownByNameAndNothingElseChanges) {
  const struct {
    QString typed;
    QString shown;
  } cases[] = {
      {QStringLiteral("a\tb"), QStringLiteral("a[TAB]b")},
      {QStringLiteral("linha\r\noutra"), QStringLiteral("linha[CR][LF]outra")},
      {QString(QChar(0)) + QStringLiteral("12") + QChar(0), QStringLiteral("[NUL]12[NUL]")},
      {QStringLiteral("\x1b[2J\x7f\x01\x1f"), QStringLiteral("[ESC][2J[DEL][SOH][US]")},
      // Controls of the second range and the separators that also break a line.
      {QStringLiteral("a\u0085b\u2028c\u2029"), QStringLiteral("a[U+0085]b[U+2028]c[U+2029]")},
      // Half of a UTF-16 pair is shown by its code; a whole pair stays one character.
      {QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00), QStringLiteral("[U+D800]x[U+DC00]")},
      {QStringLiteral("São Tibúrcio 😀 <b> & [TAB]"), QStringLiteral("São Tibúrcio 😀 <b> & [TAB]")},
      {QString(), QString()},
  };
  for (const auto& c : cases) EXPECT_EQ(withVisibleControls(c.typed), c.shown) << c.shown.toStdString();
}

TEST(TypedText, AQuotedTextIsCutAfterItsLimitNeverInsideACharacter) {
  const QString smile = QStringLiteral("😀");  // two UTF-16 units
  const struct {
    QString typed;
    QString shown;
  } cases[] = {
      {QStringLiteral("03\n20"), QStringLiteral("\"03[LF]20\"")},
      {QString(5, u'x'), QStringLiteral("\"xxxxx\"")},
      {QString(6, u'x'), QStringLiteral("\"xxxxx…\"")},
      // The limit falls between the two halves of a character: the character goes whole.
      {QStringLiteral("xxxx") + smile + QStringLiteral("y"), QStringLiteral("\"xxxx…\"")},
      {QStringLiteral("xxx") + smile + QStringLiteral("y"), QStringLiteral("\"xxx") + smile + QStringLiteral("…\"")},
      // The control characters of what is kept are shown by name.
      {QStringLiteral("\t\t\t\t\t\t"), QStringLiteral("\"[TAB][TAB][TAB][TAB][TAB]…\"")},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedTyped(c.typed, 5), c.shown) << c.shown.toStdString();
  EXPECT_EQ(quotedTyped(QString(41, u'x')), u'"' + QString(40, u'x') + QStringLiteral("…\""));
}

}  // namespace
}  // namespace murav::text
