#pragma once

#include "platform/value/value.h"

#include <QString>

// Reading the engine's query results.
namespace murav::pcasp {

// The text of a column of the first row; empty when there is no row or no such column.
inline QString textoDaColuna(const DataPacket& p, const char16_t* coluna) {
  const qsizetype c = p.indexOf(coluna);
  return p.rows.isEmpty() || c < 0 ? QString() : p.rows.first()[c].asString();
}

// The text without its dots (3.3.90.30 -> 339030).
inline QString semPontos(QString s) { return s.remove(u'.'); }

}  // namespace murav::pcasp
