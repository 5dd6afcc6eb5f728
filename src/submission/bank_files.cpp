#include "submission/bank_files.h"

#include "core/util/fixed_width.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/db/query.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// ---- Withholdings on the payments of earlier years' commitments -------------------------

// The month's withholdings per commitment of an earlier year (its ficha's account begins
// "3211"), summed; a commitment whose withholdings cancel out is not sent. TIPOLANC tells
// a withholding ("1") from its reversal ("2").
QString sqlRetencaoRestos(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT B.CODLO_ANT AS UNIDADE, B.NEMPG, A.PKEMP, B.DATAE, SUM(A.VAREC) AS VAREC, "
             "CASE WHEN SUM(A.VAREC) > 0 THEN '1' WHEN SUM(A.VAREC) < 0 THEN '2' END AS TIPOLANC "
             "FROM RECEIT A "
             "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
             "LEFT JOIN DESDIS C ON C.FICHA = B.FICHA "
             "LEFT JOIN RECDIS D ON D.FICHA = A.FICHA "
             "WHERE ") +
         periodo(D, QStringLiteral("A.DTLAN")) + QStringLiteral(" ") + filtroEmpresa(D, QStringLiteral("C")) +
         QStringLiteral(
             " AND (C.BALCO LIKE  '3211%')   GROUP BY B.CODLO_ANT, B.NEMPG, A.PKEMP, B.DATAE "
             "  HAVING SUM(A.VAREC) <> 0") +
         ordem(6);
}

// The commitment's positive payment allocations of the month, in the order of their keys.
QString sqlPagamentosDoEmpenho(const TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT R.ID FROM RATEIO_PAGAMENTO R "
             "INNER JOIN DESPES B ON B.PKEMP = R.PKEMP "
             "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
             "INNER JOIN DESCON D ON R.CONTA = D.CONTA "
             "WHERE ") +
         periodo(D, QStringLiteral("R.DTLAN")) + QStringLiteral(" ") + filtroEmpresa(D, QStringLiteral("C")) +
         QStringLiteral(" AND (C.BALCO LIKE '3211%') AND (R.VALOR > 0) AND (R.PKEMP = :PKEMP) ORDER BY R.ID");
}

// The payment item a withholding belongs to: the first of the commitment's allocations of the
// month that the items file sent (it hands its rows on in cdsValida, searched by ID through
// a hash, not row by row); none ("") when the items file sent none of them. A run always
// writes the items file first; without its rows (the file not written in this run) no
// allocation is found.
void itemDoPagamento(Linha& l) {
  QString item;
  const db::ClientDataSet& itens = l.D.cdsValida;
  if (itens.active() && !itens.isEmpty()) {
    db::Query& q = l.consulta(sqlPagamentosDoEmpenho(l.D));
    q.setParam(u"PKEMP", l.valor(u"PKEMP"));
    for (q.open(); !q.eof(); q.next()) {
      const Value id = q.field(0);
      if (!itens.lookup(u"ID", {id}, u"ID").isNull()) {
        item = id.asString();
        break;
      }
    }
    q.close();
  }
  l.define(QStringLiteral("ITEM"), Value(item));
}

// The kind of withholding, by the revenue code of the commitment's first revenue entry of
// any date: the municipal service tax "1", the income tax "2", anything else "5".
void tipoDeRetencao(Linha& l) {
  db::Query& q =
      l.consulta(QStringLiteral("SELECT D.CODRE FROM RECEIT A LEFT JOIN RECDIS D ON D.FICHA = A.FICHA WHERE A.PKEMP = :PKEMP"));
  q.setParam(u"PKEMP", l.valor(u"PKEMP"));
  q.open();
  const QString codigo = q.eof() ? QString() : q.field(0).asString().left(7);
  q.close();
  QString tipo = QStringLiteral("5");
  if (codigo == u"1113.05") tipo = QStringLiteral("1");
  if (codigo == u"1112.04") tipo = QStringLiteral("2");
  l.define(QStringLiteral("TIPO_RETENCAO"), Value(tipo));
}

DescricaoArquivo descreveRetencaoRestos() {
  DescricaoArquivo a{28, QStringLiteral("RetencaoRestos.txt"), 62, sqlRetencaoRestos,
                     {
                         {7, 4, fonte::anoDaData(QStringLiteral("DATAE"))},
                         {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
                         {21, 10, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(10)}},
                         {31, 7, fonte::coluna(QStringLiteral("ITEM")), {passo::numeroSemPonto(7)}},
                         // A reversal is told by its kind, not by a sign.
                         {38, 16, fonte::valor(QStringLiteral("VAREC"))},
                         {54, 2, fonte::coluna(QStringLiteral("TIPO_RETENCAO")), {passo::numeroSemPonto(2)}},
                         {56, 1, fonte::coluna(QStringLiteral("TIPOLANC")), {passo::numeroSemPonto(1)}},
                     }};
  a.derivados = [](Linha& l) {
    itemDoPagamento(l);
    tipoDeRetencao(l);
  };
  return a;
}

// ---- Bank reconciliation ---------------------------------------------------------------

// The reconciliation items of the month of every bank account, in the court's groups: the
// procedure's 1 (payments the bank has not cleared) is the court's 2, 2 (receipts not yet
// credited) 5, 3 (bank debits not booked) 3 and 4 (bank credits not booked) 4. The books'
// balance (0), cash accounts and items that round to nothing are not sent.
QString sqlConciliacaoBancaria(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT A.CONTA, "
             "CASE WHEN A.GRUPO = 0 THEN '1' WHEN A.GRUPO = 1 THEN '2' WHEN A.GRUPO = 2 THEN '5' "
             "WHEN A.GRUPO = 3 THEN '3' WHEN A.GRUPO = 4 THEN '4' END AS GRUPO, "
             "A.NOME, A.DTLAN, A.CHEQN, (A.CREDI+A.DEBIT) AS VALOR, A.SALDO, B.BALCO, B.CLASSPI "
             "FROM CONCILIA(") +
         D.sDtFim +
         QStringLiteral(
             ") A  INNER JOIN DESCON B ON B.CONTA = A.CONTA "
             " WHERE      (NOT B.BALCO LIKE '3111%' OR B.BALCO IS NULL)  AND ") +
         periodo(D, QStringLiteral("A.DTLAN")) +
         QStringLiteral(
             "  AND (((A.GRUPO > 0) AND (A.GRUPO < 5)) AND (CAST((A.CREDI+A.DEBIT) AS NUMERIC(14,2)) <> 0)) ") +
         filtroEmpresa(D, QStringLiteral("B")) + QStringLiteral(" ORDER BY A.CONTA, A.DTLAN, A.GRUPO DESC");
}

QString descricaoDoItem(const Linha& l) {
  const QString nome = LimpaCampoTexto(l.texto(u"NOME"));
  return nome.isEmpty() ? QStringLiteral("SEM DESCRICAO") : nome;
}

// A cheque ("1") when the item carries a number, any other document ("4") otherwise.
QString tipoDeDocumento(const Linha& l) {
  return SoNumeros(l.texto(u"CHEQN")).trimmed().isEmpty() ? QStringLiteral("4") : QStringLiteral("1");
}

// The items are numbered through the file, across the accounts, from 1 in every run.
DescricaoArquivo descreveConciliacaoBancaria() {
  return {29, QStringLiteral("ConciliacaoBancaria.txt"), 220, sqlConciliacaoBancaria,
          {
              {7, 12, fonte::coluna(QStringLiteral("CONTA")), {passo::numeroSemPonto(12)}},
              {19, 8, fonte::numeroDoRegistro(), {passo::numeroSemPonto(8)}},
              {27, 1, fonte::coluna(QStringLiteral("GRUPO"))},
              {28, 150, descricaoDoItem},
              {178, 8, fonte::dataDDMMAAAA(QStringLiteral("DTLAN"))},
              {186, 11, fonte::constante(QStringLiteral("0")), {passo::numeroSemPonto(11)}},
              {197, 16, fonte::valor(QStringLiteral("VALOR"))},
              {213, 1, fonte::coluna(QStringLiteral("CLASSPI"))},
              {214, 1, tipoDeDocumento},
          }};
}

// ---- Balances ------------------------------------------------------------------------------

// The account, its balance and its class: the record of both balance files.
std::vector<Campo> camposDeSaldo(Fonte conta, Fonte saldo, Fonte classe) {
  return {
      {7, 12, std::move(conta), {passo::numeroSemPonto(12)}},
      {19, 16, std::move(saldo)},
      {35, 1, std::move(classe)},
  };
}

// The opening balance of every bank account, and of the cash accounts summed per ledger
// account under the account "000000000000" of class 1, after the bank accounts (PARTE).
// Any month; an initial file.
QString sqlSaldoInicial(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT A.CONTA, A.BALCO, A.CLASSPI, "
             "CAST(COALESCE(SUM(A.SALDOINICIAL), 0.00) AS NUMERIC(14,2)) AS SALDOINICIAL, 1 AS PARTE FROM DESCON A "
             "WHERE (NOT A.BALCO LIKE '3111%' OR A.BALCO IS NULL) ") +
         filtroEmpresa(D, QStringLiteral("A")) +
         QStringLiteral(
             " GROUP BY 1, 2, 3 "
             "UNION ALL "
             "SELECT CAST('000000000000' AS VARCHAR(12)), A.BALCO, CAST('1' AS VARCHAR(2)), "
             "CAST(COALESCE(SUM(A.SALDOINICIAL), 0.00) AS NUMERIC(14,2)) AS SALDOINICIAL, 2 FROM DESCON A "
             "WHERE   A.BALCO LIKE '3111%' ") +
         filtroEmpresa(D, QStringLiteral("A")) + QStringLiteral(" GROUP BY 1, 2, 3") + ordem(5, {QStringLiteral("5")});
}

DescricaoArquivo descreveSaldoInicial() {
  DescricaoArquivo a{30, QStringLiteral("SaldoInicial.txt"), 41, sqlSaldoInicial,
                     camposDeSaldo(fonte::coluna(QStringLiteral("CONTA")), fonte::valor(QStringLiteral("SALDOINICIAL")),
                                   fonte::coluna(QStringLiteral("CLASSPI")))};
  a.pulaArquivo = pulo::iniciaisNaoExportados(QStringLiteral("3"));
  return a;
}

// The bank accounts that exist at the month's end. An account without a ledger account is
// none of them.
QString sqlContasBancarias(TdmGeraArquivoTxt& D) {
  return QStringLiteral("SELECT DISTINCT A.CONTA, A.BALCO, A.CLASSPI  FROM DESCON A WHERE A.BALCO NOT LIKE '3111%'  AND A.DTLAN <= ") +
         D.sDtFim + QStringLiteral(" ") + filtroEmpresa(D, QStringLiteral("A")) + ordem(3);
}

QString sqlContasCaixa(TdmGeraArquivoTxt& D) {
  return QStringLiteral("SELECT DISTINCT A.CONTA, A.BALCO FROM DESCON A    WHERE    A.BALCO LIKE '3111%' ") +
         filtroEmpresa(D, QStringLiteral("A"));
}

// The account's balance at the month's end: its credits less its debits up to the last day.
// A side without any movement counts as zero, for a cash account as for a bank account: an
// account that has only received must not drop out of the cash total.
Decimal saldoDaConta(const Linha& l) {
  db::Query& q = l.consulta(QStringLiteral("SELECT (COALESCE(SUM(B.CREDI),0)- COALESCE(SUM(B.DEBIT),0)) AS VALOR FROM "
                                           "ORDCAI B WHERE B.DTLAN <= ") +
                            l.D.sDtFim + QStringLiteral(" AND B.CONTA = :CONTA"));
  q.setParam(u"CONTA", l.valor(u"CONTA"));
  q.open();
  const Decimal saldo = q.field(0).asDecimal();
  q.close();
  return saldo;
}

const QString kTotalCaixa = QStringLiteral("TOTAL_CAIXA");

// One record per bank account with its balance (without its sign), then, when the entity
// has cash accounts, one record of their summed balance (with its sign) under the account
// "000000000000" of class 1. Without a bank account the file stays empty, cash or not.
DescricaoArquivo descreveSaldoMensal() {
  DescricaoArquivo a{31, QStringLiteral("SaldoMensal.txt"), 41, sqlContasBancarias,
                     camposDeSaldo(fonte::coluna(QStringLiteral("CONTA")), fonte::valor(QStringLiteral("SALDO")),
                                   fonte::coluna(QStringLiteral("CLASSPI")))};
  a.derivados = [](Linha& l) { l.define(QStringLiteral("SALDO"), Value(saldoDaConta(l))); };
  Passagem caixa{sqlContasCaixa};
  caixa.derivados = [](Linha& l) { l.lembra(kTotalCaixa, Value(l.lembrado(kTotalCaixa).asDecimal() + saldoDaConta(l))); };
  caixa.somenteComLinhas = true;
  caixa.total = camposDeSaldo(fonte::constante(QStringLiteral("000000000000")), fonte::lembradoComSinal(kTotalCaixa),
                              fonte::constante(QStringLiteral("1")));
  a.seguintes = {caixa};
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoRetencaoRestos() {
  static const DescricaoArquivo a = descreveRetencaoRestos();
  return a;
}

const DescricaoArquivo& arquivoConciliacaoBancaria() {
  static const DescricaoArquivo a = descreveConciliacaoBancaria();
  return a;
}

const DescricaoArquivo& arquivoSaldoInicial() {
  static const DescricaoArquivo a = descreveSaldoInicial();
  return a;
}

const DescricaoArquivo& arquivoSaldoMensal() {
  static const DescricaoArquivo a = descreveSaldoMensal();
  return a;
}

}  // namespace murav::submission
