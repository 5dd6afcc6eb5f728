#include "reports/annexes/credit_types.h"

#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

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

TdmAnexo_TC17::TdmAnexo_TC17() : TdmRelatorio({}, Referencia::Mes), cdsREL(*Conexao(), QStringLiteral("cdsREL")) {
  relatorio.setLayout(layoutTC17());
  relatorio.setDataSource(QStringLiteral("cdsREL"), cdsREL);
}

QString TdmAnexo_TC17::sql() const {
  if (FormTag < 1 || FormTag > 12) throw Error(QStringLiteral("Mês de referência inválido: %1.").arg(FormTag));
  if (!filtroValido(FILTRO)) throw Error(QStringLiteral("Filtro de entidade inválido: \"%1\".").arg(FILTRO));
  const QString m = QString::number(FormTag);
  const QString fd = FILTRO;
  const QString fa = QString(FILTRO).replace(QStringLiteral("d."), QStringLiteral("a."));
  const auto noMes = [&m](const char* coluna) {
    return QStringLiteral("     and extract(month from %1) <= %2").arg(QString::fromLatin1(coluna), m);
  };
  // Each amount over the row's fichas (condition for alias d) up to the month.
  const auto alteracoes = [&](const QString& cond) {
    return QStringLiteral("(select coalesce(sum(s.VALOR), 0.00) from DESALD s inner join DESDIS d on d.FICHA = s.FICHA "
                          "where %1%2%3)").arg(cond, fd, noMes("s.DTLAN"));
  };
  const auto empenhado = [&](const QString& cond) {
    return QStringLiteral("((select coalesce(sum(e.VADEM), 0.00) - coalesce(sum(e.ANULA), 0.00) from DESPES e "
                          "inner join DESDIS d on d.FICHA = e.FICHA where %1%2%3))").arg(cond, fd, noMes("e.DATAE"));
  };
  QStringList selects;
  for (const Tipo& t : tipos()) {
    const QString cond = paraD(t.fichas);
    // Extraordinary credits: the appropriation and its balance keep every ficha of the kind.
    const QString condAmpla = paraD(t.semExclusao.isEmpty() ? t.fichas : t.semExclusao);
    const QString dotacao = QStringLiteral("coalesce(sum(a.DOTAC), 0.00)");
    const QString atualizada = dotacao + QStringLiteral(" + ") + alteracoes(condAmpla);
    const QString liquidado =
        QStringLiteral("(select coalesce(sum(l.VADEM), 0.00) - coalesce(sum(l.ANULA), 0.00) from VIEWLIQ l "
                       "inner join DESPES e on e.PKEMP = l.PKEMP inner join DESDIS d on d.FICHA = e.FICHA "
                       "where %1%2%3)").arg(cond, fd, noMes("l.DATAE"));
    const QString pago =
        QStringLiteral("(select coalesce(sum(p.VAPAG), 0.00) from VIEWVAPAG p inner join DESPES e on e.PKEMP = p.PKEMP "
                       "inner join DESDIS d on d.FICHA = e.FICHA where %1%2%3)").arg(cond, fd, noMes("p.DTPAG"));
    selects << QStringLiteral("select %1 as ORDEM, cast('%2' as varchar(15)) as TIPO, %3 as INICIAL, %4 as ATUALIZADA, "
                              "%5 as EMPENHADO, %6 as LIQUIDADO, %7 as PAGO, %4 - %8 as SALDO from DESDIS a where %9%10")
                   .arg(QString::number(t.ordem), QString::fromUtf8(t.nome),
                        t.ordem == 1 ? dotacao : QStringLiteral("0.00"), atualizada, empenhado(cond), liquidado, pago,
                        empenhado(condAmpla), t.fichas, fa);
  }
  return selects.join(QStringLiteral(" union ")) + QStringLiteral(" order by 1");
}

void TdmAnexo_TC17::prepara(const EmpresaRelatorio&) { cdsREL.setSql(sql()); }

}  // namespace murav::reports
