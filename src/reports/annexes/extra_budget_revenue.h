#pragma once

#include "reports/frame/report_module.h"

namespace murav::reports {

// "RELAÇÃO ANALÍTICA DE RECEITA EXTRA-ORÇAMENTÁRIA": per balance code of the extra-budget
// groups and entity, the balance before the period, what was entered and, when settlements
// are processed, settled in it, and the balance after it.
class TdmAnexo_XVII final : public TdmRelatorio {
 public:
  TdmAnexo_XVII();

  // 0: "Só Inscrição" (the balances count entries only); 1: "Inscrição e Baixa".
  int radioProcessarIndex = 1;

  ConsultaRelatorio qrAnalitico;
  // Per balance code and entity (an entry without one counts as entity 0): debits and
  // credits before the period, credits (entries) and debits (settlements) in it.
  MedidaRelatorio qrAntDebito;
  MedidaRelatorio qrAntCredito;
  MedidaRelatorio qrInscricao;
  MedidaRelatorio qrBaixa;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override;
};

}  // namespace murav::reports
