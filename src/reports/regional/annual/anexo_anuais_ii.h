#pragma once

#include "reports/regional/annual/planilha_anual.h"

#include <QHash>

// The annual revenue workbook: every revenue entry posted in a period (deduction fichas,
// codes "9510...", left out) with its dates, history, the collected and annulled amounts,
// the education-fund deduction, the health share, the net amount, the bank account, the
// resource source and the entity.
namespace murav::reports::regional {

class Tdm_Anexo_anuais_II : public PlanilhaAnual {
 public:
  const QList<ColunaAnual>& colunas() const override;
  QString sql() const override;
  void localiza(const db::Query& consulta) override;
  void escreve(const db::Query& consulta, LinhaAnual& linha) const override;
  QStringList sqlFatos() const override;
  void esqueceFatos() override;
  void guardaFato(int fato, const db::Query& linha) override;

 private:
  QList<int> campos_;
  // The education-fund deductions of a ficha, day and account; the health code's entries
  // of a day.
  QHash<QString, Decimal> deducoes_;
  QHash<QDate, Decimal> saude_;
};

}  // namespace murav::reports::regional
