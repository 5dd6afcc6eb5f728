#pragma once

#include "platform/value/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// The program's number and date texts. The accounting department works with Brazilian
// conventions (decimal comma, thousands point, dd/mm/yyyy) and the court's files depend on
// them, so they are fixed for the process and never taken from the machine's locale.
namespace murav::text {

// Fixed-point text with exactly `decimals` decimals (0 to 18; a count outside is taken as
// the nearer end), a decimal comma, no thousands separator and a leading "-" for a negative value.
// A double is read through its decimal expansion to 18 significant digits and then rounded
// half away from zero: 0.125 -> "0,13", while 1.005 (really 1.00499999999999989...) ->
// "1,00". A result that rounds to zero never carries a sign ("0,00", not "-0,00"). Huge
// values are written in full (1e20 -> "100000000000000000000,00"). Not-a-number and the
// infinities give "NAN", "INF" and "-INF", so that they show instead of passing as an
// amount. Never throws.
QString formatFixed(double value, int decimals);
// Exact: the value's own digits, rounded half away from zero when decimals are dropped.
QString formatFixed(const Decimal& value, int decimals);

// A number under a display mask, as the screens and reports write amounts and codes:
// - up to three sections separated by ";": positive, negative, zero. A negative value with
//   no (or an empty) negative section uses the first section with a leading "-"; zero with
//   no (or an empty) zero section uses the first section. The section is chosen on the
//   rounded value, so -0.001 under "0.00;(0.00)" is "0,00".
// - "0" is a digit that always shows, "#" a digit that shows only when significant; digits
//   beyond the integer placeholders go in front of the first one; decimals beyond the last
//   "0" placeholder are dropped when they are zero, and so is the comma when no decimal
//   remains.
// - "," in the integer part asks for thousands points; "." is the decimal comma's place
//   (a second "." is ignored).
// - text in single or double quotes, and every other character, is copied as it stands
//   ("OP 00000"). Scientific notation is not part of the language.
// Rounding as formatFixed; an empty mask gives floatToStr's text. Never throws.
QString formatFloat(QStringView mask, double value);
QString formatFloat(QStringView mask, const Decimal& value);

// A date and time under a mask (letters in either case):
// d/dd day, ddd/dddd short/long weekday ("sex", "sexta-feira"), ddddd short date
// ("05/03/2021"), dddddd long date ("sexta-feira, 5 de março de 2021"); m/mm month,
// mmm/mmmm short/long month name ("mar", "março"); yy/yyyy year; h/hh hours (0-23), n/nn
// minutes (m/mm right after an hour means minutes), s/ss seconds, z/zzz milliseconds;
// t/tt short/long time ("14:05", "14:05:09"); c short date and, when the time is not
// midnight, the long time. Text in single or double quotes is copied as it stands, and so
// is every other character; an unquoted "d" is always the day, so words such as "de" must
// be quoted: dd' de 'mmmm' de 'yyyy. The null date is day zero, 30/12/1899.
QString formatDateTime(QStringView mask, const QDateTime& moment);
QString formatDateTime(QStringView mask, QDate date);

// Typed numbers: optional blanks, an optional sign, digits with an optional decimal comma
// and an optional exponent ("1234,56", "-0,5", "1,5E3"). Thousands points are accepted
// only in whole groups of three ("1.234,56"), so "1.5" is refused rather than read as 15.
// Throws ConvertError("'x' não é um número válido").
double strToFloat(QStringView text);
// Optional blanks, an optional sign and decimal digits, within 32 bits.
// Throws ConvertError("'x' não é um número inteiro válido").
int strToInt(QStringView text);
// "d/m/yyyy" with one or two digits for day and month; a two-digit year falls within 50
// years of the current year, and "d/m" alone means the current year.
// Throws ConvertError("'x' não é uma data válida").
QDate strToDate(QStringView text);

// A double as the datasets show it: up to 15 significant digits, decimal comma.
QString floatToStr(double value);

// "janeiro" ... "dezembro".
const QStringList& monthNames();

// The month names the screens and reports show, "Janeiro" ... "Dezembro", indexed by the
// month number (1 to 12); entry 0 is empty.
const std::array<QString, 13>& NomesMeses();
// One month's name; empty outside 1 to 12.
QString nomeDoMes(int mes);
// The month lists of the screens: "01 - Janeiro" ... "12 - Dezembro".
const QStringList& mesesNumerados();

// Makes the process Brazilian whatever the machine says: Qt's default locale becomes
// pt-BR, so widgets show "1.234,56" and dd/MM/yyyy; Qt's own texts speak Portuguese
// (installQtTranslations); and the C library's numeric locale goes back to "C", so that no
// library's printf or strtod reads or writes a comma where it means a point. Call it once,
// right after the application object is created (which installs the machine's locale).
void fixProcessLocale();
// The same for what Qt takes from the machine rather than from the default locale (the
// file dialog's dates and sizes are written in the system locale): the process's locale
// environment names pt-BR. Call it before the application object is created; the
// programs the process starts inherit it.
void fixSystemLocaleEnvironment();

// Installs Qt's own Brazilian Portuguese translations (standard buttons, the print, print
// preview and file dialogs) in the application, from the folder where Qt keeps its
// translations (the Debian package qt6-translations-l10n). Returns false, and Qt keeps
// its English texts, when there is no application object or the files are missing.
// Installing them a second time does nothing.
bool installQtTranslations();

}  // namespace murav::text
