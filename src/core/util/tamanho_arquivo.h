#pragma once

#include <QString>

namespace murav {

// A file's size as the export screens' status lists show it: kilobytes rounded to two
// decimals, written with a decimal comma and without trailing zeros ("2 Kb", "1,46 Kb",
// "1500 Kb"); "1 Kb" when the file is not there.
QString textoTamanho(const QString& caminho);

}  // namespace murav
