#include "reports/regional/regional_tables.h"

#include "core/database/main_data_module.h"
#include "platform/value/errors.h"
#include "reports/regional/regional_layout.h"

namespace murav::reports::regional {

using namespace report;

namespace {

constexpr int kMaxLista = 256;

ReportLayout layoutTabelaI() {
  // Landscape width 266.7 again; the last column takes the rest, 266.7 - 210 = 56.7.
  const double w = 279.4 - 2 * 6.35;
  const QList<Coluna> cols{
      {{QStringLiteral("Razão Social")}, 0, 70, false},
      {{QStringLiteral("Endereço Completo")}, 70, 105, false},
      {{QStringLiteral("CNPJ / CGC / CPF")}, 175, 35, false},
      {{QStringLiteral("Nº do Processo"), QStringLiteral("Licitatório de Origem")}, 210, w - 210, false},
  };
  ReportLayout l = layoutDaTabela(QStringLiteral("Tabela I - Informações Gerais"), Orientation::Landscape,
                                  QStringLiteral("TABELA 1 - INFORMAÇÕES GERAIS"), cols, QStringLiteral("qrTabela"));
  // The reference was drawn in the printer's draft font.
  for (Component& c : l.pageHeader->components)
    if (c.name == u"MesRef") c.withFont(QStringLiteral("Draft 10cpi"), 8);
  Band& d = detalheDaTabela(l, cols);
  d.add(campoDaTabela(QStringLiteral("NOME"), cols[0], true));
  d.add(campoDaTabela(QStringLiteral("cpEndereco"), cols[1], true));
  d.add(campoDaTabela(QStringLiteral("INSMF"), cols[2]));
  d.add(campoDaTabela(QStringLiteral("cpLicitacao"), cols[3], true));
  return l;
}

ReportLayout layoutTabelaII() {
  // Portrait width 215.9 - 12.7 = 203.2. The three amount columns of 27 start at 122.2, 149.2 and
  // 176.2. The list column runs from 55 with a width of 67.2.
  const double w = 215.9 - 2 * 6.35;
  const double v = 27;
  const QList<Coluna> cols{
      {{QStringLiteral("Razão Social")}, 0, 55, false},
      {{QStringLiteral("Listagem com o Número dos "), QStringLiteral("Empenhos")}, 55, w - 55 - 3 * v, false},
      {{QStringLiteral("Valor Total"), QStringLiteral("Empenhado")}, w - 3 * v, v, true},
      {{QStringLiteral("Valor Total"), QStringLiteral("Liquidado")}, w - 2 * v, v, true},
      {{QStringLiteral("Valor Total"), QStringLiteral("Pago")}, w - v, v, true},
  };
  ReportLayout l = layoutDaTabela(QStringLiteral("Tabela II - Relatório de Empenhos"), Orientation::Portrait,
                                  QStringLiteral("TABELA 2 - RELATÓRIO DE EMPENHOS"), cols, QStringLiteral("qrTabela"));
  Band& d = detalheDaTabela(l, cols);
  d.add(campoDaTabela(QStringLiteral("NOME"), cols[0], true));
  d.add(campoDaTabela(QStringLiteral("LISTA"), cols[1], true));
  d.add(campoDaTabela(QStringLiteral("EMPENHADO"), cols[2]));
  d.add(campoDaTabela(QStringLiteral("LIQUIDADO"), cols[3]));
  d.add(campoDaTabela(QStringLiteral("PAGO"), cols[4]));
  return l;
}

}  // namespace

QString enderecoCompleto(const QString& ender, const QString& compl_, const QString& cidade, const QString& uf,
                         const QString& cep) {
  QString e = ender;
  // Each part is added only when it is non-empty. For example, ("Rua A", "", "Cidade", "UF",
  // "00000") gives "Rua A - Cidade/UF - 00000". A UF without a city is still preceded by '/'.
  if (!compl_.isEmpty()) e += QStringLiteral(" - ") + compl_;
  if (!cidade.isEmpty()) e += QStringLiteral(" - ") + cidade;
  if (!uf.isEmpty()) e += QLatin1Char('/') + uf;
  if (!cep.isEmpty()) e += QStringLiteral(" - ") + cep;
  return e;
}

QString licitacaoDeOrigem(const QString& licit, const QString& numlic) {
  // Only the exact text "DISPENSA" gives "não há". Any other value is joined to the number by a
  // space, even when the number is empty.
  if (licit == u"DISPENSA") return QStringLiteral("não há");
  return licit + QLatin1Char(' ') + numlic;
}

QString listaDeEmpenhos(const QList<qint64>& numeros) {
  QString lista;
  // The loop stops after the piece that reaches 256 characters, and the result is then cut to 256.
  // Example: at 250 characters, ", 12345" makes 257, so the last digit is dropped.
  for (qint64 n : numeros) {
    if (!lista.isEmpty()) lista += QStringLiteral(", ");
    lista += QString::number(n);
    if (lista.size() >= kMaxLista) break;
  }
  return lista.left(kMaxLista);
}

QDate TdmTabelaRegional::referencia(const EmpresaRelatorio& empresa) {
  FormTag = Tag;
  return ultimoDiaDoMesDeReferencia(Tag, empresa.exercicio);
}

TdmTabela_I::TdmTabela_I()
    : TdmTabelaRegional(QStringLiteral("Tabela_I"), Referencia::MesNumero),
      qrTabela(*Conexao(), QStringLiteral("qrTabela")) {
  // DISTINCT runs over all nine columns, so a supplier prints one line for each distinct
  // procurement kind and number. The LEFT JOIN keeps commitments whose supplier has no DESFOR row,
  // with null name and address.
  qrTabela.setSql(QStringLiteral(
      "SELECT DISTINCT B.NOME, B.ENDER, B.COMPL, B.CEPCI, B.UF, B.CEP, B.INSMF, A.LICIT, A.PROCLIC AS NUMLIC "
      "FROM DESPES A LEFT JOIN DESFOR B ON B.CODIF = A.CODIF WHERE A.DATAE <= :data AND A.ELEMENTO LIKE '3%' "
      "ORDER BY B.NOME"));
  qrTabela.calcula(QStringLiteral("cpEndereco"), [](const ConsultaRelatorio& r) {
    return Value(enderecoCompleto(r.value(u"ENDER").asString(), r.value(u"COMPL").asString(),
                                  r.value(u"CEPCI").asString(), r.value(u"UF").asString(), r.value(u"CEP").asString()));
  });
  qrTabela.calcula(QStringLiteral("cpLicitacao"), [](const ConsultaRelatorio& r) {
    return Value(licitacaoDeOrigem(r.value(u"LICIT").asString(), r.value(u"NUMLIC").asString()));
  });
  relatorio.setLayout(layoutTabelaI());
  relatorio.setDataSource(QStringLiteral("qrTabela"), qrTabela);
}

void TdmTabela_I::prepara(const EmpresaRelatorio& empresa) {
  qrTabela.fecha();
  qrTabela.setParam(u"data", Value(referencia(empresa)));
}

TdmTabela_II::TdmTabela_II()
    : TdmTabelaRegional(QStringLiteral("Tabela_II"), Referencia::MesNumero),
      qrTabela(*Conexao(), QStringLiteral("qrTabela")) {
  // The three columns split each amount instead of repeating it. For example, VADEM 100, VALIQ 60
  // and VAPAG 20 print 40 committed, 40 liquidated and 20 paid.
  qrTabela.setSql(QStringLiteral(
      "SELECT A.CODIF, DESFOR.NOME, (SUM(A.VADEM) - SUM(A.VALIQ)) EMPENHADO, (SUM(A.VALIQ) - SUM(A.VAPAG)) LIQUIDADO, "
      "SUM(A.VAPAG) PAGO FROM CALCULA_SITUACAO(:data) A LEFT JOIN DESFOR ON DESFOR.CODIF = A.CODIF "
      "WHERE A.ELEMENTO LIKE '3%' GROUP BY A.CODIF, DESFOR.NOME ORDER BY DESFOR.NOME"));
  qrTabela.calcula(QStringLiteral("LISTA"), [this](const ConsultaRelatorio& r) {
    const Value codif = r.value(u"CODIF");
    // A row without CODIF, or a supplier with no numbers read, prints an empty list.
    if (codif.isNull()) return Value(QString());
    return Value(listaDeEmpenhos(empenhos_.value(codif.asInteger())));
  });
  relatorio.setLayout(layoutTabelaII());
  relatorio.setDataSource(QStringLiteral("qrTabela"), qrTabela);
}

void TdmTabela_II::prepara(const EmpresaRelatorio& empresa) {
  qrTabela.fecha();
  const QDate data = referencia(empresa);
  qrTabela.setParam(u"data", Value(data));
  // Every supplier's numbers in one reading, rather than one query per supplier.
  empenhos_.clear();
  db::Query q(*Conexao());
  // DISTINCT drops repeated numbers, and ordering by CODIF then NEMPG puts each supplier's list in
  // ascending order.
  q.setSql(QStringLiteral("SELECT DISTINCT A.CODIF, A.NEMPG FROM DESPES A WHERE A.DATAE <= :DATA AND "
                          "A.ELEMENTO LIKE '3%' AND A.CODIF IS NOT NULL AND A.NEMPG IS NOT NULL "
                          "ORDER BY A.CODIF, A.NEMPG"));
  q.setParam(u"DATA", Value(data));
  for (q.open(); !q.eof(); q.next()) empenhos_[q.field(0).asInteger()] << q.field(1).asInteger();
  q.close();
}

void TdmTabela_II::fecha() {
  qrTabela.fecha();
  empenhos_.clear();
}

}  // namespace murav::reports::regional
