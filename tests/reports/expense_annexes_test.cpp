#include "reports/annexes/expense_annexes.h"
#include "reports/annexes/expense_measures.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// One unit of one organ with four fichas, March as the chosen month:
// - ficha 1, consumables (3.3.90.30), appropriation 10.000,00: +1.000,00 in February,
//   -500,00 and +300,00 in March; commitment 1 of 3.000,00 in February liquidated by two
//   sub-commitments (1.000,00 in February, paid then; 1.500,00 in March, 1.200,00 of it
//   paid in March); commitment 2 of 800,00 in March, liquidated and paid directly; an
//   annulment of -200,00 in March;
// - ficha 2, services (3.3.90.39), 5.000,00, -200,00 in January, a reservation of 400,00;
// - ficha 3, extra-budget, without a functional code: left out everywhere;
// - ficha 4, consumables of another action, 2.000,00 and no movement.
class ExpenseAnnexTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                       "PRE = 'CONTADOR', TESN = 'CARLA TESOUREIRA'"));
    for (const char* s : {
             "INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'PODER EXECUTIVO')",
             "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'SECRETARIA DE FINANÇAS')",
             "INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('02001', '01', '02', '01', "
             "'DEPARTAMENTO DE CONTABILIDADE')",
             "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2001', 'MANUTENÇÃO DA CONTABILIDADE')",
             "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2002', 'MANUTENÇÃO DO ALMOXARIFADO')",
             "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.30', 'MATERIAL DE CONSUMO')",
             "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.39', 'OUTROS SERVIÇOS DE TERCEIROS')",
         })
      sql(QString::fromUtf8(s));
    const auto ficha = [this](int n, const char* projativ, const char* cfpro, const char* catec, const char* dotac,
                              const char* extra) {
      sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
                         "PROGRAMA, PROJATIV, CFPRO, CATEC, DOTAC, EXTRA) VALUES (%1, 1, '02001', '01', '02', '01', "
                         "'04', '123', '0002', '%2', %3, '%4', %5, '%6')")
              .arg(n)
              .arg(QString::fromLatin1(projativ), cfpro ? QStringLiteral("'%1'").arg(QString::fromLatin1(cfpro)) : QStringLiteral("NULL"),
                   QString::fromLatin1(catec), QString::fromLatin1(dotac), QString::fromLatin1(extra)));
    };
    ficha(1, "2001", "04.123.0002.2001.0000", "3.3.90.30", "10000", "N");
    ficha(2, "2001", "04.123.0002.2001.0000", "3.3.90.39", "5000", "N");
    ficha(3, "2001", nullptr, "3.3.90.30", "999", "S");
    ficha(4, "2002", "04.123.0002.2002.0000", "3.3.90.30", "2000", "N");
    for (const char* s : {
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (1, 1, 1000, '2024-02-10')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (2, 1, -500, '2024-03-05')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (3, 1, 300, '2024-03-20')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (4, 2, -200, '2024-01-15')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (5, 3, 50, '2024-03-15')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (6, 1, 7777, '2024-04-01')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM) VALUES (1, 1, 1, '2024-02-01', 3000, "
             "'OR', 1)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (1, 1, '2024-02-10', 1000, 1000, "
             "'2024-02-15')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (1, 2, '2024-03-10', 1500, 1200, "
             "'2024-03-12')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM, DTLIQ, VAPAG, DTPAG) VALUES (2, 2, 1, "
             "'2024-03-03', 800, 'OR', 0, '2024-03-04', 800, '2024-03-06')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (3, 3, 1, '2024-03-15', -200, 'AN')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (4, 4, 2, '2024-03-20', 400, 'RD')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM, VAPAG, DTPAG) VALUES (5, 5, 3, "
             "'2024-03-02', 90, 'OR', 0, 90, '2024-03-02')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (6, 6, 1, '2024-04-02', 6666, 'OR')",
         })
      sql(QString::fromUtf8(s));
  }
  template <class Anexo>
  QStringList imprimeMarco() {
    Anexo m;
    m.FormTag = 3;
    m.mes = QStringLiteral("Março");
    imprime(m);
    return linhas();
  }
  // The lines from the one that holds `texto` on, `n` of them.
  QStringList aPartirDe(const QString& texto, int n) const {
    const QStringList l = linhas();
    for (qsizetype i = 0; i < l.size(); ++i) {
      if (l[i].contains(texto)) return l.mid(i, n);
    }
    return {};
  }
};

TEST_F(ExpenseAnnexTest, ByCategoryTheUnitsRowsCountCommitmentsAndPaymentsAndLeaveReservationsApart) {
  const QStringList l = imprimeMarco<TdmAnexo_V>();
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("DEMONSTRATIVO DA DESPESA REALIZADA POR CATEGORIA ECONOMICA")));
  EXPECT_TRUE(l.contains(QStringLiteral("Março/2024")));
  EXPECT_EQ(aPartirDe(QStringLiteral("PODER EXECUTIVO"), 3),
            (QStringList{"01 PODER EXECUTIVO", "0102 SECRETARIA DE FINANÇAS", "02001 DEPARTAMENTO DE CONTABILIDADE"}));
  // The extra-budget ficha's 999,00 is not in the consumables' appropriation.
  EXPECT_EQ(aPartirDe(QStringLiteral("MATERIAL DE CONSUMO"), 2),
            (QStringList{"3.3.90.30 MATERIAL DE CONSUMO 12.800,00 600,00 3.600,00 9.200,00", "2.000,00 3.000,00"}));
  EXPECT_EQ(aPartirDe(QStringLiteral("OUTROS SERVIÇOS"), 2),
            (QStringList{"3.3.90.39 OUTROS SERVIÇOS DE TERCEIROS 4.800,00 4.800,00", "400,00"}));
  EXPECT_EQ(aPartirDe(QStringLiteral("Total Unidade"), 2),
            (QStringList{"Total Unidade 17.600,00 600,00 3.600,00 14.000,00", "2.000,00 3.000,00 400,00"}));
  EXPECT_EQ(aPartirDe(QStringLiteral("TOTAL GERAL"), 2),
            (QStringList{"TOTAL GERAL 17.600,00 600,00 3.600,00 14.000,00", "2.000,00 3.000,00 400,00"}));
  EXPECT_TRUE(l.contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
}

// A commitment is the reservation's when a reservation carries its number, whatever the
// reservation's month or ficha; a number no reservation carries, or none at all, keeps it.
TEST_F(ExpenseAnnexTest, ByCategoryACommitmentOfAReservedNumberIsLeftOut) {
  for (const char* s : {
           // number 4 is the fixture's reservation (services)
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (30, 4, 1, '2024-03-10', 250, 'OR')",
           // number 7 reserved only in April, after the month
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (31, 7, 1, '2024-03-11', 100, 'OR')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (32, 7, 1, '2024-04-01', 100, 'RD')",
           // number 8 reserved on the extra-budget ficha
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (33, 8, 3, '2024-01-05', 123, 'RD')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (34, 8, 2, '2024-02-05', 123, 'OR')",
           // number 9: no reservation
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (35, 9, 1, '2024-03-31', 70, 'OR')",
           // no number: a reservation and a commitment, neither the other's
           "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, TPEM) VALUES (36, 2, '2024-03-01', 30, 'RD')",
           "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, TPEM) VALUES (37, 2, '2024-03-01', 50, 'OR')",
       })
    sql(QString::fromUtf8(s));
  const QStringList l = imprimeMarco<TdmAnexo_V>();
  EXPECT_EQ(aPartirDe(QStringLiteral("MATERIAL DE CONSUMO"), 2),
            (QStringList{"3.3.90.30 MATERIAL DE CONSUMO 12.800,00 670,00 3.670,00 9.130,00", "2.000,00 3.000,00"}))
      << l.join('\n').toStdString();
  EXPECT_EQ(aPartirDe(QStringLiteral("OUTROS SERVIÇOS"), 2),
            (QStringList{"3.3.90.39 OUTROS SERVIÇOS DE TERCEIROS 4.800,00 50,00 50,00 4.750,00", "430,00"}));
  EXPECT_EQ(aPartirDe(QStringLiteral("TOTAL GERAL"), 2),
            (QStringList{"TOTAL GERAL 17.600,00 720,00 3.720,00 13.880,00", "2.000,00 3.000,00 430,00"}));
}

// Each amount counts by its own month (the chosen month's last day in, the next month's first
// day out) and by its ficha's kind: a ficha with no EXTRA mark counts its commitments and
// reservations but not its payments, which count only on fichas marked 'N'; a commitment is
// paid whole on its own row only with SUBEM 0 (not null), whatever its amount, and its
// liquidations pay by their own dates.
TEST_F(ExpenseAnnexTest, ByCategoryEachAmountCountsByItsOwnMonthAndItsFichasKind) {
  for (const char* s : {
           "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.33', 'PASSAGENS E LOCOMOÇÃO')",
           "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.3.90.36', 'SERVIÇOS DE PESSOA FÍSICA')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, CFPRO, CATEC, DOTAC, EXTRA) "
           "VALUES (7, 1, '02001', '01', '02', '01', '04', '04.123.0002.2001.0000', '3.3.90.36', 1000, NULL)",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, CFPRO, CATEC, DOTAC, EXTRA) "
           "VALUES (8, 1, '02001', '01', '02', '01', '04', '04.123.0002.2001.0000', '3.3.90.33', 3000, 'N')",
           // ficha 7, no mark: commitments and a reservation count, no payment does
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM, VAPAG, DTPAG) VALUES (40, 40, 7, "
           "'2024-03-01', 100, 'OR', 0, 100, '2024-03-01')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM) VALUES (41, 41, 7, '2024-02-29', 200, "
           "'OR', 1)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (41, 1, '2024-03-01', 150, 150, "
           "'2024-03-31')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (42, 42, 7, '2024-03-31', 50, 'RD')",
           // ficha 8, 'N': paid on the month's last day without SUBEM, so not paid whole
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, VAPAG, DTPAG) VALUES (43, 43, 8, "
           "'2024-03-31', 500, 'OR', 500, '2024-03-31')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM, VAPAG, DTPAG) VALUES (44, 44, 8, "
           "'2024-04-01', 700, 'OR', 0, 700, '2024-04-01')",
           // liquidations paid on the month's last day, the next month's first, never, in February
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM) VALUES (45, 45, 8, '2024-02-29', 300, "
           "'OR', 4)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (45, 1, '2024-03-01', 120, 120, "
           "'2024-03-31')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (45, 2, '2024-03-01', 80, 80, "
           "'2024-04-01')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG) VALUES (45, 3, '2024-03-01', 60, 60)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (45, 4, '2024-02-01', 30, 30, "
           "'2024-02-29')",
           // an amount paid on a commitment without an amount; a commitment of 0
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, SUBEM, VAPAG, DTPAG) VALUES (46, 46, 8, "
           "'2024-03-05', 'OR', 0, 40, '2024-03-05')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM) VALUES (47, 47, 8, '2024-03-06', 0, 'OR')",
       })
    sql(QString::fromUtf8(s));
  const QStringList l = imprimeMarco<TdmAnexo_V>();
  EXPECT_EQ(aPartirDe(QStringLiteral("PASSAGENS"), 2),
            (QStringList{"3.3.90.33 PASSAGENS E LOCOMOÇÃO 3.000,00 500,00 800,00 2.200,00", "160,00 190,00"}))
      << l.join('\n').toStdString();
  EXPECT_EQ(aPartirDe(QStringLiteral("PESSOA FÍSICA"), 2),
            (QStringList{"3.3.90.36 SERVIÇOS DE PESSOA FÍSICA 1.000,00 100,00 300,00 700,00", "50,00"}));
  EXPECT_EQ(aPartirDe(QStringLiteral("TOTAL GERAL"), 2),
            (QStringList{"TOTAL GERAL 21.600,00 1.200,00 4.700,00 16.900,00", "2.160,00 3.190,00 450,00"}));
}

TEST_F(ExpenseAnnexTest, TheExpenseTrialBalanceShowsEachFichasMonthAndYear) {
  const QStringList l = imprimeMarco<TdmAnexo_VI>();
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("BALANCETE DA DESPESA")));
  EXPECT_TRUE(l.contains(QStringLiteral("04.123.0002.2001.0000 MANUTENÇÃO DA CONTABILIDADE")));
  // Ficha 1: changes of the month in their columns, February's only in the total credit;
  // a month's liquidation of 2.300,00 less 2.000,00 paid leaves 300,00; the annulment
  // reduces the year's balance to pay: 3.800,00 - 200,00 - 3.000,00.
  EXPECT_EQ(aPartirDe(QStringLiteral("1 10.000,00"), 3),
            (QStringList{"1 10.000,00 300,00 -500,00 10.800,00 7.200,00", "800,00 2.300,00 -200,00 2.000,00 300,00",
                         "3.800,00 3.300,00 -200,00 3.000,00 600,00"}))
      << l.join('\n').toStdString();
  // Ficha 2 liquidated nothing this month: nothing to pay of the month.
  EXPECT_EQ(aPartirDe(QStringLiteral("2 5.000,00"), 3),
            (QStringList{"2 5.000,00 4.800,00 4.400,00", "400,00 0,00 0,00 0,00", "400,00 0,00 0,00 400,00"}));
  // Ficha 4 has no movement: its appropriation, the rest blank or zero.
  EXPECT_EQ(aPartirDe(QStringLiteral("4 2.000,00"), 1), QStringList{"4 2.000,00 2.000,00 2.000,00"});
  EXPECT_EQ(aPartirDe(QStringLiteral("TOTAIS"), 3),
            (QStringList{"TOTAIS 17.000,00 300,00 -500,00 17.600,00 13.600,00",
                         "1.200,00 2.300,00 -200,00 2.000,00 300,00", "4.200,00 3.300,00 -200,00 3.000,00 1.000,00"}));
  EXPECT_EQ(aPartirDe(QStringLiteral("TOTAL GERAL"), 1),
            QStringList{"TOTAL GERAL 17.000,00 300,00 -500,00 17.600,00 13.600,00"});
  EXPECT_TRUE(aPartirDe(QStringLiteral("3 999,00"), 1).isEmpty());
}

TEST_F(ExpenseAnnexTest, TheEvolutionAnnexShowsChangesCommitmentsAndPaymentsPerFicha) {
  const QStringList l = imprimeMarco<TdmAnexo_XI>();
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("DEMONSTRATIVO DA EVOLUÇÃO E EXECUÇÃO ORÇAMENTÁRIA")));
  EXPECT_EQ(aPartirDe(QStringLiteral("04 0002 2001 3.3.90.30"), 1),
            QStringList{"04 0002 2001 3.3.90.30 10.000,00 -200,00 800,00 10.800,00 600,00 3.600,00 7.200,00 2.000,00 "
                        "3.000,00 600,00"})
      << l.join('\n').toStdString();
  EXPECT_EQ(aPartirDe(QStringLiteral("04 0002 2001 3.3.90.39"), 1),
            QStringList{"04 0002 2001 3.3.90.39 5.000,00 -200,00 4.800,00 400,00 400,00 4.400,00 400,00"});
  EXPECT_EQ(aPartirDe(QStringLiteral("04 0002 2002 3.3.90.30"), 1),
            QStringList{"04 0002 2002 3.3.90.30 2.000,00 0,00 2.000,00 2.000,00 0,00"});
  EXPECT_EQ(aPartirDe(QStringLiteral("TOTAIS"), 1),
            QStringList{"TOTAIS 17.000,00 -200,00 600,00 17.600,00 1.000,00 4.000,00 13.600,00 2.000,00 3.000,00 "
                        "1.000,00"});
  EXPECT_EQ(aPartirDe(QStringLiteral("TOTAL GERAL"), 1),
            QStringList{"TOTAL GERAL 17.000,00 -200,00 600,00 17.600,00 1.000,00 4.000,00 13.600,00 2.000,00 "
                        "3.000,00 1.000,00"});
  // The place and date, then two signatures.
  EXPECT_FALSE(aPartirDe(QStringLiteral("SÃO TIBÚRCIO DO SERTÃO"), 1).isEmpty());
  EXPECT_TRUE(linhaCom(QStringLiteral("BRUNO CONTADOR")).endsWith(QStringLiteral("BRUNO CONTADOR ANA PREFEITA")));
}

// Each amount takes only the rows its own conditions admit, tested on the row, on its ficha
// and, for a liquidation, on its commitment; a sum of rows whose amounts are null or cancel
// out prints 0,00 where no row at all leaves the column blank. Two fichas of a new action:
// - ficha 8, no EXTRA mark: a commitment of 100,00 on the month's last day, liquidated whole
//   then (its sub-commitment of 40,00 is no liquidation of its own) and paid then;
// - ficha 9, marked 'N': changes of +100,00 and -100,00 on the month's first and last day,
//   a commitment without an amount, liquidated by 10,00 on the month's last day (paid without
//   an amount) and by 25,00 paid on the next month's first; ficha 8 gains 50,00 then.
TEST_F(ExpenseAnnexTest, EachAmountTakesTheRowsItsRowFichaAndCommitmentAdmitNullApartFromZero) {
  for (const char* s : {
           "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2005', 'MANUTENÇÃO DA FROTA')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
           "CFPRO, CATEC, DOTAC, EXTRA) VALUES (8, 1, '02001', '01', '02', '01', '04', '123', '0002', '2005', "
           "'04.123.0002.2005.0000', '3.3.90.30', 1000, NULL)",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
           "CFPRO, CATEC, DOTAC, EXTRA) VALUES (9, 1, '02001', '01', '02', '01', '04', '123', '0002', '2005', "
           "'04.123.0002.2005.0000', '3.3.90.39', 1000, 'N')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, DTLIQ, VAPAG, DTPAG) VALUES (30, 30, 8, "
           "'2024-03-31', 100, 'OR', '2024-03-31', 100, '2024-03-31')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (30, 1, '2024-03-01', 40, 40, "
           "'2024-03-31')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM) VALUES (31, 31, 9, '2024-03-01', NULL, "
           "'OR', 2)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (31, 1, '2024-04-01', 25, 25, "
           "'2024-04-01')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (31, 2, '2024-03-31', 10, NULL, "
           "'2024-03-31')",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (30, 9, 100, '2024-03-01')",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (31, 9, -100, '2024-03-31')",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (32, 8, 50, '2024-04-01')",
       })
    sql(QString::fromUtf8(s));
  // The trial balance: ficha 8's liquidation is its own row's, its payments count nowhere
  // (neither a commitment paid whole nor a ficha marked 'N'); ficha 9's liquidation of the
  // month counts, its payment without an amount makes the month's payments 0,00.
  const QStringList balancete = imprimeMarco<TdmAnexo_VI>();
  EXPECT_EQ(aPartirDe(QStringLiteral("8 1.000,00"), 3),
            (QStringList{"8 1.000,00 1.000,00 900,00", "100,00 100,00 0,00 100,00", "100,00 100,00 0,00 100,00"}))
      << balancete.join('\n').toStdString();
  EXPECT_EQ(aPartirDe(QStringLiteral("9 1.000,00"), 3),
            (QStringList{"9 1.000,00 100,00 -100,00 1.000,00 1.000,00", "10,00 0,00 10,00", "10,00 0,00 0,00"}))
      << balancete.join('\n').toStdString();
  // The evolution: ficha 8 pays nothing (no mark 'N' is no budget mark either); ficha 9's
  // changes, commitment and payments of the month are there, at 0,00.
  const QStringList evolucao = imprimeMarco<TdmAnexo_XI>();
  EXPECT_EQ(aPartirDe(QStringLiteral("04 0002 2005 3.3.90.30"), 1),
            QStringList{"04 0002 2005 3.3.90.30 1.000,00 0,00 1.000,00 100,00 100,00 900,00 100,00"})
      << evolucao.join('\n').toStdString();
  EXPECT_EQ(aPartirDe(QStringLiteral("04 0002 2005 3.3.90.39"), 1),
            QStringList{"04 0002 2005 3.3.90.39 1.000,00 0,00 0,00 1.000,00 0,00 0,00 1.000,00 0,00 0,00 0,00"})
      << evolucao.join('\n').toStdString();
}

// Beside the fichas above: ficha 5, an action's ficha without initial appropriation whose
// supplementation of 600,00 in March is a special credit (a reduction in April falls after
// the period); ficha 6, personnel expense of another organ, 2.000,00 committed and paid in
// February.
class ComparisonAnnexTest : public ExpenseAnnexTest {
 protected:
  void SetUp() override {
    ExpenseAnnexTest::SetUp();
    for (const char* s : {
             "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '03', 'SECRETARIA DE SAÚDE')",
             "INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('03001', '01', '03', '01', "
             "'FUNDO MUNICIPAL DE SAÚDE')",
             "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2003', 'APOIO ADMINISTRATIVO')",
             "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2010', 'MANUTENÇÃO DA SAÚDE')",
             "INSERT INTO TABACAO (ACAO, PROJATIV, NOME) VALUES ('0007', '2003', 'AÇÃO DE TESTE')",
             "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.90.11', 'VENCIMENTOS E VANTAGENS FIXAS')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
             "ACAO, CFPRO, CATEC, DOTAC, EXTRA) VALUES (5, 1, '02001', '01', '02', '01', '04', '123', '0002', '2003', "
             "'0007', '04.123.0002.2003.0007', '3.3.90.30', 0, 'N')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
             "CFPRO, CATEC, DOTAC, EXTRA) VALUES (6, 1, '03001', '01', '03', '01', '10', '301', '0003', '2010', "
             "'10.301.0003.2010.0000', '3.1.90.11', 8000, 'N')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (20, 5, 600, '2024-03-25')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (21, 5, -100, '2024-04-05')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM, VAPAG, DTPAG) VALUES (20, 20, 6, "
             "'2024-02-05', 2000, 'OR', 0, 2000, '2024-02-28')",
         })
      sql(QString::fromUtf8(s));
  }
  // The alterations annex of March: its lines from the first ficha's on are `fichas` and the
  // unit's total; the general total equals the unit's.
  void confereAlteracoesDeMarco(const QStringList& fichas) {
    TdmAnexo_X m;
    m.FormTag = 3;
    m.mes = QStringLiteral("Março");
    imprime(m);
    const QStringList l = linhas();
    EXPECT_TRUE(l.contains(QStringLiteral("SUPLEMENTAÇÕES E REDUÇÕES ORÇAMENTÁRIAS")));
    const QStringList esperadas = fichas + QStringList{QStringLiteral("Total 950,00 1.950,00 500,00 700,00")};
    const qsizetype inicio = l.indexOf(esperadas.first());
    ASSERT_GE(inicio, 0) << l.join('\n').toStdString();
    EXPECT_EQ(l.mid(inicio, esperadas.size()), esperadas);
    EXPECT_EQ(linhaCom(QStringLiteral("TOTAL GERAL")), QStringLiteral("TOTAL GERAL 950,00 1.950,00 500,00 700,00"));
  }
  // The comparison of March, printed; its lines.
  QStringList comparativoDeMarco() {
    TdmAnexo_IX m;
    m.DTAINICIO = QStringLiteral("01.03.2024");
    m.DTAFIM = QStringLiteral("31.03.2024");
    m.mes = QStringLiteral("Março");
    imprime(m);
    return linhas();
  }
  const QStringList fichasDeMarco{
      "1 3.3.90.30 MATERIAL DE CONSUMO 300,00 1.300,00 500,00 500,00",
      "2 3.3.90.39 OUTROS SERVIÇOS DE TERCEIROS 200,00",
      "3 3.3.90.30 MATERIAL DE CONSUMO 50,00 50,00",
      "5 3.3.90.30 MATERIAL DE CONSUMO 600,00 600,00",
  };
};

TEST_F(ComparisonAnnexTest, TheComparisonSplitsBudgetFromSpecialCreditsUpToThePeriodsEnd) {
  const QStringList l = comparativoDeMarco();
  EXPECT_TRUE(l.contains(QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA")));
  EXPECT_TRUE(l.contains(QStringLiteral("Março/2024")));
  const QStringList esperadas{
      "01 PODER EXECUTIVO",
      "0102 SECRETARIA DE FINANÇAS",
      "02001 DEPARTAMENTO DE CONTABILIDADE",
      "04.123.0002.2001.0000 MANUTENÇÃO DA CONTABILIDADE",
      "3.3.90.30 MATERIAL DE CONSUMO 10.800,00 10.800,00 3.600,00 7.200,00",
      "3.3.90.39 OUTROS SERVIÇOS DE TERCEIROS 4.800,00 4.800,00 400,00 4.400,00",
      "Total Funcional (Projeto/Atividade) 15.600,00 0,00 15.600,00 4.000,00 11.600,00",
      "04.123.0002.2002.0000 MANUTENÇÃO DO ALMOXARIFADO",
      "3.3.90.30 MATERIAL DE CONSUMO 2.000,00 2.000,00 2.000,00",
      "Total Funcional (Projeto/Atividade) 2.000,00 0,00 2.000,00 0,00 2.000,00",
      "04.123.0002.2003.0007 AÇÃO DE TESTE",
      "3.3.90.30 MATERIAL DE CONSUMO 600,00 600,00 600,00",
      "Total Funcional (Projeto/Atividade) 0,00 600,00 600,00 0,00 600,00",
      "Total Local 17.600,00 600,00 18.200,00 4.000,00 14.200,00",
      "0103 SECRETARIA DE SAÚDE",
      "03001 FUNDO MUNICIPAL DE SAÚDE",
      "10.301.0003.2010.0000 MANUTENÇÃO DA SAÚDE",
      "3.1.90.11 VENCIMENTOS E VANTAGENS FIXAS 8.000,00 8.000,00 2.000,00 6.000,00",
      "Total Funcional (Projeto/Atividade) 8.000,00 0,00 8.000,00 2.000,00 6.000,00",
      "Total Local 8.000,00 0,00 8.000,00 2.000,00 6.000,00",
      "Total Orgão 25.600,00 600,00 26.200,00 6.000,00 20.200,00",
  };
  const qsizetype inicio = l.indexOf(esperadas.first());
  ASSERT_GE(inicio, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(inicio, esperadas.size()), esperadas);
  // Sums of a group print zero; the rows leave a zero blank.
  EXPECT_EQ(linhaCom(QStringLiteral("Total Orçamentário")),
            QStringLiteral("Total Orçamentário 25.600,00 600,00 26.200,00 6.000,00 20.200,00"));
  EXPECT_TRUE(l.contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
}

// The comparison names each code as an equality on its name table's key does: trailing blanks
// do not count, a code that no row has (nor a part of a two-column key) names nothing, a null
// code names nothing, and a name that is null stays blank.
TEST_F(ComparisonAnnexTest, TheComparisonNamesCodesAsTheirTablesKeysMatchThem) {
  for (const char* s : {
           "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '04', 'SECRETARIA DE OBRAS')",
           "INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('04001', '01', '04', '01', "
           "'DEPARTAMENTO DE OBRAS')",
           "INSERT INTO TABPROJATIV (PROJATIV, NOME) VALUES ('2020', NULL)",
           "INSERT INTO TABACAO (ACAO, PROJATIV, NOME) VALUES ('0009', '2020', 'PAVIMENTAÇÃO DE VIAS')",
           "INSERT INTO TABACAO (ACAO, PROJATIV, NOME) VALUES ('0008', '2021', 'AÇÃO DE OUTRO PROJETO')",
           // a category with a trailing blank, an action of a project without a name
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
           "ACAO, CFPRO, CATEC, DOTAC, EXTRA) VALUES (7, 1, '04001', '01', '04', '01', '15', '451', '0004', '2020', "
           "'0009', '15.451.0004.2020.0009', '3.3.90.39 ', 100, 'N')",
           // an action its project does not have (another project's), a category no row has
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
           "ACAO, CFPRO, CATEC, DOTAC, EXTRA) VALUES (8, 1, '04001', '01', '04', '01', '15', '451', '0004', '2020', "
           "'0008', '15.451.0004.2020.0008', '3.3.90.99', 200, 'N')",
           // a project no row has, no action, a category in another case
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
           "CFPRO, CATEC, DOTAC, EXTRA) VALUES (9, 1, '04001', '01', '04', '01', '15', '451', '0004', '2021', "
           "'15.451.0004.2021.0000', '3.3.90.3X', 300, 'N')",
       })
    sql(QString::fromUtf8(s));
  const QStringList l = comparativoDeMarco();
  const QStringList esperadas{
      "0104 SECRETARIA DE OBRAS",
      "04001 DEPARTAMENTO DE OBRAS",
      "15.451.0004.2020.0008",
      "3.3.90.99 200,00 200,00 200,00",
      "Total Funcional (Projeto/Atividade) 200,00 0,00 200,00 0,00 200,00",
      "15.451.0004.2020.0009 PAVIMENTAÇÃO DE VIAS",
      "3.3.90.39 OUTROS SERVIÇOS DE TERCEIROS 100,00 100,00 100,00",
      "Total Funcional (Projeto/Atividade) 100,00 0,00 100,00 0,00 100,00",
      "15.451.0004.2021.0000",
      "3.3.90.3X 300,00 300,00 300,00",
      "Total Funcional (Projeto/Atividade) 300,00 0,00 300,00 0,00 300,00",
      "Total Local 600,00 0,00 600,00 0,00 600,00",
  };
  // The rows run onto a second page: each line whole, wherever it falls.
  for (const QString& e : esperadas) EXPECT_TRUE(l.contains(e)) << e.toStdString() << '\n' << l.join('\n').toStdString();
}

TEST_F(ComparisonAnnexTest, TheAlterationsListTheMonthAndTheYearWithReductionsPositive) {
  confereAlteracoesDeMarco(fichasDeMarco);
  // Ficha 2's only change was in January: blank month columns, the reduction in the year.
  // The personnel ficha had no change and is not listed.
  EXPECT_TRUE(linhaCom(QStringLiteral("VENCIMENTOS")).isEmpty());
}

// The changes are summed per ficha from the rows the report joins: a change without a date
// or an amount counts nowhere, a ficha whose only change is zero still prints its row
// (blank), and a ficha of an unknown category or unit is left out with its changes.
TEST_F(ComparisonAnnexTest, TheAlterationsSkipUndatedChangesAndFichasOfUnknownCodes) {
  for (const char* s : {
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (30, 1, 9999, NULL)",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (31, 1, NULL, '2024-03-10')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, CFPRO, CATEC, DOTAC, EXTRA) VALUES "
           "(8, 1, '02001', '01', '02', '01', '04.123.0002.2001.0000', '3.9.99.99', 100, 'N')",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (32, 8, 400, '2024-03-10')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, CFPRO, CATEC, DOTAC, EXTRA) VALUES "
           "(9, 1, '02001', '01', '02', '01', '04.123.0002.2001.0000', '3.3.90.39', 100, 'N')",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (33, 9, 0, '2024-02-10')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, CFPRO, CATEC, DOTAC, EXTRA) VALUES "
           "(10, 1, '09999', '01', '02', '01', '04.123.0002.2001.0000', '3.3.90.30', 100, 'N')",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (34, 10, -70, '2024-03-10')",
       })
    sql(QString::fromUtf8(s));
  confereAlteracoesDeMarco(fichasDeMarco + QStringList{QStringLiteral("9 3.3.90.39 OUTROS SERVIÇOS DE TERCEIROS")});
  EXPECT_TRUE(linhaCom(QStringLiteral("09999")).isEmpty()) << linhas().join('\n').toStdString();
}

TEST_F(ComparisonAnnexTest, PersonnelExpenseListsOnlyOrgansWithPersonnelFichas) {
  // A ficha of another kind in the personnel organ: its commitment, paid whole, and its
  // liquidation's payment count nowhere.
  for (const char* s : {
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, CFPRO, CATEC, DOTAC, EXTRA) "
           "VALUES (10, 1, '03001', '01', '03', '01', '10', '10.301.0003.2010.0000', '3.3.90.30', 900, 'N')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM, VAPAG, DTPAG) VALUES (40, 40, 10, "
           "'2024-03-05', 300, 'OR', 0, 300, '2024-03-06')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM) VALUES (41, 41, 10, '2024-03-05', 70, "
           "'OR', 1)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (41, 1, '2024-03-07', 70, 70, "
           "'2024-03-08')",
       })
    sql(QString::fromUtf8(s));
  TdmAnexo_XIV m;
  m.FormTag = 3;
  m.mes = QStringLiteral("Março");
  EXPECT_EQ(m.nomeModelo(), QStringLiteral("MURAV_frmAnexo_XIV.RTM"));
  imprime(m);
  const QStringList l = linhas();
  EXPECT_TRUE(l.contains(QStringLiteral("QUADRO DEMONSTRATIVO DA DESPESA COM PESSOAL")));
  EXPECT_TRUE(l.contains(QStringLiteral("0103 SECRETARIA DE SAÚDE 2.000,00 2.000,00"))) << l.join('\n').toStdString();
  EXPECT_TRUE(linhaCom(QStringLiteral("SECRETARIA DE FINANÇAS")).isEmpty());
  EXPECT_TRUE(linhaCom(QStringLiteral("BRUNO CONTADOR")).endsWith(QStringLiteral("BRUNO CONTADOR ANA PREFEITA")));
}

// The payments of a commitment without liquidations of its own are on its row, whatever the
// number of liquidations says when it is not kept; every other commitment's are on its
// liquidations, even when its own row carries a payment too. The month's first and last
// days count, the next month's first does not.
TEST_F(ComparisonAnnexTest, PersonnelPaymentsAreEachCommitmentsOwnOrItsLiquidationsOnce) {
  for (const char* s : {
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, VAPAG, DTPAG) VALUES (21, 21, 6, "
           "'2024-03-31', 100, 'OR', 100, '2024-03-31')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, SUBEM, VAPAG, DTPAG) VALUES (22, 22, 6, "
           "'2024-03-01', 500, 'OR', 3, 5000, '2024-03-10')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (22, 1, '2024-03-01', 300, 300, "
           "'2024-03-01')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (22, 2, '2024-03-20', 70, 70, "
           "'2024-04-01')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (22, 3, '2024-03-25', 130)",
           // A personnel ficha without commitments, alone in its organ.
           "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '04', 'SECRETARIA DE EDUCAÇÃO')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, CFPRO, CATEC, DOTAC, EXTRA) "
           "VALUES (7, 1, '03001', '01', '04', '01', '12', '12.361.0004.2020.0000', '3.1.90.11', 500, 'N')",
       })
    sql(QString::fromUtf8(s));
  TdmAnexo_XIV m;
  m.FormTag = 3;
  m.mes = QStringLiteral("Março");
  imprime(m);
  const QStringList l = linhas();
  // Committed in March 600,00, up to it 2.600,00; paid in March 100,00 + 300,00, up to it
  // 2.000,00 more.
  EXPECT_TRUE(l.contains(QStringLiteral("0103 SECRETARIA DE SAÚDE 600,00 2.600,00 400,00 2.400,00")))
      << l.join('\n').toStdString();
  // The organ whose personnel ficha has no commitments is listed without amounts.
  EXPECT_TRUE(l.contains(QStringLiteral("0104 SECRETARIA DE EDUCAÇÃO"))) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("600,00 2.600,00 400,00 2.400,00")));  // the totals
}

// The sums over one table read together: each keeps its own keys and sums, zero where rows
// met its condition with null amounts, null where none met it; a second reading starts afresh.
TEST_F(ReportsTest, ExpenseSumsReadTogetherKeepEachOnesOwnKeysAndSums) {
  for (const char* s : {
           "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC) VALUES (1, 1, 0)",
           "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC) VALUES (2, 1, 0)",
           "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC) VALUES (3, 1, 0)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, 1, 1, '2024-03-01', 100)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (2, 2, 1, '2024-03-31', 50)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (3, 3, 1, '2024-04-01', 7)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (4, 4, 2, '2024-03-10', NULL)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (5, 5, 3, '2024-02-10', 30)",
       })
    sql(QString::fromUtf8(s));
  MedidaRelatorio mes(QStringLiteral("Mes"), {});
  MedidaRelatorio acumulado(QStringLiteral("Acumulado"), {});
  MedidaRelatorio depois(QStringLiteral("Depois"), {});
  using Movimentos = MedidasDaDespesa::Movimentos;
  const auto noMes = [](const char* c) { return QStringLiteral("EXTRACT(MONTH FROM E.DATAE) %1 :MES").arg(QString::fromLatin1(c)); };
  MedidasDaDespesa somas({QStringLiteral("D.FICHA")});
  somas.adiciona(mes, {{Movimentos::Empenhos, QStringLiteral("E.VADEM"), noMes("=")}});
  somas.adiciona(acumulado, {{Movimentos::Empenhos, QStringLiteral("E.VADEM"), noMes("<=")}});
  somas.adiciona(depois, {{Movimentos::Empenhos, QStringLiteral("E.VADEM"), noMes(">")}});
  somas.abre(dm->Conexao, {{QStringLiteral("MES"), 3}});
  const auto valor = [](const MedidaRelatorio& m, const char* ficha) { return m.valor({QString::fromLatin1(ficha)}); };
  EXPECT_EQ(valor(mes, "1").asDecimal(), Decimal::parse(QStringLiteral("150")));
  EXPECT_EQ(valor(acumulado, "1 ").asDecimal(), Decimal::parse(QStringLiteral("150")));
  EXPECT_EQ(valor(depois, "1").asDecimal(), Decimal::parse(QStringLiteral("7")));
  // Ficha 2's only commitment has no amount: present, as zero.
  EXPECT_FALSE(valor(mes, "2").isNull());
  EXPECT_EQ(valor(mes, "2").asDecimal(), Decimal());
  EXPECT_TRUE(valor(depois, "2").isNull());
  // Ficha 3 was committed before the month only.
  EXPECT_TRUE(valor(mes, "3").isNull());
  EXPECT_EQ(valor(acumulado, "3").asDecimal(), Decimal::parse(QStringLiteral("30")));
  EXPECT_TRUE(valor(depois, "3").isNull());
  EXPECT_TRUE(valor(acumulado, "4").isNull());
  // April: March's sums are gone.
  somas.abre(dm->Conexao, {{QStringLiteral("MES"), 4}});
  EXPECT_EQ(valor(mes, "1").asDecimal(), Decimal::parse(QStringLiteral("7")));
  EXPECT_TRUE(valor(mes, "2").isNull());
  EXPECT_TRUE(valor(depois, "1").isNull());
}

}  // namespace
}  // namespace murav::reports
