/*
 * These tests build TPCASP from a state code, a year, a fake data source and an entity number,
 * where -1 passes no entity number, and check the answers it derives. They cover which state's
 * standards apply for revenue, expense and the chart, whether PCASP is in use, revenue-code depth,
 * the entity check, input quoting and year parsing, the MG source expression and the state index.
 * The fake source keeps each query text it is asked in `asked`, so tests count and inspect those
 * texts as well as the results.
 */
#include "fake_pcasp_data.h"
#include "pcasp/pcasp.h"

#include "platform/value/errors.h"

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::pcasp;
using namespace murav::pcasp::teste;

// Each case gives a state, a year, an optional rules row and the expected states. For example, PB
// 2014 with row flags N, S, N yields PB revenue, SP expense and a PB chart. BA shows that a
// lower-case "s" still counts for revenue.
TEST(TPCASP, ChoosesTheStandardsByStateYearAndRulesRow) {
  struct Case {
    const char* uf;
    const char* ano;
    // The row's fields are the state, three flags and a first year.
    FakeData::Estado row;  // uf empty: the state has no row
    const char *receita, *despesa, *plano;
    bool planoPadrao;
  };
  const Case cases[] = {
      {"MA", "2019", {}, "SP", "SP", "SP", true},
      {"MA", "2020", {"MA", "S", "S", "S", "2015"}, "MA", "MA", "MA", false},
      {"PE", "2013", {"PE", "S", "N", "N", "2013"}, "SP", "PE", "SP", true},
      {"PB", "2013", {"PB", "N", "N", "N", "2013"}, "SP", "SP", "SP", true},
      {"PB", "2014", {"PB", "N", "S", "N", "2013"}, "PB", "SP", "PB", false},
      {"GO", "2024", {"GO", "S", "S", "S", "2015"}, "SP", "SP", "SP", true},
      {"RS", "2024", {}, "RS", "RS", "RS", false},
      {"SP", "2024", {"SP", "N", "N", "N", "2015"}, "SP", "SP", "SP", false},
      {"BA", "2024", {"BA", "s", "S", "N", "2015"}, "BA", "SP", "BA", false},
  };
  for (const auto& c : cases) {
    QList<FakeData::Estado> rows;
    // An empty state in the case's row means no rows are handed to the data, so the state's lookup
    // finds nothing.
    if (!c.row.uf.isEmpty()) rows.append(c.row);
    TPCASP e(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), data(rows), -1);
    SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
    EXPECT_EQ(e.UFReceita(), QString::fromLatin1(c.receita));
    EXPECT_EQ(e.UFDespesa(), QString::fromLatin1(c.despesa));
    EXPECT_EQ(e.UFPlano(), QString::fromLatin1(c.plano));
    EXPECT_EQ(e.UtilizaPlanoPadrao(), c.planoPadrao);
  }
}

// `asks` is whether the first UtilizaPcasp call issues exactly one query. PA with flag S answers
// true without any query.
TEST(TPCASP, PcaspInUseByFirstYearAndCachedAfterTheFirstQuestion) {
  struct Case {
    const char *uf, *ano, *inicial, *pcasp;
    bool emUso, asks;
  };
  const Case cases[] = {
      {"GO", "2014", "2015", "S", false, true},
      {"GO", "2015", "2015", "S", true, true},
      {"PA", "2014", "2015", "S", true, false},
      {"PA", "2014", "2015", "N", false, true},
      {"AC", "2014", nullptr, "S", true, true},  // no row: an empty first year is below every year
  };
  for (const auto& c : cases) {
    QList<FakeData::Estado> rows;
    // A null `inicial` gives no row for the state, as in the AC case.
    if (c.inicial) rows.append({QString::fromLatin1(c.uf), "N", "N", "N", QString::fromLatin1(c.inicial)});
    auto d = data(rows);
    // The only company row has tax id "1" and the case's pcasp flag.
    d->cadcli = {{QStringLiteral("1"), QString::fromLatin1(c.pcasp)}};
    TPCASP e(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), d, -1);
    // The constructor itself issues queries, so only the growth after this point is counted.
    const qsizetype before = d->asked.size();
    SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
    EXPECT_EQ(e.UtilizaPcasp(), c.emUso);
    EXPECT_EQ(d->asked.size() - before, c.asks ? 1 : 0);
    // A second call must not add a query, because the first answer is cached.
    e.UtilizaPcasp();
    EXPECT_EQ(d->asked.size() - before, c.asks ? 1 : 0);
  }
}

TEST(TPCASP, RevenueCodeDepth) {
  struct Case {
    const char *uf, *ano;
    bool nova;
    int nivel;
  };
  const Case cases[] = {
      {"MS", "2020", true, 8},  {"MS", "2021", true, 10}, {"TO", "2018", false, 11}, {"TO", "2019", true, 11},
      {"SP", "2019", true, 9},  {"SP", "2018", true, 8},  {"AC", "2024", true, 9},   {"RO", "2017", false, 10},
      {"PR", "2017", false, 9}, {"GO", "2017", false, 7}, {"BA", "2018", true, 10},
  };
  for (const auto& c : cases) {
    TPCASP e(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano), data(), -1);
    SCOPED_TRACE(std::string(c.uf) + " " + c.ano);
    EXPECT_EQ(e.NovaEstruturaReceita(), c.nova);
    EXPECT_EQ(e.NivelCodigoReceita(), c.nivel);
  }
}

TEST(TPCASP, RefusesSeveralEntitiesWithoutAnEntityNumber) {
  auto d = data();
  // A second company row with a tax id makes two entities while no entity number is given, so
  // construction must throw.
  d->cadcli.append({QStringLiteral("64318092000054"), QStringLiteral("S")});
  try {
    TPCASP e(QStringLiteral("GO"), QStringLiteral("2024"), d, -1);
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
  }
  // Rows without a tax id do not count; with an entity number nothing is counted and the
  // company queries carry its condition.
  d->cadcli[1][0] = Value();
  EXPECT_NO_THROW(TPCASP(QStringLiteral("GO"), QStringLiteral("2024"), d, -1));
  // Clearing `asked` makes the entity-filtered company query the first text, and its spacing is
  // compared exactly.
  d->asked.clear();
  TPCASP e(QStringLiteral("GO"), QStringLiteral("2024"), d, 0);
  EXPECT_EQ(d->asked.first(), QStringLiteral("select pcasp from cadcli   WHERE DB = 0 "));
}

TEST(TPCASP, StateNameIsQuotedAndYearMustBeANumber) {
  auto d = data();
  // The single quote in the state name must reach the query doubled.
  TPCASP e(QStringLiteral("O'"), QStringLiteral("2024"), d, -1);
  EXPECT_TRUE(d->asked.last().endsWith(QStringLiteral("where uf = 'O'''")));
  // Digits only: a blank or a sign around them is no year, for every operation that reads it.
  for (const char* ano : {"20x4", " 2020", "2020 ", "+2020", "-2020", "", "2 020"})
    EXPECT_THROW(TPCASP(QStringLiteral("GO"), QString::fromLatin1(ano), data(), -1), ConvertError) << '"' << ano << '"';
  try {
    TPCASP(QStringLiteral("GO"), QStringLiteral(" 2020"), data(), -1);
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("' 2020' não é um número inteiro válido"));
  }
  EXPECT_NO_THROW(TPCASP(QStringLiteral("GO"), QStringLiteral("2020"), data(), -1));
}

TEST(TPCASP, MinasGeraisSourceExpression) {
  // The setter is static and shared by every instance, so it is reset to empty at the end to avoid
  // leaking into other tests.
  TPCASP::setCnpjFonteAntigaMG(QStringLiteral("58207316000058"));
  EXPECT_EQ(TPCASP(QStringLiteral("MG"), QStringLiteral("2017"), data(), -1).FiltroFonte(),
            QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo "));
  EXPECT_TRUE(TPCASP(QStringLiteral("MG"), QStringLiteral("2018"), data(), -1)
                  .FiltroFonte()
                  .startsWith(QStringLiteral("SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo")));
  // States other than MG get an empty expression.
  EXPECT_TRUE(TPCASP(QStringLiteral("GO"), QStringLiteral("2017"), data(), -1).FiltroFonte().isEmpty());
  TPCASP::setCnpjFonteAntigaMG(QString());
}

// The index follows the alphabetical order of the 27 states, ignores letter case, and returns -1
// for an unknown code.
TEST(TPCASP, StateIndex) {
  EXPECT_EQ(IndiceUF(QStringLiteral("AC")), 0);
  EXPECT_EQ(IndiceUF(QStringLiteral("to")), 26);
  EXPECT_EQ(IndiceUF(QStringLiteral("XX")), -1);
  EXPECT_EQ(IndiceUF(QStringLiteral("SP")), int(TPCASPUF::UfSP));
}
