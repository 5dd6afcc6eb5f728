#include "screens.h"

#include "exports/cop/ui/frm_cop.h"
#include "navigation.h"
#include "submission/ui/frm_gera_arquivo_txt.h"

namespace murav {

// One line per screen, as it becomes part of the program, with its library linked into
// murav_screens (src/app/CMakeLists.txt). The entries, by how they open:
// - MDI children: spGerar (SAGRES generation), spGerarLicon (LICON export), ANEXOS1,
//   REGIONAIS1 and LC1011 (report choosers), LAYOUTCOP43201 (COP file; its entry is hidden);
// - over the dimmed background: spAgentes, spUnidadeOrc, spOrdenadores, SpeedButton1,
//   spContrPrev, EntidadesDORVparaUnidadeJurisdicionadadoSagres1,
//   RelacionamentodasReceitasExtra1, RelacionamentodasDespesasExtra1,
//   AcertarRefernciadeEnviodoFornecedor1, AcertarEnviodasContasCorrentes1, MenuItem3,
//   RelatrioparaLocalizarUnidadesOramentriascomEntidadesDiferentes2, ColetordoSAGRES1;
// - modal without a background: RelacionamentodasReceitasdeDeduo2, PLANILHA1.
void registraTelas(ScreenRegistry& telas) {
  telas.registraMdi(QStringLiteral("spGerar"), [] { return new submission::TfrmGeraArquivoTXT; });
  telas.registraMdi(QStringLiteral("LAYOUTCOP43201"), [] { return new exports::cop::TfrmCOP; });
}

}  // namespace murav
