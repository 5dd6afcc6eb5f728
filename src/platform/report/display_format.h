#pragma once

#include "platform/value/value.h"

#include <QDateTime>
#include <QString>

// How the report layer turns values into text: Brazilian separators, dates and month names,
// whatever the machine's locale.
namespace murav::report {

// A value under a display format mask ("#,0.00;-#,0.00", "00000", "dd/mm/yyyy", ...).
// Null prints as nothing; so does a numeric zero when `blankWhenZero` is set. Without a
// mask, numbers print with a decimal comma and dates as dd/mm/yyyy.
QString formatValue(const Value& value, QStringView mask, bool blankWhenZero);

// Whether a value is a number (integer, decimal or floating).
bool isNumber(const Value& value);

// A date and time under a date mask; an empty mask gives dd/mm/yyyy.
QString formatDateTime(QStringView mask, const QDateTime& moment);

}  // namespace murav::report
