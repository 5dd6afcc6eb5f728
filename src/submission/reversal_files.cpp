#include "submission/reversal_files.h"

#include "core/util/fixed_width.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

const QString kNadaInformado = QStringLiteral("NADA INFORMADO");

// ---- The record of a reversal -----------------------------------------------------------

// What a reversal's record is made of besides its unit and commitment number.
struct Estorno {
  QString dataEmpenho;  // the commitment's date, whose year the record carries
  int larguraEmpenho;   // of the commitment number: 7 for the year's commitments, 10 for earlier years'
  QString reverte;      // the number of what is reversed
  QString data;         // the reversal's date
  Fonte valor;          // its amount, made positive
};

// The year of the commitment, its unit and number, what is reversed, the reversal's date and
// amount, and no description.
DescricaoArquivo descreveEstorno(int numero, const QString& nome, std::function<QString(TdmGeraArquivoTxt&)> sql,
                                 const Estorno& e) {
  const int depoisDoEmpenho = 21 + e.larguraEmpenho;
  return {numero, nome, 207 + e.larguraEmpenho, std::move(sql),
          {
              {7, 4, fonte::anoDaData(e.dataEmpenho)},
              {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
              {21, e.larguraEmpenho, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(e.larguraEmpenho)}},
              {depoisDoEmpenho, 7, fonte::coluna(e.reverte), {passo::numeroSemPonto(7)}},
              {depoisDoEmpenho + 7, 8, fonte::dataDDMMAAAA(e.data)},
              {depoisDoEmpenho + 15, 16, e.valor},
              {depoisDoEmpenho + 31, 150, fonte::constante(kNadaInformado)},
          }};
}

// ---- Payments reversed ----------------------------------------------------------------

// The month's negative allocations of payments of the year's budget commitments, summed per
// commitment, liquidation and day; discounts are left out, and so are allocations whose
// supplier, account or resource link does not exist.
QString sqlPagamentoEstorno(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT B.DATAE AS DTEMP, C.CODLO AS UNIDADE, A.NEMPG, A.NUMSUB, A.DTLAN, "
             "(SUM(A.VALOR)*-1) AS VALOR "
             "FROM RATEIO_PAGAMENTO A "
             "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
             "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
             "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
             "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
             "INNER JOIN VINCODIGO G ON B.VINGRUPO = G.VINGRUPO AND B.VINCODIGO = G.VINCODIGO "
             "WHERE ") +
         periodo(D, QStringLiteral("A.DTLAN")) +
         QStringLiteral(
             " AND (C.EXTRA = 'N')  AND (A.VALOR < 0)  AND (A.CHEQN <> 'DESCONTO') "
             " AND (NOT C.BALCO LIKE '3211%' OR C.BALCO IS NULL) ") +
         filtroEmpresa(D, QStringLiteral("C")) +
         QStringLiteral(" GROUP BY B.DATAE, C.CODLO, A.NEMPG, A.NUMSUB, A.DTLAN") + ordem(6);
}

DescricaoArquivo descrevePagamentoEstorno() {
  return descreveEstorno(33, QStringLiteral("PagamentoEstorno.txt"), sqlPagamentoEstorno,
                         {QStringLiteral("DTEMP"), 7, QStringLiteral("NUMSUB"), QStringLiteral("DTLAN"),
                          fonte::valor(QStringLiteral("VALOR"))});
}

// Each negative allocation of the month of a payment of an earlier year's commitment, with the
// payment item it reverses: the first allocation of the liquidation its own liquidation names
// (none where no allocation carries that number). A reversal whose liquidation is not in
// DESSUB is left out.
QString sqlPagamentoRestoEstorno(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT "
             "(SELECT FIRST 1 P.ID FROM RATEIO_PAGAMENTO P WHERE P.PKEMP = S.PKEMP AND P.NUMSUB = S.NUMSUBA) AS ID, "
             "A.ORDPG, A.ITEM, A.PKEMP, A.NEMPG, A.NUMSUB, A.DESCO, A.ANULA, A.CONTA, B.DATAE, A.CHEQN, "
             "(A.VALOR*-1) AS VALOR, A.DTLAN, A.EMPRESA, COALESCE(B.CODLO_ANT, C.CODLO) AS UNIDADE, E.BALCO, "
             "E.EMPRESA, "
             "CASE WHEN A.NUMSUB = 0 THEN (SELECT FIRST 1 G.DOCUM FROM DESPES G WHERE G.PKEMP = A.PKEMP) "
             "ELSE (SELECT FIRST 1 H.DOC FROM DESSUB H WHERE H.PKEMP = A.PKEMP) END AS NRNOTA, "
             "COALESCE(B.FONRO, C.FONRO) AS VINCODIGO_TCE "
             "FROM RATEIO_PAGAMENTO A "
             "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
             "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
             "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
             "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
             "INNER JOIN DESSUB S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB "
             "WHERE ") +
         periodo(D, QStringLiteral("A.DTLAN")) +
         QStringLiteral(" AND (A.VALOR < 0)  AND (C.BALCO LIKE '3211%') ") + filtroEmpresa(D, QStringLiteral("C")) +
         QStringLiteral(" ORDER BY 5");
}

// Every reversal is a record of its own, its amount with the sign it has after the query
// turned it; a commitment without a resource source, neither its own nor its ficha's, is
// reported and written all the same.
DescricaoArquivo descrevePagamentoRestoEstorno() {
  DescricaoArquivo a =
      descreveEstorno(35, QStringLiteral("PagamentoRestoEstorno.txt"), sqlPagamentoRestoEstorno,
                      {QStringLiteral("DATAE"), 10, QStringLiteral("ID"), QStringLiteral("DTLAN"),
                       fonte::valorComSinal(QStringLiteral("VALOR"))});
  a.regras = {
      {35, QStringLiteral("ESTORNO PAGAMENTOS RESTOS"),
       [](const Linha& l) { return QStringLiteral("EMPENHO: ") + l.texto(u"NEMPG"); },
       QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
       QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> \"RELACIONAMENTO DOS VINCULOS DE "
                      "APLICAÇÃO\""),
       [](const Linha& l) { return SoNumeros(l.texto(u"VINCODIGO_TCE")).trimmed().isEmpty(); }},
  };
  return a;
}

// ---- Liquidations and their reversals -------------------------------------------------

// The month's liquidations whose amount has the sign asked (`condicoes`), with their
// commitment and ficha; a commitment whose supplier does not exist is left out.
QString sqlLiquidacoes(TdmGeraArquivoTxt& D, const QString& colunas, const QString& condicoes,
                       const QString& agrupamento) {
  return colunas +
         QStringLiteral(
             " FROM VIEWLIQ A "
             "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
             "INNER JOIN DESDIS B ON B.FICHA = D.FICHA "
             "INNER JOIN DESFOR C ON C.CODIF = D.CODIF "
             "WHERE ") +
         periodo(D, QStringLiteral("A.DATAE")) + condicoes + filtroEmpresa(D, QStringLiteral("B")) + agrupamento;
}

// The reversals of liquidations, summed per commitment, liquidation and day and made
// positive. Each reversal counts once: a join that repeated it once per liquidation naming
// the reversed one would add no column and multiply the amount.
QString sqlEstornosDeLiquidacao(TdmGeraArquivoTxt& D, const QString& unidade, const QString& condicoes) {
  return sqlLiquidacoes(D,
                        QStringLiteral("SELECT DISTINCT ") + unidade +
                            QStringLiteral(" AS UNIDADE, D.DATAE AS DTEMP, D.NEMPG, A.NUMSUB, A.DATAE AS DTLIQ, "
                                           "SUM(A.VADEM*-1) AS VALOR"),
                        condicoes, QStringLiteral(" GROUP BY 1,2,3,4,5") + ordem(6));
}

// Of the year's budget commitments.
DescricaoArquivo descreveLiquidacaoEstorno() {
  return descreveEstorno(
      34, QStringLiteral("LiquidacaoEstorno.txt"),
      [](TdmGeraArquivoTxt& D) {
        return sqlEstornosDeLiquidacao(
            D, QStringLiteral("B.CODLO"),
            QStringLiteral(" AND (NOT B.BALCO LIKE '3211%' OR B.BALCO IS NULL)  AND (A.VADEM < 0)  AND (B.EXTRA = 'N') "));
      },
      {QStringLiteral("DTEMP"), 7, QStringLiteral("NUMSUB"), QStringLiteral("DTLIQ"), fonte::valor(QStringLiteral("VALOR"))});
}

// Of earlier years' commitments, under the unit the commitment had in its year.
DescricaoArquivo descreveLiquidacaoRestosEstorno() {
  return descreveEstorno(
      44, QStringLiteral("LiquidacaoRestosEstorno.txt"),
      [](TdmGeraArquivoTxt& D) {
        return sqlEstornosDeLiquidacao(D, QStringLiteral("D.CODLO_ANT"),
                                       QStringLiteral(" AND (B.BALCO LIKE '3211%')  AND (A.VADEM < 0) "));
      },
      {QStringLiteral("DTEMP"), 10, QStringLiteral("NUMSUB"), QStringLiteral("DTLIQ"), fonte::valor(QStringLiteral("VALOR"))});
}

// The month's liquidations of earlier years' commitments, summed when commitment, number,
// day, description and source are the same, under the commitment's year and the unit it had
// then.
QString sqlLiquidacaoRestos(TdmGeraArquivoTxt& D) {
  return sqlLiquidacoes(D,
                        QStringLiteral("SELECT EXTRACT(YEAR FROM D.DATAE) AS ANOEMPENHO, D.CODLO_ANT AS UNIDADE, D.NEMPG, "
                                       "A.NUMSUB, A.DATAE, A.PRODU, D.FONRO AS VINCODIGO_TCE, SUM(A.VADEM) AS VALOR"),
                        QStringLiteral(" AND (B.BALCO LIKE '3211%') AND (A.VADEM > 0) "),
                        QStringLiteral(" GROUP BY EXTRACT(YEAR FROM D.DATAE), D.CODLO_ANT, D.NEMPG, A.NUMSUB, A.DATAE, "
                                       "A.PRODU, D.FONRO") +
                            ordem(8));
}

// The kind is always "9" and the 44 positions after it always zeros. The resource source is
// written as the mapping gives it: blanks for a source without a code of its own, where the
// other files write zeros.
DescricaoArquivo descreveLiquidacaoRestos() {
  return {43, QStringLiteral("LiquidacaoRestos.txt"), 628, sqlLiquidacaoRestos,
          {
              {7, 4, fonte::coluna(QStringLiteral("ANOEMPENHO"))},
              {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
              {21, 10, fonte::numeroDoEmpenho(QStringLiteral("NEMPG")), {passo::numeroSemPonto(10)}},
              {31, 7, fonte::coluna(QStringLiteral("NUMSUB")), {passo::numeroSemPonto(7)}},
              {38, 8, fonte::dataDDMMAAAA(QStringLiteral("DATAE"))},
              {46, 16, fonte::valor(QStringLiteral("VALOR"))},
              {62, 1, fonte::constante(QStringLiteral("9"))},
              {63, 44, fonte::constante(QStringLiteral("0")), {passo::numeroSemPonto(44)}},
              {107, 6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE"))},
              {113, 510, fonte::coluna(QStringLiteral("PRODU")),
               {passo::retiraQuebraLinha(), passo::limpaCampoTexto(), passo::primeiros(510), passo::seVazio(kNadaInformado)}},
          }};
}

}  // namespace

const DescricaoArquivo& arquivoPagamentoEstorno() {
  static const DescricaoArquivo a = descrevePagamentoEstorno();
  return a;
}

const DescricaoArquivo& arquivoLiquidacaoEstorno() {
  static const DescricaoArquivo a = descreveLiquidacaoEstorno();
  return a;
}

const DescricaoArquivo& arquivoPagamentoRestoEstorno() {
  static const DescricaoArquivo a = descrevePagamentoRestoEstorno();
  return a;
}

const DescricaoArquivo& arquivoLiquidacaoRestos() {
  static const DescricaoArquivo a = descreveLiquidacaoRestos();
  return a;
}

const DescricaoArquivo& arquivoLiquidacaoRestosEstorno() {
  static const DescricaoArquivo a = descreveLiquidacaoRestosEstorno();
  return a;
}

}  // namespace murav::submission
