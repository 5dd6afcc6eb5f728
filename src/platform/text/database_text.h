#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Texts as the accounting database compares, groups and orders them, for the work that
// matches, groups or sorts on the client what the database would have.
namespace murav::text {

// Trailing blanks do not count: "0012 " and "0012" are one text (leading blanks do).
QString withoutTrailingBlanks(QStringView text);

// The bytes the database orders a text by: its Windows-1252 codes, trailing blanks dropped.
// Compare two keys as unsigned bytes (QByteArray's operator< does).
QByteArray databaseOrderKey(QStringView text);

}  // namespace murav::text
