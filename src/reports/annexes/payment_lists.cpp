/*
 * Builds the two monthly payment lists, TC-12 and TC-13, on one base class. TdmPagamentosDoPeriodo
 * owns the query cdsEmpenhos, and in prepara it gives the query the subclass's sql() with the
 * period's start and end as :ini and :fim. Each subclass constructor sets its own layout and binds
 * cdsEmpenhos as that layout's data source, so the detail fields read its columns by name. Both
 * statements take the period's payments from VIEWVAPAG_ORDPG, and both layouts end with
 * totalGeral.
 */
#include "reports/annexes/payment_lists.h"

#include "reports/frame/annex_layout.h"

namespace murav::reports {

using namespace report;

namespace {

// Header title shared by both layouts.
const QString kTitulo = QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS");

// A payment order paid by several cheques shows its first cheque: the lowest cheque record,
// so the account and the number always come from the same cheque.
QString primeiroCheque(const QString& coluna, const QString& ordem) {
  // Example: primeiroCheque("CONTA", "VW.ORDPG") yields a correlated subquery on CHEQORD for that
  // order. An order with no cheque gets NULL in that column.
  return QStringLiteral("(SELECT FIRST 1 C.%1 FROM CHEQORD C WHERE C.ORDPG = %2 ORDER BY C.CHEQORD)").arg(coluna, ordem);
}

// A date field inside column c: inset 0.5 from the left, 1 narrower than the column, 4 high, shown
// as day/month/year.
Component data(const QString& nome, const QString& campo, const Coluna& c, double topo = 0.5) {
  Component f = dataField(nome, campo, QStringLiteral("dd/mm/yyyy"));
  f.withFont(QStringLiteral("Arial"), 8);
  return f.at(c.esquerda + 0.5, topo, c.largura - 1, 4);
}

// The summary both lists end with: the total under the amount column, then the place and
// date and two signatures.
void totalGeral(ReportLayout& l, const Coluna& valor, double w) {
  // The TOTAL GERAL caption starts at esquerda − 40 and is 38 wide, so it ends 2 before the amount
  // column. The sum of VAPAG is placed under that column.
  Band& s = l.setSummary(36, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaTotal")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("TOTAL GERAL"), valor.esquerda - 40, 1, 38).alignRight());
  somasNaLinha(s, 1, {valor}, 0, {QStringLiteral("VAPAG")});
  localDataEAssinaturas(s, 18, w);
  rodapeDoAnexo(l);
}

// TC-12 prints one line per payment with the commitment's number, dates, classification, source
// and creditor.
ReportLayout layoutAnexoXII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-12 - Relação dos Pagamentos Efetuados no Mês"),
                                 Paper::Letter, Orientation::Landscape, QStringLiteral("cdsEmpenhos"));
  const double w = larguraUtil(l.page);
  // The amount column is 28 wide at the right edge, and CREDOR takes what is left after 158, that
  // is w − 158 − 28.
  const double v = 28;
  QList<Coluna> cols{
      {{QString(), QStringLiteral("DIA")}, 0, 9, false},
      {{QString(), QStringLiteral("PROCESSO")}, 9, 22, false},
      {{QString(), QStringLiteral("No.")}, 31, 14, false},
      {{QString(), QStringLiteral("Data")}, 45, 18, false},
      {{QString(), QStringLiteral("Elem.Desp.")}, 63, 20, false},
      {{QString(), QStringLiteral("Proj./Ativ.")}, 83, 17, false},
      {{QStringLiteral("Fonte dos"), QStringLiteral("Recursos")}, 100, 22, false},
      {{QStringLiteral("Data"), QStringLiteral("Liquidação")}, 122, 18, false},
      {{QStringLiteral("Data"), QStringLiteral("Pagamento")}, 140, 18, false},
      {{QString(), QStringLiteral("CREDOR")}, 158, w - 158 - v, false},
      {{QString(), QStringLiteral("VALOR (R$)")}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-12"), kTitulo, cols);
  // The caption spans 31 to 100 (31 + 69), over the No., Data, Elem.Desp. and Proj./Ativ. heads.
  h.add(rotulo(QStringLiteral("lblEmpenho"), QStringLiteral("E M P E N H O"), 31, 33.5, 69).alignCenter());

  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  // DIA is the day of payment, shown in two digits.
  Component dia = dataField(QStringLiteral("dbDia"), QStringLiteral("DIA"), QStringLiteral("00"));
  d.add(dia.withFont(QStringLiteral("Arial"), 8).at(0.5, 0.5, 8, 4));
  d.add(campoDaColuna(QStringLiteral("dbProc"), QStringLiteral("PROC"), cols[1]));
  d.add(campoDaColuna(QStringLiteral("dbNempg"), QStringLiteral("NEMPG"), cols[2]));
  d.add(data(QStringLiteral("dbDatae"), QStringLiteral("DATAE"), cols[3]));
  d.add(campoDaColuna(QStringLiteral("dbCatec"), QStringLiteral("CATEC"), cols[4]));
  d.add(campoDaColuna(QStringLiteral("dbProjativ"), QStringLiteral("PROJATIV"), cols[5]));
  // The Fonte dos Recursos column shows CONTA, the account of the order's first cheque.
  d.add(campoDaColuna(QStringLiteral("dbConta"), QStringLiteral("CONTA"), cols[6]));
  d.add(data(QStringLiteral("dbVenci"), QStringLiteral("VENCI"), cols[7]));
  d.add(data(QStringLiteral("dbDtpag"), QStringLiteral("DTPAG"), cols[8]));
  d.add(campoDaColuna(QStringLiteral("dbNome"), QStringLiteral("NOME"), cols[9]));
  d.add(campoDaColuna(QStringLiteral("dbVapag"), QStringLiteral("VAPAG"), cols[10]));
  totalGeral(l, cols[10], w);
  return l;
}

// TC-13 prints a two-line entry per payment with its order, object and creditor.
ReportLayout layoutAnexoXIII() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-13 - Relação dos Pagamentos Efetuados no Mês"),
                                 Paper::Letter, Orientation::Landscape, QStringLiteral("cdsEmpenhos"));
  const double w = larguraUtil(l.page);
  const double v = 28;
  // The object column gets 55% of what remains after DIA (20), the order/cheque column (40) and
  // the amount (28), and CREDOR gets the rest. For example, with w = 250, objeto = 162 × 0.55 =
  // 89.1 and CREDOR = 250 − 60 − 89.1 − 28 = 72.9.
  const double objeto = (w - 20 - 40 - v) * 0.55;
  QList<Coluna> cols{
      {{QString(), QStringLiteral("DIA")}, 0, 20, false},
      {{QStringLiteral("No. Processo/ Ordem Pg"), QStringLiteral("Conta / Cheque")}, 20, 40, false},
      {{QString(), QStringLiteral("O B J E T O")}, 60, objeto, false},
      {{QString(), QStringLiteral("CREDOR")}, 60 + objeto, w - 60 - objeto - v, false},
      {{QString(), QStringLiteral("VALOR (R$)")}, w - v, v, true},
  };
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-13"), kTitulo, cols);

  // Each entry is 9 high. The order number sits on the first line of the 20–60 column, with the
  // account and cheque number side by side under it at 4.5.
  Band& d = l.setDetail(9, QStringLiteral("Detalhe"));
  d.add(data(QStringLiteral("dbDtpag"), QStringLiteral("DTPAG"), cols[0]));
  d.add(campoDaColuna(QStringLiteral("dbOrdpg"), QStringLiteral("ORDPG"), cols[1]));
  Component conta = campoDaColuna(QStringLiteral("dbConta"), QStringLiteral("CONTA"), {{}, 20, 20, false}, 4.5);
  d.add(conta);
  d.add(campoDaColuna(QStringLiteral("dbCheqn"), QStringLiteral("CHEQN"), {{}, 40, 20, false}, 4.5));
  d.add(campoDaColuna(QStringLiteral("dbProdu"), QStringLiteral("PRODU"), cols[2]));
  d.add(campoDaColuna(QStringLiteral("dbNome"), QStringLiteral("NOME"), cols[3]));
  d.add(campoDaColuna(QStringLiteral("dbVapag"), QStringLiteral("VAPAG"), cols[4]));
  totalGeral(l, cols[4], w);
  return l;
}

}  // namespace

// cdsEmpenhos is created on the connection here but gets its statement and dates only in prepara.
TdmPagamentosDoPeriodo::TdmPagamentosDoPeriodo(QString formulario)
    : TdmRelatorio(std::move(formulario), Referencia::Periodo), cdsEmpenhos(*Conexao(), QStringLiteral("cdsEmpenhos")) {}

// The statement comes from the annex's own sql() and is set again before each print, with the
// period's start and end.
void TdmPagamentosDoPeriodo::prepara(const EmpresaRelatorio&) {
  cdsEmpenhos.setSql(sql());
  cdsEmpenhos.setParam(u"ini", dataDoPeriodo(DTAINICIO));
  cdsEmpenhos.setParam(u"fim", dataDoPeriodo(DTAFIM));
}

TdmAnexo_XII::TdmAnexo_XII() : TdmPagamentosDoPeriodo(QStringLiteral("FrmAnexo_XII")) {
  relatorio.setLayout(layoutAnexoXII());
  relatorio.setDataSource(QStringLiteral("cdsEmpenhos"), cdsEmpenhos);
}

// Rows are ordered by payment day, then by commitment number.
QString TdmAnexo_XII::sql() const {
  return QStringLiteral(
             "SELECT EXTRACT(DAY FROM VW.DTPAG) DIA, VW.NEMPG, DP.DATAE, DD.CATEC, DD.PROJATIV, DP.VENCI, VW.DTPAG, "
             "VW.CODIF, DF.NOME, VW.VAPAG, DP.SUBEM, DP.PROC, %1 AS CONTA FROM VIEWVAPAG_ORDPG(:ini, :fim) VW "
             "INNER JOIN DESPES DP ON DP.PKEMP = VW.PKEMP INNER JOIN DESDIS DD ON DD.FICHA = VW.FICHA "
             "INNER JOIN DESFOR DF ON DF.CODIF = VW.CODIF ORDER BY 1, 2")
      .arg(primeiroCheque(QStringLiteral("CONTA"), QStringLiteral("VW.ORDPG")));
}

TdmAnexo_XIII::TdmAnexo_XIII() : TdmPagamentosDoPeriodo(QStringLiteral("FrmAnexo_XIII")) {
  relatorio.setLayout(layoutAnexoXIII());
  relatorio.setDataSource(QStringLiteral("cdsEmpenhos"), cdsEmpenhos);
}

// Rows are ordered by payment date, then order number, then account.
QString TdmAnexo_XIII::sql() const {
  return QStringLiteral(
             "SELECT V.DTPAG, V.VAPAG, O.PRODU, F.NOME, V.ORDPG, %1 CONTA, %2 CHEQN FROM VIEWVAPAG_ORDPG(:ini, :fim) V "
             "INNER JOIN ORDPAG O ON O.ORDPG = V.ORDPG INNER JOIN DESFOR F ON F.CODIF = O.CODIF ORDER BY 1, 5, 6")
      .arg(primeiroCheque(QStringLiteral("CONTA"), QStringLiteral("V.ORDPG")),
           primeiroCheque(QStringLiteral("CHEQN"), QStringLiteral("V.ORDPG")));
}

}  // namespace murav::reports
