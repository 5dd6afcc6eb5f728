#pragma once

#include "reports/frame/report_module.h"

#include <QHash>
#include <QStringList>

// The cash side of the period: the balances of the extra-budget accounts and the ledger of
// the bank and cash accounts.
namespace murav::reports {

// "BALANCETE EXTRA ORÇAMENTARIO": every balance code that entries of extra-budget fichas
// use, with its balance before the period, the period's movement and the balance after it.
class TdmAnexo_IV final : public TdmRelatorio {
 public:
  TdmAnexo_IV();

  ConsultaRelatorio qrAnalitico;
  // Credits and debits before the period, per balance code.
  MedidaRelatorio qrAntCredito;
  MedidaRelatorio qrAntDebito;
  // Credits (entries) and debits (settlements) in the period, per balance code.
  MedidaRelatorio qrInscricao;
  MedidaRelatorio qrBaixa;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override;
};

}  // namespace murav::reports
