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
  const auto ramo = [&](const char* tabela, const char* v1, const char* v2, const QString& de, const char* data) {
    const QString mes = data ? QStringLiteral(" and extract(month from %1) <= %2").arg(QString::fromLatin1(data), m)
                             : QString();
    return QStringLiteral("select cast('%1' as char(1)) as K, %2 as CLASSE, %3 as V1, %4 as V2 from %5 where 1 = 1%6%7")
        .arg(QString::fromLatin1(tabela), classe, QString::fromLatin1(v1), QString::fromLatin1(v2), de, mes, FILTRO);
  };
  const QString ficha = QStringLiteral("inner join DESDIS d on d.FICHA = e.FICHA");
  const QStringList ramos{
      ramo("D", "d.DOTAC", "cast(null as numeric(18,2))", QStringLiteral("DESDIS d"), nullptr),
      ramo("A", "s.VALOR", "cast(null as numeric(18,2))", QStringLiteral("DESALD s inner join DESDIS d on d.FICHA = s.FICHA"),
           "s.DTLAN"),
      ramo("E", "e.VADEM", "e.ANULA", QStringLiteral("DESPES e ") + ficha, "e.DATAE"),
      ramo("L", "l.VADEM", "l.ANULA", QStringLiteral("VIEWLIQ l inner join DESPES e on e.PKEMP = l.PKEMP ") + ficha,
           "l.DATAE"),
      ramo("P", "p.VAPAG", "cast(null as numeric(18,2))",
           QStringLiteral("VIEWVAPAG p inner join DESPES e on e.PKEMP = p.PKEMP ") + ficha, "p.DTPAG"),
  };
  return QStringLiteral("select K, CLASSE, sum(V1) as V1, sum(V2) as V2 from (%1) where CLASSE is not null "
                        "group by K, CLASSE")
      .arg(ramos.join(QStringLiteral(" union all ")));
}

void TdmAnexo_TC17::prepara(const EmpresaRelatorio&) {
  // The sums of each table per kind of ficha: (table, kind) -> first and second amount.
  QHash<std::pair<QChar, int>, std::pair<Decimal, Decimal>> somas;
  db::Query q(*Conexao(), QStringLiteral("cdsREL"));
  q.setSql(sql());
  for (q.open(); !q.eof(); q.next())
    somas.insert({q.field(u"K").asString().at(0), int(q.field(u"CLASSE").asInteger())},
                 {q.field(u"V1").asDecimal(), q.field(u"V2").asDecimal()});
  const auto soma = [&](char tabela, const QList<int>& classes, bool segunda = false) {
    Decimal total;
    for (int c : classes) {
      const auto v = somas.value({QChar::fromLatin1(tabela), c});
      total += segunda ? v.second : v.first;
    }
    return total;
  };
  pacote_.rows.clear();
  for (const Tipo& t : tipos()) {
    const QList<int> fichas{t.ordem};
    // Extraordinary credits: the appropriation and its balance keep every ficha of the kind.
    const QList<int> ampla = t.semExclusao.isEmpty() ? fichas : QList<int>{t.ordem, kExtraordinarioExcluido};
    const Decimal dotacao = soma('D', fichas);
    const Decimal atualizada = dotacao + soma('A', ampla);
    const Decimal empenhado = soma('E', fichas) - soma('E', fichas, true);
    const Decimal liquidado = soma('L', fichas) - soma('L', fichas, true);
    const Decimal saldo = atualizada - (soma('E', ampla) - soma('E', ampla, true));
    pacote_.rows.append({t.ordem, QString::fromUtf8(t.nome), t.ordem == 1 ? dotacao : Decimal(), atualizada, empenhado,
                         liquidado, soma('P', fichas), saldo});
  }
}

void TdmAnexo_TC17::fecha() { pacote_.rows.clear(); }

}  // namespace murav::reports
