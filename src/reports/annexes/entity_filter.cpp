/*
 * Turns the entity choice made in the report dialog into SQL. confirma checks the typed entity or
 * group and stores either " WHERE <alias>.EMPRESA = <code> " or the group's condition in
 * FILTRO_RETORNO. condicaoAdicional later turns that text into an " and " suffix for statements
 * that already have their own WHERE. Lookups go through the main data module's connection.
 */
#include "reports/annexes/entity_filter.h"

#include "core/database/entity_code.h"
#include "core/database/main_data_module.h"

namespace murav::reports {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

AvisoFiltro recusa(const QString& texto) { return {kAtencao, texto, MessageIcon::Warning, true}; }

}  // namespace

std::optional<AvisoFiltro> recusaDoCodigo(ModoEntidade modo, const QString& texto) {
  const QString& doQue = modo == ModoEntidade::Grupo ? kDoGrupo : kDaEntidade;
  const QString mensagem = recusaCodigo(doQue, texto, leCodigo(texto).leitura);
  if (mensagem.isEmpty()) return std::nullopt;
  return recusa(mensagem);
}

std::optional<AvisoFiltro> FiltroEntidade::confirma() {
  QString condicao;
  std::optional<AvisoFiltro> aviso;
  if (modo == ModoEntidade::Entidade) {
    // A blank entity is refused before any lookup, and the dialog stays open.
    if (empresa.trimmed().isEmpty())
      return AvisoFiltro{kAtencao, QStringLiteral("Empresa deve ser informada!"), MessageIcon::None, true};
    const EntidadeDigitada e = procuraEntidade(dm->Conexao, empresa);
    if (!e.existe) return recusa(e.recusa);
    condicao = TABELA_ENT + QStringLiteral(".EMPRESA = ") + QString::number(e.codigo);
  } else if (modo == ModoEntidade::Grupo && !grupo.trimmed().isEmpty()) {
    // The group code is checked before FiltroGrupoEmpresa builds any SQL from it.
    if (auto r = recusaDoCodigo(modo, grupo)) return r;
    condicao = FiltroGrupoEmpresa(TABELA_ENT + u'.', grupo);
    if (condicao.isEmpty()) {
      aviso = AvisoFiltro{kAtencao,
                          QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"),
                          MessageIcon::Information, false};
    }
  }
  // Consolidated mode, a blank group and a group without members all end as a single blank. Entity
  // 12 on alias d gives " WHERE d.EMPRESA = 12 ".
  FILTRO_RETORNO = condicao.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao;
  FILTRO_RETORNO += u' ';
  return aviso;
}

std::optional<QString> nomeDaEntidade(const QString& codigo) {
  const EntidadeDigitada e = procuraEntidade(dm->Conexao, codigo);
  return e.existe ? std::optional<QString>(e.nome) : std::nullopt;
}

std::optional<QString> descricaoDoGrupo(const QString& codigo) { return procuraGrupo(dm->Conexao, codigo); }

QString condicaoAdicional(const QString& filtroRetorno) {
  if (filtroRetorno.trimmed().isEmpty()) return {};
  // Removes every "WHERE", with case kept, so " WHERE d.EMPRESA = 12 " becomes " and   d.EMPRESA =
  // 12 ".
  return QStringLiteral(" and ") + QString(filtroRetorno).remove(QStringLiteral("WHERE"));
}

}  // namespace murav::reports
