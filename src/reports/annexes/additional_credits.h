#pragma once

#include "reports/frame/report_module.h"

namespace murav::reports {

// "QUADRO DE DETALHAMENTO DE CRÉDITOS ADICIONAIS": the credits opened from the start of the
// year up to the chosen month (`FormTag`), one line per month and kind of funding source,
// split into supplementary credits (fichas with an initial appropriation) and special ones.
class TdmAnexo_XVI final : public TdmRelatorio {
 public:
  TdmAnexo_XVI();

  ConsultaRelatorio cdsAnalitico;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsAnalitico.fecha(); }
};

// The name of a kind of funding source of a credit ("Anulação", "Excesso", ...); empty for
// a kind the annex does not name.
QString especieDaFonte(qint64 ie);

}  // namespace murav::reports
