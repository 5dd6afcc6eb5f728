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

// "RAZÃO DE BANCO/CAIXA": every movement of every bank and cash account in the period, by
// account and entry number, with the running balance from the account's balance before the
// period and, for a payment, the commitments and documents it paid.
class TdmAnexo_VII final : public TdmRelatorio {
 public:
  TdmAnexo_VII();

  ConsultaRelatorio qrContas;
  // The balance of each account before the period.
  MedidaRelatorio qrSaldoAnterior;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override;

 private:
  // The commitments ("number/sub-commitment") and documents each payment order paid in
  // the period, one per line.
  struct Pago {
    QStringList empsub;
    QStringList docum;
  };
  QHash<qint64, Pago> pagos_;
};

}  // namespace murav::reports
