/*
 * Tests the classification engine TPCASP and its helpers over a fake data source. The fake records
 * every SQL text in asked and answers from per-table packets or from a porConsulta hook. The tests
 * cover how classification codes are split and rekeyed to each state's length, how expense and
 * revenue rules are looked up, and how filters are built from the national list.
 */
#include "fake_pcasp_data.h"
#include "pcasp/classificacao.h"
#include "pcasp/pcasp.h"

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::pcasp;
using namespace murav::pcasp::teste;

namespace {

// The national list: rows of category, group, modality, element, breakdown and type.
DataPacket listaNacional(std::initializer_list<std::array<const char16_t*, 6>> linhas) {
  // Columns follow the order of each six-entry row.
  DataPacket p = pacote({"C", "G", "M", "E", "D", "TIPO"}, {});
  for (const auto& l : linhas) p.rows.append({Value(l[0]), Value(l[1]), Value(l[2]), Value(l[3]), Value(l[4]), Value(l[5])});
  return p;
}

// National list queries are told apart by their uf = 'ZZ' condition; hooks answer nullopt for
// every other query.
bool ehListaNacional(const QString& sql) { return sql.contains(QStringLiteral("uf = 'ZZ'")); }

}  // namespace

TEST(TCatec, SplitsAtDotsAndBlanksAndRunsTheRestIntoTheSubBreakdown) {
  // Pieces after the breakdown run together: "02" and "03" become the sub-breakdown "0203", and
  // pontuado re-joins only six parts with dots.
  const TCatec c = TCatec::de(QStringLiteral("3.3.90.30.01.02.03"));
  EXPECT_EQ(c.Subdesdobro, QStringLiteral("0203"));
  EXPECT_EQ(c.pontuado(), QStringLiteral("3.3.90.30.01.0203"));
  EXPECT_EQ(TCatec::de(QStringLiteral("3.3.90.30")).pontuado(), QStringLiteral("3.3.90.30"));
  // Blanks separate parts just like dots, so "3.3 .90 30" still yields 3, 3, 90 and 30.
  const TCatec b = TCatec::de(QStringLiteral("3.3 .90 30"));
  EXPECT_EQ(QStringList({b.Categoria, b.Grupo, b.Modalidade, b.Elemento}), QStringList({"3", "3", "90", "30"}));
  // Empty input gives four empty parts, which join to three dots.
  EXPECT_EQ(TCatec::de(QString()).pontuado(), QStringLiteral("..."));
  // Empty fields are kept in place, and quotes group a field that holds a blank, with the quotes
  // dropped.
  EXPECT_EQ(partesDelimitadas(QStringLiteral("3..9."), u'.'), QStringList({"3", "", "9", ""}));
  EXPECT_EQ(partesDelimitadas(QStringLiteral("\"3 1\".2"), u'.'), QStringList({"3 1", "2"}));
}

TEST(TCatec, TheRulesKeyEndsWithTheSubBreakdownOrTheStatesFiller) {
  const TCatec c = TCatec::de(QStringLiteral("3.3.90.30.01"));
  // Without a sub-breakdown the digits are filled with zeros to each state's length: BA 10, AL 16,
  // RS 14, PR 12; an id outside the list falls back to 10.
  EXPECT_EQ(c.chave(int(TPCASPUF::UfBA)), QStringLiteral("3390300100"));
  EXPECT_EQ(c.chave(int(TPCASPUF::UfAL)), QStringLiteral("3390300100000000"));
  EXPECT_EQ(c.chave(int(TPCASPUF::UfRS)), QStringLiteral("33903001000000"));
  EXPECT_EQ(c.chave(int(TPCASPUF::UfPR)), QStringLiteral("339030010000"));
  EXPECT_EQ(c.chave(-1), QStringLiteral("3390300100"));  // a state outside the list
  // With a sub-breakdown the key is the ten digits ending in it, "339030" + "01" + "07", with no
  // filler even for AL.
  EXPECT_EQ(TCatec::de(QStringLiteral("3.3.90.30.01.07")).chave(int(TPCASPUF::UfAL)), QStringLiteral("3390300107"));
}

TEST(CodigoReceita, KeepsTheLengthOfTheStatesBandOfYears) {
  const QString codre = QStringLiteral("1.1.1.2.50.0.1.01.02.03.04.05.06");  // 20 digits
  struct Caso {
    TPCASPUF uf;
    int ano, tamanho;
  };
  const Caso casos[] = {
      {TPCASPUF::UfSP, 2018, 8},  {TPCASPUF::UfSP, 2019, 10}, {TPCASPUF::UfSP, 2020, 10}, {TPCASPUF::UfSP, 2021, 10},
      {TPCASPUF::UfMS, 2020, 8},  {TPCASPUF::UfMS, 2021, 12}, {TPCASPUF::UfAL, 2017, 16}, {TPCASPUF::UfAL, 2018, 14},
      {TPCASPUF::UfBA, 2017, 8},  {TPCASPUF::UfBA, 2018, 12}, {TPCASPUF::UfMT, 2017, 10}, {TPCASPUF::UfMT, 2018, 14},
      {TPCASPUF::UfPR, 2017, 12}, {TPCASPUF::UfPR, 2022, 14}, {TPCASPUF::UfTO, 2010, 16}, {TPCASPUF::UfTO, 2030, 16},
      {TPCASPUF::UfGO, 2024, 8},  {TPCASPUF::UfPA, 2017, 10}, {TPCASPUF::UfPA, 2024, 10}, {TPCASPUF::UfRO, 2015, 14},
  };
  // Each state and year band keeps a prefix of the 20 digits, for example SP keeps 8 in 2018 and
  // 10 from 2019, and MS goes from 8 in 2020 to 12 in 2021.
  for (const Caso& c : casos)
    EXPECT_EQ(chaveCodigoReceita(codre, int(c.uf), c.ano), QStringLiteral("11125001010203040506").left(c.tamanho))
        << int(c.uf) << " " << c.ano;
  // A state outside the list keeps 8 digits.
  EXPECT_EQ(chaveCodigoReceita(codre, -1, 2024).size(), 8);
}

TEST(BuscaDespesa, RulesOfTheExpenseStandardOrTheEntitysOwnClassificationsInRS) {
  const DataPacket vazio = pacote({"CONTA_VARIACAO", "EMPENHO_DEBITO", "CONTA_COMPETEN", "EMPENHO_CREDITO"}, {});
  const DataPacket proprio = pacote({"CONTA_VARIACAO", "EMPENHO_DEBITO", "CONTA_COMPETEN", "EMPENHO_CREDITO"},
                                    {{Value(u"332110100"), Value(u"/*CONTA*/ LIKE '3%' OR /*CONTA*/ LIKE '4%'"),
                                      Value(u"213110100"), Value(u"/*CONTA*/ = '2'")}});
  for (const char* uf : {"RS", "BA"}) {
    SCOPED_TRACE(uf);
    auto d = data();
    d->tabelas[QStringLiteral("tabcatec")] = vazio;
    d->tabelas[QStringLiteral("tabcatec_sub")] = proprio;
    TPCASP e(QString::fromUtf8(uf), QStringLiteral("2024"), d, -1);
    const DespesaResult r = e.BuscaDespesa(QStringLiteral("3.3.90.30.99"));
    if (QByteArray(uf) == "RS") {
      EXPECT_EQ(r.ContaDebito, QStringLiteral("332110100"));
      EXPECT_EQ(r.FiltroDebito, QStringLiteral("BALCO LIKE '3%' OR BALCO LIKE '4%'"));
      EXPECT_EQ(r.ContaCredito, QStringLiteral("213110100"));
      EXPECT_EQ(r.FiltroCredito, QStringLiteral("BALCO = '2'"));
    } else {
      EXPECT_TRUE(r.ContaDebito.isEmpty() && r.FiltroDebito.isEmpty() && r.ContaCredito.isEmpty() && r.FiltroCredito.isEmpty());
    }
  }
}

TEST(BuscaDespesa, AsksForTheKeyOfTheEntitysStateUnderTheExpenseStandard) {
  // With this configuration row the SC entity asks under SP's standard with a ten-digit key and
  // the engine's year.
  auto d = data({{"SC", "N", "S", "N", "2015"}});
  TPCASP e(QStringLiteral("SC"), QStringLiteral("2024"), d, -1);
  e.BuscaDespesa(QStringLiteral("3.3.90.30.01"));
  EXPECT_TRUE(d->asked.last().contains(QStringLiteral("CATEC = '3390300100'"))) << d->asked.last().toStdString();
  EXPECT_TRUE(d->asked.last().contains(QStringLiteral("uf = 'SP'"))) << d->asked.last().toStdString();
  EXPECT_TRUE(d->asked.last().contains(QStringLiteral("ano = '2024'"))) << d->asked.last().toStdString();
  // A quote in the classification cannot end the literal.
  e.BuscaDespesa(QStringLiteral("3.3.90.30.0'1"));
  // The quote is doubled inside the literal: breakdown "0'1" plus filler "00" gives 3390300''100.
  EXPECT_TRUE(d->asked.last().contains(QStringLiteral("CATEC = '3390300''100'"))) << d->asked.last().toStdString();
}

TEST(BuscaReceita, TheCodeCutToTheStatesLength) {
  auto d = data();
  d->tabelas[QStringLiteral("tabreceita")] =
      pacote({"CONTA_VARIACAO", "FILTRO_VARIACAO", "CONTA_COMPETEN", "FILTRO_COMPETEN"},
             {{Value(u"451110000"), Value(u"/*CONTA*/ LIKE '4%'"), Value(u"112110000"), Value()}});
  TPCASP e(QStringLiteral("MS"), QStringLiteral("2021"), d, -1);
  const ReceitaResult r = e.BuscaReceita(QStringLiteral("1.1.1.2.50.0.1.01.02.03"));
  // MS in 2021 keeps 12 of the code's digits, as in the band table above.
  EXPECT_TRUE(d->asked.last().contains(QStringLiteral("codre = '111250010102'"))) << d->asked.last().toStdString();
  EXPECT_EQ(r.CONTA_BALCO_PATRIM_V, QStringLiteral("451110000"));
  EXPECT_EQ(r.FILTRO_BALCO_PATRIM_V, QStringLiteral("BALCO LIKE '4%'"));
  EXPECT_EQ(r.CONTA_BALCO_PATRIM_C, QStringLiteral("112110000"));
  // A null filter value comes back as an empty string.
  EXPECT_EQ(r.FILTRO_BALCO_PATRIM_C, QString());
}

TEST(CatecNacional, TheMostSpecificLevelTheListHolds) {
  struct Caso {
    const char* uf;  // entity state; its own expense standard
    const char* ano;
    const char* catec;
    const char* desdobro;
    const char* esperado;
  };
  const Caso casos[] = {
      {"BA", "2024", "3.3.90.30", "", " TABCATEC.CATEC LIKE '339030%' "},
      {"BA", "2024", "3.3.90.39", "", " TABCATEC.CATEC LIKE '3390%' "},   // only rows under 3.3.90
      {"BA", "2024", "3.3.50.39", "", " TABCATEC.CATEC LIKE '33%' "},
      {"BA", "2024", "4.4.90.51", "", " TABCATEC.CATEC LIKE '4%' "},
      {"BA", "2024", "5.1.10.10", "", " TABCATEC.CATEC LIKE '-1%' "},     // matches nothing
      {"BA", "2024", "7.1.10.10", "", " TABCATEC.CATEC LIKE '99999999%' "},
      // The state's rules file 3.3.90.94 under group 1.
      {"GO", "2024", "3.3.90.94", "", " TABCATEC.CATEC LIKE '319094%' "},
      // From 2021 some standards also take the indemnity classifications.
      {"PB", "2021", "3.3.20.01.01", "", " (( TABCATEC.CATEC LIKE '33%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "},
      {"PB", "2021", "3.3.20.01", "01", " (( TABCATEC.CATEC LIKE '33%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "},
      {"PB", "2020", "3.3.20.01.01", "", " TABCATEC.CATEC LIKE '33%' "},
      {"BA", "2021", "3.3.20.01.01", "", " TABCATEC.CATEC LIKE '33%' "},
      {"RR", "2021", "3.3.20.03.01", "", " TABCATEC.CATEC LIKE '33%' "},
      {"AL", "2021", "3.3.20.03.07", "", " (( TABCATEC.CATEC LIKE '33%' ) OR (TABCATEC.CATEC LIKE '339098%') OR (TABCATEC.CATEC LIKE '339198%')) "},
      {"SP", "2022", "3.3.90.93.98", "", " (( TABCATEC.CATEC LIKE '3390%' ) OR (TABCATEC.CATEC LIKE '339098%')) "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.uf << " " << c.ano << " " << c.catec);
    auto d = data();
    // Only the national list is answered here; every other query gets the fake's default answer.
    d->porConsulta = [](const QString& sql) -> std::optional<DataPacket> {
      if (!ehListaNacional(sql)) return std::nullopt;
      return listaNacional({{u"3", u"3", u"90", u"30", u"", u"S"},
                            {u"3", u"3", u"90", u"30", u"01", u"A"},
                            {u"3", u"3", u"90", u"00", u"", u"S"},
                            {u"3", u"1", u"90", u"94", u"", u"A"},
                            {u"4", u"1", u"00", u"00", u"", u"S"},
                            {u"9", u"9", u"99", u"99", u"99", u"A"}});
    };
    TPCASP e(QString::fromUtf8(c.uf), QString::fromUtf8(c.ano), d, -1);
    EXPECT_EQ(e.FiltroCatecNacional(QString::fromUtf8(c.catec), QString::fromUtf8(c.desdobro)), QString::fromUtf8(c.esperado));
  }
}

TEST(CatecNacional, WithoutTheLastResortRowCategory7MatchesNothingAndAnEmptyListNoCondition) {
  auto d = data();
  d->porConsulta = [](const QString& sql) -> std::optional<DataPacket> {
    if (!ehListaNacional(sql)) return std::nullopt;
    return listaNacional({{u"3", u"3", u"90", u"30", u"", u"S"}});
  };
  TPCASP e(QStringLiteral("BA"), QStringLiteral("2024"), d, -1);
  // Without the 9.9.99.99.99 row, category 7 gets the '-1' prefix that matches nothing.
  EXPECT_EQ(e.FiltroCatecNacional(QStringLiteral("7.1.10.10"), QString()), QStringLiteral(" TABCATEC.CATEC LIKE '-1%' "));

  auto vazia = data();
  vazia->porConsulta = [](const QString& sql) -> std::optional<DataPacket> {
    if (!ehListaNacional(sql)) return std::nullopt;
    return listaNacional({});
  };
  TPCASP semLista(QStringLiteral("BA"), QStringLiteral("2024"), vazia, -1);
  const qsizetype antes = vazia->asked.size();
  // An empty list gives no condition at all instead of '-1', and reading it again does not query
  // again.
  EXPECT_EQ(semLista.FiltroCatecNacional(QStringLiteral("3.3.90.30"), QString()), QString());
  EXPECT_FALSE(semLista.ExisteCatecNacional(QStringLiteral("3.3.90.30"), false));
  EXPECT_EQ(vazia->asked.size() - antes, 1);  // the list is read once per engine
}

TEST(CatecNacional, ExistsAsSyntheticOrAnalyticRow) {
  auto d = data();
  d->porConsulta = [](const QString& sql) -> std::optional<DataPacket> {
    if (!ehListaNacional(sql)) return std::nullopt;
    return listaNacional({{u"3", u"3", u"90", u"30", u"", u"S"}, {u"3", u"3", u"90", u"30", u"01", u"A"}});
  };
  TPCASP e(QStringLiteral("BA"), QStringLiteral("2024"), d, -1);
  EXPECT_TRUE(e.ExisteCatecNacional(QStringLiteral("3.3.90.30"), false));
  EXPECT_FALSE(e.ExisteCatecNacional(QStringLiteral("3.3.90.30"), true));
  EXPECT_TRUE(e.ExisteCatecNacional(QStringLiteral("3.3.90.30.01"), true));
  EXPECT_TRUE(e.ExisteCatecNacional(QStringLiteral("3.3.90.30.01"), false));
  // A breakdown absent from the list is not found, whichever kind is asked for.
  EXPECT_FALSE(e.ExisteCatecNacional(QStringLiteral("3.3.90.30.02"), false));
}

TEST(CatecNacional, ElementsWhosePostingsTheRulesTest) {
  struct Caso {
    const char* uf;
    const char* ano;
    const char* catec;
    bool esperado;
  };
  const Caso casos[] = {
      {"BA", "2024", "3.3.90.30", true},  {"BA", "2024", "3.3.71.30", false}, {"BA", "2024", "3.3.90.32", false},
      {"MT", "2020", "3.3.90.32", true},  {"MT", "2019", "3.3.90.32", false}, {"MT", "2024", "3.3.71.32", false},
      {"MT", "2024", "3.3.90.30", true},  {"BA", "2024", "3.3.90.39", false},
  };
  for (const Caso& c : casos) {
    TPCASP e(QString::fromUtf8(c.uf), QString::fromUtf8(c.ano), data(), -1);
    EXPECT_EQ(e.TestaElementoCatec(QString::fromUtf8(c.catec)), c.esperado) << c.uf << " " << c.ano << " " << c.catec;
  }
}
