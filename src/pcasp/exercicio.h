#pragma once

#include <QString>

namespace murav::pcasp {

// The fiscal year as a whole number. A text that is not one fails with the program's
// conversion error for typed whole numbers ("'x' não é um número inteiro válido"): the
// engine is created at start-up, and that message is what the person reads.
int anoDoExercicio(const QString& exercicio);

// The same reading for the current-account column lists, whose failure is part of their
// answer to the engine's callers: "'x' is not a valid integer value", or with the typed
// form of the message ("... for Integer type") where a rule was read with that conversion.
int anoDaContaCorrente(const QString& exercicio, bool mensagemTipada);

}  // namespace murav::pcasp
