#pragma once

#include "reports/frame/report_module.h"

namespace murav::reports {

// "OFÍCIO DE ENCAMINHAMENTO": the one-page letter that sends the month's budget and
// financial reports to the court's regional inspector.
class Tdm_Anexo_Oficio final : public TdmRelatorio {
 public:
  Tdm_Anexo_Oficio();

  int tag = 0;           // the month, 1 to 12
  QString oficio;        // the letter's number, as typed
  QString Memo1;         // the addressee block
  QString cbMesRef;      // the month as the chooser shows it: "03 - Março"
  QString MaskEdit1;     // the letter's date, "dd/mm/yyyy"
  bool CheckBox1 = true;  // printed on letterhead paper: the letterhead block is left out

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;
};

}  // namespace murav::reports
