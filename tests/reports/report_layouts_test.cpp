// Every layout of every report the program prints: each amount box holds the widest amount
// the books can hold (a sign and 999.999.999.999,99) at a size that still reads, or says why
// its column cannot carry such a value. A column too narrow fails here, before a clerk
// reads a number that lost its leading digits.

#include "platform/report/amount_fit.h"
#include "registers/rel_unidade.h"
#include "reports/annexes/annex_chooser.h"
#include "reports/annexes/bank_accounts.h"
#include "reports/annexes/bank_statement.h"
#include "reports/annexes/covering_letter.h"
#include "reports/lc101/net_current_revenue.h"
#include "reports/lc101/personnel_expense.h"
#include "reports/regional/commitment_events.h"
#include "reports/regional/procurement_table.h"
#include "reports/regional/regional_tables.h"
#include "reports_fixture.h"
#include "submission/error_log.h"
#include "submission/gera_arquivo_txt.h"
#include "submission/ui/error_report.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

class ReportLayoutsTest : public ReportsTest {
 protected:
  // Checks one report's layout under the name a failure shows.
  void confere(const QString& relatorio, const report::ReportLayout& layout) {
    ++conferidos;
    const QStringList achados = report::checkAmountBoxes(layout);
    EXPECT_TRUE(achados.isEmpty()) << relatorio.toStdString() << ":\n  " << achados.join(u"\n  ").toStdString();
  }
  int conferidos = 0;
};

TEST_F(ReportLayoutsTest, EveryAmountBoxHoldsTheWidestAmountOfTheBooks) {
  // The monthly annexes, as the chooser's rows make them; the rows printed through forms
  // of their own make theirs here.
  for (int linha = 0; linha < linhasDosAnexos().size(); ++linha) {
    PedidoAnexo pedido;
    pedido.linha = linha;
    pedido.empresa = QStringLiteral("1");
    pedido.nomeEmpresa = QStringLiteral("ENTIDADE");
    std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(pedido);
    if (!m) continue;
    const QString nome = linhasDosAnexos()[linha].anexo;
    confere(nome, m->relatorio.layout());
    if (auto* xv = dynamic_cast<TdmAnexo_XV*>(m.get())) confere(nome + QStringLiteral(" (termo)"), xv->Termo.layout());
  }
  Tdm_Extrato extrato;
  confere(QStringLiteral("extrato bancário"), extrato.relatorio.layout());
  Tdm_Anexo_Oficio oficio;
  confere(QStringLiteral("ofício"), oficio.relatorio.layout());

  lc101::Tdm_RCL rcl;
  confere(QStringLiteral("receita corrente líquida"), rcl.relatorio.layout());
  lc101::Tdm_Anexo10 pessoal;
  confere(QStringLiteral("despesa com pessoal"), pessoal.relatorio.layout());

  regional::TdmTabela_I tabelaI;
  confere(QStringLiteral("tabela I"), tabelaI.relatorio.layout());
  regional::TdmTabela_II tabelaII;
  confere(QStringLiteral("tabela II"), tabelaII.relatorio.layout());
  regional::ListaDeProcessos processos;
  regional::TdmTabela_III tabelaIII(processos);
  confere(QStringLiteral("tabela III"), tabelaIII.relatorio.layout());
  regional::TdmAnexoExtra eventos;
  confere(QStringLiteral("eventos de empenho"), eventos.relatorio.layout());

  confere(QStringLiteral("unidades orçamentárias"), registers::leiauteRelUnidade());

  submission::TdmGeraArquivoTxt sagres;
  confere(QStringLiteral("SAGRES: erro"), sagres.RelErro().layout());
  confere(QStringLiteral("SAGRES: cheques"), sagres.ppReport().layout());
  confere(QStringLiteral("SAGRES: restos"), sagres.RelRestos().layout());
  confere(QStringLiteral("SAGRES: contas"), sagres.RelContas().layout());
  confere(QStringLiteral("SAGRES: unidades"), sagres.RelUNIDADE().layout());
  submission::LogErros log;
  submission::criaLogErros(log);
  submission::RelatorioErros erros(log);
  confere(QStringLiteral("SAGRES: erros da exportação"), erros.relatorio().layout());

  EXPECT_GE(conferidos, 40);
}

}  // namespace
}  // namespace murav::reports
