#pragma once

#include "reports/frame/report_module.h"

// The budget revenue by revenue code, each code followed by its subcodes: the revenue trial
// balance and the comparison of the forecast with the collection.
namespace murav::reports {

// "BALANCETE ORÇAMENTÁRIO DAS RECEITAS": forecast, collected in the period and up to its
// end, still to collect.
class TdmAnexo_II final : public TdmRelatorio {
 public:
  TdmAnexo_II();

  ConsultaRelatorio cdsContas;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsContas.fecha(); }
};

// "COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA": forecast against collection, the
// difference split into excess (+) and shortfall (-).
class TdmAnexo_VIII final : public TdmRelatorio {
 public:
  TdmAnexo_VIII();

  ConsultaRelatorio cdsReceitas;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsReceitas.fecha(); }
};

}  // namespace murav::reports
