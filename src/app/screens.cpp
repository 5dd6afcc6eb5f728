#include "screens.h"

#include "exports/cop/ui/frm_cop.h"
#include "exports/spreadsheet/ui/frm_planilha_execel.h"
#include "navigation.h"
#include "exports/licon/ui/frm_gera_arquivo_excel_licon.h"
#include "registers/ui/fm9.h"
#include "registers/ui/frm_acerto.h"
#include "registers/ui/frm_ag_politico.h"
#include "registers/ui/frm_contr_prev.h"
#include "registers/ui/frm_lista_referencia.h"
#include "registers/ui/frm_papel_unidade.h"
#include "registers/ui/frm_rel_unidade.h"
#include "registers/ui/frm_tecnico_responsavel.h"
#include "registers/ui/parametros.h"
#include "registers/ui/sagre_entidade.h"
#include "reports/annexes/ui/frm_pe_anexos.h"
#include "reports/lc101/ui/frm_pe_lc101.h"
#include "reports/regional/annual/ui/annual_screens.h"
#include "reports/regional/ui/frm_pe_regionais.h"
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
  telas.registraMdi(QStringLiteral("ANEXOS1"), [] { return new reports::TfrmPE_ANEXOS; });
  telas.registraMdi(QStringLiteral("spGerarLicon"), [] { return new TfrmGeraArquivoExcelLiCon; });
  telas.registraMdi(QStringLiteral("LAYOUTCOP43201"), [] { return new exports::cop::TfrmCOP; });
  telas.registraMdi(QStringLiteral("LC1011"), [] { return new reports::lc101::TfrmPE_LC101; });
  telas.registraMdi(QStringLiteral("REGIONAIS1"), [] {
    using namespace reports::regional;
    return new TfrmPE_REGIONAIS(nullptr, {abreAnexoAnuais, abreAnexoAnuaisII, abreAnexoAnuaisIII});
  });

  // The registers of people and contributions and the reference-month corrections.
  telas.registraDialogo(QStringLiteral("spAgentes"), [](QWidget* o) { return new TFrmAgPolitico(o); });
  telas.registraDialogo(QStringLiteral("spUnidadeOrc"),
                        [](QWidget* o) { return new TFrmAgPoliticoGestorUnidade(o); });
  telas.registraDialogo(QStringLiteral("spOrdenadores"), [](QWidget* o) { return new TFrmAgPoliticoOrdenador(o); });
  telas.registraDialogo(QStringLiteral("SpeedButton1"), [](QWidget* o) { return new TFrmTecnicoResponsavel(o); });
  telas.registraDialogo(QStringLiteral("spContrPrev"), [](QWidget* o) { return new TFrmContrPrev(o); });
  telas.registraDialogo(QStringLiteral("MenuItem3"), [](QWidget* o) { return new TfrmAcerto(o); });
  telas.registraDialogo(QStringLiteral("AcertarEnviodasContasCorrentes1"),
                        [](QWidget* o) { return new TfrmContaCorrentePI(o); });
  telas.registraDialogo(QStringLiteral("AcertarRefernciadeEnviodoFornecedor1"),
                        [](QWidget* o) { return new TfrmAcertaFornecedorPI(o); });
  telas.registraDialogo(QStringLiteral("RelatrioparaLocalizarUnidadesOramentriascomEntidadesDiferentes2"),
                        [](QWidget* o) { return new TfrmRelUnidade(o); });
  // The court-code registers.
  telas.registraDialogo(QStringLiteral("EntidadesDORVparaUnidadeJurisdicionadadoSagres1"),
                        [](QWidget* o) { return new TFSagreEntidade(o); });
  telas.registraDialogo(QStringLiteral("ColetordoSAGRES1"), [](QWidget* o) { return new TfrmCaminhoNotas(o); });
  telas.registraDialogo(QStringLiteral("RelacionamentodasReceitasExtra1"),
                        [](QWidget* o) { return criaTFM9(AberturaTFM9::ReceitaExtra, o); });
  telas.registraDialogo(QStringLiteral("RelacionamentodasDespesasExtra1"),
                        [](QWidget* o) { return criaTFM9(AberturaTFM9::DespesaExtra, o); });
  telas.registraDialogo(QStringLiteral("RelacionamentodasReceitasdeDeduo2"),
                        [](QWidget* o) { return criaTFM9(AberturaTFM9::Deducoes, o); });
  // The expense spreadsheet.
  telas.registraDialogo(QStringLiteral("PLANILHA1"), [](QWidget* o) { return new exports::spreadsheet::TFrmPlanilhaExecel(o); });
}

}  // namespace murav
