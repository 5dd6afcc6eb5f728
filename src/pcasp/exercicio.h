#pragma once

#include <QString>

namespace murav::pcasp {

// The fiscal year as a whole number. A text that is not one fails with the conversion
// error, "'x' is not a valid integer value", or with the typed form of the message
// ("... for Integer type") where a rule was read with that conversion.
int anoDoExercicio(const QString& exercicio, bool mensagemTipada = false);

}  // namespace murav::pcasp
