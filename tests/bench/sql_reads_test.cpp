// What the benchmarks' input floor reads of a statement: the relations, and the conditions
// that bound each one's rows. A condition it keeps that the statement does not impose would
// make the floor read too little and flatter every benchmark; one it loses only makes the
// floor read more.
#include "support/sql_reads.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace murav::bench;

namespace {

QStringList columnsOf(const QString& relation) {
  if (relation == u"DESPES") return {"PKEMP", "DATAE", "FICHA", "EMPRESA"};
  if (relation == u"DESDIS") return {"FICHA", "BALCO", "EMPRESA"};
  return {};
}

SqlReads scan(const QString& sql, const QList<SqlValue>& bound = {}) {
  return scanReads(
      sql, [&](int i, const QString& name) { return i >= 0 ? bound.value(i) : (name == u"DATA" ? SqlValue("2024-03-31") : SqlValue()); },
      columnsOf);
}

// "COLUMN op value" of each condition of a source, in order.
QStringList conditions(const SqlSource& s) {
  QStringList out;
  for (const SqlCondition& c : s.conditions) out << c.column + u' ' + c.op + u' ' + QString::fromLatin1(c.values.join(','));
  return out;
}

TEST(SqlReads, KeepsThePlainConditionsOfEachRelation) {
  struct Case {
    const char* sql;
    QList<SqlValue> bound;
    QStringList despes;  // the conditions found on DESPES
  };
  const QList<Case> cases = {
      {"SELECT P.FICHA FROM DESPES P WHERE P.DATAE BETWEEN ? AND ? AND P.EMPRESA = 1", {"2024-03-01", "2024-03-31"},
       {"DATAE BETWEEN 2024-03-01,2024-03-31", "EMPRESA = 1"}},
      // bracketed conjunctions, "+ 0" that only turns an index off, a value on the left
      {"SELECT COUNT(*) FROM DESPES P WHERE (P.FICHA IN (1,2)) AND (P.DATAE + 0 >= '01.12.2024' AND "
       "'31.12.2024' >= P.DATAE)",
       {},
       {"FICHA IN 1,2", "DATAE >= 01.12.2024", "DATAE <= 31.12.2024"}},
      // an OR at the top bounds nothing; a NOT, an unknown value or a join condition neither
      {"SELECT FICHA FROM DESPES WHERE DATAE < ? OR EMPRESA = 2", {"2024-01-01"}, {}},
      {"SELECT P.FICHA FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE NOT P.EMPRESA = 2 AND P.DATAE < ?",
       {SqlValue()},
       {}},
      // a procedure's input by name; a range with one bound unknown keeps the other
      {"SELECT P.FICHA FROM DESPES P WHERE P.DATAE < :DATA AND P.PKEMP = :PKEMP", {}, {"DATAE < 2024-03-31"}},
      {"SELECT P.FICHA FROM DESPES P WHERE P.DATAE BETWEEN :INICIO AND :DATA", {}, {"DATAE <= 2024-03-31"}},
  };
  for (const Case& c : cases) {
    const SqlReads r = scan(QString::fromLatin1(c.sql), c.bound);
    const SqlSource* despes = nullptr;
    for (const SqlSource& s : r.sources)
      if (s.name == u"DESPES") despes = &s;
    ASSERT_NE(despes, nullptr) << c.sql;
    EXPECT_EQ(conditions(*despes), c.despes) << c.sql;
  }
}

TEST(SqlReads, PutsConditionsOnTheirOwnRelationAndScope) {
  const SqlReads r = scan(QStringLiteral(
      "SELECT D.BALCO, (SELECT MAX(X.DATAE) FROM DESPES X WHERE X.FICHA = D.FICHA) FROM DESDIS D "
      "LEFT JOIN DESPES P ON P.FICHA = D.FICHA AND P.DATAE <= '2024-06-30' WHERE D.BALCO LIKE '3%' AND BALCO "
      "STARTING WITH '31' AND D.EMPRESA = ?"),
                          {SqlValue("8")});
  ASSERT_EQ(r.sources.size(), 3);
  QHash<QString, const SqlSource*> by;
  for (const SqlSource& s : r.sources) by.insert(s.alias, &s);
  EXPECT_EQ(conditions(*by.value("D")), (QStringList{"BALCO LIKE 3%", "BALCO STARTING 31", "EMPRESA = 8"}));
  EXPECT_EQ(conditions(*by.value("P")), QStringList{"DATAE <= 2024-06-30"});
  // The sub-query's only condition joins it to the outer row, and it asks for the end of an
  // index only.
  EXPECT_TRUE(conditions(*by.value("X")).isEmpty());
  EXPECT_TRUE(by.value("X")->extremeOnly);
  EXPECT_FALSE(by.value("D")->extremeOnly);
  EXPECT_TRUE(r.identifiers.contains("BALCO"));
  EXPECT_FALSE(r.selectsAll);
}

TEST(SqlReads, ReadsAProcedureCallAndItsArguments) {
  const SqlReads r = scan(QStringLiteral("SELECT A.* FROM CALCULA_APAGAR(?, '01.01.'||(SELECT MEXER FROM CADCLI)) A "
                                         "WHERE A.VADEM > 0"),
                          {SqlValue("2024-03-31")});
  ASSERT_EQ(r.sources.size(), 2);  // the call, and the sub-query in its argument
  EXPECT_EQ(r.sources[0].name, "CALCULA_APAGAR");
  ASSERT_EQ(r.sources[0].arguments.size(), 2);
  EXPECT_EQ(r.sources[0].arguments[0], SqlValue("2024-03-31"));
  // An argument that is an expression has no value of its own; its text is kept to be
  // asked of the engine.
  EXPECT_EQ(r.sources[0].arguments[1], SqlValue());
  EXPECT_EQ(r.sources[0].argumentTexts[1], "'01.01.'||(SELECT MEXER FROM CADCLI)");
  EXPECT_TRUE(r.selectsAll);
}

TEST(SqlReads, KnowsWhichRelationsAJoinTies) {
  const SqlReads r = scan(QStringLiteral(
      "SELECT P.FICHA FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA, DESPES Q WHERE Q.PKEMP = P.PKEMP "
      "AND P.DATAE < ?"),
                          {SqlValue("2024-02-01")});
  ASSERT_EQ(r.sources.size(), 3);
  EXPECT_EQ(r.sources[0].joins, (QList<SqlJoin>{{"FICHA", 1, "FICHA"}, {"PKEMP", 2, "PKEMP"}}));
  EXPECT_EQ(r.sources[1].joins, (QList<SqlJoin>{{"FICHA", 0, "FICHA"}}));
  EXPECT_EQ(conditions(r.sources[0]), QStringList{"DATAE < 2024-02-01"});
  EXPECT_TRUE(conditions(r.sources[1]).isEmpty());

  // A sub-query tied to the row around it.
  const SqlReads c = scan(QStringLiteral(
      "SELECT D.FICHA, (SELECT FIRST 1 P.PKEMP FROM DESPES P WHERE P.FICHA = D.FICHA) FROM DESDIS D WHERE D.EMPRESA = 1"));
  ASSERT_EQ(c.sources.size(), 2);
  EXPECT_EQ(c.sources[0].name, "DESDIS");
  EXPECT_EQ(c.sources[1].joins, (QList<SqlJoin>{{"FICHA", 0, "FICHA"}}));
}

TEST(SqlReads, TellsWhereEachColumnOfASelectComesFrom) {
  // As a view's body: each branch of the union gives its own source for a column.
  const SqlReads r = scan(QStringLiteral(
      "SELECT S.PKEMP, S.DATAE AS DATA, COALESCE(S.FICHA, 0) FROM DESPES S UNION ALL "
      "SELECT DISTINCT P.PKEMP, DATAE DATA, 0 FROM DESPES P"));
  ASSERT_EQ(r.selects.size(), 2);
  EXPECT_EQ(r.selects[0].items, (QList<std::pair<int, QString>>{{0, "PKEMP"}, {0, "DATAE"}, {-1, ""}}));
  EXPECT_EQ(r.selects[1].items, (QList<std::pair<int, QString>>{{1, "PKEMP"}, {1, "DATAE"}, {-1, ""}}));
}

TEST(SqlReads, AGroupedExtremeReadsItsRows) {
  const SqlReads r = scan(QStringLiteral("SELECT MAX(DATAE) FROM DESPES GROUP BY FICHA"));
  ASSERT_EQ(r.sources.size(), 1);
  EXPECT_FALSE(r.sources[0].extremeOnly);
}

}  // namespace
