#pragma once

#include "platform/value/value.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace murav::db {
class Connection;
}

namespace murav::submission {

// The expense authorisers of the budget units, each with the CPF of its political agent,
// read once for a file or a check. The register is small and has no index on the unit: a
// sub-query per commitment would read it, and the agents, whole for every commitment of the
// month.
//
// A term is matched as the database compares it: the unit without regard to trailing
// blanks, DTINI <= date <= DTFIM; a null unit or date matches nothing, and so does a term
// without a start or an end, or whose agent is not registered.
class Ordenadores {
 public:
  void carrega(db::Connection& conexao);

  // How many terms of the unit cover the date.
  int emExercicio(const Value& unidade, const Value& data) const;
  // The CPF of the authoriser of the unit on the date; null when none. Terms of agents with
  // different CPFs on one date cannot say whose commitment it is, and fail.
  Value cpf(const Value& unidade, const Value& data) const;

 private:
  struct Mandato {
    QDate inicio, fim;
    Value cpf;
  };
  QList<Mandato> mandatos(const Value& unidade, const Value& data) const;

  QHash<QString, QList<Mandato>> porUnidade_;
};

}  // namespace murav::submission
