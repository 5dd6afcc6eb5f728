#pragma once

#include "platform/report/data_source.h"
#include "platform/report/report.h"
#include "platform/value/value.h"

#include <QString>

#include <memory>
#include <optional>

namespace murav::db {
class Connection;
}

// The report of the commitments of a budget unit whose entity carries a court code other
// than the unit's, with the CPF of the unit's manager: how the accountant finds the
// commitments behind a unit the court's inconsistency report points out.
namespace murav::registers {

// The court code of the first entity whose fichas use the unit (0 for an entity without
// one); nothing when no ficha uses it. The unit is compared as typed.
std::optional<int> codigoSagresDaUnidade(db::Connection& conexao, const QString& unidade);

// The report rows, ordered by entity and commitment: ENTIDADE, EMPENHO, PODER, UNI_ORC,
// SAGRES, NOME, CPF.
DataPacket linhasRelUnidade(db::Connection& conexao, const QString& unidade, int codigo);

// The built-in layout: landscape letter, one line per commitment, a grey band behind
// every other line.
report::ReportLayout leiauteRelUnidade();

class RelUnidade {
 public:
  RelUnidade();
  RelUnidade(const RelUnidade&) = delete;
  RelUnidade& operator=(const RelUnidade&) = delete;

  // Checks the unit and reads the rows; tells the person when the field is empty or no
  // entity uses the unit (false: nothing to print).
  bool prepara(db::Connection& conexao, const QString& unidade);

  report::Report& relatorio() { return relatorio_; }
  const DataPacket& linhas() const { return linhas_; }

 private:
  DataPacket linhas_;
  std::unique_ptr<report::PacketSource> fonte_;
  report::Report relatorio_;
};

}  // namespace murav::registers
