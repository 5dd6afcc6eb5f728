#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the code page of the accounting database's text, of the INI files and of
// the files the court receives. Qt only offers it through ICU, so the table is our own.
namespace murav::text {

// Every byte maps to one character; the five bytes Windows leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as Windows does.
QString fromCp1252(QByteArrayView bytes);

// A character Windows-1252 cannot hold becomes "?", one per UTF-16 code unit: the output
// has exactly as many bytes as the text has code units, which fixed-width records rely on.
QByteArray toCp1252(QStringView text);

// Text for the database and the INI files: a character Windows-1252 cannot hold becomes
// one "?", also a character outside the Basic Multilingual Plane (a surrogate pair, an
// emoji); a lone surrogate is one "?" as well.
QByteArray toCp1252Text(QStringView text);
// How many bytes toCp1252Text gives: the characters as the database counts them.
qsizetype cp1252Length(QStringView text);

// The byte of one character, or '?' when it has none.
char toCp1252(char16_t c);

// The first character of `text` that Windows-1252 cannot hold (a surrogate pair counts as
// one character), or an empty string when it holds them all.
QString firstNotInCp1252(QStringView text);

}  // namespace murav::text
