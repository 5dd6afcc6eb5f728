#pragma once

#include "core/program/person.h"

#include <QString>

#include <optional>

// The choice of entities a report covers (all, one entity, an entity group) as the WHERE
// clause on the entity column of the report's table alias. No widgets: the dialog shows it.
namespace murav::reports {

enum class ModoEntidade { Consolidado, Entidade, Grupo };

// A message the choice shows; `ficaAberto`: the dialog stays open for a correction.
struct AvisoFiltro {
  QString titulo;
  QString texto;
  MessageIcon icone = MessageIcon::None;
  bool ficaAberto = false;
};

class FiltroEntidade {
 public:
  // The alias whose EMPRESA column is filtered (set by the caller).
  QString TABELA_ENT;
  ModoEntidade modo = ModoEntidade::Consolidado;
  QString empresa;  // the codes as typed
  QString grupo;
  // " WHERE <condition> " or a single blank for all entities; read after confirma().
  QString FILTRO_RETORNO;

  // The button that prints: builds FILTRO_RETORNO, or returns the message that keeps the
  // dialog open. A group without members gives all entities after its notice, which is
  // returned with `ficaAberto` false. Codes reach the clause only as numbers we write.
  std::optional<AvisoFiltro> confirma();
};

// The message that refuses a typed code before any statement sees it (not digits, or too
// large for the column); nothing for a blank code or one that can be looked up.
std::optional<AvisoFiltro> recusaDoCodigo(ModoEntidade modo, const QString& texto);

// The entity's name and the group's description by code; nothing when no row has that code
// or the code cannot be one (recusaDoCodigo() says why).
std::optional<QString> nomeDaEntidade(const QString& codigo);
std::optional<QString> descricaoDoGrupo(const QString& codigo);

// What a report's SQL appends after its own conditions: " and " with the clause's
// condition, or nothing for all entities.
QString condicaoAdicional(const QString& filtroRetorno);

}  // namespace murav::reports
