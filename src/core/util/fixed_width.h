#pragma once

#include "platform/value/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The field routines of the court's fixed-width files. Every writer builds its records by
// concatenating fields made here, so these decide character by character what the court
// receives. A "character" is one UTF-16 code unit; no routine fails on any text.
//
// Conventions shared by all of them: a digit is "0"-"9" only; a blank is U+0020 only;
// trimming removes every character up to U+0020 at both ends; upper-casing changes "a"-"z"
// and nothing else (accents are removed first where it matters).
namespace murav {

// Exactly `width` characters: the text cut on the right or filled with blanks on the right.
// Note the order: the width comes first.
QString CompletaEspacos(int width, QStringView text);
// Exactly `width` characters: the leftmost ones kept, "0" filled on the left.
QString CompletaZerosEsquerda(QStringView text, int width);
// Exactly `width` characters: the leftmost ones kept, "0" filled on the right.
QString CompletaZerosDireita(QStringView text, int width);
// "0" filled on the left up to `width`; a longer text is returned whole.
QString ZerosEsquerda(QStringView text, int width);

// The digits of the text, in order.
QString SoNumeros(QStringView text);
// Accented Latin letters (and ç, ñ, ý, ÿ) replaced by the plain letter of the same case.
QString RetiraAcentos(QStringView text);
// Every CR and LF removed.
QString RetiraQuebraLinha(QStringView text);
// The text of a file field: quotes, backslash, slash and CR become blanks; hyphen, grave and
// acute accents, en dash and underscore are removed; runs of blanks are halved twice; the
// bullet is removed; accents are removed; upper-cased; trimmed. An LF inside stays.
QString LimpaCampoTexto(QStringView text);
// The same cleaning under the name the exports use.
QString LimpaTexto(QStringView text);

// A number held with points: points removed, cleaned as a file field (so a minus sign is
// lost), every blank removed, then filled with "0" on the left up to `width`, never cut.
// The decimal comma stays.
QString NumeroSemPonto(QStringView text, int width);
QString ValorSemPonto(QStringView text, int width);
// As NumeroSemPonto, but a "-" anywhere makes the result negative: "-" in front of the
// digits filled to `width` - 1.
QString NumeroSemPontoComSinal(QStringView text, int width);
QString ValorSemPontoComSinal(QStringView text, int width);

// Fixed-point text with a decimal comma and no thousands separator, rounded half away from
// zero ("1234,50"; 0.125 -> "0,13"), whatever the machine's locale. A value that rounds to
// zero has no sign; not-a-number and the infinities give "NAN", "INF", "-INF".
QString FormataDecimais(double value, int decimals);
QString FormataDecimais(const Decimal& value, int decimals);
// The value rounded as FormataDecimais writes it, read back as a number. Not-a-number and
// the infinities are returned as they are.
double ArredondaDecimais(double value, int decimals);
// Exact rounding of an exact amount; a value with fewer decimals is returned unchanged.
Decimal ArredondaDecimais(const Decimal& value, int decimals);
// The value rounded half away from zero to `decimals` decimals, as the files write it (the
// screens' name for ArredondaDecimais).
double ArredondaValor(double value, int decimals);

// "ddmmyyyy". The empty (null) date is day zero, "30121899": callers that may meet an
// empty date test it with DataValida first.
QString DataDDMMAAAA(QDate date);
QString DataDDMMAAAA(const QDateTime& moment);
// Whether a date is filled in: false for the null date and for day zero (30/12/1899 at
// midnight, which is how an empty date was stored), and for years outside 1-9999.
bool DataValida(QDate date);
bool DataValida(const QDateTime& moment);
// The number of days of a month; 0 for a month outside 1-12 or the year 0.
quint16 QuantidadeDiasMes(quint16 month, quint16 year);

// The last character, upper-cased; empty for an empty text.
QString UltimoCaractere(QStringView text);
// Bank account numbers: the digits of all but the last character, then the last character
// upper-cased ("12.345-6" -> "123456", "1234-x" -> "1234X"); empty when the text is empty
// or ends in a blank or a control character.
QString DigitosMaisUltimo(QStringView text);
// Bank agency codes: the first four digits filled with "0" on the left to five, then the
// sixth digit (not the fifth), or "0" when there are fewer than six ("1234-5" -> "012340").
QString Codigo4MaisDigito(QStringView text);

// The balance-nature flag: "1" credit, "0" debit. The sign of the value decides; a zero
// value takes the nature ("C" exactly gives "1", any other text "0"); with no nature, the
// account code's first character decides ("1", "3", "5", "7" debit; "2", "4", "6", "8"
// credit); with neither, the result is empty (written as one blank).
QString NaturezaSaldo(QStringView nature, QStringView accountCode, const Decimal& value);

}  // namespace murav
