#pragma once

#include "platform/report/layout.h"

#include <QString>

// What the two fiscal-responsibility reports share.
namespace murav::reports::lc101 {

// Whether last year's database can be read: connected now, or connected here when its file
// exists. A missing file is no error: its months are then left to what was typed.
bool conectaAnoAnterior(int ano);

// A label of the reports' pages, in Arial.
report::Component textoLC101(const QString& nome, const QString& texto, double x, double y, double largura,
                             double pontos = 7, bool negrito = false);

}  // namespace murav::reports::lc101
