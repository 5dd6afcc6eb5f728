#pragma once

#include "reports/frame/report_module.h"

#include <memory>

// "TIPOS DE CRÉDITOS": the budget expenditure up to the chosen month (`FormTag`), one row per
// kind of credit (initial, supplementary, special, extraordinary), each always printed, with
// its appropriation, commitments, liquidations, payments and balance.
namespace murav::reports {

class TdmAnexo_TC17 final : public TdmRelatorio {
 public:
  TdmAnexo_TC17();

  // Empty for all entities, else " and " followed by the entity filter's condition on
  // d.EMPRESA (condicaoAdicional()); any other text is refused before it reaches SQL.
  QString FILTRO;

  // The statement the report reads, for the month and filter set: per kind of ficha, the sums
  // up to the month of its appropriation, changes, commitments, liquidations and payments.
  QString sql() const;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override;

 private:
  DataPacket pacote_;
  std::unique_ptr<report::PacketSource> fonte_;
};

}  // namespace murav::reports
