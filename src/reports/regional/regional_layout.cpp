/*
 * Builds the layout pieces that the regional tables share. layoutDaTabela draws the page header
 * with the boxed column titles. detalheDaTabela adds the ruled detail band and a summary band that
 * closes the table. campoDaTabela places one field inside its column. The same column list must
 * reach both layoutDaTabela and detalheDaTabela, so that the rules of the detail line up with the
 * separators under the titles.
 */
#include "reports/regional/regional_layout.h"

namespace murav::reports::regional {

using namespace report;

namespace {

const QString kTimes = QStringLiteral("Times New Roman");
const QString kValor = QStringLiteral("#,0.00;-#,0.00");
constexpr double kTopoTitulos = 26;
constexpr double kLinha = 4.5;

}  // namespace

Component emTimes(Component c, double pontos, bool negrito) {
  c.withFont(kTimes, pontos).bold(negrito);
  return c;
}

ReportLayout layoutDaTabela(const QString& legenda, Orientation orientacao, const QString& titulo,
                            const QList<Coluna>& colunas, const QString& fonte) {
  ReportLayout l;
  l.name = QStringLiteral("relatorio");
  l.caption = legenda;
  l.page.paper = Paper::Letter;
  l.page.orientation = orientacao;
  l.dataSource = fonte;
  l.noData = NoData::BlankReport;
  const double w = larguraUtil(l.page);
  qsizetype linhas = 1;
  // The box's height follows the column with the most title lines. With two lines it is 1 + 2 *
  // 4.5 = 10, so the header band is 26 + 10 + 0.5 = 36.5. Starting at 1 keeps one line's height
  // even for columns without titles.
  for (const Coluna& c : colunas) linhas = std::max(linhas, c.titulo.size());
  const double alturaTitulos = 1 + kLinha * double(linhas);
  Band& b = l.setPageHeader(kTopoTitulos + alturaTitulos + 0.5, QStringLiteral("Cabecalho"));

  b.add(emblema(QStringLiteral("Emblema"), 0, 0, 18));
  const double x = kAposEmblema + 2;
  b.add(emTimes(label(QStringLiteral("Estado"), QString()), 14).at(x, 0, w * 0.55 - x, 6.5));
  b.add(emTimes(label(QStringLiteral("Tribunal"), QStringLiteral("TRIBUNAL DE CONTAS")), 14).at(x, 7, w * 0.55 - x, 6.5));
  b.add(emTimes(label(QStringLiteral("Nome"), QString()), 8, true).at(x, 15, w * 0.6 - x, 4));
  const double direita = w * 0.6;
  const double larguraDireita = w - direita;
  b.add(emTimes(label(QStringLiteral("Titulo"), titulo), 8, true).at(direita, 0, larguraDireita, 4).alignCenter());
  b.add(emTimes(label(QStringLiteral("MesRef"), QString()), 8).at(direita, 5, larguraDireita, 4).alignCenter());
  b.add(emTimes(systemVariable(QStringLiteral("Pagina"), SystemVariableKind::PageNumber, QStringLiteral("Página ")), 8)
            .at(direita, 10, larguraDireita, 4)
            .alignRight());

  b.add(shape(QStringLiteral("CaixaTitulos"), ShapeKind::Rectangle).at(0, kTopoTitulos, w, alturaTitulos));
  int n = 0;
  for (const Coluna& c : colunas) {
    // The first column needs no separator because the box's own edge bounds it. Every other
    // column's esquerda is measured from the box's left edge.
    if (n > 0)
      b.add(verticalLine(QStringLiteral("SeparaTitulo%1").arg(n)).at(c.esquerda, kTopoTitulos, 0.2, alturaTitulos));
    for (qsizetype i = 0; i < c.titulo.size(); ++i) {
      Component t = emTimes(label(QStringLiteral("Titulo%1_%2").arg(n).arg(i), c.titulo[i]), 10, true)
                        .at(c.esquerda + 0.5, kTopoTitulos + 0.5 + kLinha * double(i), c.largura - 1, kLinha);
      b.add(t.alignCenter());
    }
    ++n;
  }
  return l;
}

Band& detalheDaTabela(ReportLayout& l, const QList<Coluna>& colunas, double altura) {
  const double w = larguraUtil(l.page);
  Band& d = l.setDetail(altura, QStringLiteral("Detalhe"));
  // The rules stretch with the band, so they stay full height when a memo makes a line taller.
  d.add(verticalLine(QStringLiteral("LinhaEsquerda")).at(0, 0, 0.2, altura).stretching());
  for (int i = 1; i < colunas.size(); ++i)
    d.add(verticalLine(QStringLiteral("Linha%1").arg(i)).at(colunas[i].esquerda, 0, 0.2, altura).stretching());
  d.add(verticalLine(QStringLiteral("LinhaDireita")).at(w, 0, 0.2, altura).stretching());
  // Each detail line draws only its top rule, so nothing would close the table below the final
  // line.
  d.add(horizontalLine(QStringLiteral("LinhaTopo")).at(0, 0, w, 0.2));
  // The last line's rule underneath.
  Band& s = l.setSummary(1, QStringLiteral("Fecho"));
  s.add(horizontalLine(QStringLiteral("LinhaBase")).at(0, 0, w, 0.2));
  return d;
}

Component campoDaTabela(const QString& campo, const Coluna& coluna, bool memo) {
  const QString nome = QStringLiteral("db") + campo;
  // A column with valor set always gets a formatted data field, even when memo is true.
  Component c = coluna.valor ? dataField(nome, campo, kValor) : memo ? report::memo(nome, campo) : dataField(nome, campo);
  // The field sits 0.7 inside each rule and 0.5 below the band's top, so text clears the lines of
  // the default 5-high band.
  c = emTimes(c, 8).at(coluna.esquerda + 0.7, 0.5, coluna.largura - 1.4, 4);
  if (coluna.valor) c.alignRight();
  if (memo) c.growing();
  return c;
}

}  // namespace murav::reports::regional
