/*
 * Builds the extra-budget revenue annex: for each balance code of the extra-budget groups and each
 * entity, it shows the balance before the period, the period's entries and settlements, and the
 * balance after. Four measures sum CONDIA's credits or debits per code and entity, either before
 * the period or within it. The main query lists each code, name and entity, looks each measure up
 * by code and entity, and derives the opening and closing balances from them. prepara opens the
 * measures with the period's dates before it sets the main statement, and fecha closes all of
 * them.
 */
#include "reports/annexes/extra_budget_revenue.h"

#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// The balance codes of the extra-budget groups.
const QString kGrupos = QStringLiteral(
    "(balco like '313%' or balco like '321%' or balco like '322%' or balco like '323%' or balco like '324%')");

// The entity is read as COALESCE(EMPRESA, 0) both here and in the main query's entity column, so
// rows without an entity share the key 0 and the lookups still find them.
QString somaPorContaEEntidade(const char* coluna, const char* quando) {
  return QStringLiteral(
             "SELECT BALCO, COALESCE(EMPRESA, 0), SUM(%1) FROM CONDIA WHERE %2 AND %3 GROUP BY BALCO, COALESCE(EMPRESA, 0)")
      .arg(QLatin1String(coluna), QLatin1String(quando), kGrupos);
}

ReportLayout layoutAnexoXVII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"),
                                 QStringLiteral("Anexo TC-17 - Relação Analítica de Receita Extra-Orçamentária"),
                                 Paper::Letter, Orientation::Portrait, QStringLiteral("qrAnalitico"));
  l.noData = NoData::BlankReportWithMessage;
  l.noDataMessage = QStringLiteral("Sem Movimento no Período");
  // The four value columns, each v wide, sit at the right edge, and the name takes the width left
  // after the 16-wide code: with w = 200 the name is 64 wide and the values start at 80, 110, 140
  // and 170.
  const double w = larguraUtil(l.page);
  const double v = 30;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Código")}, 0, 16, false},
      {{QString(), QStringLiteral("Nome da Conta")}, 16, w - 16 - 4 * v, false},
      {{QString(), QStringLiteral("Mês Anterior")}, w - 4 * v, v, true},
      {{QString(), QStringLiteral("Inscrição")}, w - 3 * v, v, true},
      {{QString(), QStringLiteral("Baixa")}, w - 2 * v, v, true},
      {{QString(), QStringLiteral("Mês Atual")}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-17"),
                             QStringLiteral("RELAÇÃO ANALÍTICA DE RECEITA EXTRA-ORÇAMENTÁRIA"), cols);
  h.add(rotulo(QStringLiteral("lblEspecificacao"), QStringLiteral("Especificação"), 0, 33.5, w - 4 * v).alignCenter());
  h.add(rotulo(QStringLiteral("lblVariacao"), QStringLiteral("Variação"), w - 4 * v, 33.5, 4 * v).alignCenter());

  // The row fields shown under cols[2] to cols[5], in that order.
  const QStringList valores{QStringLiteral("Anterior"), QStringLiteral("INSCRICAO"), QStringLiteral("BAIXA"),
                            QStringLiteral("Atual")};
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbBalco"), QStringLiteral("balco"), cols[0]));
  d.add(campoDaColuna(QStringLiteral("dbTitco"), QStringLiteral("titco"), cols[1]));
  valoresNaLinha(d, 0.5, cols, 2, valores);

  Band& s = l.setSummary(32, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), 16.5, 1, 40));
  somasNaLinha(s, 1, cols, 2, valores);
  localDataEAssinaturas(s, 14, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

TdmAnexo_XVII::TdmAnexo_XVII()
    : TdmRelatorio(QStringLiteral("FrmAnexo_XVII"), Referencia::Periodo),
      qrAnalitico(*Conexao(), QStringLiteral("qrAnalitico")),
      qrAntDebito(QStringLiteral("AntDebito"), somaPorContaEEntidade("DEBIT", "DATAE < :INICIO")),
      qrAntCredito(QStringLiteral("AntCredito"), somaPorContaEEntidade("CREDI", "DATAE < :INICIO")),
      qrInscricao(QStringLiteral("INSCRICAO"), somaPorContaEEntidade("CREDI", "DATAE BETWEEN :INICIO AND :FIM")),
      qrBaixa(QStringLiteral("BAIXA"), somaPorContaEEntidade("DEBIT", "DATAE BETWEEN :INICIO AND :FIM")) {
  relatorio.setLayout(layoutAnexoXVII());
  const QStringList chave{QStringLiteral("balco"), QStringLiteral("empresa")};
  // Each measure is looked up under its own name, so the calculated fields below read it as
  // AntDebito, AntCredito, INSCRICAO or BAIXA.
  for (const MedidaRelatorio* m : {&qrAntDebito, &qrAntCredito, &qrInscricao, &qrBaixa})
    qrAnalitico.busca(m->nome(), *m, chave);
  // Entries only: the balance before is the credits alone and settlements change nothing.
  qrAnalitico.calcula(QStringLiteral("Anterior"), [this](const ConsultaRelatorio& r) {
    const Decimal credito = r.decimal(u"AntCredito");
    return Value(radioProcessarIndex != 0 ? credito - r.decimal(u"AntDebito") : credito);
  });
  // Atual builds on the calculated Anterior: with AntCredito 500, AntDebito 200, INSCRICAO 100 and
  // BAIXA 50, settlements on give Anterior 300 and Atual 350, and settlements off give 500 and
  // 600.
  qrAnalitico.calcula(QStringLiteral("Atual"), [this](const ConsultaRelatorio& r) {
    const Decimal entradas = r.decimal(u"Anterior") + r.decimal(u"INSCRICAO");
    return Value(radioProcessarIndex != 0 ? entradas - r.decimal(u"BAIXA") : entradas);
  });
  relatorio.setDataSource(QStringLiteral("qrAnalitico"), qrAnalitico);
}

void TdmAnexo_XVII::prepara(const EmpresaRelatorio&) {
  const QDate inicio = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  // The balance before uses entries strictly before INICIO, while INSCRICAO and BAIXA use BETWEEN,
  // which counts both INICIO and FIM.
  qrAntDebito.abre(*Conexao(), {{QStringLiteral("INICIO"), inicio}});
  qrAntCredito.abre(*Conexao(), {{QStringLiteral("INICIO"), inicio}});
  qrInscricao.abre(*Conexao(), {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), fim}});
  qrBaixa.abre(*Conexao(), {{QStringLiteral("INICIO"), inicio}, {QStringLiteral("FIM"), fim}});
  // Without settlements the column keeps its caption and prints no values.
  const bool baixa = radioProcessarIndex != 0;
  relatorio.setVisible(u"dbBAIXA", baixa);
  relatorio.setVisible(u"sumBAIXA", baixa);
  // Ordered by code, then entity, then name; because titco is part of the DISTINCT, a code and
  // entity with two names in CONDIA gives two rows.
  qrAnalitico.setSql(QStringLiteral("select distinct balco, titco, coalesce(empresa, 0) as empresa from condia where ") +
                     kGrupos + QStringLiteral(" order by 1, 3, 2"));
}

void TdmAnexo_XVII::fecha() {
  // The main query and the four measures opened in prepara are closed together.
  qrAnalitico.fecha();
  for (MedidaRelatorio* m : {&qrAntDebito, &qrAntCredito, &qrInscricao, &qrBaixa}) m->fecha();
}

}  // namespace murav::reports
