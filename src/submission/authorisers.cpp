/*
 * Loads every authoriser term once into a hash keyed by the unit without trailing blanks, then
 * answers per unit and date from memory. Counting and the CPF lookup both go through mandatos,
 * which keeps the unit's terms covering the date. carrega must run first, and each call replaces
 * what was loaded.
 */
#include "submission/authorisers.h"

#include "platform/db/connection.h"
#include "platform/text/database_text.h"
#include "platform/value/errors.h"

namespace murav::submission {

void Ordenadores::carrega(db::Connection& conexao) {
  porUnidade_.clear();
  const DataPacket linhas = conexao.select(QStringLiteral(
      "SELECT Z.UNIDADE, Z.DTINI, Z.DTFIM, X.CPF FROM VELTO_ORDENADOR Z "
      "INNER JOIN VELTO_AGENTEPOLITICO X ON Z.CODIGO_AG = X.CODIGO"));
  for (const QList<Value>& l : linhas.rows) {
    // A term without a unit, start or end is dropped here; a null CPF is still kept.
    if (l.at(0).isNull() || l.at(1).isNull() || l.at(2).isNull()) continue;
    porUnidade_[text::withoutTrailingBlanks(l.at(0).asString())].append({l.at(1).asDate(), l.at(2).asDate(), l.at(3)});
  }
}

QList<Ordenadores::Mandato> Ordenadores::mandatos(const Value& unidade, const Value& data) const {
  QList<Mandato> encontrados;
  if (unidade.isNull() || data.isNull()) return encontrados;
  const QDate dia = data.asDate();
  for (const Mandato& m : porUnidade_.value(text::withoutTrailingBlanks(unidade.asString())))
    if (m.inicio <= dia && dia <= m.fim) encontrados.append(m);
  return encontrados;
}

int Ordenadores::emExercicio(const Value& unidade, const Value& data) const {
  return int(mandatos(unidade, data).size());
}

Value Ordenadores::cpf(const Value& unidade, const Value& data) const {
  const QList<Mandato> encontrados = mandatos(unidade, data);
  if (encontrados.isEmpty()) return {};
  const Value primeiro = encontrados.first().cpf;
  for (const Mandato& m : encontrados) {
    // Two null CPFs count as equal. A null against a set CPF, or CPFs still differing after
    // trailing blanks are cut, throws: "123 " and "123" return the first.
    const bool igual = m.cpf.isNull() ? primeiro.isNull()
                                      : !primeiro.isNull() && text::withoutTrailingBlanks(m.cpf.asString()) == text::withoutTrailingBlanks(primeiro.asString());
    if (!igual)
      throw Error(QStringLiteral("A unidade %1 tem mais de um ordenador de despesa em exercício em %2.")
                      .arg(unidade.asString(), data.asDate().toString(QStringLiteral("dd/MM/yyyy"))));
  }
  return primeiro;
}

}  // namespace murav::submission
