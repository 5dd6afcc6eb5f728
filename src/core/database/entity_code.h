#pragma once

#include "core/util/typed_code.h"

#include <QString>

#include <optional>

namespace murav::db {
class Connection;
}

// The entity code a person types on any screen that takes one: digits only, within the
// range of TABEMPRESA.EMPRESA, an entity that exists. One check, so that every screen
// refuses the same codes with the same words before any of its statements runs.
namespace murav {

struct EntidadeDigitada {
  LeituraCodigo leitura = LeituraCodigo::Vazio;
  bool existe = false;
  int codigo = 0;  // the entity's code, when it exists
  QString nome;
  QString codaudesp;
  QString tipo;
  // The message that refuses the code: not digits, too large, or no such entity. Empty
  // when the code is blank (each screen says what a blank means) or the entity exists.
  QString recusa;

  bool vazia() const { return leitura == LeituraCodigo::Vazio; }
};

// Reads the typed code and, when it is a number the column holds, looks the entity up in
// TABEMPRESA; a code that cannot be one runs no statement.
EntidadeDigitada procuraEntidade(db::Connection& conexao, const QString& texto);

// The description of the entity group whose code is typed, read as every typed code is:
// nothing when the code cannot be one (no statement runs) or names no group.
std::optional<QString> procuraGrupo(db::Connection& conexao, const QString& texto);

}  // namespace murav
