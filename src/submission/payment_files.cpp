#include "submission/payment_files.h"

#include "core/util/fixed_width.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// ---- What the payment-item files share ------------------------------------------------

// The court's kind of the financial document that paid an item: a cheque (2), a debit (3),
// a payment from a cash account (4), a PIX transfer (5), any other document (1). The first
// kind that fits wins, so a cheque drawn on a cash account is a cheque.
const QString kTipoDocumento = QStringLiteral(
    "CASE WHEN upper(F.DESCR) LIKE '%CHEQUE%' THEN 2 WHEN upper(F.DESCR) LIKE '%DEBIT%' THEN 3 "
    "WHEN G.BALCO_TCE LIKE '1111101%' THEN 4 WHEN upper(F.DESCR) LIKE '%PIX%' THEN 5 ELSE 1 END AS TIPODOCFINAN");

// The document's kind and the paying account's detail, which tells a cash account.
const QString kDocumentoEDetalhe = QStringLiteral(
    "INNER JOIN TIPO_DOC_FINANCEIRO F ON F.CODIGO = A.TIPODOCFINAN "
    "INNER JOIN DESCON_DETALHE G ON G.CONTA = A.CONTA AND G.CONTAD = A.CONTAD ");

QString tipoDocumento(const Linha& l) { return l.texto(u"TIPODOCFINAN").trimmed(); }

bool cheque(const QString& tipo) { return tipo == u"2"; }
bool debito(const QString& tipo) { return tipo == u"3"; }
bool pix(const QString& tipo) { return tipo == u"5"; }
// A cheque carries no bank data, and a cash account has none.
bool comBanco(const QString& tipo) { return tipo != u"2" && tipo != u"4"; }

// The column cleaned as a number and filled with zeros to the width where the item's kind of
// document calls for it; elsewhere the field is left blank, not zeros, so that the court reads
// it as not given.
Fonte seTipo(bool (*vale)(const QString&), const QString& coluna, int largura) {
  return [vale, coluna, largura](const Linha& l) {
    return vale(tipoDocumento(l)) ? NumeroSemPonto(l.texto(coluna), largura) : QString();
  };
}

// The account that paid: twelve zeros for the cash account of DORV's chart, its number
// otherwise.
QString contaPagadora(const Linha& l) {
  return l.texto(u"BALCO") == u"311101" ? QString(12, u'0') : l.texto(u"CONTA").trimmed();
}

// An item's account, document, source, class, number and kind, 147 characters from `pos`:
// the same in this year's payment items and in those of earlier years' commitments. The
// item's number is the row's ITEM.
std::vector<Campo> camposDoItem(int pos) {
  std::vector<Campo> campos;
  const auto campo = [&](int largura, Fonte fonte, std::vector<Passo> passos = {}) {
    campos.push_back({pos, largura, std::move(fonte), std::move(passos)});
    pos += largura;
  };
  campo(12, contaPagadora, {passo::numeroSemPonto(12)});
  campo(6, seTipo(cheque, QStringLiteral("CHEQN"), 6));
  campo(11, seTipo(debito, QStringLiteral("CHEQN"), 11));
  campo(3, seTipo(comBanco, QStringLiteral("BANCO"), 3));
  campo(6, seTipo(comBanco, QStringLiteral("AGENCIA"), 6));
  campo(12, seTipo(comBanco, QStringLiteral("CONTA"), 12));
  campo(6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE")), {passo::numeroSemPonto(6)});
  campo(1, fonte::coluna(QStringLiteral("CLASSPI")));
  campo(7, fonte::coluna(QStringLiteral("ITEM")), {passo::numeroSemPonto(7)});
  // Two digits in a field of six: the rest stays blank.
  campo(6, tipoDocumento, {passo::numeroSemPonto(2)});
  campo(77, seTipo(pix, QStringLiteral("DESFOR_PIX"), 77));
  return campos;
}

// The court unit, commitment and liquidation that every file of this year's execution
// starts with, after the fiscal year.
std::vector<Campo> camposDaLiquidacao(std::vector<Campo> seguintes) {
  std::vector<Campo> campos = {
      {7, 4, fonte::exercicio()},
      {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
      {21, 7, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(7)}},
      {28, 7, fonte::coluna(QStringLiteral("NUMSUB")), {passo::numeroSemPonto(7)}},
  };
  campos.insert(campos.end(), std::make_move_iterator(seguintes.begin()), std::make_move_iterator(seguintes.end()));
  return campos;
}

// The month's revenue entries on the discounts of liquidations (alias A), with the discount
// (S), the commitment (B), its ficha (C), the revenue ficha (D) and the unit (T: nulls for a
// unit missing from the register), up to the WHERE of the period.
const QString kEntradasDosDescontos = QStringLiteral(
    "FROM RECEIT A "
    "INNER JOIN DESCSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB AND S.FICHA = A.FICHA "
    "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
    "INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
    "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
    "INNER JOIN RECDIS D ON D.FICHA = A.FICHA "
    "LEFT JOIN TABUNIDADE T ON T.CODLO = C.CODLO "
    "WHERE ");

// The liquidation a revenue entry belongs to: 1 when it names none.
const QString kLiquidacaoDaEntrada = QStringLiteral("CASE COALESCE(A.NUMSUB,'') WHEN '' THEN '1' ELSE A.NUMSUB END");

// ---- The liquidations -----------------------------------------------------------------

// The month's liquidations of this year's budget commitments whose ficha has a resource
// link; the view's rows of one liquidation with the same date and history add up.
QString sqlLiquidacao(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT B.CODLO as UNIDADE, P.NEMPG, A.NUMSUB, A.DATAE, A.PRODU, COALESCE(P.FONRO, B.FONRO) AS "
             "VINCODIGO_TCE, SUM(A.VADEM) AS VADEM "
             "FROM VIEWLIQ A "
             "INNER JOIN DESPES P ON P.PKEMP = A.PKEMP "
             "INNER JOIN DESDIS B ON B.FICHA = P.FICHA "
             "INNER JOIN DESFOR C ON C.CODIF = P.CODIF "
             "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
             "WHERE ") +
         periodo(D, QStringLiteral("A.DATAE")) +
         QStringLiteral(
             " AND (B.EXTRA = 'N') AND (NOT B.BALCO LIKE '3211%' OR B.BALCO IS NULL)  AND (A.VADEM > 0) ") +
         filtroEmpresa(D, QStringLiteral("B")) +
         QStringLiteral(" GROUP BY B.CODLO, P.NEMPG, A.NUMSUB, A.DATAE, A.PRODU, COALESCE(P.FONRO, B.FONRO)") +
         ordem(7);
}

// The liquidation's history on one line, cleaned; a liquidation without one says so.
QString historicoDaLiquidacao(const Linha& l) {
  const QString historico = LimpaCampoTexto(RetiraQuebraLinha(l.texto(u"PRODU"))).left(510);
  return historico.isEmpty() ? QStringLiteral("NADA INFORMADO") : historico;
}

DescricaoArquivo descreveLiquidacao() {
  return {17, QStringLiteral("Liquidacao.txt"), 625, sqlLiquidacao,
          camposDaLiquidacao({
              {35, 8, fonte::dataDDMMAAAA(QStringLiteral("DATAE"))},
              {43, 16, fonte::valor(QStringLiteral("VADEM"))},
              {59, 1, fonte::constante(QStringLiteral("9"))},
              {60, 44, fonte::constante(QString(44, u'0'))},
              {104, 510, historicoDaLiquidacao},
              {614, 6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE"))},
          })};
}

// ---- The payments ---------------------------------------------------------------------

// When each liquidation was paid: by a positive allocation of a payment, or by compensation,
// a negative revenue entry on one of its discounts taken into the payment (COMP 'S'), under
// liquidation 1 when the entry names none. One record per unit, commitment, liquidation and
// day, whichever way it was paid.
QString sqlPagamentos(TdmGeraArquivoTxt& D) {
  const QString mes = periodo(D, QStringLiteral("A.DTLAN"));
  const QString entidade = filtroEmpresa(D, QStringLiteral("C"));
  return QStringLiteral(
             "SELECT DISTINCT CAST(T.CODLO AS VARCHAR(8)) AS UNIDADE, CAST(A.NEMPG AS INTEGER) AS NEMPG, "
             "CAST(A.NUMSUB AS INTEGER) AS NUMSUB, CAST(A.DTLAN AS DATE) AS DTLAN "
             "FROM RATEIO_PAGAMENTO A "
             "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
             "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
             "LEFT JOIN TABUNIDADE T ON T.CODLO = C.CODLO "
             "WHERE ") +
         mes + QStringLiteral("  AND (C.EXTRA = 'N')  AND (A.VALOR > 0) ") + entidade +
         QStringLiteral(
             " UNION "
             "SELECT DISTINCT CAST(T.CODLO AS VARCHAR(8)) AS UNIDADE, CAST(B.NEMPG AS INTEGER) AS NEMPG, "
             "CAST(") +
         kLiquidacaoDaEntrada + QStringLiteral(" AS INTEGER) AS NUMSUB, CAST(A.DTLAN AS DATE) AS DTLAN ") +
         kEntradasDosDescontos +
         mes + QStringLiteral("  AND (C.EXTRA = 'N')  AND (S.COMP = 'S')  AND (A.VAREC < 0) ") +
         entidade + QStringLiteral(" ORDER BY 1,4");
}

DescricaoArquivo descrevePagamentos() {
  return {18, QStringLiteral("Pagamentos.txt"), 48, sqlPagamentos,
          camposDaLiquidacao({{35, 8, fonte::dataDDMMAAAA(QStringLiteral("DTLAN"))}})};
}

// ---- The payment items ----------------------------------------------------------------

// The month's positive allocations of this year's budget commitments, summed per account,
// document, kind of document and item; the discounts withheld are not items of the payment.
// An allocation without a document number is left out with them.
QString sqlItemPagamento(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT C.CODLO as UNIDADE, A.NEMPG, A.NUMSUB, A.CONTA, A.CHEQN, E.BANCO, E.AGENCIA, "
             "COALESCE(B.FONRO, C.FONRO) AS VINCODIGO_TCE, E.CLASSPI, A.ITEM, E.BALCO, ") +
         kTipoDocumento +
         QStringLiteral(
             ", A.DESFOR_PIX, SUM(A.VALOR) AS VALOR "
             "FROM RATEIO_PAGAMENTO A "
             "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
             "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
             "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
             "INNER JOIN DESCON E ON E.CONTA = A.CONTA ") +
         kDocumentoEDetalhe + QStringLiteral("WHERE ") + periodo(D, QStringLiteral("A.DTLAN")) +
         QStringLiteral(
             " AND (C.EXTRA = 'N') AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL) AND (A.VALOR > 0) "
             "AND (A.CHEQN <> 'DESCONTO') ") +
         filtroEmpresa(D, QStringLiteral("C")) +
         QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9,10,11,12,13 ORDER BY 1,2,3,10");
}

DescricaoArquivo descreveItemPagamento() {
  std::vector<Campo> campos = camposDaLiquidacao({{35, 16, fonte::valor(QStringLiteral("VALOR"))}});
  for (Campo& c : camposDoItem(51)) campos.push_back(std::move(c));
  return {19, QStringLiteral("ItemPagamento.txt"), 203, sqlItemPagamento, std::move(campos)};
}

// ---- The withholdings -----------------------------------------------------------------

// The discounts taken into the month's payments, per liquidation and kind of tax: ISS (1),
// income tax (2), anything else (5). The amount is that of the discounts; the sign of the
// month's revenue entries on them tells a withholding (1) from its reversal (2), and
// entries that cancel out leave the kind of entry empty.
QString sqlRetencao(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT T.CODLO as UNIDADE, B.NEMPG, ") +
         kLiquidacaoDaEntrada +
         QStringLiteral(
             " AS NUMSUB, "
             "CASE SUBSTRING(D.CODRE FROM 1 FOR 7) WHEN '1113.05' THEN '1' WHEN '1112.04' THEN '2' ELSE '5' END AS "
             "TIPO, SUM(S.VALOR) AS VAREC, "
             "CASE WHEN SUM(A.VAREC) > 0 THEN '1' WHEN SUM(A.VAREC) < 0 then '2' END AS TIPOLANC ") +
         kEntradasDosDescontos +
         periodo(D, QStringLiteral("A.DTLAN")) + QStringLiteral(" ") + filtroEmpresa(D, QStringLiteral("C")) +
         QStringLiteral(" AND (C.EXTRA = 'N')  AND (S.COMP = 'S') GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3");
}

DescricaoArquivo descreveRetencao() {
  return {20, QStringLiteral("Retencao.txt"), 59, sqlRetencao,
          camposDaLiquidacao({
              {35, 16, fonte::valorComSinal(QStringLiteral("VAREC"))},
              {51, 2, fonte::coluna(QStringLiteral("TIPO")), {passo::numeroSemPonto(2)}},
              {53, 1, fonte::coluna(QStringLiteral("TIPOLANC")), {passo::numeroSemPonto(1)}},
          })};
}

// ---- Payments of earlier years' commitments -------------------------------------------

// The month's positive allocations of commitments carried from earlier years (fichas of
// DORV's account 3211), in two halves: those from accounts other than cash, and those from
// cash accounts (DORV's account 3111), whose `colunas` may differ. The halves are appended
// as they are.
QString sqlPagamentosDeRestos(TdmGeraArquivoTxt& D, const QString& colunasBanco, const QString& colunasCaixa,
                              const QString& juncoes, const QString& ordem) {
  const QString inicio = QStringLiteral(
                             " FROM RATEIO_PAGAMENTO A "
                             "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                             "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                             "INNER JOIN DESCON D ON A.CONTA = D.CONTA ") +
                         juncoes + QStringLiteral("WHERE ") + periodo(D, QStringLiteral("A.DTLAN")) +
                         filtroEmpresa(D, QStringLiteral("C"));
  return QStringLiteral("SELECT DISTINCT ") + colunasBanco + inicio +
         QStringLiteral(
             "AND (C.BALCO LIKE  '3211%') AND (A.VALOR > 0) AND (NOT D.BALCO LIKE '3111%' OR D.BALCO IS NULL) "
             "UNION ALL SELECT DISTINCT ") +
         colunasCaixa + inicio + QStringLiteral("AND (C.BALCO LIKE '3211%') AND (D.BALCO LIKE '3111%') AND (A.VALOR > 0) ") +
         ordem;
}

const QString kSemUnidade = QStringLiteral("UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO");

// A payment of a carried commitment whose old budget unit is missing: the record carries
// zeros for it.
Regra semUnidade(int SEQ, const QString& TIPO) {
  return {SEQ, TIPO,
          [](const Linha& l) { return QStringLiteral("EMPENHO: ") + l.texto(u"NEMPG"); },
          kSemUnidade, QStringLiteral("INFORME NO MÓDULO CONTAS \"DESPESA\"> \"EMPENHO\"> CAMPO \"LOCAL\""),
          [](const Linha& l) { return SoNumeros(l.texto(u"UNIDADE")).trimmed().isEmpty(); }};
}

// One record per commitment, allocation and day of payment, with the commitment's year, its
// old unit, and the allocation's number; an allocation paid partly from cash and partly from
// another account is sent twice.
QString sqlPagamentosRestos(TdmGeraArquivoTxt& D) {
  const QString colunas = QStringLiteral("B.CODLO_ANT AS UNIDADE, A.NEMPG, A.ID, B.DATAE, A.DTLAN");
  return sqlPagamentosDeRestos(D, colunas, colunas, {}, QStringLiteral("ORDER BY 2"));
}

DescricaoArquivo descrevePagamentosRestos() {
  DescricaoArquivo a{26, QStringLiteral("PagamentosRestos.txt"), 51, sqlPagamentosRestos,
                     {
                         {7, 4, fonte::anoDaData(QStringLiteral("DATAE"))},
                         {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
                         {21, 10, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(10)}},
                         {31, 7, fonte::coluna(QStringLiteral("ID")), {passo::numeroSemPonto(7)}},
                         {38, 8, fonte::dataDDMMAAAA(QStringLiteral("DTLAN"))},
                     }};
  a.regras = {semUnidade(26, QStringLiteral("PAGAMENTOSRESTOS"))};
  return a;
}

// Every row of the carried commitments' allocations of the month, the discounts withheld
// among them; a cash account's rows carry twelve zeros as the account and class 1. The rows
// of one allocation come together (by commitment, unit and allocation, then by document and
// amount), so that its items are numbered 1, 2, 3 ... once, the same on every run.
QString sqlItemPagamentosRestos(TdmGeraArquivoTxt& D) {
  const QString notaETipo =
      QStringLiteral(
          "CASE WHEN A.NUMSUB = 0 THEN (SELECT FIRST 1 G.DOCUM FROM DESPES G WHERE G.PKEMP = A.PKEMP) "
          "ELSE (SELECT FIRST 1 H.DOC FROM DESSUB H WHERE H.PKEMP = A.PKEMP) END AS NRNOTA, "
          "COALESCE(B.FONRO, C.FONRO) AS VINCODIGO_TCE, ") +
      kTipoDocumento + QStringLiteral(", A.DESFOR_PIX, D.AGENCIA, D.BANCO");
  const QString inicio = QStringLiteral("B.CODLO_ANT as UNIDADE, A.NEMPG, A.ID, A.DTLAN, A.VALOR, ");
  return sqlPagamentosDeRestos(
      D, inicio + QStringLiteral("A.CONTA, D.BALCO, A.CHEQN, B.DATAE, D.CLASSPI, ") + notaETipo,
      inicio + QStringLiteral("CAST('000000000000' AS VARCHAR(12)) AS CONTA, D.BALCO, A.CHEQN, B.DATAE, "
                              "CAST('1' AS VARCHAR(2)), ") +
          notaETipo,
      kDocumentoEDetalhe, QStringLiteral("ORDER BY 2, 1, 3, 8, 5"));
}

// The item's number within its allocation: 1 for an allocation's first row, then one more
// for each of its rows that follows.
void numeraItem(Linha& l) {
  const QString chave = l.texto(u"UNIDADE") + u'|' + l.texto(u"NEMPG") + u'|' + l.texto(u"ID");
  const qint64 item = l.lembrado(u"ALOCACAO").asString() == chave ? l.lembrado(u"ITEM").asInteger() + 1 : 1;
  l.define(QStringLiteral("ITEM"), Value(item));
  l.lembra(QStringLiteral("ALOCACAO"), Value(chave));
  l.lembra(QStringLiteral("ITEM"), Value(item));
}

DescricaoArquivo descreveItemPagamentosRestos() {
  std::vector<Campo> campos = {
      {7, 4, fonte::anoDaData(QStringLiteral("DATAE"))},
      {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
      {21, 10, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(10)}},
      {31, 7, fonte::coluna(QStringLiteral("ID")), {passo::numeroSemPonto(7)}},
      {38, 16, fonte::valorComSinal(QStringLiteral("VALOR"))},
  };
  for (Campo& c : camposDoItem(54)) campos.push_back(std::move(c));
  DescricaoArquivo a{27, QStringLiteral("ItemPagamentosRestos.txt"), 206, sqlItemPagamentosRestos, std::move(campos)};
  a.derivados = numeraItem;
  const QString tipo = QStringLiteral("PAGAMENTOS RESTOS");
  // Both errors name the commitment: one that fails both is logged for its source alone.
  a.regras = {
      {27, tipo, [](const Linha& l) { return QStringLiteral("EMPENHO: ") + l.texto(u"NEMPG"); },
       QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
       QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> \"RELACIONAMENTO DOS VINCULOS DE "
                      "APLICAÇÃO\""),
       [](const Linha& l) { return SoNumeros(l.texto(u"VINCODIGO_TCE")).trimmed().isEmpty(); }},
      semUnidade(27, tipo),
  };
  a.guardaLinhas = &TdmGeraArquivoTxt::cdsValida;
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoLiquidacao() {
  static const DescricaoArquivo a = descreveLiquidacao();
  return a;
}

const DescricaoArquivo& arquivoPagamentos() {
  static const DescricaoArquivo a = descrevePagamentos();
  return a;
}

const DescricaoArquivo& arquivoItemPagamento() {
  static const DescricaoArquivo a = descreveItemPagamento();
  return a;
}

const DescricaoArquivo& arquivoRetencao() {
  static const DescricaoArquivo a = descreveRetencao();
  return a;
}

const DescricaoArquivo& arquivoPagamentosRestos() {
  static const DescricaoArquivo a = descrevePagamentosRestos();
  return a;
}

const DescricaoArquivo& arquivoItemPagamentosRestos() {
  static const DescricaoArquivo a = descreveItemPagamentosRestos();
  return a;
}

}  // namespace murav::submission
