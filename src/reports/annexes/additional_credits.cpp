/*
 * Builds the TC-16 annex: its page layout, the data it prints and the query behind it. The
 * constructor sets the layout and adds three calculated fields, SUPLEMENTAR, ESPECIAL and ESPECIE,
 * to cdsAnalitico, then registers it as the data source. prepara checks the reference month and
 * sets the query with that month as a parameter. The layout groups rows by MES and then IE, and
 * prints only the IE group footers with their sums.
 */
#include "reports/annexes/additional_credits.h"

#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

// Only kinds 1 to 5 have names; 0, 6 or any other value gives an empty string.
QString especieDaFonte(qint64 ie) {
  switch (ie) {
    case 1: return QStringLiteral("Anulação");
    case 2: return QStringLiteral("Excesso");
    case 3: return QStringLiteral("Superávit Financeiro");
    case 4: return QStringLiteral("Operação Crédito");
    case 5: return QStringLiteral("Superávit de Previsão");
    default: return {};
  }
}

namespace {

// Every footer field uses Arial 8 at y 0.5 with height 4; only x, width and format vary.
Component campo(const QString& nome, const QString& origem, double x, double w, const QString& formato = {}) {
  Component c = dataField(nome, origem, formato);
  c.withFont(QStringLiteral("Arial"), 8);
  return c.at(x, 0.5, w, 4);
}

ReportLayout layoutAnexoXVI() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"),
                                 QStringLiteral("Anexo TC-16 - Quadro de Detalhamento de Créditos Adicionais"),
                                 Paper::Letter, Orientation::Portrait, QStringLiteral("cdsAnalitico"));
  const double w = larguraUtil(l.page);
  // The fixed columns take 22+22+18+22+40 = 124, and the three value columns share the rest
  // equally. Example: a usable width of 190 gives v = 22.
  const double v = (w - 124) / 3;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Número")}, 0, 22, false},
      {{QString(), QStringLiteral("Data")}, 22, 22, false},
      {{QString(), QStringLiteral("Número")}, 44, 18, false},
      {{QString(), QStringLiteral("Data")}, 62, 22, false},
      {{QString(), QStringLiteral("Espécie")}, 84, 40, false},
      {{QString(), QStringLiteral("Valor")}, 124, v, true},
      {{QString(), QStringLiteral("Suplementar")}, 124 + v, v, true},
      {{QString(), QStringLiteral("Especial")}, 124 + 2 * v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-16"),
                             QStringLiteral("QUADRO DE DETALHAMENTO DE CRÉDITOS ADICIONAIS"), cols);
  // These titles sit in a second header row at y 33.5, each spanning its group: authorisation over
  // the first two columns (0 to 44), decree over 44 to 84, source over 84 to 124, and values over
  // the three value columns.
  h.add(rotulo(QStringLiteral("lblAutorizacao"), QStringLiteral("AUTORIZAÇÃO LEGISLATIVA"), 0, 33.5, 44).alignCenter());
  h.add(rotulo(QStringLiteral("lblDecreto"), QStringLiteral("DECRETO DE ABERTURA"), 44, 33.5, 40).alignCenter());
  h.add(rotulo(QStringLiteral("lblFonte"), QStringLiteral("FONTE DE RECURSOS"), 84, 33.5, 40).alignCenter());
  h.add(rotulo(QStringLiteral("lblValores"), QStringLiteral("VALORES"), 124, 33.5, 3 * v).alignCenter());

  // One line per run of rows of the same month and kind: the run's last law, decree and
  // date, and its sums. The rows themselves do not print.
  l.addGroup(QStringLiteral("grpMes"), QStringLiteral("MES"));
  // IE is added after MES, so it nests inside it, and its footer closes each run of one kind
  // within one month.
  Group& ie = l.addGroup(QStringLiteral("grpIe"), QStringLiteral("IE"));
  Band& f = ie.setFooter(5, QStringLiteral("EspecieRodape"));
  f.add(campo(QStringLiteral("dbLei"), QStringLiteral("LEI"), 0.5, 21));
  f.add(campo(QStringLiteral("dbDtLei"), QStringLiteral("DTLEI"), 22.5, 21, QStringLiteral("dd/mm/yyyy")));
  // Format "0" with blankZero prints a zero decree number as blank.
  f.add(campo(QStringLiteral("dbDecreto"), QStringLiteral("DECRETO"), 44.5, 17, QStringLiteral("0")).blankZero());
  f.add(campo(QStringLiteral("dbDtLan"), QStringLiteral("DTLAN"), 62.5, 21, QStringLiteral("dd/mm/yyyy")));
  f.add(campo(QStringLiteral("dbEspecie"), QStringLiteral("ESPECIE"), 84.5, 39));
  // The sums of VALOR, SUPLEMENTAR and ESPECIAL for the IE group go into the value columns,
  // starting at index 5 of cols.
  somasNaLinha(f, 0.5, cols, 5, {QStringLiteral("VALOR"), QStringLiteral("SUPLEMENTAR"), QStringLiteral("ESPECIAL")},
               ie.name);
  l.setDetail(0, QStringLiteral("Detalhe"));

  // The summary holds a closing line across the full width, and the place, date and signatures at
  // y 12.
  Band& s = l.setSummary(30, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  localDataEAssinaturas(s, 12, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

TdmAnexo_XVI::TdmAnexo_XVI()
    : TdmRelatorio(QStringLiteral("FrmAnexo_XVI"), Referencia::Mes), cdsAnalitico(*Conexao(), QStringLiteral("cdsAnalitico")) {
  relatorio.setLayout(layoutAnexoXVI());
  // A credit to a ficha with an initial appropriation supplements it; one to a ficha
  // without is a special credit.
  const auto suplementar = [](const ConsultaRelatorio& r) {
    const Value dotac = r.value(u"DOTAC");
    // A null DOTAC (no desdis row for the ficha, from the left join) or a zero DOTAC makes a
    // special credit. Example: DOTAC 1000 and VALOR 500 give SUPLEMENTAR 500 and ESPECIAL null.
    return !dotac.isNull() && !dotac.asDecimal().isZero();
  };
  cdsAnalitico.calcula(QStringLiteral("SUPLEMENTAR"), [suplementar](const ConsultaRelatorio& r) {
    return suplementar(r) ? r.value(u"VALOR") : Value();
  });
  cdsAnalitico.calcula(QStringLiteral("ESPECIAL"), [suplementar](const ConsultaRelatorio& r) {
    return suplementar(r) ? Value() : r.value(u"VALOR");
  });
  cdsAnalitico.calcula(QStringLiteral("ESPECIE"), [](const ConsultaRelatorio& r) {
    // IE is read as an integer and named through especieDaFonte, so an unnamed kind prints blank.
    return Value(especieDaFonte(r.value(u"IE").asInteger()));
  });
  // The source is registered only after the calculated fields are defined on it.
  relatorio.setDataSource(QStringLiteral("cdsAnalitico"), cdsAnalitico);
}

void TdmAnexo_XVI::prepara(const EmpresaRelatorio&) {
  // Any FormTag outside 1 to 12 stops the report with an error; for example, 13 or 0.
  if (FormTag < 1 || FormTag > 12) throw Error(QStringLiteral("Mês de referência inválido: %1.").arg(FormTag));
  // By month, then kind of source, so each month prints one line per kind; then by the
  // law's date and the change's date, the last of which the line shows.
  cdsAnalitico.setSql(QStringLiteral(
      "select paramorc.lei, paramorc.dtlei, desald.decreto, extract(month from desald.dtlan) as Mes, desald.ie, "
      "desald.valor, desald.ficha, desdis.dotac, desald.dtlan from paramorc, desald left join desdis on "
      "desald.ficha=desdis.ficha where extract(month from desald.dtlan)<=:Mes and desald.valor>0 "
      "order by 4, 5, 2, 9, desald.nlanc"));
  // For example, FormTag 3 takes the credits of January through March.
  cdsAnalitico.setParam(u"Mes", FormTag);
}

}  // namespace murav::reports
