#pragma once

#include "reports/frame/report_module.h"

// The commitments left unpaid ("restos a pagar") at the last day of the chosen month
// (`FormTag`), liquidated ("Processado") and not ("Não Processado"): those of the year
// (V-A all entities, V-B the entity's own pension regime) and those of earlier years (V-C,
// V-D). The all-entities members list health (function 10), education (12) and the other
// functions apart, each by entity and kind of resource.
namespace murav::reports {

class TdmRestosAPagar : public TdmRelatorio {
 public:
  enum class Membro { V_A, V_B, V_C, V_D };

  ConsultaRelatorio cdsREL;

  // The statement of the member; its one parameter is `data_fim`.
  QString sql() const;
  // The last day of month `FormTag` of the fiscal year.
  QDate dataFim(const QString& exercicio) const;

 protected:
  explicit TdmRestosAPagar(Membro membro);
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsREL.fecha(); }

 private:
  Membro membro_;
};

class TdmAnexo_TC5A final : public TdmRestosAPagar {
 public:
  TdmAnexo_TC5A() : TdmRestosAPagar(Membro::V_A) {}
};
class TdmAnexo_TC5B final : public TdmRestosAPagar {
 public:
  TdmAnexo_TC5B() : TdmRestosAPagar(Membro::V_B) {}
};
class TdmAnexo_TC5C final : public TdmRestosAPagar {
 public:
  TdmAnexo_TC5C() : TdmRestosAPagar(Membro::V_C) {}
};
class TdmAnexo_TC5D final : public TdmRestosAPagar {
 public:
  TdmAnexo_TC5D() : TdmRestosAPagar(Membro::V_D) {}
};

// Earlier years' commitments paid (VI-A) or cancelled (VI-B) up to the last day of the month,
// liquidated and not: one statement, whose rows both annexes list (a commitment only paid
// shows in the cancellations with blank amounts, and the other way round).
class TdmAnexo_TC6 final : public TdmRelatorio {
 public:
  enum class Anexo { VI_A_Pagos, VI_B_Cancelados };
  explicit TdmAnexo_TC6(Anexo anexo);

  ConsultaRelatorio cdsREL;

  QString sql() const;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsREL.fecha(); }
};

}  // namespace murav::reports
