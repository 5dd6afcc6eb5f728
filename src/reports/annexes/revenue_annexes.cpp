#include "reports/annexes/revenue_annexes.h"

#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

const QString kValor = QStringLiteral("#,0.00;-#,0.00");

// One grouped select per level of the revenue code, each naming the level's code and name;
// `comNulos` lists the levels whose null group stays in (a ficha whose code lacks the level
// falls into a row without title there).
QString uniaoDosNiveis(bool comRecdis, const QList<int>& semNulos, const QString& ordem) {
  QStringList selects;
  for (int k = 1; k <= 7; ++k) {
    QString s = QStringLiteral(
                    "SELECT A.N%1 NIVEL, A.NOME%1 NOME, SUM(A.ORCADA_ATUAL) PREVISTO, SUM(A.MES) MES, "
                    "SUM(A.ATUAL) ATUAL FROM RECEITA_NIVEL(:INI, :FIM) A ")
                    .arg(k);
    if (comRecdis) s += QStringLiteral("INNER JOIN RECDIS ON RECDIS.FICHA=A.FICHA ");
    if (semNulos.contains(k)) s += QStringLiteral("WHERE A.N%1 IS NOT NULL ").arg(k);
    s += QStringLiteral("GROUP BY A.N%1, A.NOME%1 ").arg(k);
    selects << s;
  }
  return selects.join(QStringLiteral("UNION ")) + ordem;
}

Component rotulo(const QString& nome, const QString& texto, double x, double y, double w, bool direita = false) {
  Component c = label(nome, texto);
  c.withFont(QStringLiteral("Arial"), 8).bold();
  c.at(x, y, w, 4);
  if (direita) c.alignRight();
  return c;
}

// The period's two dates and the totals statement's three sums.
struct Totais {
  Decimal previsto;
  Decimal mes;
  Decimal atual;
};

Totais totais(db::Connection& conexao, const QString& sql, const QDate& ini, const QDate& fim) {
  db::Query q(conexao, QStringLiteral("qrTotais"));
  q.setSql(sql);
  q.setParam(u"INI", ini);
  q.setParam(u"FIM", fim);
  q.open();
  Totais t{q.field(0).asDecimal(), q.field(1).asDecimal(), q.field(2).asDecimal()};
  q.close();
  return t;
}

// Code, title and the four amounts of the revenue trial balance, A4 landscape.
ReportLayout layoutAnexoII() {
  ReportLayout l;
  l.name = QStringLiteral("relatorio");
  l.caption = QStringLiteral("Anexo TC-02 - Balancete Orçamentário das Receitas");
  l.page.orientation = Orientation::Landscape;
  l.dataSource = QStringLiteral("cdsContas");
  l.noData = NoData::BlankReport;
  const double w = larguraUtil(l.page);
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Código")}, 0, 30, false},
      {{QStringLiteral("Classificação Orçamentária"), QStringLiteral("Título")}, 30, w - 30 - 4 * 38, false},
      {{QStringLiteral("Receita"), QStringLiteral("Prevista")}, w - 4 * 38, 38, true},
      {{QString(), QStringLiteral("No Mês")}, w - 3 * 38, 38, true},
      {{QString(), QStringLiteral("Até o Mês")}, w - 2 * 38, 38, true},
      {{QStringLiteral("Por"), QStringLiteral("Arrecadar")}, w - 38, 38, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-02"), QStringLiteral("BALANCETE ORÇAMENTÁRIO DAS RECEITAS"),
                             cols);
  h.add(rotulo(QStringLiteral("TituloArrecadacao"), QStringLiteral("Arrecadação"), w - 3 * 38, 33.5, 76)
            .alignCenter());

  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbNivel"), QStringLiteral("NIVEL"), cols[0]));
  d.add(campoDaColuna(QStringLiteral("dbNome"), QStringLiteral("NOME"), cols[1]));
  const QStringList campos{QStringLiteral("PREVISTO"), QStringLiteral("MES"), QStringLiteral("ATUAL"),
                           QStringLiteral("ARRECADAR")};
  for (int i = 0; i < 4; ++i)
    d.add(campoDaColuna(QStringLiteral("db") + campos[i], campos[i], cols[i + 2]).blankZero());

  Band& s = l.setSummary(8, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotais")).at(0, 0.5, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), cols[1].esquerda + 0.5, 2, 40));
  const QStringList somas{QStringLiteral("lblSumPrev"), QStringLiteral("lblSumMes"), QStringLiteral("lblSumAtual"),
                          QStringLiteral("lblSumArrec")};
  for (int i = 0; i < 4; ++i)
    s.add(rotulo(somas[i], QString(), cols[i + 2].esquerda + 0.5, 2, cols[i + 2].largura - 1, true));
  rodapeDoAnexo(l);
  return l;
}

// Titles and the five amounts of the comparison, with the three signatures, A4 landscape.
ReportLayout layoutAnexoVIII() {
  ReportLayout l;
  l.name = QStringLiteral("ppReport1");
  l.caption = QStringLiteral("Anexo TC-08 - Comparativo da Receita Orçada com a Arrecadada");
  l.page.orientation = Orientation::Landscape;
  l.dataSource = QStringLiteral("cdsReceitas");
  l.noData = NoData::BlankReport;
  const double w = larguraUtil(l.page);
  const double v = 36;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("TÍTULOS")}, 0, w - 5 * v, false},
      {{QString(), QStringLiteral("ORÇADA (R$)")}, w - 5 * v, v, true},
      {{QString(), QStringLiteral("NO MÊS")}, w - 4 * v, v, true},
      {{QString(), QStringLiteral("ATÉ O MÊS")}, w - 3 * v, v, true},
      {{QString(), QStringLiteral("PARA (+)")}, w - 2 * v, v, true},
      {{QString(), QStringLiteral("PARA (-)")}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-08"),
                             QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA"), cols);
  h.add(rotulo(QStringLiteral("TituloArrecadada"), QStringLiteral("ARRECADADA (R$)"), w - 4 * v, 33.5, 2 * v)
            .alignCenter());
  h.add(rotulo(QStringLiteral("TituloDiferencas"), QStringLiteral("DIFERENÇAS (R$)"), w - 2 * v, 33.5, 2 * v)
            .alignCenter());

  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbNome"), QStringLiteral("NOME"), cols[0]));
  const QStringList campos{QStringLiteral("PREVISTO"), QStringLiteral("MES"), QStringLiteral("ATUAL"),
                           QStringLiteral("DIFMAIS"), QStringLiteral("DIFMENOS")};
  for (int i = 0; i < 5; ++i)
    d.add(campoDaColuna(QStringLiteral("db") + campos[i], campos[i], cols[i + 1]).blankZero());

  Band& s = l.setSummary(34, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotais")).at(0, 0.5, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), 0.5, 2, 40));
  const QStringList somas{QStringLiteral("lblSumPrev"), QStringLiteral("lblSumMes"), QStringLiteral("lblSumAtu"),
                          QStringLiteral("lblSumDifMais"), QStringLiteral("lblSumDifMenos")};
  for (int i = 0; i < 5; ++i)
    s.add(rotulo(somas[i], QString(), cols[i + 1].esquerda + 0.5, 2, cols[i + 1].largura - 1, true));
  assinaturas(s, 20, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

TdmAnexo_II::TdmAnexo_II()
    : TdmRelatorio(QStringLiteral("FrmAnexo_II"), Referencia::Periodo), cdsContas(*Conexao(), QStringLiteral("cdsContas")) {
  relatorio.setLayout(layoutAnexoII());
  cdsContas.calcula(QStringLiteral("ARRECADAR"), [](const ConsultaRelatorio& r) {
    return Value(r.decimal(u"PREVISTO") - r.decimal(u"ATUAL"));
  });
  relatorio.setDataSource(QStringLiteral("cdsContas"), cdsContas);
}

void TdmAnexo_II::prepara(const EmpresaRelatorio&) {
  const QDate ini = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  // Only the fichas themselves (the seventh level), so no amount counts twice.
  const Totais t = totais(*Conexao(),
                          QStringLiteral("Select sum(orcada_atual), sum(mes), sum(atual) from receita_nivel(:INI, :FIM) A "
                                         "INNER JOIN RECDIS ON RECDIS.FICHA=A.FICHA WHERE N7 IS NOT NULL "),
                          ini, fim);
  relatorio.setText(u"lblSumPrev", valorDeResumo(t.previsto));
  relatorio.setText(u"lblSumMes", valorDeResumo(t.mes));
  relatorio.setText(u"lblSumAtual", valorDeResumo(t.atual));
  relatorio.setText(u"lblSumArrec", valorDeResumo(t.previsto - t.atual));
  // Each code followed by its subcodes: the codes fill the lower levels with zeros.
  cdsContas.setSql(uniaoDosNiveis(true, {1, 2, 3, 4, 5, 6, 7}, QStringLiteral("ORDER BY 1, 2")));
  cdsContas.setParam(u"INI", ini);
  cdsContas.setParam(u"FIM", fim);
}

TdmAnexo_VIII::TdmAnexo_VIII()
    : TdmRelatorio(QStringLiteral("FrmAnexo_VIII"), Referencia::Periodo),
      cdsReceitas(*Conexao(), QStringLiteral("cdsReceitas")) {
  relatorio.setLayout(layoutAnexoVIII());
  // A forecast of zero or below (deduction codes) counts as negative: a deduction that
  // collected less than its forecast shows a negative shortfall.
  auto diferenca = [](const ConsultaRelatorio& r, bool mais) -> Value {
    const Decimal p = r.decimal(u"PREVISTO");
    const Decimal a = r.decimal(u"ATUAL");
    const Decimal d = p > Decimal() ? p - a : a - p;
    if (d > Decimal() && !mais) return Value(p - a);
    if (d < Decimal() && mais) return Value(a - p);
    return {};
  };
  cdsReceitas.calcula(QStringLiteral("DIFMAIS"), [diferenca](const ConsultaRelatorio& r) { return diferenca(r, true); });
  cdsReceitas.calcula(QStringLiteral("DIFMENOS"),
                      [diferenca](const ConsultaRelatorio& r) { return diferenca(r, false); });
  relatorio.setDataSource(QStringLiteral("cdsReceitas"), cdsReceitas);
}

void TdmAnexo_VIII::prepara(const EmpresaRelatorio&) {
  const QDate ini = dataDoPeriodo(DTAINICIO);
  const QDate fim = dataDoPeriodo(DTAFIM);
  const Totais t = totais(*Conexao(),
                          QStringLiteral("Select SUM(ORCADA_ATUAL), SUM(MES), SUM(ATUAL) From RECEITA_NIVEL(:INI, :FIM)"),
                          ini, fim);
  relatorio.setText(u"lblSumPrev", valorDeResumo(t.previsto));
  relatorio.setText(u"lblSumMes", valorDeResumo(t.mes));
  relatorio.setText(u"lblSumAtu", valorDeResumo(t.atual));
  // The zero side prints the literal "0.00", as the court's copies of this annex show it.
  const Decimal d = t.previsto - t.atual;
  const QString zero = QStringLiteral("0.00");
  relatorio.setText(u"lblSumDifMenos", d > Decimal() ? valorDeResumo(d) : zero);
  relatorio.setText(u"lblSumDifMais", d < Decimal() ? valorDeResumo(-d) : zero);
  // Levels 1, 2, 6 and 7 keep their null group: a ficha whose code lacks the level is a row
  // without title there.
  cdsReceitas.setSql(uniaoDosNiveis(false, {3, 4, 5}, QStringLiteral("ORDER BY 1")));
  cdsReceitas.setParam(u"INI", ini);
  cdsReceitas.setParam(u"FIM", fim);
}

}  // namespace murav::reports
