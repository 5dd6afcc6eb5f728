#include "reports/annexes/credit_types.h"

#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

#include <QHash>
#include <QRegularExpression>

namespace murav::reports {

using namespace report;

namespace {

const QString kExtraTest = QStringLiteral("(a.EXTRA = 'N' or a.EXTRA is null) ");

// One kind of credit: its order, its name and what selects its fichas (written for alias a).
struct Tipo {
  int ordem;
  const char* nome;
  QString fichas;          // the row's fichas
  QString semExclusao;     // the same without the balance-code exclusion of extraordinary credits
};

QList<Tipo> tipos() {
  const QString semDotacao = kExtraTest + QStringLiteral("and a.DOTAC = 0.00 ");
  const QString extraordinario = semDotacao + QStringLiteral("and a.CREDITO = 'EX' ");
  return {
      {1, "Inicial", kExtraTest + QStringLiteral("and a.DOTAC > 0.00 "), {}},
      {2, "Suplementares", semDotacao + QStringLiteral("and a.CREDITO = 'OR' "), {}},
      {3, "Especiais", semDotacao + QStringLiteral("and a.CREDITO = 'ES' "), {}},
      {4, "Extraordinários",
       extraordinario + QStringLiteral("and (a.BALCO not like '3237%' and a.BALCO not like '3211%') "), extraordinario},
  };
}

// The extraordinary fichas the balance-code exclusion leaves out of their row's own sums.
constexpr int kExtraordinarioExcluido = 5;

QString paraD(QString texto) { return texto.replace(QStringLiteral("a."), QStringLiteral("d.")); }

// The forms the entity filter writes: one entity, or a group's members in parentheses.
bool filtroValido(const QString& filtro) {
  static const QRegularExpression forma(QStringLiteral(
      "^(\\s*and\\s+(d\\.EMPRESA = \\d{1,18}|\\(d\\.EMPRESA=\\d{1,18}( OR d\\.EMPRESA=\\d{1,18})*\\))\\s*)?$"));
  return forma.match(filtro).hasMatch();
}

ReportLayout layoutTC17() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("Relatorio"), QStringLiteral("Anexo XVII - Tipos de Créditos"),
                                 Paper::A4, Orientation::Landscape, QStringLiteral("cdsREL"));
  const double w = larguraUtil(l.page);
  const double v = (w - 50) / 6;
  QList<Coluna> cols{{{QString(), QStringLiteral("Tipos de Crédito")}, 0, 50, false}};
  const QList<QStringList> cabecas{
      {QStringLiteral("Dotação"), QStringLiteral("Inicial (d)")},
      {QStringLiteral("Dotação"), QStringLiteral("Atualizada (e)")},
      {QStringLiteral("Despesa"), QStringLiteral("Empenhada (f)")},
      {QStringLiteral("Despesa"), QStringLiteral("Liquidada (g)")},
      {QStringLiteral("Despesa"), QStringLiteral("paga (h)")},
      {QStringLiteral("Saldo da dotação"), QStringLiteral("(i)=(e-f)")},
  };
  for (int i = 0; i < cabecas.size(); ++i) cols.append({cabecas[i], 50 + v * i, v, true});
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO XVII"), QStringLiteral("TIPOS DE CRÉDITOS"), cols);
  linhasDaResolucao147(h, w);
  const QStringList valores{QStringLiteral("INICIAL"), QStringLiteral("ATUALIZADA"), QStringLiteral("EMPENHADO"),
                            QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO"), QStringLiteral("SALDO")};
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(campoDaColuna(QStringLiteral("dbTipo"), QStringLiteral("TIPO"), cols[0]));
  for (int i = 0; i < valores.size(); ++i)
    d.add(campoDaColuna(QStringLiteral("db") + valores[i], valores[i], cols[i + 1]));
  Band& s = l.setSummary(40, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotal"), QStringLiteral("TOTAL"), 0.5, 1, 40));
  somasNaLinha(s, 1, cols, 1, valores);
  localDataEAssinaturas(s, 12, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

TdmAnexo_TC17::TdmAnexo_TC17() : TdmRelatorio({}, Referencia::Mes) {
  relatorio.setLayout(layoutTC17());
  for (const char* campo : {"ORDEM", "TIPO", "INICIAL", "ATUALIZADA", "EMPENHADO", "LIQUIDADO", "PAGO", "SALDO"})
    pacote_.fields.append({QString::fromLatin1(campo)});
  fonte_ = std::make_unique<PacketSource>(pacote_, QStringLiteral("cdsREL"));
  relatorio.setDataSource(QStringLiteral("cdsREL"), *fonte_);
}

QString TdmAnexo_TC17::sql() const {
  if (FormTag < 1 || FormTag > 12) throw Error(QStringLiteral("Mês de referência inválido: %1.").arg(FormTag));
  if (!filtroValido(FILTRO)) throw Error(QStringLiteral("Filtro de entidade inválido: \"%1\".").arg(FILTRO));
  const QString m = QString::number(FormTag);
  // Each ficha falls in at most one kind, so one CASE names the kind of every row read.
  QString classe = QStringLiteral("case");
  for (const Tipo& t : tipos()) classe += QStringLiteral(" when %1then %2").arg(paraD(t.fichas)).arg(t.ordem);
  classe += QStringLiteral(" when %1then %2 end").arg(paraD(tipos().back().semExclusao)).arg(kExtraordinarioExcluido);
  const auto ate = [&m](const char* data) {
    return QStringLiteral("extract(month from %1) <= %2").arg(QString::fromLatin1(data), m);
  };
  const auto se = [](const QString& condicao, const char* valor) {
    return QStringLiteral("case when %1 then %2 end").arg(condicao, QString::fromLatin1(valor));
  };
  // Each table read once, summed per ficha up to the month. The liquidations are the
  // sub-commitments' (by their date) and the commitments liquidated whole (by DTLIQ); the
  // payments the sub-commitments' (by DTPAG) and those of commitments paid whole (no
  // sub-commitment, by DTPAG): what the liquidation and payment views of the books hold,
  // read here from their tables so that DESPES and DESSUB are not read again through them.
  const QString nulo = QStringLiteral("cast(null as numeric(18,2))");
  const QStringList colunas{QStringLiteral("FICHA"), QStringLiteral("A"),  QStringLiteral("E1"), QStringLiteral("E2"),
                            QStringLiteral("L1"),    QStringLiteral("L2"), QStringLiteral("P")};
  const auto ramo = [&](const QStringList& valores, const QString& de) {
    QStringList nomeados;
    for (qsizetype i = 0; i < valores.size(); ++i) nomeados << valores[i] + QStringLiteral(" as ") + colunas[i];
    return QStringLiteral("select %1 from %2").arg(nomeados.join(QStringLiteral(", ")), de);
  };
  const QStringList ramos{
      ramo({QStringLiteral("FICHA"), se(ate("DTLAN"), "VALOR"), nulo, nulo, nulo, nulo, nulo}, QStringLiteral("DESALD")),
      ramo({QStringLiteral("FICHA"), nulo, se(ate("DATAE"), "VADEM"), se(ate("DATAE"), "ANULA"), se(ate("DTLIQ"), "VADEM"),
            se(ate("DTLIQ"), "ANULA"), se(QStringLiteral("coalesce(SUBEM, 0) = 0 and ") + ate("DTPAG"), "VAPAG")},
           QStringLiteral("DESPES")),
      ramo({QStringLiteral("e.FICHA"), nulo, nulo, nulo, se(ate("s.DATAE"), "s.VADEM"), se(ate("s.DATAE"), "s.ANULA"),
            se(ate("s.DTPAG"), "s.VAPAG")},
           QStringLiteral("DESSUB s inner join DESPES e on e.PKEMP = s.PKEMP")),
  };
  QStringList porFicha, porClasse;
  for (const QString& c : colunas.mid(1)) {
    porFicha << QStringLiteral("sum(%1) %1").arg(c);
    porClasse << QStringLiteral("sum(m.%1) %1").arg(c);
  }
  const QString movimentos =
      QStringLiteral("select FICHA, %1 from (%2) group by FICHA")
          .arg(porFicha.join(QStringLiteral(", ")), ramos.join(QStringLiteral(" union all ")));
  return QStringLiteral("select %1 as CLASSE, sum(d.DOTAC) as D, %2 from DESDIS d left join (%3) m on m.FICHA = d.FICHA "
                        "where 1 = 1%4 group by 1")
      .arg(classe, porClasse.join(QStringLiteral(", ")), movimentos, FILTRO);
}

void TdmAnexo_TC17::prepara(const EmpresaRelatorio&) {
  // The sums per kind of ficha: kind -> appropriation, changes, commitments and their
  // annulments, liquidations and theirs, payments.
  struct Somas {
    Decimal dotacao, alteracoes, empenhado, empenhoAnulado, liquidado, liquidacaoAnulada, pago;
  };
  QHash<int, Somas> somas;
  db::Query q(*Conexao(), QStringLiteral("cdsREL"));
  q.setSql(sql());
  for (q.open(); !q.eof(); q.next()) {
    if (q.field(u"CLASSE").isNull()) continue;  // an extra-budget ficha or one of no kind
    somas.insert(int(q.field(u"CLASSE").asInteger()),
                 {q.field(u"D").asDecimal(), q.field(u"A").asDecimal(), q.field(u"E1").asDecimal(),
                  q.field(u"E2").asDecimal(), q.field(u"L1").asDecimal(), q.field(u"L2").asDecimal(),
                  q.field(u"P").asDecimal()});
  }
  const auto soma = [&](const QList<int>& classes, Decimal Somas::*campo) {
    Decimal total;
    for (int c : classes) total += somas.value(c).*campo;
    return total;
  };
  pacote_.rows.clear();
  for (const Tipo& t : tipos()) {
    const QList<int> fichas{t.ordem};
    // Extraordinary credits: the appropriation and its balance keep every ficha of the kind.
    const QList<int> ampla = t.semExclusao.isEmpty() ? fichas : QList<int>{t.ordem, kExtraordinarioExcluido};
    const Decimal dotacao = soma(fichas, &Somas::dotacao);
    const Decimal atualizada = dotacao + soma(ampla, &Somas::alteracoes);
    const Decimal empenhado = soma(fichas, &Somas::empenhado) - soma(fichas, &Somas::empenhoAnulado);
    const Decimal liquidado = soma(fichas, &Somas::liquidado) - soma(fichas, &Somas::liquidacaoAnulada);
    const Decimal saldo = atualizada - (soma(ampla, &Somas::empenhado) - soma(ampla, &Somas::empenhoAnulado));
    pacote_.rows.append({t.ordem, QString::fromUtf8(t.nome), t.ordem == 1 ? dotacao : Decimal(), atualizada, empenhado,
                         liquidado, soma(fichas, &Somas::pago), saldo});
  }
}

void TdmAnexo_TC17::fecha() { pacote_.rows.clear(); }

}  // namespace murav::reports
