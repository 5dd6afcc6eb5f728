#include "reports/annexes/entity_filter.h"

#include "core/database/main_data_module.h"
#include "platform/db/query.h"

namespace murav::reports {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The single row's column for a numeric code; nothing without a row.
std::optional<QString> consultaPorCodigo(const QString& sql, const QString& coluna, const QString& codigo) {
  if (!codigoNumerico(codigo)) return std::nullopt;
  db::Query q(dm->Conexao, QStringLiteral("qrAtualiza"));
  q.setSql(sql);
  q.setParam(u"CODIGO", codigo.trimmed().toLongLong());
  q.open();
  if (q.eof()) return std::nullopt;
  return q.field(coluna).asString();
}

}  // namespace

bool codigoNumerico(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t.size() > 18) return false;
  for (QChar c : t) {
    if (c < u'0' || c > u'9') return false;
  }
  return true;
}

AvisoFiltro avisoCodigoInvalido(const QString& oQue, const QString& texto) {
  return {kAtencao, QStringLiteral("Código de %1 inválido: \"%2\". Informe somente números.").arg(oQue, texto.trimmed()),
          MessageIcon::Warning, true};
}

std::optional<AvisoFiltro> FiltroEntidade::confirma() {
  QString condicao;
  std::optional<AvisoFiltro> aviso;
  if (modo == ModoEntidade::Entidade) {
    if (empresa.trimmed().isEmpty())
      return AvisoFiltro{kAtencao, QStringLiteral("Empresa deve ser informada!"), MessageIcon::None, true};
    if (!codigoNumerico(empresa)) return avisoCodigoInvalido(QStringLiteral("entidade"), empresa);
    condicao = TABELA_ENT + QStringLiteral(".EMPRESA = ") + QString::number(empresa.trimmed().toLongLong());
  } else if (modo == ModoEntidade::Grupo && !grupo.trimmed().isEmpty()) {
    if (!codigoNumerico(grupo)) return avisoCodigoInvalido(QStringLiteral("grupo"), grupo);
    if (!FiltroGrupoEmpresa(QString(), grupo).isEmpty()) {
      condicao = FiltroGrupoEmpresa(TABELA_ENT + u'.', grupo);
    } else {
      aviso = AvisoFiltro{kAtencao,
                          QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                          MessageIcon::Information, false};
    }
  }
  FILTRO_RETORNO = condicao.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao;
  FILTRO_RETORNO += u' ';
  return aviso;
}

std::optional<QString> nomeDaEntidade(const QString& codigo) {
  return consultaPorCodigo(QStringLiteral("select nome from TABEMPRESA where empresa = :CODIGO"),
                           QStringLiteral("NOME"), codigo);
}

std::optional<QString> descricaoDoGrupo(const QString& codigo) {
  return consultaPorCodigo(QStringLiteral("select descricao from TABEMPGRUPO where GRUPO = :CODIGO"),
                           QStringLiteral("DESCRICAO"), codigo);
}

QString condicaoAdicional(const QString& filtroRetorno) {
  if (filtroRetorno.trimmed().isEmpty()) return {};
  return QStringLiteral(" and ") + QString(filtroRetorno).remove(QStringLiteral("WHERE"));
}

}  // namespace murav::reports
