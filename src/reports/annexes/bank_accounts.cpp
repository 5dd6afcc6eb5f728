/*
 * Builds and fills the bank-account annex and the balance statement printed after it. The
 * constructor gives the listing its layout over an in-memory packet of five fields and gives the
 * statement its own layout. prepara checks the month in FormTag and runs one query for each
 * account's balance at that month's last day. It fills the packet, sums the balances, and writes
 * the statement's body and its place-and-date line from that total. preencheCabecalho puts the
 * chosen entity's name on both reports, and imprimeSeguintes fills the signatures and previews the
 * statement.
 */
#include "reports/annexes/bank_accounts.h"

#include "core/database/main_data_module.h"
#include "core/util/extenso.h"
#include "platform/db/query.h"
#include "platform/report/display_format.h"
#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

#include <QRegularExpression>

namespace murav::reports {

using namespace report;

namespace {

// Two decimals with a group separator, and a minus sign before negatives; the statement's figure
// is formatted with it.
const QString kValor = QStringLiteral("#,0.00;-#,0.00");

// An 8-point Arial data field, 4 high and set 0.5 down in its band; `negrito` is true for the bank
// code and its initials.
Component texto(const QString& nome, const QString& campo, double x, double w, bool negrito = false) {
  Component c = dataField(nome, campo);
  c.withFont(QStringLiteral("Arial"), 8).bold(negrito);
  return c.at(x, 0.5, w, 4);
}

// The two value columns are 36 wide, counted from the right, and the description takes what is
// left; for example, a useful width of 196 gives 0–124, 124–160 and 160–196.
ReportLayout layoutAnexoXV() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"),
                                 QStringLiteral("Anexo TC-15 - Quadro de Detalhamento por Conta Bancária"), Paper::Letter,
                                 Orientation::Portrait, QStringLiteral("cdsAnalitico"));
  const double w = larguraUtil(l.page);
  const double v = 36;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Especificação")}, 0, w - 2 * v, false},
      {{QString(), QStringLiteral("Parcial")}, w - 2 * v, v, true},
      {{QString(), QStringLiteral("Total")}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-15"), QStringLiteral("QUADRO DE DETALHAMENTO POR CONTA BANCÁRIA"),
                             cols);
  // The "VALORES" label spans both value columns: it starts at w − 72 and is 72 wide.
  h.add(rotulo(QStringLiteral("lblValores"), QStringLiteral("VALORES"), w - 2 * v, 33.5, 2 * v).alignCenter());

  // One group per bank code; its footer repeats the initials beside the sum of TOTAL in the third
  // column, and the group's name scopes that sum to the bank's accounts.
  Group& g = l.addGroup(QStringLiteral("grpBanco"), QStringLiteral("BANCO"));
  Band& gh = g.setHeader(5, QStringLiteral("BancoCabecalho"));
  gh.add(rotulo(QStringLiteral("lblBanco"), QStringLiteral("Banco:"), 0, 0.5, 12));
  gh.add(texto(QStringLiteral("dbBanco"), QStringLiteral("BANCO"), 12, 10, true));
  gh.add(texto(QStringLiteral("dbSigla"), QStringLiteral("SIGLA"), 23, 40, true));
  Band& gf = g.setFooter(6, QStringLiteral("BancoRodape"));
  gf.add(rotulo(QStringLiteral("lblTotalBanco"), QStringLiteral("Total:"), 12, 0.5, 12));
  gf.add(texto(QStringLiteral("dbSiglaTotal"), QStringLiteral("SIGLA"), 23, 40, true));
  somasNaLinha(gf, 0.5, cols, 2, {QStringLiteral("TOTAL")}, g.name);

  // The resource runs from 37 to one unit short of the description column's end, so it never
  // overlaps "Parcial", where the balance prints.
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbConta"), QStringLiteral("CONTA"), 12, 24));
  d.add(texto(QStringLiteral("dbRecur"), QStringLiteral("RECUR"), 37, cols[0].largura - 38));
  d.add(campoDaColuna(QStringLiteral("dbTotal"), QStringLiteral("TOTAL"), cols[1]));

  Band& s = l.setSummary(8, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("TOTAL GERAL"), 12, 1, 40));
  // The grand total is given no group name, so it runs over every listed account.
  somasNaLinha(s, 1, cols, 2, {QStringLiteral("TOTAL")});
  rodapeDoAnexo(l);
  return l;
}

// A centred label across the full width w, 5 high, at height `topo`.
Component assinatura(const QString& nome, const QString& texto, double topo, double w, double tamanho, bool negrito) {
  Component c = label(nome, texto);
  c.withFont(QStringLiteral("Arial"), tamanho).bold(negrito);
  return c.at(0, topo, w, 5).alignCenter();
}

// One page: the same header, the title, the statement and, at the foot, the place and date
// over the treasurer's and the mayor's signatures.
ReportLayout layoutTermo() {
  // The statement has no data source; every text on it is set by the module before it previews.
  ReportLayout l = layoutDoAnexo(QStringLiteral("Termo"), QStringLiteral("Anexo TC-15 - Termo de Conferência de Saldo"),
                                 Paper::Letter, Orientation::Portrait, QString());
  const double w = larguraUtil(l.page);
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-15"), QStringLiteral("TERMO DE CONFERÊNCIA DE SALDO"), {});
  // A single band of 120 holds the page body: the memo grows with its text, the place and date sit
  // at 50, and each signature is a line, a name and an office placed 5 apart (from 72 and from
  // 97).
  Band& s = l.setSummary(120, QStringLiteral("Corpo"));
  Component corpo = memoText(QStringLiteral("ppMemo1"), QString());
  corpo.withFont(QStringLiteral("Arial"), 10);
  s.add(corpo.at(10, 10, w - 20, 30).growing());
  Component data = label(QStringLiteral("ppData"), QString());
  data.withFont(QStringLiteral("Arial"), 12);
  s.add(data.at(10, 50, w - 20, 6).alignRight());
  const QString linha = QStringLiteral("__________________________________");
  s.add(assinatura(QStringLiteral("linhaTR"), linha, 72, w, 10, false));
  s.add(assinatura(QStringLiteral("TR"), QString(), 77, w, 10, true));
  s.add(assinatura(QStringLiteral("TRC"), QString(), 82, w, 10, false));
  s.add(assinatura(QStringLiteral("linhaPR"), linha, 97, w, 10, false));
  s.add(assinatura(QStringLiteral("PR"), QString(), 102, w, 10, true));
  s.add(assinatura(QStringLiteral("PRC"), QString(), 107, w, 10, false));
  rodapeDoAnexo(l);
  return l;
}

// The entity condition: nothing for "00", else the codes bound one by one; a code that is
// not a number is refused before any statement runs.
QStringList codigosDeEntidade(const QString& empresa) {
  // Blanks around "00" still mean every entity, giving no condition and no parameters; "1, 23"
  // gives {"1","23"}, while "1,,2" throws on its empty part.
  if (empresa.trimmed() == QStringLiteral("00")) return {};
  // One to nine digits, so each part converts with toLongLong.
  static const QRegularExpression digitos(QStringLiteral("^\\d{1,9}$"));
  QStringList codigos;
  for (const QString& parte : empresa.split(QLatin1Char(','))) {
    const QString c = parte.trimmed();
    if (!digitos.match(c).hasMatch()) throw Error(QStringLiteral("Código de entidade inválido: \"%1\".").arg(parte));
    codigos << c;
  }
  return codigos;
}

}  // namespace

// The packet's five fields follow the query's column order, and prepara appends each row in that
// same order.
TdmAnexo_XV::TdmAnexo_XV(QString empresa, QString nomeEmpresa)
    : TdmRelatorio(QStringLiteral("FrmAnexo_XV"), Referencia::Mes),
      empresa_(std::move(empresa)),
      nomeEmpresa_(std::move(nomeEmpresa)) {
  relatorio.setLayout(layoutAnexoXV());
  for (const char* campo : {"BANCO", "SIGLA", "CONTA", "RECUR", "TOTAL"})
    pacote_.fields.append({QString::fromLatin1(campo)});
  fonte_ = std::make_unique<PacketSource>(pacote_, QStringLiteral("cdsAnalitico"));
  relatorio.setDataSource(QStringLiteral("cdsAnalitico"), *fonte_);
  Termo.setLayout(layoutTermo());
}

// The words come from the total's absolute value; a negative total keeps its minus sign in the
// figures and adds "devedor" after the words, so −1234.5 prints as −1234.50 in kValor and is
// spelled out as 1234.5.
QString TdmAnexo_XV::textoDoTermo(const QDate& fim, const Decimal& total) {
  TEvExtenso extenso;
  const bool devedor = total < Decimal();
  extenso.setValue((devedor ? -total : total).toDouble());
  // Midnight of the end date; the day, the month name and the year are each formatted from it.
  const QDateTime dia(fim, QTime());
  return QStringLiteral("         Em ") + formatDateTime(u"dd", dia) + QStringLiteral(" de ") + formatDateTime(u"mmmm", dia) +
         QStringLiteral(" de ") + formatDateTime(u"yyyy", dia) +
         QStringLiteral(", procedeu-se a apuração de saldo das operações registradas até a data, que acusa a "
                        "existência de R$ ") +
         formatValue(Value(total), kValor, false) + QStringLiteral(" ( ") + extenso.Text() +
         (devedor ? QStringLiteral(" \"devedor\"") : QString()) +
         QStringLiteral(" ), conforme discriminamos no ANEXO TC-15 - Quadro de Detalhamento por Conta Bancária que "
                        "integra o PRESENTE TERMO.");
}

void TdmAnexo_XV::prepara(const EmpresaRelatorio& empresa) {
  const int ano = empresa.exercicio.toInt();
  // toInt gives 0 for a year that is not a number, so a bad year, or a month outside 1–12, stops
  // before any query runs.
  if (FormTag < 1 || FormTag > 12 || ano <= 0)
    throw Error(QStringLiteral("Mês de referência inválido: %1.").arg(FormTag));
  // The day comes from UltimoDiaMes for the month and year, as the heading's "last day of the
  // month" requires.
  fim_ = QDate(ano, FormTag, UltimoDiaMes(FormTag, ano));
  const QStringList codigos = codigosDeEntidade(empresa_);
  QStringList marcas;
  // Each code gets its own placeholder; two codes give "and dc.empresa in (:E0, :E1) ", and the
  // values are bound below.
  for (qsizetype i = 0; i < codigos.size(); ++i) marcas << QStringLiteral(":E%1").arg(i);
  const QString condicao =
      codigos.isEmpty() ? QString() : QStringLiteral("and dc.empresa in (%1) ").arg(marcas.join(QStringLiteral(", ")));
  // Each account's credits less debits up to the month's end, a side without movements
  // counting as zero; its movements found by the account's index, so that each is read once.
  // An account without movements up to the date has no balance and is not listed. The
  // statement's total is the listing's, over the same accounts.
  db::Query q(*Conexao(), QStringLiteral("cdsAnalitico"));
  // "where 1 = 1" lets the optional condition start with "and"; the rows are ordered by bank and
  // then by account.
  q.setSql(QStringLiteral("select bc.banco, bc.sigla, dc.conta, dc.recur, "
                          "(select case when count(*) = 0 then null else coalesce(sum(oc.credi), 0) - "
                          "coalesce(sum(oc.debit), 0) end from ordcai oc where oc.conta = dc.conta and oc.dtlan <= :Fim) "
                          "total from descon dc inner join bancos bc on bc.banco = dc.banco where 1 = 1 ") +
           condicao + QStringLiteral("order by 1, 3"));
  q.setParam(u"Fim", fim_);
  for (qsizetype i = 0; i < codigos.size(); ++i) q.setParam(QStringLiteral("E%1").arg(i), codigos[i].toLongLong());
  // The packet is emptied first, so a second run does not add to the previous month's rows.
  pacote_.rows.clear();
  Decimal total;
  for (q.open(); !q.eof(); q.next()) {
    const Value saldo = q.field(4);
    if (saldo.isNull()) continue;
    pacote_.rows.append({q.field(0), q.field(1), q.field(2), q.field(3), saldo});
    total += saldo.asDecimal();
  }

  // The body and the place-and-date line use the same fim_ and total as the listing, and are set
  // before either report previews.
  Termo.setText(u"ppMemo1", textoDoTermo(fim_, total));
  // The state's trimmed text, followed by fim_ in the long date format "dddddd".
  Termo.setText(u"ppData", empresa.estado.trimmed() + QStringLiteral(", ") +
                               formatDateTime(u"dddddd", QDateTime(fim_, QTime())));
}

void TdmAnexo_XV::preencheCabecalho(const EmpresaRelatorio& empresa) {
  // The base header comes first; then "Nome" gets the entity name chosen in the chooser.
  TdmRelatorio::preencheCabecalho(empresa);
  relatorio.setText(u"Nome", nomeEmpresa_);
  // The statement gets its own header fields: the state's name, the entity's name and the month
  // reference.
  Termo.setText(u"Estado", nomeDoEstado(empresa.estado));
  Termo.setText(u"Nome", nomeEmpresa_);
  Termo.setText(u"MesRef", mesRef(empresa.exercicio));
}

void TdmAnexo_XV::imprimeSeguintes(const EmpresaRelatorio& empresa) {
  // The mayor and the treasurer sign the statement.
  Termo.setText(u"PR", empresa.assinantes[1].nome);
  Termo.setText(u"PRC", empresa.assinantes[1].cargo);
  Termo.setText(u"TR", empresa.assinantes[2].nome);
  Termo.setText(u"TRC", empresa.assinantes[2].cargo);
  visualiza(Termo);
}

}  // namespace murav::reports
