#include "exercicio.h"

#include "platform/value/errors.h"

namespace murav::pcasp {

int anoDoExercicio(const QString& exercicio, bool mensagemTipada) {
  bool ok = false;
  const int ano = exercicio.toInt(&ok);
  if (!ok) {
    if (mensagemTipada)
      throw ConvertError(QStringLiteral("'%1' is not a valid integer value for %2 type").arg(exercicio, QStringLiteral("Integer")));
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(exercicio));
  }
  return ano;
}

}  // namespace murav::pcasp
