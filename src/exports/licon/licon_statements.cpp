#include "exports/licon/licon_statements.h"

#include <QStringList>

namespace murav::licon {

QString withAlias(const QString& filtro, const QString& alias) {
  QString result = filtro;
  return result.replace(QStringLiteral("TABEMPRESA."), alias, Qt::CaseInsensitive);
}

namespace {

const QString kGlobal = QStringLiteral("(UPPER(COALESCE(%1.DISCR7, '')) LIKE '%GLOBAL%')");

QString natureCondition(BidKind kind, const QString& alias) {
  return kind == BidKind::Engineering ? QStringLiteral(" AND (%1.ESPECIETCE IN ('5', '6')) ").arg(alias)
                                      : QStringLiteral(" AND (COALESCE(%1.ESPECIETCE, '1') NOT IN ('5', '6')) ").arg(alias);
}

// The bid has an item in the last session whose status, joined on the item's lot, meets
// `condition` (S is the status, I the item).
QString hasItem(const QString& condition) {
  return QStringLiteral(
             " AND EXISTS (SELECT 1 FROM CADPROLIC i "
             " INNER JOIN CADLIC il ON il.NUMLIC = i.NUMLIC "
             " INNER JOIN CADLIC_SESSAO iss ON iss.NUMLIC = i.NUMLIC "
             "   AND iss.SESSAO = (SELECT MAX(sx.SESSAO) FROM CADLIC_SESSAO sx WHERE sx.NUMLIC = i.NUMLIC) "
             " LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = iss.NUMLIC AND S.SESSAO = iss.SESSAO AND S.LOTELIC = i.LOTELIC "
             " WHERE i.NUMLIC = a.NUMLIC AND %1) ")
      .arg(condition);
}

enum class Branch { Lot, Global, Item };

QString branchSql(Branch branch, bool castAmounts, const QString& description, BidKind kind, const QString& filtro) {
  const QString global = kGlobal.arg(QStringLiteral("L"));
  QString statusKey, condition, lot, item, text, unit, quantity, winner;
  const QString ruleA = QStringLiteral(
      "CF.CODIF = (SELECT FIRST 1 VW.GANHOU FROM VCADORC VW INNER JOIN CADORC CW ON CW.ID_CADORC = VW.ID_CADORC "
      " WHERE CW.NUMLIC = L.NUMLIC AND CW.LIBERADO_TELA = 'L' AND VW.CODIF = VW.GANHOU "
      " AND CAST(VW.VLRUNI AS NUMERIC(18,5)) > 0)");
  const QString ruleB = QStringLiteral("CAST(CF.VLRUNI AS NUMERIC(18,5)) > 0 AND CF.CODIF = CF.GANHOU");
  switch (branch) {
    case Branch::Lot:
      statusKey = QStringLiteral(" AND S.LOTELIC = I.LOTELIC");
      condition = global + QStringLiteral(" AND COALESCE(S.ITEM, -1) = -1 AND COALESCE(S.LOTELIC, '') <> ''");
      lot = item = QStringLiteral("CAST(I.LOTELIC AS VARCHAR(10))");
      text = QStringLiteral("CAST('LOTE' AS VARCHAR(500))");
      unit = QStringLiteral("CAST('UN' AS VARCHAR(6))");
      quantity = QStringLiteral("CAST(1 AS NUMERIC(15,4))");
      winner = ruleA;
      break;
    case Branch::Global:
      condition = global + QStringLiteral(" AND COALESCE(S.ITEM, -1) = -1 AND COALESCE(S.LOTELIC, '') = ''");
      lot = item = QStringLiteral("CAST(COALESCE(I.LOTELIC, '1') AS VARCHAR(10))");
      text = QStringLiteral("CAST('LOTE' AS VARCHAR(500))");
      unit = QStringLiteral("CAST('UN' AS VARCHAR(6))");
      quantity = QStringLiteral("CAST(1 AS NUMERIC(15,4))");
      winner = ruleA;
      break;
    case Branch::Item:
      statusKey = QStringLiteral(" AND S.ITEM = I.ITEM");
      condition = QStringLiteral("NOT ") + global;
      lot = QStringLiteral("CAST(COALESCE(S.ITEMP, I.ITEM) AS VARCHAR(10))");
      item = QStringLiteral("CAST(I.ITEM AS VARCHAR(10))");
      text = QStringLiteral("CAST(SUBSTRING(P.DISC1 FROM 1 FOR 500) AS VARCHAR(500))");
      unit = QStringLiteral("CAST(U.SIGLA AS VARCHAR(6))");
      quantity = QStringLiteral("CAST(I.QUAN1 AS NUMERIC(15,4))");
      winner = ruleB;
      break;
  }
  const QString estimated = castAmounts ? QStringLiteral("CAST(I.VAMED1 AS NUMERIC(14,2))") : QStringLiteral("I.VAMED1");
  const QString final = castAmounts ? QStringLiteral("CAST(CFIM.VAUNF AS NUMERIC(14,2))") : QStringLiteral("CFIM.VAUNF");
  return QStringLiteral(
             "SELECT DISTINCT Z.NLICITACAO, L.NUMPRO AS NR_LICITACAO, L.ANO AS ANO_LICITACAO, m.DESCMOD AS MODALIDADE, "
             " F.AUDESP_NUMERO AS NR_DOCUMENTO, %1 AS NR_LOTE, %2 AS NR_ITEM, %3 AS %4, %5 AS UNIDADE_MEDIDA, "
             " %6 AS QTD_ITENS, %7 AS VL_UNITARIO_ESTIMADO, %8 AS VL_UNITARIO, "
             " I.PERC_BDI AS PC_BDI_ESTIMADO, CFIM.PERC_BDI AS PC_BDI_HOMOLOGADO "
             "FROM CADPROLIC I "
             " INNER JOIN CADPROLIC_DETALHE IDX ON IDX.NUMLIC = I.NUMLIC AND IDX.ITEM_CADPROLIC = I.ITEM "
             " INNER JOIN CADLIC L ON L.NUMLIC = I.NUMLIC "
             " INNER JOIN CADLICITACAO Z ON Z.NUMLIC = L.NUMLIC "
             " INNER JOIN MODLICANO ma ON ma.ANOMOD = L.ANOMOD AND ma.CODMOD = L.CODMOD "
             " INNER JOIN MODLIC m ON m.CODMOD = ma.CODMOD "
             " INNER JOIN CADLIC_SESSAO SS ON SS.NUMLIC = L.NUMLIC "
             "   AND SS.SESSAO = (SELECT MAX(SX.SESSAO) FROM CADLIC_SESSAO SX WHERE SX.NUMLIC = L.NUMLIC) "
             " LEFT JOIN CADPRO_STATUS S ON S.NUMLIC = SS.NUMLIC AND S.SESSAO = SS.SESSAO%9 "
             " LEFT JOIN CADPRO_FINAL CFIM ON CFIM.NUMLIC = S.NUMLIC AND CFIM.ULT_SESSAO = S.SESSAO "
             "   AND CFIM.ITEMP = S.ITEMP AND ((L.COMP = '3' AND CFIM.SUBEM = 1) OR L.COMP <> '3') "
             " INNER JOIN CADEST P ON P.CADPRO = I.CADPRO "
             " LEFT JOIN CADUNIMEDIDA U ON U.SIGLA = P.UNID1 "
             " LEFT JOIN CADPROLIC_DETALHE LID ON LID.NUMLIC = I.NUMLIC AND LID.ITEM_CADPROLIC = I.ITEM "
             " LEFT JOIN VCADORC CF ON CF.ID_CADORC = LID.ID_CADORC AND CF.ITEM = LID.ITEMORC AND %10 "
             " LEFT JOIN PROLICS PS ON PS.NUMLIC = L.NUMLIC AND PS.CODIF = (SELECT MIN(P2.CODIF) FROM PROLICS P2 "
             "   WHERE P2.NUMLIC = L.NUMLIC AND COALESCE(P2.STATUS, 'A') = 'A') "
             " LEFT JOIN PROLICS PS1 ON PS1.NUMLIC = L.NUMLIC AND PS1.CODIF = (SELECT MIN(P3.CODIF) FROM PROLICS P3 "
             "   WHERE P3.NUMLIC = L.NUMLIC AND COALESCE(P3.STATUS, 'A') = 'A' AND EXISTS (SELECT 1 FROM CADPRO_FINAL C3 "
             "   WHERE C3.NUMLIC = P3.NUMLIC AND C3.ULT_SESSAO = P3.SESSAO AND C3.ITEMP = S.ITEMP AND C3.SUBEM = 1 "
             "   AND C3.CODIF = P3.CODIF)) "
             " LEFT JOIN DESFOR F ON F.CODIF = COALESCE(PS1.CODIF, PS.CODIF, CF.CODIF) "
             "WHERE L.DATAE <= :DTFIM AND L.COMP = '3' "
             " AND (Z.ENVIOU_TCE IS NULL OR Z.ENVIOU_TCE <> 'S') %11 AND %12 %13")
      .arg(lot, item, text, description, unit, quantity, estimated, final, statusKey)
      .arg(winner, natureCondition(kind, QStringLiteral("L")), condition, withAlias(filtro, QStringLiteral("L.")));
}

}  // namespace

QString bidHeaderSql(BidKind kind, const QString& filtro) {
  QString writer;
  const QString global = kGlobal.arg(QStringLiteral("il"));
  if (kind == BidKind::Lots)
    writer = hasItem(global + QStringLiteral(" AND COALESCE(S.ITEM, -1) = -1 AND COALESCE(S.LOTELIC, '') <> ''"));
  else if (kind == BidKind::Items)
    writer = hasItem(QStringLiteral("((%1 AND COALESCE(S.ITEM, -1) = -1 AND COALESCE(S.LOTELIC, '') = '') OR NOT %1)").arg(global));
  return QStringLiteral(
             "SELECT DISTINCT z.NLICITACAO, a.NUMPRO AS NR_LICITACAO, a.ANO AS ANO_LICITACAO, "
             " SUBSTRING(a.PROCLIC FROM 1 FOR 6) AS NR_PROCESSO, '20' || SUBSTRING(a.PROCLIC FROM 8 FOR 2) AS ANO_PROCESSO, "
             " m.DESCMOD AS MODALIDADE, a.DATAE, a.DISCR AS OBJETO, COALESCE(a.ESPECIETCE, '1') AS ESPECIETCE "
             "FROM CADLIC a "
             " INNER JOIN CADLICITACAO z ON z.NUMLIC = a.NUMLIC "
             " INNER JOIN MODLICANO ma ON ma.ANOMOD = a.ANOMOD AND ma.CODMOD = a.CODMOD "
             " INNER JOIN MODLIC m ON m.CODMOD = ma.CODMOD "
             "WHERE a.DATAE <= :DTFIM AND a.COMP = '3' AND (z.ENVIOU_TCE IS NULL OR z.ENVIOU_TCE <> 'S') %1 %2 %3 "
             "ORDER BY 3, 2, 1")
      .arg(natureCondition(kind, QStringLiteral("a")), writer, withAlias(filtro, QStringLiteral("a.")));
}

namespace {
// The order of a code that is a number for most records and a text for some ("2A"): the
// numbers first, by value, then the others by their text; no code stops the statement.
QString numbersFirst(const QString& column) {
  const QString digits = QStringLiteral("TRIM(CAST(%1 AS VARCHAR(30))) SIMILAR TO '[0-9]{1,18}'").arg(column);
  return QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END, CASE WHEN %1 THEN CAST(TRIM(CAST(%2 AS VARCHAR(30))) AS BIGINT) END, %2")
      .arg(digits, column);
}
}  // namespace

QString bidLinesSql(BidList list, const QString& filtro) {
  struct Part {
    Branch branch;
    bool cast;
  };
  QList<Part> parts;
  BidKind kind = BidKind::Lots;
  QString description = QStringLiteral("DS_ITEM");
  switch (list) {
    case BidList::Lots:
      description = QStringLiteral("DS_LOTE");
      [[fallthrough]];
    case BidList::LotItems:
      parts = {{Branch::Lot, true}};
      break;
    case BidList::Items:
      kind = BidKind::Items;
      parts = {{Branch::Global, true}, {Branch::Item, true}};
      break;
    case BidList::EngineeringLots:
      kind = BidKind::Engineering;
      description = QStringLiteral("DS_LOTE");
      parts = {{Branch::Global, true}, {Branch::Lot, false}, {Branch::Item, false}};
      break;
    case BidList::Budget:
      kind = BidKind::Engineering;
      parts = {{Branch::Global, false}, {Branch::Lot, true}, {Branch::Item, true}};
      break;
  }
  QStringList branches;
  for (const Part& part : parts) branches << branchSql(part.branch, part.cast, description, kind, filtro);
  return QStringLiteral(
             "SELECT NLICITACAO, NR_LICITACAO, ANO_LICITACAO, MODALIDADE, NR_DOCUMENTO, NR_LOTE, NR_ITEM, %1, "
             " UNIDADE_MEDIDA, QTD_ITENS, SUM(VL_UNITARIO_ESTIMADO) AS VL_UNITARIO_ESTIMADO, "
             " SUM(VL_UNITARIO) AS VL_UNITARIO, SUM(PC_BDI_ESTIMADO) AS PC_BDI_ESTIMADO, "
             " SUM(PC_BDI_HOMOLOGADO) AS PC_BDI_HOMOLOGADO "
             "FROM (%2) Q "
             "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 "
             "ORDER BY MODALIDADE, ANO_LICITACAO, NR_LICITACAO, %3, %4")
      .arg(description, branches.join(QStringLiteral(" UNION ")), numbersFirst(QStringLiteral("NR_LOTE")),
           numbersFirst(QStringLiteral("NR_ITEM")));
}

QString natureOfBid(BidKind kind, const QString& especie) {
  const QString code = especie.trimmed();
  if (kind == BidKind::Engineering)
    return code == QLatin1String("5") ? QStringLiteral("Obras") : QStringLiteral("Serviços de Engenharia");
  if (code == QLatin1String("2")) return QStringLiteral("Alienação de Bens");
  if (code == QLatin1String("3")) return QStringLiteral("Concessão");
  if (code == QLatin1String("4")) return QStringLiteral("Locação de Bens");
  if (code == QLatin1String("7")) return QStringLiteral("Outros Serviços");
  return QStringLiteral("Compras");
}

namespace {
QString contractSource(const QString& filtro) {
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
  return QStringLiteral("SELECT DISTINCT a.CODIGO, z.NUMPRO AS NR_LICITACAO, z.ANO AS ANO_LICITACAO, a.TIPOCO ") +
         contractSource(filtro) + QStringLiteral("ORDER BY 3, 2, 1");
}

QString contractLinesSql(ContractList list, const QString& filtro) {
  switch (list) {
    case ContractList::Lots:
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
  for (int i = 0; i < 7; ++i)
    if (code == QStringLiteral("0%1").arg(i + 1)) return QString::fromUtf8(names[i]);
  return QStringLiteral("Outros Serviços");
}

QString markBidSentSql(const QString& filtro) {
  return QStringLiteral(
             " update CADLICITACAO a set a.CADLIC = 'S', a.ENVIOU_TCE = 'S', a.DTENVIO_TCE = :DTFIM "
             " where a.NLICITACAO = :NLICITACAO and a.DTENVIO_TCE is null and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') "
             " and exists (select 1 from CADLIC l where l.NUMLIC = a.NUMLIC and l.DATAE <= :DTFIM and l.COMP = '3') %1")
      .arg(withAlias(filtro, QStringLiteral("a.")));
}

QString markContractSentSql(const QString& filtro) {
  return QStringLiteral(
             " update CONTRATOS a set a.ENVIOU_TCE = 'S', a.DTENVIO_TCE = :DTFIM "
             " where a.CODIGO = :CONTRATO and (a.DTASSI <= :DTFIM) and a.DTENVIO_TCE is null "
             " and (a.ENVIOU_TCE is null or a.ENVIOU_TCE <> 'S') "
             " and exists (select 1 from CADLICITACAO x inner join CADLIC z on z.NUMLIC = x.NUMLIC "
             "   where x.NLICITACAO = a.NUMLIC and z.LIBERACOMPRA = 'S') %1")
      .arg(withAlias(filtro, QStringLiteral("a.")));
}

}  // namespace murav::licon
