// Every layout of every report the program prints: each amount box holds the widest amount
// the books can hold (a sign and 999.999.999.999,99) at a size that still reads, or says why
// its column cannot carry such a value; each caption fits its box and keeps clear of the
// strip it is drawn in. A column too narrow fails here, before a clerk reads a number that
// lost its leading digits or captions that run together.

#include "platform/report/amount_fit.h"
#include "platform/report/captions.h"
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

// Every report's layout under the name a finding shows: the monthly annexes, as the
// chooser's rows make them, and the reports printed through forms of their own.
QList<std::pair<QString, report::ReportLayout>> todosOsLayouts() {
  QList<std::pair<QString, report::ReportLayout>> todos;
  for (int linha = 0; linha < linhasDosAnexos().size(); ++linha) {
    PedidoAnexo pedido;
    pedido.linha = linha;
    pedido.empresa = QStringLiteral("1");
    pedido.nomeEmpresa = QStringLiteral("ENTIDADE");
    std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(pedido);
    if (!m) continue;
    const QString nome = linhasDosAnexos()[linha].anexo;
    todos.append({nome, m->relatorio.layout()});
    if (auto* xv = dynamic_cast<TdmAnexo_XV*>(m.get())) todos.append({nome + QStringLiteral(" (termo)"), xv->Termo.layout()});
  }
  Tdm_Extrato extrato;
  todos.append({QStringLiteral("extrato bancário"), extrato.relatorio.layout()});
  Tdm_Anexo_Oficio oficio;
  todos.append({QStringLiteral("ofício"), oficio.relatorio.layout()});

  lc101::Tdm_RCL rcl;
  todos.append({QStringLiteral("receita corrente líquida"), rcl.relatorio.layout()});
  lc101::Tdm_Anexo10 pessoal;
  todos.append({QStringLiteral("despesa com pessoal"), pessoal.relatorio.layout()});

  regional::TdmTabela_I tabelaI;
  todos.append({QStringLiteral("tabela I"), tabelaI.relatorio.layout()});
  regional::TdmTabela_II tabelaII;
  todos.append({QStringLiteral("tabela II"), tabelaII.relatorio.layout()});
  regional::ListaDeProcessos processos;
  regional::TdmTabela_III tabelaIII(processos);
  todos.append({QStringLiteral("tabela III"), tabelaIII.relatorio.layout()});
  regional::TdmAnexoExtra eventos;
  todos.append({QStringLiteral("eventos de empenho"), eventos.relatorio.layout()});

  todos.append({QStringLiteral("unidades orçamentárias"), registers::leiauteRelUnidade()});

  submission::TdmGeraArquivoTxt sagres;
  todos.append({QStringLiteral("SAGRES: erro"), sagres.RelErro().layout()});
  todos.append({QStringLiteral("SAGRES: cheques"), sagres.ppReport().layout()});
  todos.append({QStringLiteral("SAGRES: restos"), sagres.RelRestos().layout()});
  todos.append({QStringLiteral("SAGRES: contas"), sagres.RelContas().layout()});
  todos.append({QStringLiteral("SAGRES: unidades"), sagres.RelUNIDADE().layout()});
  submission::LogErros log;
  submission::criaLogErros(log);
  submission::RelatorioErros erros(log);
  todos.append({QStringLiteral("SAGRES: erros da exportação"), erros.relatorio().layout()});
  return todos;
}

using ReportLayoutsTest = ReportsTest;

// Runs a layout check over every report's layout; each report's findings under its name.
void confereTodos(QStringList (*confere)(const report::ReportLayout&)) {
  const QList<std::pair<QString, report::ReportLayout>> todos = todosOsLayouts();
  EXPECT_GE(todos.size(), 40);
  for (const auto& [relatorio, layout] : todos) {
    const QStringList achados = confere(layout);
    EXPECT_TRUE(achados.isEmpty()) << relatorio.toStdString() << ":\n  " << achados.join(u"\n  ").toStdString();
  }
}

TEST_F(ReportLayoutsTest, EveryAmountBoxHoldsTheWidestAmountOfTheBooks) { confereTodos(report::checkAmountBoxes); }

TEST_F(ReportLayoutsTest, EveryCaptionFitsItsBoxAndKeepsClearOfItsStrip) { confereTodos(report::checkCaptionBoxes); }

// The layout of a row of the monthly chooser.
report::ReportLayout layoutDaLinha(int linha) {
  PedidoAnexo pedido;
  pedido.linha = linha;
  pedido.empresa = QStringLiteral("1");
  return criaModuloAnexo(pedido)->relatorio.layout();
}

// The detail's box of a field: where its figures print.
const report::Component* caixaDoCampo(const report::ReportLayout& l, const QString& campo) {
  for (const report::Component& c : l.detail->components)
    if (c.field == campo) return &c;
  return nullptr;
}

// A group's caption over its columns: wherever the layout prints it (a page or group header,
// the summary's repeated captions), its box runs from the box of its first column's figures
// to that of its last, and its text stands over the group, between the middles of its first
// and last columns, reaching neither neighbour. A caption one column off, or in one column's
// box and overhanging the next, puts the figures under the wrong heading.
TEST_F(ReportLayoutsTest, AGroupsCaptionSpansTheColumnsOfItsFigures) {
  struct Caso {
    int linha;
    const char* titulo;
    const char* primeiro;  // the fields of the first and last column under it
    const char* ultimo;
  };
  const Caso casos[] = {
      {10, "O R Ç A M E N T O", "DOTAC", "DotacaoAtu"},
      {10, "Alterações", "SupleMes", "SuplementacaoAcu"},
      {10, "Despesa Empenhada", "EmpMes", "EmpAcu"},
      {10, "Despesa Paga", "PagosMes", "PagosAcu"},
      {19, "Classificação Contábil", "BALCO", "TITCO"},
      {19, "No Mês", "DEVMES", "CREMES"},
      {19, "Até o Mês", "DEVACU", "CREACU"},
      {22, "VALORES", "PROCESSADO", "NPROCESSADO"},
      {23, "VALORES", "PROCESSADO", "NPROCESSADO"},
      {26, "Valor pago R$", "PAGOPROCESSADO", "PAGONAOPROCESSADO"},
  };
  constexpr double kFolga = 1e-6;
  for (const Caso& caso : casos) {
    const QString titulo = QString::fromUtf8(caso.titulo);
    SCOPED_TRACE(QStringLiteral("linha %1, \"%2\"").arg(caso.linha).arg(titulo).toStdString());
    const report::ReportLayout l = layoutDaLinha(caso.linha);
    const report::Component* primeiro = caixaDoCampo(l, QString::fromLatin1(caso.primeiro));
    const report::Component* ultimo = caixaDoCampo(l, QString::fromLatin1(caso.ultimo));
    ASSERT_TRUE(primeiro && ultimo);
    const double inicio = primeiro->rect.left, fimDoPrimeiro = inicio + primeiro->rect.width;
    const double inicioDoUltimo = ultimo->rect.left, fim = inicioDoUltimo + ultimo->rect.width;
    int vistos = 0;
    report::forEachBand(l, [&](const report::Band& b, const report::Group*) {
      for (const report::Component& c : b.components) {
        if (c.kind != report::ComponentKind::Label || c.text != titulo) continue;
        ++vistos;
        const double direita = c.rect.left + c.rect.width;
        EXPECT_GE(c.rect.left, inicio - kFolga) << c.name.toStdString();
        EXPECT_LT(c.rect.left, fimDoPrimeiro) << c.name.toStdString();
        EXPECT_GT(direita, inicioDoUltimo) << c.name.toStdString();
        EXPECT_LE(direita, fim + kFolga) << c.name.toStdString();
        const report::SpanMm texto = report::captionSpan(c);
        EXPECT_GE(texto.left, inicio - kFolga) << c.name.toStdString();
        EXPECT_LE(texto.right, fim + kFolga) << c.name.toStdString();
        const double meio = (texto.left + texto.right) / 2;
        EXPECT_GT(meio, (inicio + fimDoPrimeiro) / 2) << c.name.toStdString();
        EXPECT_LT(meio, (inicioDoUltimo + fim) / 2) << c.name.toStdString();
      }
    });
    EXPECT_GE(vistos, 1);
  }
}

}  // namespace
}  // namespace murav::reports
