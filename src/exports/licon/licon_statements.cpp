/*
 * Builds the SQL text of the LICON run and maps stored codes to nature names. Each statement gets
 * the run's entity condition through withAlias, which points the filter's "TABEMPRESA." prefix at
 * that statement's own alias before appending it. The Items, Quotations, Statuses, Finals and
 * Bidders reads share runBids as their WHERE, so each table is cut to the same bids; the Bids read
 * states those conditions through its join on CADLICITACAO. The contract header and lists share
 * contractSource, and the mark statements restate the export conditions so only a record the run
 * could export is stamped with :DTFIM.
 */
#include "exports/licon/licon_statements.h"

#include <QStringList>

namespace murav::licon {

// The match ignores case and replaces every occurrence; the alias carries its own dot, so with
// "L." the filter " AND TABEMPRESA.EMPRESA = 1" becomes " AND L.EMPRESA = 1".
QString withAlias(const QString& filtro, const QString& alias) {
  QString result = filtro;
  return result.replace(QStringLiteral("TABEMPRESA."), alias, Qt::CaseInsensitive);
}

namespace {

// %1 is the table alias; COALESCE turns a null DISCR7 into '' so the test yields false rather than
// null inside a CASE.
const QString kGlobal = QStringLiteral("(UPPER(COALESCE(%1.DISCR7, '')) LIKE '%GLOBAL%')");

// The bids a run may export, as the WHERE of a statement over CADLIC `alias`.
QString runBids(const QString& alias, const QString& filtro) {
  // EXISTS instead of a join keeps one row per CADLIC row even when several CADLICITACAO rows
  // share its NUMLIC, so the joined detail tables are not multiplied.
  return QStringLiteral(
             "WHERE %1.DATAE <= :DTFIM AND %1.COMP = '3' AND EXISTS (SELECT 1 FROM CADLICITACAO ZR "
             " WHERE ZR.NUMLIC = %1.NUMLIC AND (ZR.ENVIOU_TCE IS NULL OR ZR.ENVIOU_TCE <> 'S')) %2")
      .arg(alias, withAlias(filtro, alias + u'.'));
}

}  // namespace

QString bidReadSql(BidRead read, const QString& filtro) {
  switch (read) {
    case BidRead::Bids:
      // NR_PROCESSO takes characters 1 to 6 of PROCLIC and ANO_PROCESSO puts "20" before
      // characters 8 and 9, so "000123/24" gives "000123" and "2024"; SESSAO is null when the bid
      // has no session.
      return QStringLiteral(
                 "SELECT Z.NLICITACAO, L.NUMLIC, L.NUMPRO AS NR_LICITACAO, L.ANO AS ANO_LICITACAO, "
                 " SUBSTRING(L.PROCLIC FROM 1 FOR 6) AS NR_PROCESSO, '20' || SUBSTRING(L.PROCLIC FROM 8 FOR 2) AS ANO_PROCESSO, "
                 " m.DESCMOD AS MODALIDADE, L.DATAE, L.DISCR AS OBJETO, COALESCE(L.ESPECIETCE, '1') AS ESPECIETCE, "
                 " CASE WHEN %1 THEN 1 ELSE 0 END AS ADJ_GLOBAL, CASE WHEN L.ESPECIETCE IN ('5', '6') THEN 1 ELSE 0 END AS ENGENHARIA, "
                 " (SELECT MAX(SX.SESSAO) FROM CADLIC_SESSAO SX WHERE SX.NUMLIC = L.NUMLIC) AS SESSAO, "
                 " (SELECT FIRST 1 VW.GANHOU FROM VCADORC VW INNER JOIN CADORC CW ON CW.ID_CADORC = VW.ID_CADORC "
                 "   WHERE CW.NUMLIC = L.NUMLIC AND CW.LIBERADO_TELA = 'L' AND VW.CODIF = VW.GANHOU "
                 "   AND CAST(VW.VLRUNI AS NUMERIC(18,5)) > 0) AS VENCEDOR "
                 "FROM CADLIC L "
                 " INNER JOIN CADLICITACAO Z ON Z.NUMLIC = L.NUMLIC "
                 " INNER JOIN MODLICANO ma ON ma.ANOMOD = L.ANOMOD AND ma.CODMOD = L.CODMOD "
                 " INNER JOIN MODLIC m ON m.CODMOD = ma.CODMOD "
                 "WHERE L.DATAE <= :DTFIM AND L.COMP = '3' AND (Z.ENVIOU_TCE IS NULL OR Z.ENVIOU_TCE <> 'S') %2")
          .arg(kGlobal.arg(QStringLiteral("L")), withAlias(filtro, QStringLiteral("L.")));
    case BidRead::Items:
      // The unit is joined through the product, so an item without a product keeps its row with
      // PRODUTO, DISC1 and SIGLA all null.
      return QStringLiteral(
                 "SELECT I.NUMLIC, I.ITEM, I.LOTELIC, CAST(I.QUAN1 AS NUMERIC(15,4)) AS QUAN1, I.VAMED1, I.PERC_BDI, "
                 " P.CADPRO AS PRODUTO, CAST(SUBSTRING(P.DISC1 FROM 1 FOR 500) AS VARCHAR(500)) AS DISC1, "
                 " CAST(U.SIGLA AS VARCHAR(6)) AS SIGLA "
                 "FROM CADLIC L INNER JOIN CADPROLIC I ON I.NUMLIC = L.NUMLIC "
                 " LEFT JOIN CADEST P ON P.CADPRO = I.CADPRO LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = P.UNID1 ") +
             runBids(QStringLiteral("L"), filtro);
    case BidRead::Quotations:
      // The quotation join needs both ID_CADORC and ITEM to match; a detail row with no such
      // quotation still comes back, and its POSITIVA is 0 because the comparison on a null price
      // is not true.
      return QStringLiteral(
                 "SELECT D.NUMLIC, D.ITEM_CADPROLIC AS ITEM, D.ID_CADORC, D.ITEMORC, CF.CODIF, CF.GANHOU, "
                 " CASE WHEN CAST(CF.VLRUNI AS NUMERIC(18,5)) > 0 THEN 1 ELSE 0 END AS POSITIVA, "
                 " F.CODIF AS FORNECEDOR, F.AUDESP_NUMERO "
                 "FROM CADLIC L INNER JOIN CADPROLIC_DETALHE D ON D.NUMLIC = L.NUMLIC "
                 " LEFT JOIN VCADORC CF ON CF.ID_CADORC = D.ID_CADORC AND CF.ITEM = D.ITEMORC "
                 " LEFT JOIN DESFOR F ON F.CODIF = CF.CODIF ") +
             runBids(QStringLiteral("L"), filtro);
    case BidRead::Statuses:
      return QStringLiteral(
                 "SELECT S.NUMLIC, S.SESSAO, S.LOTELIC, S.ITEM, S.ITEMP "
                 "FROM CADLIC L INNER JOIN CADPRO_STATUS S ON S.NUMLIC = L.NUMLIC ") +
             runBids(QStringLiteral("L"), filtro);
    case BidRead::Finals:
      // The SUBEM test is appended after runBids, which ends with the entity filter, so it is
      // ANDed onto the same WHERE.
      return QStringLiteral(
                 "SELECT C.NUMLIC, C.ULT_SESSAO, C.ITEMP, C.VAUNF, C.PERC_BDI, C.CODIF "
                 "FROM CADLIC L INNER JOIN CADPRO_FINAL C ON C.NUMLIC = L.NUMLIC ") +
             runBids(QStringLiteral("L"), filtro) + QStringLiteral(" AND C.SUBEM = 1");
    case BidRead::Bidders:
      // COALESCE counts a bidder with a null STATUS as active.
      return QStringLiteral(
                 "SELECT P.NUMLIC, P.CODIF, P.SESSAO, F.CODIF AS FORNECEDOR, F.AUDESP_NUMERO "
                 "FROM CADLIC L INNER JOIN PROLICS P ON P.NUMLIC = L.NUMLIC LEFT JOIN DESFOR F ON F.CODIF = P.CODIF ") +
             runBids(QStringLiteral("L"), filtro) + QStringLiteral(" AND COALESCE(P.STATUS, 'A') = 'A'");
  }
  // Reached only by a value outside the enum; the caller then gets an empty statement.
  return {};
}

QString natureOfBid(BidKind kind, const QString& especie) {
  // Trimming lets a code padded with blanks, such as "5 ", still match.
  const QString code = especie.trimmed();
  // For engineering only "5" means works; any other code, including "6", is engineering services.
  if (kind == BidKind::Engineering)
    return code == QLatin1String("5") ? QStringLiteral("Obras") : QStringLiteral("Serviços de Engenharia");
  if (code == QLatin1String("2")) return QStringLiteral("Alienação de Bens");
  if (code == QLatin1String("3")) return QStringLiteral("Concessão");
  if (code == QLatin1String("4")) return QStringLiteral("Locação de Bens");
  if (code == QLatin1String("7")) return QStringLiteral("Outros Serviços");
  // Code "1", the Bids read's default for a null ESPECIETCE, and any unlisted code land here.
  return QStringLiteral("Compras");
}

namespace {
QString contractSource(const QString& filtro) {
  // The WHERE on c.LOTELIC drops contracts with no lot lines despite the LEFT JOIN, and a contract
  // with several lines yields one row per line.
  return QStringLiteral(
             "FROM CONTRATOS a "
             " INNER JOIN CADLICITACAO x ON x.NLICITACAO = a.NUMLIC "
             " INNER JOIN CADLIC z ON z.NUMLIC = x.NUMLIC "
             " LEFT JOIN CONTRATOSITEMLICIT c ON c.CONTRATO = a.CODIGO "
             "WHERE c.LOTELIC IS NOT NULL AND a.DTASSI <= :DTFIM AND z.LIBERACOMPRA = 'S' "
             " AND (a.ENVIOU_TCE IS NULL OR a.ENVIOU_TCE <> 'S') %1 ")
      .arg(withAlias(filtro, QStringLiteral("a.")));
}
}  // namespace

QString contractHeaderSql(const QString& filtro) {
  // DISTINCT folds the per-line rows into one per contract; ORDER BY 3, 2, 1 sorts by year, then
  // bid number, then contract code.
  return QStringLiteral("SELECT DISTINCT a.CODIGO, z.NUMPRO AS NR_LICITACAO, z.ANO AS ANO_LICITACAO, a.TIPOCO ") +
         contractSource(filtro) + QStringLiteral("ORDER BY 3, 2, 1");
}

QString contractLinesSql(ContractList list, const QString& filtro) {
  switch (list) {
    case ContractList::Lots:
      // Lines are grouped by lot, unit and quantity, so one lot whose lines differ in UND or QTD
      // gives several rows, each with the sum of its unit values.
      return QStringLiteral(
                 "SELECT DISTINCT a.CODIGO, z.NUMPRO AS NR_LICITACAO, z.ANO AS ANO_LICITACAO, "
                 " COALESCE(c.LOTELIC, '0') AS NR_LOTE, 'LOTE' AS NOME_LOTE, c.UND AS UNIMEDIDA_LOTE, c.QTD AS QTD_LOTE, "
                 " SUM(c.VLUNIT) AS VL_LOTE ") +
             contractSource(filtro) + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 3, 2, 1");
    case ContractList::LotItems:
      return QStringLiteral(
                 "SELECT DISTINCT a.CODIGO, z.NUMPRO AS NR_LICITACAO, z.ANO AS ANO_LICITACAO, "
                 " COALESCE(c.LOTELIC, '0') AS NR_LOTE, COALESCE(c.ITEM, 0) AS NR_ITEM, c.DESCR AS NOME_ITEM, "
                 " c.QTD AS QTD_ITEM, c.UND AS UNIMEDIDA_ITEM, c.VLUNIT AS VL_ITEM ") +
             contractSource(filtro) + QStringLiteral("ORDER BY 3, 2, 1");
    case ContractList::Items:
      // Without DISTINCT, two identical item lines of a contract both appear.
      return QStringLiteral(
                 "SELECT a.CODIGO, z.NUMPRO AS NR_LICITACAO, z.ANO AS ANO_LICITACAO, COALESCE(c.ITEM, 0) AS NR_ITEM, "
                 " c.DESCR AS NOME_ITEM, c.QTD AS QTD_ITEM, c.UND AS UNIMEDIDA_ITEM, c.VLUNIT AS VL_ITEM ") +
             contractSource(filtro) + QStringLiteral("ORDER BY 3, 2, 1");
  }
  return {};
}

QString natureOfContract(const QString& tipoco) {
  static const char* const names[] = {"Compras", "Alienação de Bens", "Concessão", "Locação de Bens",
                                      "Obras", "Serviços de Engenharia", "Outros Serviços"};
  const QString code = tipoco.trimmed();
  // Codes "01" to "07" pick the name at index 0 to 6, so "05" gives Obras; "5" without its zero or
  // "08" falls to Outros Serviços.
  for (int i = 0; i < 7; ++i)
    if (code == QStringLiteral("0%1").arg(i + 1)) return QString::fromUtf8(names[i]);
  return QStringLiteral("Outros Serviços");
}

QString markBidSentSql(const QString& filtro) {
  // The null DTENVIO_TCE and ENVIOU_TCE tests make a repeated mark of the same NLICITACAO update
  // nothing, and the EXISTS repeats the bid's date and COMP conditions from the reads.
  return QStringLiteral(
             " update CADLICITACAO a set a.CADLIC = 'S', a.ENVIOU_TCE = 'S', a.DTENVIO_TCE = :DTFIM "
             " where a.NLICITACAO = :NLICITACAO and a.DTENVIO_TCE is null and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') "
             " and exists (select 1 from CADLIC l where l.NUMLIC = a.NUMLIC and l.DATAE <= :DTFIM and l.COMP = '3') %1")
      .arg(withAlias(filtro, QStringLiteral("a.")));
}

QString markContractSentSql(const QString& filtro) {
  // A contract is marked only if signed by :DTFIM, not yet sent, and tied through CADLICITACAO to
  // a bid released for purchase.
  return QStringLiteral(
             " update CONTRATOS a set a.ENVIOU_TCE = 'S', a.DTENVIO_TCE = :DTFIM "
             " where a.CODIGO = :CONTRATO and (a.DTASSI <= :DTFIM) and a.DTENVIO_TCE is null "
             " and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') "
             " and exists (select 1 from CADLICITACAO x inner join CADLIC z on z.NUMLIC = x.NUMLIC "
             "   where x.NLICITACAO = a.NUMLIC and z.LIBERACOMPRA = 'S') %1")
      .arg(withAlias(filtro, QStringLiteral("a.")));
}

}  // namespace murav::licon
