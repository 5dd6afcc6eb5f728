#include "licon_fixture.h"
#include "exports/licon/licon_reads.h"

using namespace murav;
using namespace murav::licon;
using murav::licon::testing::LiconTest;

namespace {

// A text in brackets (its blanks seen), a number with its decimals.
QString shown(const Value& v) {
  if (v.isNull()) return QStringLiteral("<null>");
  if (std::holds_alternative<QString>(v.storage())) return u'[' + v.asString() + u']';
  return v.asDecimal().toString();
}

}  // namespace

// The lines of a list count alike what the database's DISTINCT and GROUP BY count alike:
// one amount at two and at four decimals, a lot with and without trailing blanks (but not
// leading ones), null beside null (and not beside an empty text); a lot's status is found
// whatever trailing blanks either side carries.
TEST_F(LiconTest, LinesAlikeAsTheDatabaseComparesThemCountOnce) {
  sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (503, 'SEM DOCUMENTO', NULL)"));
  sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (504, 'DOCUMENTO VAZIO', '')"));
  // 60: works awarded whole and by lot 1 at the same price: the whole bid's line and the
  // lot's, one cut to two decimals and the other not (each way round in the two lists),
  // are one line.
  bid(60, 11, "000060/24", 3, "2024-03-10", "MENOR PREÇO GLOBAL", "6", 1, "Reforma de escola");
  item(60, 1, "'1'", "000003", "10", "40.12", "0");
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (60, 1, NULL, NULL, 1)"));
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (60, 1, '1', NULL, 2)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (60, 1, 1, 1, 50, 0, 501)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (60, 1, 2, 1, 50, 0, 501)"));
  // 70: by lot; items of lot '2' and '2 ' are one lot, found by the status of lot '2  ';
  // ' 2' is another lot, without a status.
  bid(70, 12, "000070/24", 2, "2024-03-11", "MENOR PREÇO GLOBAL", "1", 1, "Lotes com brancos");
  item(70, 1, "'2'", "000001", "10", "3", "0");
  item(70, 2, "'2 '", "000002", "10", "4", "0");
  item(70, 3, "' 2'", "000002", "10", "5", "0");
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (70, 1, '2  ', NULL, 1)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (70, 1, 1, 1, 7, 0, 501)"));
  // 80: by lot; lot 1 priced twice in its last session, to a bidder without a document and
  // to one with an empty one; two items alike, without an estimate.
  bid(80, 13, "000080/24", 2, "2024-03-12", "MENOR PREÇO GLOBAL", "1", 1, "Documentos nulos");
  item(80, 1, "'1'", "000001", "10", "NULL", "0");
  item(80, 2, "'1'", "000001", "10", "NULL", "0");
  sql(QStringLiteral("INSERT INTO PROLICS VALUES (80, 503, 1, 'A')"));
  sql(QStringLiteral("INSERT INTO PROLICS VALUES (80, 504, 1, 'A')"));
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (80, 1, '1', NULL, 1)"));
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (80, 1, '1', NULL, 2)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (80, 1, 1, 1, 6, 0, 503)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (80, 1, 2, 1, 6, 0, 504)"));

  BidReads reads;
  reads.read(dm->Conexao, QDate(2024, 3, 31), QStringLiteral(" AND (TABEMPRESA.EMPRESA=1)"));
  QStringList lotBids;
  for (const auto& row : reads.headers(BidKind::Lots)) lotBids << row[QStringLiteral("NLICITACAO")].asString();
  EXPECT_EQ(lotBids, (QStringList{QStringLiteral("120"), QStringLiteral("170"), QStringLiteral("180")}));

  const struct {
    BidList list;
    QString record;
    QStringList lines;  // lot | document | estimated | final price
  } cases[] = {
      {BidList::EngineeringLots, QStringLiteral("160"), {QStringLiteral("[1] | [11222333000181] | 40.1200 | 50.0000")}},
      {BidList::Budget, QStringLiteral("160"), {QStringLiteral("[1] | [11222333000181] | 40.1200 | 50.0000")}},
      {BidList::Lots, QStringLiteral("170"), {QStringLiteral("[2] | [11222333000181] | 7.00 | 14.00")}},
      {BidList::Lots, QStringLiteral("180"), {QStringLiteral("[1] | <null> | <null> | 6.00"), QStringLiteral("[1] | [] | <null> | 6.00")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.record + u'/' + QString::number(int(c.list))).toStdString());
    QStringList lines;
    for (const auto& row : reads.lines(c.list).value(c.record))
      lines << QStringList{shown(row[QStringLiteral("NR_LOTE")]), shown(row[QStringLiteral("NR_DOCUMENTO")]),
                           shown(row[QStringLiteral("VL_UNITARIO_ESTIMADO")]), shown(row[QStringLiteral("VL_UNITARIO")])}
                   .join(QStringLiteral(" | "));
    EXPECT_EQ(lines.join(u'\n').toStdString(), c.lines.join(u'\n').toStdString());
  }
}
