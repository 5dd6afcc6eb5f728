#pragma once

#include <QString>
#include <QStringView>

// Small text tests and conversions the screens share. Texts are UTF-16 code units; a digit
// is "0"-"9", a blank U+0020.
namespace murav {

// The digits of the text, in order.
QString SomenteNumeros(QStringView text);
// Every "." removed.
QString RetiraPontos(QStringView text);

// True for an empty text or one made only of blanks (tabs and other controls are not
// blanks). Any length.
bool EstaEmBranco(QStringView text);
// True when the text occurs within "0123456789": for one character, whether it is a digit.
bool TemDigito(QStringView text);
// The rightmost `count` characters, or the whole text when it is not longer. Any length.
QString DireitaN(QStringView text, int count);
// The digits of the text filled with "0" on the left and cut to exactly `width`
// characters, keeping the rightmost ("12.345-6", 5 -> "23456").
QString NumeroComZeros(QStringView text, int width);
// `count` copies of the character; empty for a count of zero or less.
QString ReplicaCaractere(int count, QChar character);

}  // namespace murav
