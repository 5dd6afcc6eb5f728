/*
 * Opens last year's database connection only when it is needed, and builds the Arial labels that
 * the layouts of both reports share.
 */
#include "reports/lc101/lc101_common.h"

#include "core/database/database_login.h"
#include "core/database/main_data_module.h"

namespace murav::reports::lc101 {

bool conectaAnoAnterior(int ano) {
  if (dm->ConexaoAnt.connected()) return true;
  // The file name comes from the year before: ano 2024 looks for "DORV2023.FDB".
  if (!TestaConexao(QStringLiteral("DORV%1.FDB").arg(ano - 1), QStringLiteral("DA"))) return false;
  dm->ConexaoAnt.connect();
  return dm->ConexaoAnt.connected();
}

report::Component textoLC101(const QString& nome, const QString& texto, double x, double y, double largura,
                             double pontos, bool negrito) {
  report::Component c = report::label(nome, texto);
  c.withFont(QStringLiteral("Arial"), pontos).bold(negrito);
  // The label's height is half its point size: the default 7 points gives 3.5.
  return c.at(x, y, largura, pontos * 0.5);
}

}  // namespace murav::reports::lc101
