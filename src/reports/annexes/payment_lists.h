#pragma once

#include "reports/frame/report_module.h"

// The payments made in the period, both titled "RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS":
// one line per commitment paid, or one line per payment order with its account and cheque.
namespace murav::reports {

// What the two lists share: the payments of the period read through the payment orders,
// the dates bound as `ini` and `fim`.
class TdmPagamentosDoPeriodo : public TdmRelatorio {
 public:
  ConsultaRelatorio cdsEmpenhos;

 protected:
  explicit TdmPagamentosDoPeriodo(QString formulario);
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsEmpenhos.fecha(); }
  virtual QString sql() const = 0;
};

// Per commitment paid, by day of payment and commitment number: the commitment, its
// liquidation and payment dates, the creditor and the amount.
class TdmAnexo_XII final : public TdmPagamentosDoPeriodo {
 public:
  TdmAnexo_XII();

 protected:
  QString sql() const override;
};

// Per payment order, by payment date, order and account: the account and cheque, the
// order's object, the creditor and the amount.
class TdmAnexo_XIII final : public TdmPagamentosDoPeriodo {
 public:
  TdmAnexo_XIII();

 protected:
  QString sql() const override;
};

}  // namespace murav::reports
