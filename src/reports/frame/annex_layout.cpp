/*
 * Builds the shared pieces of the court's annex layouts, with sizes in millimetres: the usable
 * page width, a bare layout, the page header with emblem and labels, the shaded caption strip, the
 * rows of amounts and of sums, the signature blocks and the page footer. A caller makes the layout
 * with layoutDoAnexo, adds the header with cabecalhoDoAnexo, and then places further bands by the
 * tops that faixaDeTitulos, assinaturas and localDataEAssinaturas return. Column positions come
 * from each Coluna's esquerda and largura, so callers must give columns laid out left to right.
 * The emblem image and the table of state names are built once and shared by every call.
 */
#include "reports/frame/annex_layout.h"

#include "platform/report/captions.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace murav::reports {

using namespace report;

namespace {

const QColor kFaixa(192, 220, 192);  // the court's shaded strip (money green)
const QString kFormatoValor = QStringLiteral("#,0.00;-#,0.00");
// Height of one caption line in the strip; a strip of n lines is 1 + 4n tall.
constexpr double kLinhaTitulo = 4;

// Sets Arial at the given size on the component, bold only when asked, and returns it.
Component fonte(Component c, double tamanho, bool negrito = false) {
  c.withFont(QStringLiteral("Arial"), tamanho).bold(negrito);
  return c;
}

}  // namespace

// Any paper other than A4 is measured as 215.9 by 279.4. For example, A4 landscape with margins of
// 10 on each side gives 297 - 20 = 277.
double larguraUtil(const PageSetup& p) {
  const bool deitada = p.orientation == Orientation::Landscape;
  const double largura = p.paper == Paper::A4 ? (deitada ? 297 : 210) : (deitada ? 279.4 : 215.9);
  return largura - p.marginLeft - p.marginRight;
}

// The default for no data is a blank report; callers may set noData again after this call.
ReportLayout layoutDoAnexo(const QString& nome, const QString& legenda, Paper papel, Orientation orientacao,
                           const QString& fonte) {
  ReportLayout l;
  l.name = nome;
  l.caption = legenda;
  l.page.paper = papel;
  l.page.orientation = orientacao;
  l.dataSource = fonte;
  l.noData = NoData::BlankReport;
  return l;
}

namespace {

// Drawn once, in MURAV's colours: a navy ring around a white field that holds a building
// with a pediment, four columns and a base, in navy and gold.
QImage desenhaEmblema() {
  constexpr int kLado = 480;
  QImage img(kLado, kLado, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor azul(0x1f, 0x3a, 0x5f);
  const QColor ouro(0xc8, 0x9b, 0x3c);
  p.setPen(Qt::NoPen);
  p.setBrush(azul);
  // Each ellipse paints over the last, leaving rings: navy from 8 to 40 (32 px), white from 40 to
  // 52, gold from 52 to 62, and a white field inside 62.
  p.drawEllipse(QRectF(8, 8, kLado - 16, kLado - 16));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(40, 40, kLado - 80, kLado - 80));
  p.setBrush(ouro);
  p.drawEllipse(QRectF(52, 52, kLado - 104, kLado - 104));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(62, 62, kLado - 124, kLado - 124));
  // The pediment.
  QPainterPath frontao;
  frontao.moveTo(120, 200);
  frontao.lineTo(240, 120);
  frontao.lineTo(360, 200);
  frontao.closeSubpath();
  p.setBrush(azul);
  p.drawPath(frontao);
  p.drawRect(QRectF(120, 204, 240, 18));
  // Four columns, the steps and the base.
  p.setBrush(ouro);
  // The columns stand at x 138, 196, 254 and 312, each 30 wide, so the last ends at 342, inside
  // the 120 to 360 span of the entablature.
  for (int i = 0; i < 4; ++i) p.drawRect(QRectF(138 + i * 58, 230, 30, 110));
  p.setBrush(azul);
  p.drawRect(QRectF(112, 344, 256, 16));
  p.drawRect(QRectF(96, 364, 288, 18));
  p.end();
  return img;
}

}  // namespace

Component emblema(const QString& nome, double esquerda, double topo, double lado) {
  // A function-local static, so the image is drawn on the first call only and every emblem shares
  // it.
  static const QImage desenho = desenhaEmblema();
  return image(nome, desenho).at(esquerda, topo, lado, lado);
}

QString nomeDoEstado(const QString& uf) {
  static const QHash<QString, QString> nomes{
      {QStringLiteral("AC"), QStringLiteral("ESTADO DO ACRE")},
      {QStringLiteral("AL"), QStringLiteral("ESTADO DE ALAGOAS")},
      {QStringLiteral("AM"), QStringLiteral("ESTADO DO AMAZONAS")},
      {QStringLiteral("AP"), QStringLiteral("ESTADO DO AMAPÁ")},
      {QStringLiteral("BA"), QStringLiteral("ESTADO DA BAHIA")},
      {QStringLiteral("CE"), QStringLiteral("ESTADO DO CEARÁ")},
      {QStringLiteral("DF"), QStringLiteral("DISTRITO FEDERAL")},
      {QStringLiteral("ES"), QStringLiteral("ESTADO DO ESPÍRITO SANTO")},
      {QStringLiteral("GO"), QStringLiteral("ESTADO DE GOIÁS")},
      {QStringLiteral("MA"), QStringLiteral("ESTADO DO MARANHÃO")},
      {QStringLiteral("MG"), QStringLiteral("ESTADO DE MINAS GERAIS")},
      {QStringLiteral("MS"), QStringLiteral("ESTADO DE MATO GROSSO DO SUL")},
      {QStringLiteral("MT"), QStringLiteral("ESTADO DE MATO GROSSO")},
      {QStringLiteral("PA"), QStringLiteral("ESTADO DO PARÁ")},
      {QStringLiteral("PB"), QStringLiteral("ESTADO DA PARAÍBA")},
      {QStringLiteral("PE"), QStringLiteral("ESTADO DE PERNAMBUCO")},
      {QStringLiteral("PI"), QStringLiteral("ESTADO DO PIAUÍ")},
      {QStringLiteral("PR"), QStringLiteral("ESTADO DO PARANÁ")},
      {QStringLiteral("RJ"), QStringLiteral("ESTADO DO RIO DE JANEIRO")},
      {QStringLiteral("RN"), QStringLiteral("ESTADO DO RIO GRANDE DO NORTE")},
      {QStringLiteral("RO"), QStringLiteral("ESTADO DE RONDÔNIA")},
      {QStringLiteral("RR"), QStringLiteral("ESTADO DE RORAIMA")},
      {QStringLiteral("RS"), QStringLiteral("ESTADO DO RIO GRANDE DO SUL")},
      {QStringLiteral("SC"), QStringLiteral("ESTADO DE SANTA CATARINA")},
      {QStringLiteral("SE"), QStringLiteral("ESTADO DE SERGIPE")},
      {QStringLiteral("SP"), QStringLiteral("ESTADO DE SÃO PAULO")},
      {QStringLiteral("TO"), QStringLiteral("ESTADO DO TOCANTINS")},
  };
  // Trimmed and upper-cased first, so " sp " finds SP. An unknown code comes back cleaned, so "xx"
  // gives "XX", and an empty one gives empty.
  const QString codigo = uf.trimmed().toUpper();
  return nomes.value(codigo, codigo);
}

namespace {

// The lines of a strip: as many as its columns' captions and its groups' take.
qsizetype linhasDaFaixa(const QList<Coluna>& colunas, const QList<TituloDeGrupo>& grupos) {
  qsizetype linhas = 1;
  for (const Coluna& c : colunas) linhas = std::max(linhas, c.titulo.size());
  for (const TituloDeGrupo& g : grupos) linhas = std::max(linhas, qsizetype(g.linha) + 1);
  return linhas;
}

}  // namespace

Band& cabecalhoDoAnexo(ReportLayout& l, const QString& anexo, const QString& titulo, const QList<Coluna>& colunas,
                       const QList<TituloDeGrupo>& grupos) {
  const double w = larguraUtil(l.page);
  const qsizetype linhas = linhasDaFaixa(colunas, grupos);
  const double topoFaixa = 33;
  // Without columns there is no strip and the band is 34 tall. With a two-line strip it is 33 + 9
  // + 1 = 43.
  const double alturaFaixa = colunas.isEmpty() ? 0 : 1 + kLinhaTitulo * double(linhas);
  Band& b = l.setPageHeader(topoFaixa + alturaFaixa + 1, QStringLiteral("Cabecalho"));

  b.add(emblema(QStringLiteral("Emblema"), 0, 0));
  const double x = kAposEmblema;
  // Estado, Nome and MesRef are left blank here. Their names let callers find them; the
  // unpaid-commitments header moves MesRef down by name.
  b.add(fonte(label(QStringLiteral("Estado"), QString()), 14).at(x, 0, w * 0.6 - x, 6));
  b.add(fonte(label(QStringLiteral("Tribunal"), QStringLiteral("TRIBUNAL DE CONTAS")), 14, true).at(x, 6, w * 0.6 - x, 6));
  b.add(fonte(label(QStringLiteral("Nome"), QString()), 8, true).at(x, 13, w * 0.7 - x, 4));
  b.add(fonte(label(QStringLiteral("Anexo"), anexo), 12, true).at(w - 60, 0, 60, 6).alignRight());
  // The page number sits under the annex label, from 7 to 11.
  b.add(fonte(systemVariable(QStringLiteral("Pagina"), SystemVariableKind::PageNumber, QStringLiteral("Página ")), 8)
            .at(w - 40, 7, 40, 4)
            .alignRight());
  b.add(fonte(label(QStringLiteral("Titulo"), titulo), 11, true).at(0, 19, w, 5).alignCenter());
  b.add(fonte(label(QStringLiteral("MesRef"), QString()), 9, true).at(0, 25, w, 5).alignCenter());
  // When colunas is empty, a caller may draw the strip itself later at any top, for example right
  // under this band.
  if (!colunas.isEmpty()) faixaDeTitulos(b, topoFaixa, colunas, w, QStringLiteral("Titulo"), grupos);
  return b;
}

// Returns the strip's bottom, so the caller can size the band or place the next thing under it.
double faixaDeTitulos(Band& b, double topo, const QList<Coluna>& colunas, double largura, const QString& prefixo,
                      const QList<TituloDeGrupo>& grupos) {
  const double altura = 1 + kLinhaTitulo * double(linhasDaFaixa(colunas, grupos));
  b.add(shape(prefixo + QStringLiteral("Faixa"), ShapeKind::Rectangle, kFaixa).at(0, topo, largura, altura));
  // A caption over the columns from `primeira` to `ultima`, on the strip's line `linha`: over
  // the boxes of their figures, but never nearer the strip's sides than a caption keeps.
  const auto titulo = [&](const QString& nome, const QString& texto, int primeira, int ultima, qsizetype linha) {
    // The clamp keeps edge captions off the strip's border. The first column at esquerda 0 still
    // starts at kCaptionClearanceMm, if that is above 0.5.
    const double esquerda = std::max(colunas[primeira].esquerda + 0.5, kCaptionClearanceMm);
    const double direita =
        std::min(colunas[ultima].esquerda + colunas[ultima].largura - 0.5, largura - kCaptionClearanceMm);
    return fonte(label(nome, texto), 7.5, true)
        .at(esquerda, topo + 0.5 + kLinhaTitulo * double(linha), direita - esquerda, kLinhaTitulo);
  };
  for (int n = 0; n < colunas.size(); ++n) {
    const Coluna& c = colunas[n];
    for (qsizetype i = 0; i < c.titulo.size(); ++i) {
      if (c.titulo[i].isEmpty()) continue;
      // Names take the form prefix, column, underscore, line, for example Titulo3_1.
      Component t = titulo(QStringLiteral("%1%2_%3").arg(prefixo).arg(n).arg(i), c.titulo[i], n, n, i);
      if (c.valor) t.alignRight();
      b.add(t);
    }
  }
  for (int n = 0; n < grupos.size(); ++n) {
    const TituloDeGrupo& g = grupos[n];
    // primeira and ultima must be valid indices into colunas; they are not checked.
    Component t = titulo(QStringLiteral("%1Grupo%2").arg(prefixo).arg(n), g.texto, g.primeira, g.ultima, g.linha);
    // A caption over amount columns is centred, while amount column captions are right-aligned.
    if (colunas[g.primeira].valor) t.alignCenter();
    b.add(t);
  }
  return topo + altura;
}

void valoresNaLinha(Band& b, double topo, const QList<Coluna>& colunas, int primeira, const QStringList& campos,
                    bool brancoSeZero) {
  // Field i goes into column primeira + i, so colunas needs at least primeira + campos.size()
  // entries. The format prints 1234.5 as 1,234.50 and negatives with a leading minus.
  for (int i = 0; i < campos.size(); ++i) {
    const Coluna& c = colunas[primeira + i];
    b.add(fonte(dataField(QStringLiteral("db") + campos[i], campos[i], kFormatoValor), 7.5)
              .at(c.esquerda + 0.5, topo, c.largura - 1, 4)
              .alignRight()
              .blankZero(brancoSeZero));
  }
}

void somasNaLinha(Band& b, double topo, const QList<Coluna>& colunas, int primeira, const QStringList& campos,
                  const QString& grupo, const QString& formato) {
  for (int i = 0; i < campos.size(); ++i) {
    const Coluna& c = colunas[primeira + i];
    // Names join grupo and field, for example sumgrpFuncaoPROCESSADO, so the same field summed in
    // two groups does not clash.
    Component s = fonte(sum(QStringLiteral("sum") + grupo + campos[i], campos[i], formato), 7.5, true)
                      .at(c.esquerda + 0.5, topo, c.largura - 1, 4)
                      .alignRight();
    // With a group, the sum restarts at each new group value, giving subtotals. With an empty
    // grupo it runs over the whole report, as in the summary's grand total.
    if (!grupo.isEmpty()) s.resetOn(grupo);
    b.add(s);
  }
}

Component rotulo(const QString& nome, const QString& texto, double esquerda, double topo, double largura) {
  return fonte(label(nome, texto), 8, true).at(esquerda, topo, largura, 4);
}

Component campoDaColuna(const QString& nome, const QString& campo, const Coluna& c, double topo) {
  // A text too long for its column wraps onto more lines rather than being cut.
  Component f = fonte(c.valor ? dataField(nome, campo, kFormatoValor) : memo(nome, campo).growing(), 8)
                    .at(c.esquerda + 0.5, topo, c.largura - 1, 4);
  if (c.valor) f.alignRight();
  return f;
}

namespace {

// Stacks a line, a name and a post, 4 tall each, 12 in all. The name and post are blank, named by
// n so callers can find them.
void assinatura(Band& b, int n, double x, double topo, double largura) {
  b.add(fonte(label(QStringLiteral("linha%1").arg(n), QStringLiteral("__________________________________")), 8)
            .at(x, topo, largura, 4)
            .alignCenter());
  b.add(fonte(label(QStringLiteral("nome%1").arg(n), QString()), 8, true).at(x, topo + 4, largura, 4).alignCenter());
  b.add(fonte(label(QStringLiteral("cargo%1").arg(n), QString()), 8).at(x, topo + 8, largura, 4).alignCenter());
}

}  // namespace

double assinaturas(Band& b, double topo, double largura) {
  const double terco = largura / 3;
  // Left to right the order is 2, 3, 1, so signature 1 always takes the right third, as it does in
  // localDataEAssinaturas.
  assinatura(b, 2, 0, topo, terco);
  assinatura(b, 3, terco, topo, terco);
  assinatura(b, 1, 2 * terco, topo, terco);
  // Returns the top under the three 12-tall blocks.
  return topo + 12;
}

double localDataEAssinaturas(Band& b, double topo, double largura) {
  const double terco = largura / 3;
  // The left third holds the city (blank here) and, below it, the print date. Signature 3 has no
  // place in this version.
  b.add(fonte(label(QStringLiteral("cidade"), QString()), 8).at(0, topo, terco, 4));
  b.add(fonte(systemVariable(QStringLiteral("nomedata"), SystemVariableKind::Date), 8)
            .withFormat(QStringLiteral("dddddd"))
            .at(0, topo + 4, terco, 4));
  assinatura(b, 2, terco, topo, terco);
  assinatura(b, 1, 2 * terco, topo, terco);
  return topo + 12;
}

void linhasDaResolucao147(Band& b, double w) {
  // At the right, under the annex's labels: centred over the page it ran into the state's
  // name beside the emblem.
  b.add(fonte(label(QStringLiteral("Resolucao"), QStringLiteral("Resolução TC Nº 147, de 1º de dezembro de 2021")), 8)
            .at(w - 100, 15, 100, 4)
            .alignRight());
  // Placed at 11, just under the page number that ends there, and above the resolution line at 15.
  b.add(fonte(label(QStringLiteral("AnexoTC"), QStringLiteral("ANEXO TC-147")), 8, true).at(w - 60, 11, 60, 4).alignRight());
}

void rodapeDoAnexo(ReportLayout& l) {
  // A 5-tall page footer holding the supplier's label in 7-point italic.
  Band& f = l.setPageFooter(5, QStringLiteral("Rodape"));
  Component c = label(QStringLiteral("Fornecedor"), QStringLiteral("MURAV - Talmeric Sistemas"));
  c.withFont(QStringLiteral("Arial"), 7).italic();
  f.add(c.at(0, 1, 100, 4));
}

}  // namespace murav::reports
