#pragma once

#include "platform/value/errors.h"

#include <QString>

// The message of the murav::Error that `f` raises, or "<no error>".
template <class F>
QString failure(F f) {
  try {
    f();
  } catch (const murav::Error& e) {
    return e.message();
  }
  return QStringLiteral("<no error>");
}
