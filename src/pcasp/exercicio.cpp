#include "exercicio.h"

#include "platform/value/errors.h"

#include <algorithm>
#include <optional>

namespace murav::pcasp {
namespace {

std::optional<int> lido(const QString& exercicio) {
  // Only digits: a blank or a sign around them is no year (the library's own conversion
  // would take " 2020", "2020 " and "+2020").
  const bool soDigitos =
      !exercicio.isEmpty() && std::all_of(exercicio.cbegin(), exercicio.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  bool ok = false;
  const int ano = soDigitos ? exercicio.toInt(&ok) : 0;
  return ok ? std::optional<int>(ano) : std::nullopt;
}

}  // namespace

int anoDoExercicio(const QString& exercicio) {
  if (const std::optional<int> ano = lido(exercicio)) return *ano;
  throw ConvertError::notInteger(exercicio);
}

int anoDaContaCorrente(const QString& exercicio, bool mensagemTipada) {
  if (const std::optional<int> ano = lido(exercicio)) return *ano;
  if (mensagemTipada)
    throw ConvertError(
        QStringLiteral("'%1' is not a valid integer value for %2 type").arg(exercicio, QStringLiteral("Integer")));
  throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(exercicio));
}

}  // namespace murav::pcasp
