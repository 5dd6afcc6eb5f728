/*
 * Tests the pension-fund annexes: the helpers that indent account names, the revenue and expense
 * statement TdmFunPrev_I, and the follow-up TdmFunPrev_II built from journal entries. Each fixture
 * inserts its rows in SetUp. Each test sets DTAINICIO and DTAFIM, prints through imprime, and
 * looks for whole printed lines with the period and year amounts side by side.
 */
#include "reports/annexes/pension_fund.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

TEST(PensionFundNames, IndentedByTheLevelOfTheCode) {
  const std::tuple<const char*, const char*> receitas[] = {
      {"1000.00.00", "X"}, {"1200.00.00", "  X"}, {"1210.00.00", "    X"}, {"1210.29.00", "      X"},
      {"1210.29.01", "        X"}, {"1321.00.00", "    X (Rend. Aplicação)"}};
  // The account code is streamed into the failure message so a wrong indent names its code.
  for (const auto& [conta, nome] : receitas)
    EXPECT_EQ(nomeDaReceita(QString::fromLatin1(conta), QStringLiteral("X")), QString::fromUtf8(nome)) << conta;
  const std::tuple<const char*, const char*> despesas[] = {
      {"3.0.00.00", "X"}, {"3.1.00.00", "  X"}, {"3.1.90.00", "    X"}, {"3.1.90.01", "      X"}};
  for (const auto& [conta, nome] : despesas)
    EXPECT_EQ(nomeDaDespesa(QString::fromLatin1(conta), QStringLiteral("X")), QString::fromUtf8(nome)) << conta;
}

// The fund's contributions (one before the period), its investment income, and the same
// revenue code on a ficha that is not the fund's; pensions and a benefit the total leaves
// out.
class PensionFundTest : public ReportsTest {
 protected:
  // Fichas 1 and 2 are the fund's ('PR'). Ficha 3 shares ficha 1's revenue code but is 'FM', so
  // its 999 must not count. Ficha 1's 200 in February counts only in the year column, and its 888
  // in April counts in neither.
  void SetUp() override {
    ReportsTest::SetUp();
    for (const char* s : {
             "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1000.00.00', 'RECEITAS CORRENTES')",
             "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1210.29.01', 'CONTRIBUICAO PATRONAL')",
             "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1321.00.00', 'REMUNERACAO DE DEPOSITOS')",
             "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (1, '1210.29.01.01', 'PR')",
             "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (2, '1321.00.11.01', 'PR')",
             "INSERT INTO RECDIS (FICHA, CODRE, TIPO) VALUES (3, '1210.29.01.01', 'FM')",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2024-03-01', 500)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2024-02-10', 200)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (3, 2, '2024-03-20', 30)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (4, 3, '2024-03-05', 999)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (5, 1, '2024-04-01', 888)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, TIPO, DOTAC) VALUES (10, 1, '3.1.90.01.00', 'PR', 0)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, TIPO, DOTAC) VALUES (11, 1, '3.1.90.05.00', 'PR', 0)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, 1, 10, '2024-03-31', 1000)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (2, 2, 11, '2024-03-10', 50)",
         })
      sql(QString::fromUtf8(s));
  }
};

TEST_F(PensionFundTest, EveryLineWithThePeriodAndTheYearAndTheTotalsAsListed) {
  TdmFunPrev_I m;
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.DTAFIM = QStringLiteral("31.03.2024");
  imprime(m);
  const QStringList l = linhas();
  ASSERT_FALSE(paginas.isEmpty());
  // The row counts are fixed, 23 and 18, whatever the data holds. Lines without movement still
  // print, as 1910.00.00 does with zeros.
  EXPECT_EQ(m.receitas().rows.size(), 23);
  EXPECT_EQ(m.despesas().rows.size(), 18);
  const QStringList esperadas{
      "1000.00.00 RECEITAS CORRENTES 530,00 730,00",
      "1210.29.01 CONTRIBUICAO PATRONAL 500,00 700,00",
      "1321.00.00 REMUNERACAO DE DEPOSITOS (Rend. Aplicação) 30,00 30,00",
      "1910.00.00 0,00 0,00",  // a code missing from the names prints none
      "TOTAL 530,00 730,00",
      "3.0.00.00 1.050,00 1.050,00",
      "3.1.90.05 50,00 50,00",
      "TOTAL 1.000,00 1.000,00",  // the total's list leaves 3.1.90.05 out
  };
  // A missing line is reported together with the full printout.
  for (const QString& e : esperadas) EXPECT_TRUE(l.contains(e)) << e.toStdString() << "\n" << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("01/03/2024 até 31/03/2024")));
}

// A line's name is the first one the table holds under the line's code: a deeper code that
// shares the first characters and comes later does not replace it, nor does a shorter code.
TEST_F(PensionFundTest, ALinesNameIsTheFirstUnderItsCode) {
  for (const char* s : {
           "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1210.29.01.01', 'CONTRIBUICAO PATRONAL - ATIVOS')",
           "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1321', 'REMUNERACAO SEM NIVEL')",
           "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.01.01', 'APOSENTADORIAS - RPPS')",
           "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.01.00', 'APOSENTADORIAS')",
       })
    sql(QString::fromUtf8(s));
  // The same March period as the test above, so the amounts match and only the names are under
  // test.
  TdmFunPrev_I m;
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.DTAFIM = QStringLiteral("31.03.2024");
  imprime(m);
  const QStringList l = linhas();
  for (const char* e : {"1210.29.01 CONTRIBUICAO PATRONAL 500,00 700,00",
                        "1321.00.00 REMUNERACAO DE DEPOSITOS (Rend. Aplicação) 30,00 30,00",
                        "3.1.90.01 APOSENTADORIAS - RPPS 1.000,00 1.000,00"})
    EXPECT_TRUE(l.contains(QString::fromUtf8(e))) << e << "\n" << l.join('\n').toStdString();
}

}  // namespace
}  // namespace murav::reports

namespace murav::reports {
namespace {

// A bank account with movement before and in the period, a supplier liability, an
// uncovered-liability entry, an increase and a decrease; no result entry.
class PensionFundFollowUpTest : public testing::ReportsTest {
 protected:
  // Twelve chart accounts across three levels of each of four groups, plus eight journal entries.
  // One entry is in February, for the year column, and one in April, which no column counts.
  void SetUp() override {
    ReportsTest::SetUp();
    for (const char* s : {"310000 ATIVO", "311000 DISPONIVEL", "311100 BANCOS", "320000 PASSIVO", "321000 CIRCULANTE",
                          "321100 FORNECEDORES", "410000 VARIACOES ATIVAS", "411000 RECEITAS", "411100 CONTRIBUICOES",
                          "420000 VARIACOES PASSIVAS", "421000 DESPESAS", "421100 BENEFICIOS"}) {
      // Each string is a six-digit code, a space and the title: left(6) takes the code and mid(7)
      // skips the space.
      const QString t = QString::fromLatin1(s);
      sql(QStringLiteral("INSERT INTO CONPLA (BALCO, TITCO) VALUES ('%1', '%2')").arg(t.left(6), t.mid(7)));
    }
    for (const char* s : {
             "(1, '2024-02-10', '311101', 'BANCO CONTA MOVIMENTO', 1000, 0)",
             "(2, '2024-03-05', '311101', 'BANCO CONTA MOVIMENTO', 500, 0)",
             "(3, '2024-03-06', '311101', 'BANCO CONTA MOVIMENTO', 0, 200)",
             "(4, '2024-03-07', '321101', 'FORNECEDORES A PAGAR', 0, 400)",
             "(5, '2024-03-08', '391101', 'PATRIMONIO', 150, 0)",
             "(6, '2024-03-09', '411101', 'CONTRIBUICOES DO MES', 0, 900)",
             "(7, '2024-03-10', '421101', 'APOSENTADORIAS', 250, 0)",
             "(8, '2024-04-10', '311101', 'BANCO CONTA MOVIMENTO', 7777, 0)",
         })
      sql(QStringLiteral("INSERT INTO CONDIA (NLANC, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES %1").arg(QString::fromLatin1(s)));
  }
};

// Bank 311101 in the period is 500 - 200 = 300 debit, and in the year 1.000 + 500 - 200 = 1.300.
// The SOMA adds only 310000 and the closing 391101: 300 + 150 = 450, and 1.300 + 150 = 1.450 for
// the year.
TEST_F(PensionFundFollowUpTest, EachPartWithItsLevelsClosingLineAndSums) {
  TdmFunPrev_II m;
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.DTAFIM = QStringLiteral("31.03.2024");
  imprime(m);
  const QStringList l = linhas();
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  // Credits of the variation accounts print as negatives in the first column and debits as
  // negatives in the second: 900 credited on 411101 shows as -900,00, and 250 debited on 421101 as
  // -250,00.
  const QStringList esperadas{
      "ATIVO",
      "310000 ATIVO 300,00 0,00 1.300,00 0,00",
      "311100 BANCOS 300,00 0,00 1.300,00 0,00",
      "311101 BANCO CONTA MOVIMENTO 300,00 0,00 1.300,00 0,00",
      "391101 PASSIVO REAL DESCOBERTO 150,00 0,00 150,00 0,00",
      "PASSIVO",
      "320000 PASSIVO 0,00 400,00 0,00 400,00",
      "SOMA: 450,00 400,00 1.450,00 400,00",  // first-level accounts and the closing line only
      "VARIAÇÕES PATRIMONIAIS",
      "410000 VARIACOES ATIVAS -900,00 0,00 -900,00 0,00",
      "421101 APOSENTADORIAS 0,00 -250,00 0,00 -250,00",
      "491101 RESULTADO PATRIMONIAL (Superávit) 0,00 0,00 0,00 0,00",  // no result: a zero surplus
      "SOMA: -900,00 -250,00 -900,00 -250,00",
  };
  // Each line is searched from where the previous one was found, so the list must appear in this
  // order. When a line is missing, the search start does not move, so the later lines are still
  // checked.
  qsizetype onde = 0;
  for (const QString& e : esperadas) {
    const qsizetype i = l.indexOf(e, onde);
    EXPECT_GE(i, onde) << e.toStdString() << "\n" << l.join('\n').toStdString();
    if (i >= 0) onde = i;
  }
  // The closing account nets to a debit of 150,00 here, and only the uncovered-liability title is
  // expected.
  EXPECT_FALSE(l.contains(QStringLiteral("ATIVO REAL LÍQUIDO")));
  // The 7.777 entry on 10 April falls after the period and after the year's end date.
  EXPECT_TRUE(linhaCom(QStringLiteral("7.777")).isEmpty());
}

// Boundary entries on 311102: 29 February counts in the year only (1). 1 and 31 March count in
// both (20 + 300 = 320). 1 April counts in neither.
TEST_F(PensionFundFollowUpTest, ThePeriodTakesItsFirstAndLastDayAndTheYearEverythingUpToItsEnd) {
  for (const char* s : {
           "(11, '2024-02-29', '311102', 'BANCO APLICACAO', 1, 0)",
           "(12, '2024-03-01', '311102', 'BANCO APLICACAO', 20, 0)",
           "(13, '2024-03-31', '311102', 'BANCO APLICACAO', 300, 0)",
           "(14, '2024-04-01', '311102', 'BANCO APLICACAO', 4000, 0)",
           "(15, '2024-03-31', '321101', 'FORNECEDORES A PAGAR', 0, 50)",
           "(16, '2024-03-01', '391101', 'PATRIMONIO', 0, 5)",
       })
    sql(QStringLiteral("INSERT INTO CONDIA (NLANC, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES %1").arg(QString::fromLatin1(s)));
  TdmFunPrev_II m;
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.DTAFIM = QStringLiteral("31.03.2024");
  imprime(m);
  const QStringList l = linhas();
  // 310000 becomes 300 + 320 = 620 for the period and 1.300 + 321 = 1.621 for the year. 320000
  // becomes 400 + 50 = 450, and 391101 becomes 150 - 5 = 145.
  for (const char* e : {
           "310000 ATIVO 620,00 0,00 1.621,00 0,00",  // both bank accounts under the prefix
           "311102 BANCO APLICACAO 320,00 0,00 321,00 0,00",
           "320000 PASSIVO 0,00 450,00 0,00 450,00",
           "391101 PASSIVO REAL DESCOBERTO 145,00 0,00 145,00 0,00",  // the closing account alone
       })
    EXPECT_TRUE(l.contains(QString::fromUtf8(e))) << e << "\n" << l.join('\n').toStdString();
  // Had April's 4.000 been counted, 311102's year would read 4.321,00, so no line may contain
  // "4.3".
  EXPECT_TRUE(linhaCom(QStringLiteral("4.3")).isEmpty()) << l.join('\n').toStdString();
}

}  // namespace
}  // namespace murav::reports
