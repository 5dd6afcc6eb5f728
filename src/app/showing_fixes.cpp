#include "showing_fixes.h"

#include "core/database/main_data_module.h"

namespace murav {
namespace {

void executa(db::Query& q, const QString& sql) {
  q.close();
  q.setSql(sql);
  q.execute();
}

// The court codes of an older layout live in BALCO_TCE; they move to COD_TCE once per
// database, before anyone has given a ficha a court code. One statement does the copy and
// the clearing, and never touches a row whose code has already moved: a second program
// starting at the same moment then cannot copy the cleared column over the moved codes.
void moveCodigosTce(Tdm& m, const QString& tabela) {
  db::Query& contagem = m.qrAtualiza;
  contagem.close();
  contagem.setSql(QStringLiteral("SELECT COUNT(*) AS TOT FROM ") + tabela +
                  QStringLiteral(" WHERE COALESCE(COD_TCE, '') <> ''"));
  contagem.open();
  const bool nenhumCodigo = contagem.field(u"TOT").asString() == QStringLiteral("0");
  contagem.close();
  if (!nenhumCodigo) return;
  executa(m.qrAux, QStringLiteral("UPDATE ") + tabela +
                       QStringLiteral(" SET COD_TCE = BALCO_TCE, BALCO_TCE = NULL"
                                      " WHERE COALESCE(BALCO_TCE, '') <> '' OR COALESCE(COD_TCE, '') = ''"));
}

}  // namespace

EmpresaAberta LeEmpresaAberta(Tdm& m) {
  m.Conexao.connect();
  const TCadCli::EntidadeDaEmpresa e = m.Cadcli->EntidadeCadastrada();
  return EmpresaAberta{e.exercicio, e.nome};
}

void AcertaDadosNaAbertura(Tdm& m) {
  executa(m.qrAux, QStringLiteral("UPDATE VELTO_ORDENADOR SET UNIDADE = NULL WHERE UNIDADE = ''"));
  moveCodigosTce(m, QStringLiteral("DESDIS"));
  moveCodigosTce(m, QStringLiteral("RECDIS"));
}

}  // namespace murav
