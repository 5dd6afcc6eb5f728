#include "reports/annexes/revenue_annexes.h"

#include "core/database/main_data_module.h"
#include "platform/report/display_format.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

#include <QSet>

#include <array>

namespace murav::reports {

using namespace report;

namespace {

const QString kValor = QStringLiteral("#,0.00;-#,0.00");

// Every level of the revenue code with its code, name and sums, from one run of the
// procedure: each of its rows is paired with the level numbers (a left join keeps the
// procedure the outer stream, so it runs once), grouped by level, code and name, and the
// levels' rows are then made distinct as a union of one select per level would make them.
// `semNulos` lists the levels whose null group is left out (elsewhere a ficha whose code
// lacks the level falls into a row without title); `ultimo` is the deepest level listed.
// With `nivelDoTotal`, every row also carries the sums of that level's groups (TOTAL_PREVISTO,
// TOTAL_MES, TOTAL_ATUAL), taken before the rows are made distinct: the report's totals
// without running the procedure again. Being the same on every row, they change neither
// which rows are distinct nor their order.
QString uniaoDosNiveis(bool comRecdis, const QList<int>& semNulos, const QString& ordem, int ultimo = 7,
                       int nivelDoTotal = 0) {
  QStringList niveis, codigos, nomes, nulos;
  for (int k = 1; k <= ultimo; ++k) {
    niveis << QStringLiteral("SELECT %1 K FROM RDB$DATABASE").arg(k);
    codigos << QStringLiteral("WHEN %1 THEN A.N%1").arg(k);
    nomes << QStringLiteral("WHEN %1 THEN A.NOME%1").arg(k);
  }
  for (int k : semNulos) nulos << QString::number(k);
  QString linhas = QStringLiteral(
                       "SELECT L.K, CASE L.K %1 END NIVEL, CASE L.K %2 END NOME, A.ORCADA_ATUAL, A.MES, A.ATUAL "
                       "FROM RECEITA_NIVEL(:INI, :FIM) A ")
                       .arg(codigos.join(u' '), nomes.join(u' '));
  if (comRecdis) linhas += QStringLiteral("INNER JOIN RECDIS ON RECDIS.FICHA=A.FICHA ");
  linhas += QStringLiteral("LEFT JOIN (%1) L ON 1 = 1").arg(niveis.join(QStringLiteral(" UNION ALL ")));
  const QString semNulo = nulos.isEmpty() ? QString()
                                          : QStringLiteral("WHERE NOT (G.K IN (%1) AND G.NIVEL IS NULL) ")
                                                .arg(nulos.join(QStringLiteral(", ")));
  QString totais;
  if (nivelDoTotal > 0) {
    for (const char* coluna : {"PREVISTO", "MES", "ATUAL"})
      totais += QStringLiteral(", SUM(CASE WHEN K = %1 THEN %2 END) OVER () TOTAL_%2")
                    .arg(nivelDoTotal)
                    .arg(QString::fromLatin1(coluna));
  }
  return QStringLiteral(
             "SELECT DISTINCT NIVEL, NOME, PREVISTO, MES, ATUAL%1 FROM (SELECT G.K, G.NIVEL, G.NOME, "
             "SUM(G.ORCADA_ATUAL) PREVISTO, SUM(G.MES) MES, SUM(G.ATUAL) ATUAL FROM (%2) G %3"
             "GROUP BY G.K, G.NIVEL, G.NOME) ")
             .arg(totais, linhas, semNulo) +
         ordem;
}

Component negrito(const QString& nome, const QString& texto, double x, double y, double w, bool direita = false) {
  Component c = label(nome, texto);
  c.withFont(QStringLiteral("Arial"), 8).bold();
  c.at(x, y, w, 4);
  if (direita) c.alignRight();
  return c;
}

// The three sums of a listing's totals.
struct Totais {
  Decimal previsto;
  Decimal mes;
  Decimal atual;
};

// The totals the listing's rows carry (uniaoDosNiveis with a level for them), read from its
// first row before the report reads on from there; no rows, no amounts: zeros.
Totais totaisDaListagem(ConsultaRelatorio& listagem) {
  listagem.first();
  if (listagem.eof()) return {};
  return {listagem.decimal(u"TOTAL_PREVISTO"), listagem.decimal(u"TOTAL_MES"), listagem.decimal(u"TOTAL_ATUAL")};
}

// Code, title and the four amounts of the revenue trial balance, A4 landscape.
ReportLayout layoutAnexoII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-02 - Balancete Orçamentário das Receitas"), Paper::A4, Orientation::Landscape,
                                 QStringLiteral("cdsContas"));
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
  h.add(negrito(QStringLiteral("TituloArrecadacao"), QStringLiteral("Arrecadação"), w - 3 * 38, 33.5, 76)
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
  s.add(negrito(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), cols[1].esquerda + 0.5, 2, 40));
  const QStringList somas{QStringLiteral("lblSumPrev"), QStringLiteral("lblSumMes"), QStringLiteral("lblSumAtual"),
                          QStringLiteral("lblSumArrec")};
  for (int i = 0; i < 4; ++i)
    s.add(negrito(somas[i], QString(), cols[i + 2].esquerda + 0.5, 2, cols[i + 2].largura - 1, true));
  rodapeDoAnexo(l);
  return l;
}

// Titles and the five amounts of the comparison, with the three signatures, A4 landscape.
ReportLayout layoutAnexoVIII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("ppReport1"), QStringLiteral("Anexo TC-08 - Comparativo da Receita Orçada com a Arrecadada"), Paper::A4, Orientation::Landscape,
                                 QStringLiteral("cdsReceitas"));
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
  h.add(negrito(QStringLiteral("TituloArrecadada"), QStringLiteral("ARRECADADA (R$)"), w - 4 * v, 33.5, 2 * v)
            .alignCenter());
  h.add(negrito(QStringLiteral("TituloDiferencas"), QStringLiteral("DIFERENÇAS (R$)"), w - 2 * v, 33.5, 2 * v)
            .alignCenter());

  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbNome"), QStringLiteral("NOME"), cols[0]));
  const QStringList campos{QStringLiteral("PREVISTO"), QStringLiteral("MES"), QStringLiteral("ATUAL"),
                           QStringLiteral("DIFMAIS"), QStringLiteral("DIFMENOS")};
  for (int i = 0; i < 5; ++i)
    d.add(campoDaColuna(QStringLiteral("db") + campos[i], campos[i], cols[i + 1]).blankZero());

  Band& s = l.setSummary(34, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotais")).at(0, 0.5, w, 0.2));
  s.add(negrito(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), 0.5, 2, 40));
  const QStringList somas{QStringLiteral("lblSumPrev"), QStringLiteral("lblSumMes"), QStringLiteral("lblSumAtu"),
                          QStringLiteral("lblSumDifMais"), QStringLiteral("lblSumDifMenos")};
  for (int i = 0; i < 5; ++i)
    s.add(negrito(somas[i], QString(), cols[i + 1].esquerda + 0.5, 2, cols[i + 1].largura - 1, true));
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
  // Each code followed by its subcodes: the codes fill the lower levels with zeros. The totals
  // are the fichas' own (the seventh level's codes), so no amount counts twice.
  cdsContas.setSql(uniaoDosNiveis(true, {1, 2, 3, 4, 5, 6, 7}, QStringLiteral("ORDER BY 1, 2"), 7, 7));
  cdsContas.setParam(u"INI", ini);
  cdsContas.setParam(u"FIM", fim);
  const Totais t = totaisDaListagem(cdsContas);
  relatorio.setText(u"lblSumPrev", valorDeResumo(t.previsto));
  relatorio.setText(u"lblSumMes", valorDeResumo(t.mes));
  relatorio.setText(u"lblSumAtual", valorDeResumo(t.atual));
  relatorio.setText(u"lblSumArrec", valorDeResumo(t.previsto - t.atual));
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
  // Levels 1, 2, 6 and 7 keep their null group: a ficha whose code lacks the level is a row
  // without title there. So the first level's groups hold every row: the totals.
  cdsReceitas.setSql(uniaoDosNiveis(false, {3, 4, 5}, QStringLiteral("ORDER BY 1"), 7, 1));
  cdsReceitas.setParam(u"INI", ini);
  cdsReceitas.setParam(u"FIM", fim);
  const Totais t = totaisDaListagem(cdsReceitas);
  relatorio.setText(u"lblSumPrev", valorDeResumo(t.previsto));
  relatorio.setText(u"lblSumMes", valorDeResumo(t.mes));
  relatorio.setText(u"lblSumAtu", valorDeResumo(t.atual));
  // The zero side prints the literal "0.00", as the court's copies of this annex show it.
  const Decimal d = t.previsto - t.atual;
  const QString zero = QStringLiteral("0.00");
  relatorio.setText(u"lblSumDifMenos", d > Decimal() ? valorDeResumo(d) : zero);
  relatorio.setText(u"lblSumDifMais", d < Decimal() ? valorDeResumo(-d) : zero);
}

}  // namespace murav::reports

namespace murav::reports {

using namespace report;

std::pair<QDate, QDate> limitesDoBimestre(int bimestre, int ano) {
  const int primeiroMes = 2 * bimestre - 1;
  const QDate inicio = bimestre == 1 ? QDate(ano, 1, 2) : QDate(ano, primeiroMes, 1);
  return {inicio, QDate(ano, primeiroMes + 1, UltimoDiaMes(primeiroMes + 1, ano))};
}

namespace {

const QString kDiferenca = QStringLiteral("#,0.00;(#,0.00)");

// The digits of a revenue code without the zeros that pad it to its level: a code stands
// under every listed code whose digits these begin with.
QString digitosDoNivel(const QString& codigo) {
  QString d;
  for (QChar c : codigo) {
    if (c.isDigit()) d += c;
  }
  while (d.endsWith(u'0')) d.chop(1);
  return d;
}

// A category row ("1000.00.0.0.00"): every digit after the first is zero.
bool categoria(const QString& codigo) {
  const QString resto = codigo.trimmed().mid(1);
  if (resto.isEmpty()) return false;
  for (QChar c : resto) {
    if (c != u'0' && c != u'.') return false;
  }
  return true;
}

const QStringList kValoresDoDetalhe{QStringLiteral("dbPrevisto"), QStringLiteral("dbMetaBim"),
                                    QStringLiteral("dbMetaAno"),  QStringLiteral("dbArrecBim"),
                                    QStringLiteral("dbArrecAno"), QStringLiteral("dbDifBim"),
                                    QStringLiteral("dbDifAno")};

Component texto8(const QString& nome, const QString& texto, double x, double y, double w, bool negrito = false) {
  Component c = label(nome, texto);
  c.withFont(QStringLiteral("Arial"), 8).bold(negrito);
  return c.at(x, y, w, 4);
}

// The summary of the bimesters: its own captions over its rows, the total under them.
ReportLayout layoutResumo() {
  ReportLayout r;
  r.name = QStringLiteral("Resumo");
  r.dataSource = QStringLiteral("qrResumo");
  r.noData = NoData::BlankReport;
  const double v = 34;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Período")}, 0, 30, false},
      {{QString(), QStringLiteral("Meta")}, 30, v, true},
      {{QString(), QStringLiteral("Arrecadado")}, 30 + v, v, true},
      {{QStringLiteral("Diferença "), QStringLiteral("do Período")}, 30 + 2 * v, v, true},
      {{QStringLiteral("Diferença "), QStringLiteral("Acumulada")}, 30 + 3 * v, v, true},
  };
  const double largura = 30 + 4 * v;
  Band& t = r.setTitle(15, QStringLiteral("ResumoTitulo"));
  t.add(texto8(QStringLiteral("lblResumo"), QStringLiteral("Resumo"), 0, 0, largura, true).alignCenter());
  faixaDeTitulos(t, 5, cols, largura, QStringLiteral("Resumo"));
  Band& d = r.setDetail(5, QStringLiteral("ResumoDetalhe"));
  const QStringList campos{QStringLiteral("BIMESTRE"), QStringLiteral("MetaBim1"), QStringLiteral("ArrecBim1"),
                           QStringLiteral("Diferenca"), QStringLiteral("Acumulado")};
  for (int i = 0; i < campos.size(); ++i) {
    Component c = campoDaColuna(QStringLiteral("dbResumo") + campos[i], campos[i], cols[i]);
    if (i >= 3) c.withFormat(kDiferenca);
    d.add(c);
  }
  Band& s = r.setSummary(7, QStringLiteral("ResumoTotal"));
  s.add(horizontalLine(QStringLiteral("ResumoLinha")).at(0, 0.5, largura, 0.2));
  s.add(texto8(QStringLiteral("lblResumoTotal"), QStringLiteral("Total ....."), 0.5, 1.5, 29, true));
  for (int i = 1; i <= 3; ++i) {
    Component c = sum(QStringLiteral("sumResumo") + campos[i], campos[i], i == 3 ? kDiferenca : QStringLiteral("#,0.00;-#,0.00"));
    c.withFont(QStringLiteral("Arial"), 8).bold();
    s.add(c.at(cols[i].esquerda + 0.5, 1.5, cols[i].largura - 1, 4).alignRight());
  }
  return r;
}

// Code, description, forecast and the two-line goal, collection and difference columns;
// the totals, the summary of the bimesters and the signatures. A4 landscape.
ReportLayout layoutAnexoIII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-03 - Balancete de Metas de Arrecadação"), Paper::A4, Orientation::Landscape,
                                 QStringLiteral("qrContas"));
  const double w = larguraUtil(l.page);
  const double v = 40;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Código")}, 0, 30, false},
      {{QString(), QStringLiteral("Descrição da Receita")}, 30, w - 30 - 4 * v, false},
      {{QString(), QStringLiteral("Valor Previsto")}, w - 4 * v, v, true},
      {{QStringLiteral("Meta Bimestre"), QStringLiteral("Meta no Ano")}, w - 3 * v, v, true},
      {{QStringLiteral("Arrec. Bimestre"), QStringLiteral("Arrec. no Ano")}, w - 2 * v, v, true},
      {{QStringLiteral("Dif. Bimestre"), QStringLiteral("Dif. no Ano")}, w - v, v, true},
  };
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-03"), QStringLiteral("BALANCETE DE METAS DE ARRECADAÇÃO"), {});
  // The column captions head the rows, on every page the rows run over, and not a page
  // that holds only the totals and the signatures: one group over all rows carries them.
  Group& linhas = l.addGroup(QStringLiteral("grpLinhas"), QString());
  Band& titulos = linhas.setHeader(0, QStringLiteral("Titulos"));
  titulos.height = faixaDeTitulos(titulos, 0, cols, w) + 1;

  Band& d = l.setDetail(9, QStringLiteral("Detalhe"));
  d.beforePrint = QStringLiteral("DetalheBeforePrint");
  d.add(campoDaColuna(QStringLiteral("dbCodre"), QStringLiteral("codre"), cols[0]));
  d.add(campoDaColuna(QStringLiteral("dbNomre"), QStringLiteral("nomre"), cols[1]));
  d.add(campoDaColuna(QStringLiteral("dbPrevisto"), QStringLiteral("Previsto"), cols[2]));
  d.add(campoDaColuna(QStringLiteral("dbMetaBim"), QStringLiteral("MetaBim"), cols[3]));
  d.add(campoDaColuna(QStringLiteral("dbMetaAno"), QStringLiteral("MetaAno"), cols[3], 4.5));
  d.add(campoDaColuna(QStringLiteral("dbArrecBim"), QStringLiteral("ArrecBim"), cols[4]));
  d.add(campoDaColuna(QStringLiteral("dbArrecAno"), QStringLiteral("ArrecAno"), cols[4], 4.5));
  d.add(campoDaColuna(QStringLiteral("dbDifBim"), QStringLiteral("DifBim"), cols[5]).withFormat(kDiferenca));
  d.add(campoDaColuna(QStringLiteral("dbDifAno"), QStringLiteral("DifAno"), cols[5], 4.5).withFormat(kDiferenca));

  Band& s = l.setSummary(100, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotais")).at(0, 0.5, w, 0.2));
  s.add(texto8(QStringLiteral("lblTotal"), QStringLiteral("Total .................."), cols[1].esquerda + 0.5, 1.5, 60, true));
  const QList<std::tuple<const char*, int, double>> totais{
      {"lblSumPrevisto", 2, 1.5}, {"lblSumMetaBim", 3, 1.5}, {"lblSumMetaAno", 3, 5.5}, {"lblSumArrecBim", 4, 1.5},
      {"lblSumArrecAno", 4, 5.5}, {"lblSumDifBim", 5, 1.5},  {"lblSumDifAno", 5, 5.5}};
  for (const auto& [nome, coluna, topo] : totais)
    s.add(texto8(QString::fromLatin1(nome), QString(), cols[coluna].esquerda + 0.5, topo, cols[coluna].largura - 1, true)
              .alignRight());
  s.add(subreport(QStringLiteral("srResumo"), layoutResumo()).at(0, 14, 170, 40));
  assinaturas(s, 70, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

TdmAnexo_III::TdmAnexo_III()
    : TdmRelatorio(QStringLiteral("FrmAnexo_III"), Referencia::Bimestre), qrContas(*Conexao(), QStringLiteral("qrContas")) {
  relatorio.setLayout(layoutAnexoIII());
  auto arrecadacao = [this](const ConsultaRelatorio& r, bool doAno) -> Value {
    const auto a = qrReceitaNivel_.constFind(r.value(u"codre").asString());
    if (a == qrReceitaNivel_.cend()) return {};
    return Value(doAno ? a->ano : a->bimestre);
  };
  auto metaDoBimestre = [this](const ConsultaRelatorio& r) {
    return r.value(QStringLiteral("Bim%1").arg(std::clamp(FormTag, 1, 6)));
  };
  qrContas.calcula(QStringLiteral("ArrecBim"), [arrecadacao](const ConsultaRelatorio& r) { return arrecadacao(r, false); });
  qrContas.calcula(QStringLiteral("ArrecAno"), [arrecadacao](const ConsultaRelatorio& r) { return arrecadacao(r, true); });
  qrContas.calcula(QStringLiteral("MetaBim"), metaDoBimestre);
  qrContas.calcula(QStringLiteral("DifBim"), [arrecadacao, metaDoBimestre](const ConsultaRelatorio& r) {
    return Value(arrecadacao(r, false).asDecimal() - metaDoBimestre(r).asDecimal());
  });
  qrContas.calcula(QStringLiteral("DifAno"), [arrecadacao](const ConsultaRelatorio& r) {
    return Value(arrecadacao(r, true).asDecimal() - r.decimal(u"MetaAno"));
  });
  relatorio.setDataSource(QStringLiteral("qrContas"), qrContas);
  // Category rows print their code and name only.
  relatorio.setHandler(QStringLiteral("DetalheBeforePrint"), [this] {
    const bool mostra = !categoria(relatorio.value(u"codre").asString());
    for (const QString& c : kValoresDoDetalhe) relatorio.setVisible(c, mostra);
  });
}

void TdmAnexo_III::prepara(const EmpresaRelatorio& empresa) {
  if (FormTag < 1 || FormTag > 6) throw Error(QStringLiteral("Bimestre inválido: %1.").arg(FormTag));
  const int ano = empresa.exercicio.trimmed().toInt();
  if (ano <= 0) throw Error(QStringLiteral("O exercício do cadastro da entidade não está informado."));
  const auto [inicio, fim] = limitesDoBimestre(FormTag, ano);

  qrReceitaNivel_.clear();
  db::Query nivel(*Conexao(), QStringLiteral("qrReceitaNivel"));
  // The first two levels' collection (their codes never meet: a second level's code has a
  // second digit).
  nivel.setSql(uniaoDosNiveis(false, {}, {}, 2));
  nivel.setParam(u"INI", inicio);
  nivel.setParam(u"FIM", fim);
  for (nivel.open(); !nivel.eof(); nivel.next()) {
    if (nivel.field(u"NIVEL").isNull()) continue;
    Arrecadacao& a = qrReceitaNivel_[nivel.field(u"NIVEL").asString()];
    a.bimestre += nivel.field(u"MES").asDecimal();
    a.ano += nivel.field(u"ATUAL").asDecimal();
  }

  static const QStringList kMeses{"VJANEIRO", "VFEVEREIRO", "VMARCO",    "VABRIL",   "VMAIO",     "VJUNHO",
                                   "VJULHO",   "VAGOSTO",    "VSETEMBRO", "VOUTUBRO", "VNOVEMBRO", "VDEZEMBRO"};
  QStringList bimestres;
  for (int b = 1; b <= 6; ++b)
    bimestres << QStringLiteral("COALESCE(P.%1, 0) + COALESCE(P.%2, 0) BIM%3")
                     .arg(kMeses[2 * b - 2], kMeses[2 * b - 1])
                     .arg(b);
  QStringList meses;
  for (const QString& m : kMeses) meses << QStringLiteral("COALESCE(P.%1, 0)").arg(m);
  qrContas.setSql(QStringLiteral("SELECT P.CODRE, R.NOMRE, P.TOTAL PREVISTO, %1 METAANO, %2 FROM PREREC P "
                                 "INNER JOIN RECTAB R ON R.CODRE = P.CODRE ORDER BY P.CODRE")
                      .arg(meses.join(QStringLiteral(" + ")), bimestres.join(QStringLiteral(", "))));

  // The forecast lists a code beside its upper levels: totals and goals count only the codes
  // no listed code stands above, so that no amount counts twice.
  QSet<QString> listados;
  for (qrContas.first(); !qrContas.eof(); qrContas.next()) listados.insert(digitosDoNivel(qrContas.value(u"codre").asString()));
  struct Soma {
    Decimal previsto, metaBim, metaAno, arrecBim, arrecAno;
    std::array<Decimal, 7> bimestre;
  } t;
  for (qrContas.first(); !qrContas.eof(); qrContas.next()) {
    const QString d = digitosDoNivel(qrContas.value(u"codre").asString());
    bool abaixo = false;
    for (qsizetype n = 1; n < d.size() && !abaixo; ++n) abaixo = listados.contains(d.left(n));
    if (abaixo) continue;
    t.previsto += qrContas.decimal(u"Previsto");
    t.metaBim += qrContas.decimal(u"MetaBim");
    t.metaAno += qrContas.decimal(u"MetaAno");
    t.arrecBim += qrContas.decimal(u"ArrecBim");
    t.arrecAno += qrContas.decimal(u"ArrecAno");
    for (int b = 1; b <= 6; ++b) t.bimestre[size_t(b)] += qrContas.decimal(QStringLiteral("Bim%1").arg(b));
  }
  qrContas.fecha();
  relatorio.setText(u"lblSumPrevisto", valorDeResumo(t.previsto));
  relatorio.setText(u"lblSumMetaBim", valorDeResumo(t.metaBim));
  relatorio.setText(u"lblSumMetaAno", valorDeResumo(t.metaAno));
  relatorio.setText(u"lblSumArrecBim", valorDeResumo(t.arrecBim));
  relatorio.setText(u"lblSumArrecAno", valorDeResumo(t.arrecAno));
  relatorio.setText(u"lblSumDifBim", formatValue(Value(t.arrecBim - t.metaBim), kDiferenca, false));
  relatorio.setText(u"lblSumDifAno", formatValue(Value(t.arrecAno - t.metaAno), kDiferenca, false));

  // The bimesters so far: goal, budget collection and the running difference.
  qrResumo = DataPacket();
  qrResumo.fields = {FieldDef{QStringLiteral("BIMESTRE"), FieldType::String, 11},
                     FieldDef{QStringLiteral("MetaBim1"), FieldType::Decimal, 0, 2},
                     FieldDef{QStringLiteral("ArrecBim1"), FieldType::Decimal, 0, 2},
                     FieldDef{QStringLiteral("Diferenca"), FieldType::Decimal, 0, 2},
                     FieldDef{QStringLiteral("Acumulado"), FieldType::Decimal, 0, 2}};
  db::Query arrecadado(*Conexao(), QStringLiteral("qrResumo"));
  arrecadado.setSql(QStringLiteral("SELECT SUM(R.VAREC) FROM RECEIT R INNER JOIN RECDIS D ON D.FICHA = R.FICHA "
                                   "WHERE R.DTLAN BETWEEN :INICIO AND :FIM AND D.EXTRA = 'N'"));
  Acumulado = Decimal();
  for (int b = 1; b <= FormTag; ++b) {
    const auto [ini, fimB] = limitesDoBimestre(b, ano);
    arrecadado.setParam(u"INICIO", ini);
    arrecadado.setParam(u"FIM", fimB);
    arrecadado.open();
    const Decimal arrec = arrecadado.field(0).asDecimal();
    arrecadado.close();
    const Decimal diferenca = arrec - t.bimestre[size_t(b)];
    Acumulado += diferenca;
    qrResumo.rows.append({QStringLiteral("%1º Bimestre").arg(b), t.bimestre[size_t(b)], arrec, diferenca, Acumulado});
  }
  resumo_ = std::make_unique<PacketSource>(qrResumo, QStringLiteral("qrResumo"));
  relatorio.setDataSource(QStringLiteral("qrResumo"), *resumo_);
}

}  // namespace murav::reports
