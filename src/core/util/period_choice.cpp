#include "core/util/period_choice.h"

namespace murav {

const QString kEntidadeNaoNumerica = QStringLiteral("O Código da Entidade deve ser numérico!");

PeriodoEscolhido escolhePeriodo(const QString& dataIni, const QString& dataFim, const QString& mes,
                                const QString& exercicio) {
  const QString formato = QStringLiteral("dd/MM/yyyy");
  const QDate ini = QDate::fromString(dataIni.trimmed(), formato);
  const QDate fim = QDate::fromString(dataFim.trimmed(), formato);
  if (ini.isValid() && fim.isValid()) {
    if (fim < ini) return {{}, {}, QStringLiteral("A Data Final é Anterior à Data Inicial!")};
    return {ini, fim, {}};
  }
  bool mesOk = false, anoOk = false;
  const int m = mes.left(2).toInt(&mesOk);
  const int ano = exercicio.trimmed().toInt(&anoOk);
  if (!mesOk || !anoOk || m < 1 || m > 12 || ano < 1)
    return {{}, {}, QStringLiteral("Escolha o Mês de Referência ou Informe um Período !")};
  const QDate primeiro(ano, m, 1);
  return {primeiro, QDate(ano, m, primeiro.daysInMonth()), {}};
}

bool leEmpresa(const QString& texto, std::optional<int>& empresa) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) {
    empresa.reset();
    return true;
  }
  for (const QChar c : t)
    if (c < u'0' || c > u'9') return false;
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok) return false;
  empresa = n;
  return true;
}

}  // namespace murav
