// What the views and procedures answer on small books whose figures are known
// (statements/fixture.sql): the commitment of 1.000,00 of 5 March, annulled by
// 100,00 and reinforced by 50,00, liquidated 600,00 (paid on 15 March), 200,00 and
// a reversal of 50,00; last year's commitment of 600,00 paid in March; a works
// commitment of 50.000,00 not liquidated.

#include "books.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace murav::testdb {
namespace {

// The rows a statement gives on each day (or period) of a table of cases: the days take
// the statement's "%1" (and "%2" for a period's last day).
struct OnDays {
  std::vector<const char*> days;
  QStringList expected;
};

void expectOnEachDay(db::Connection& connection, const QString& sql, const std::vector<OnDays>& cases) {
  for (const OnDays& on : cases) {
    QString statement = sql;
    for (const char* day : on.days) statement = statement.arg(QLatin1String(day));
    SCOPED_TRACE(statement.toStdString());
    EXPECT_EQ(rowsOf(connection, statement), on.expected);
  }
}

class SmallBooks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { books_ = std::make_unique<Books>(Books::Kind::Accounting, true); }
  static void TearDownTestSuite() { books_.reset(); }
  static QStringList rows(const QString& sql) { return rowsOf(books_->connection(), sql); }
  static std::unique_ptr<Books> books_;
};
std::unique_ptr<Books> SmallBooks::books_;

TEST_F(SmallBooks, StillPayableSplitsProcessedFromNotProcessedAtTheStartOfADay) {
  // PKEMP|FICHA|CODIF|VADEM|PROCESSADO|NPROCESSADO
  expectOnEachDay(books_->connection(),
                  QStringLiteral("SELECT PKEMP, FICHA, CODIF, VADEM, PROCESSADO, NPROCESSADO "
                                 "FROM CALCULA_APAGAR('%1') ORDER BY PKEMP"),
                  {
                      // At the start of the year only last year's commitment is payable, none of it liquidated.
                      {{"01.01.2024"}, {QStringLiteral("4|3|2|600|0|600")}},
                      // On 15 March the payment of that day does not count yet; the works commitment of
                      // the 12th does.
                      {{"15.03.2024"}, {QStringLiteral("1|1|1|1000|600|400"), QStringLiteral("5|2|1|50000|0|50000")}},
                      {{"01.04.2024"}, {QStringLiteral("1|1|1|350|150|200"), QStringLiteral("5|2|1|50000|0|50000")}},
                  });
  // The program also passes the date as a text expression.
  EXPECT_EQ(rows(QStringLiteral("SELECT PKEMP FROM CALCULA_APAGAR('01.01.'||(SELECT MEXER FROM CADCLI))")),
            QStringList{QStringLiteral("4")});
}

TEST_F(SmallBooks, RevenueLevelsFillTheCodeWithZerosAndLeaveOutLevelsTheCodeLacks) {
  EXPECT_EQ(rows(QStringLiteral("SELECT N1, NOME1, N2, N3, NOME3, N4, N5, N6, N7, NOME7 "
                                "FROM RECEITA_NIVEL('01.03.2024', '31.03.2024') WHERE FICHA = 1")),
            QStringList{QStringLiteral("1000.00.0.0.00|RECEITAS CORRENTES|1100.00.0.0.00|1110.00.0.0.00||"
                                       "1112.00.0.0.00|1112.50.0.0.00||1112.50.0.1.00|IPTU - PRINCIPAL")});
  // The forecast with its change of February; the month and the year to its end.
  EXPECT_EQ(rows(QStringLiteral("SELECT FICHA, ORCADA_INICIAL, ORCADA_ATUAL, MES, ATUAL "
                                "FROM RECEITA_NIVEL('01.03.2024', '31.03.2024') WHERE FICHA IN (1, 5) ORDER BY FICHA")),
            (QStringList{QStringLiteral("1|50000|55000|1500|1500"), QStringLiteral("5|-200000|-200000|-16000|-16000")}));
  EXPECT_EQ(rows(QStringLiteral("SELECT FICHA, ORCADA_ATUAL, MES, ATUAL FROM RECEITA_NIVEL('01.01.2024', '31.01.2024') "
                                "WHERE FICHA = 1")),
            QStringList{QStringLiteral("1|50000|0|0")});
}

TEST_F(SmallBooks, ReconciliationRunsFromTheBooksToTheBankBalance) {
  EXPECT_EQ(rows(QStringLiteral("SELECT GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT, SALDO FROM CONCILIA('31.03.2024') "
                                "WHERE CONTA = '12345-6'")),
            (QStringList{QStringLiteral("0|SALDO CONTABIL|31/03/2024||0|0|62330"),
                         QStringLiteral("2|RECEBIMENTO DE IPTU|10/03/2024||1500|0|60830"),
                         QStringLiteral("1|PAGAMENTO OP 1 - CHEQUE 850001|15/03/2024|850001|0|570|61400"),
                         QStringLiteral("3|TARIFA BANCÁRIA|28/03/2024||0|12,5|61387,5")}));
  // Cash accounts have no reconciliation; a movement the bank had cleared by then is no item.
  EXPECT_TRUE(rows(QStringLiteral("SELECT 1 FROM CONCILIA('31.03.2024') WHERE CONTA = 'CAIXA'")).isEmpty());
  EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM CONCILIA('09.03.2024') WHERE CONTA = '12345-6'")),
            QStringList{QStringLiteral("1")});
}

TEST_F(SmallBooks, LiquidationsAndPaymentsViews) {
  EXPECT_EQ(rows(QStringLiteral("SELECT PKEMP, NUMSUB, NUMSUBA, DATAE, VADEM FROM VIEWLIQ ORDER BY PKEMP, NUMSUB")),
            (QStringList{QStringLiteral("1|1||10/03/2024|600"), QStringLiteral("1|2||25/03/2024|200"),
                         QStringLiteral("1|3|2|28/03/2024|-50"), QStringLiteral("4|1||05/03/2024|600")}));
  // A liquidation without its own history shows the commitment's.
  EXPECT_EQ(rows(QStringLiteral("SELECT SUBSTRING(PRODU FROM 1 FOR 16) FROM VIEWLIQ WHERE PKEMP = 1 AND NUMSUB = 2")),
            QStringList{QStringLiteral("Aquisição de gên")});
  EXPECT_EQ(rows(QStringLiteral("SELECT FICHA, PKEMP, VAPAG, DTPAG FROM VIEWVAPAG ORDER BY PKEMP")),
            (QStringList{QStringLiteral("1|1|600|15/03/2024"), QStringLiteral("3|4|600|12/03/2024")}));
  EXPECT_EQ(rows(QStringLiteral("SELECT DTPAG, NEMPG, PKEMP, VAPAG, ORDPG, NUMSUB "
                                "FROM VIEWVAPAG_ORDPG('01.03.2024', '14.03.2024')")),
            QStringList{QStringLiteral("12/03/2024|15|4|600|2|1")});
}

TEST_F(SmallBooks, SituationListsEveryEventOfTheCommitments) {
  EXPECT_EQ(rows(QStringLiteral("SELECT LANC, COUNT(*), SUM(VADEM), SUM(VALIQ), SUM(VAPAG) "
                                "FROM CALCULA_SITUACAO('31.03.2024') GROUP BY LANC ORDER BY LANC")),
            (QStringList{QStringLiteral("ANULAÇÃO|1|-100|0|0"), QStringLiteral("EMPENHO|4|51650|0|0"),
                         QStringLiteral("LIQUIDACAO|4|0|1350|0"), QStringLiteral("PAGAMENTO|2|0|0|1200")}));
  // Earlier years' commitments: paid, payment reversals, cancelled.
  EXPECT_EQ(rows(QStringLiteral("SELECT PKEMP, VAPAG, VAPAGANULA, VADEMANULA FROM CALCULA_SITUACAO_COM_ANULACAO('31.03.2024')")),
            QStringList{QStringLiteral("4|600|0|0")});
}

TEST_F(SmallBooks, StatementRunsTheBalanceOfEachAccount) {
  EXPECT_EQ(rows(QStringLiteral("SELECT CONTA, NLANC, DEBIT, CREDIT, SALDO, SALDOA, CHEQN, ORDPG, BANCONOME "
                                "FROM EXTRATO('12345-6', '%', '03/01/2024', '03/12/2024', 'A', 'C', '')")),
            (QStringList{QStringLiteral("12345-6|5|2000|0|-2000|0|||BANCO ARAPONGA S.A."),
                         QStringLiteral("12345-6|1|0|64000|62000|0|||BANCO ARAPONGA S.A."),
                         QStringLiteral("12345-6|2|0|1500|63500|0|||BANCO ARAPONGA S.A."),
                         QStringLiteral("12345-6|3|600|0|62900|0|0000120001|2|BANCO ARAPONGA S.A.")}));
  // From the day after, the earlier movements make the balance before the period.
  EXPECT_EQ(rows(QStringLiteral("SELECT NLANC, SALDOA, SALDO FROM EXTRATO('12345%', '001', '03/13/2024', '03/31/2024', "
                                "'A', 'V', '')")),
            (QStringList{QStringLiteral("4|62900|62330")}));
}

// Books whose movements lie on either side of the dates the procedures are asked about, and
// on those dates themselves: a movement of the day asked about counts where the procedure
// says "before" only from the next day, where it says "up to" from that day. Commitments
// of this year are on ficha 10, those of earlier years on ficha 11; amounts are powers of
// ten where a sum must show which movements it took.
class MovementsAroundADate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    books_ = std::make_unique<Books>(Books::Kind::Accounting);
    const char* rows[] = {
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (10, 1, 'N', '331101')",
        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (11, 1, 'N', '321101')",
        // 101: committed on 3 June, reinforced on the 14th, annulled in part on the 15th;
        // liquidated on the 14th (paid on the 15th), the 15th and the 16th.
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM) VALUES (101, 10, 7, '03.06.2024', 1000)",
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, CODIF, DATAE, VADEM, REFORCO) "
        "VALUES (111, 101, 10, 7, '14.06.2024', 200, 'S')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, CODIF, DATAE, VADEM) VALUES (112, 101, 10, 7, '15.06.2024', -300)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (101, 1, '14.06.2024', 400, 400, "
        "'15.06.2024')",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (101, 2, '15.06.2024', 300)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (101, 3, '16.06.2024', 100)",
        // 102: committed and liquidated whole on the 14th, paid whole on the 15th.
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM, DTLIQ, SUBEM, VAPAG, DTPAG) "
        "VALUES (102, 10, 7, '14.06.2024', 500, '14.06.2024', 0, 500, '15.06.2024')",
        // 103: liquidated on the 12th, paid on the 14th.
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM) VALUES (103, 10, 7, '10.06.2024', 800)",
        "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (103, 1, '12.06.2024', 800, 800, "
        "'14.06.2024')",
        // 104: committed on the 16th.
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM) VALUES (104, 10, 7, '16.06.2024', 50)",
        // 201 and 202, of earlier years: paid, payments reversed and annulled around the 15th.
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM) VALUES (201, 11, 8, '10.12.2023', 900)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM) VALUES (202, 11, 8, '20.11.2023', 400)",
        "INSERT INTO DESPES (PKEMP, FICHA, CODIF, DATAE, VADEM) VALUES (203, 11, 8, '01.12.2023', 100)",
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, CODIF, DATAE, VADEM) VALUES (211, 201, 11, 8, '14.06.2024', -100)",
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, CODIF, DATAE, VADEM) VALUES (212, 201, 11, 8, '16.06.2024', -50)",
        "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, CODIF, DATAE, VADEM, REFORCO) "
        "VALUES (213, 201, 11, 8, '14.06.2024', 70, 'S')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (1, 201, 0, '14.06.2024', 300)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (2, 201, 0, '15.06.2024', 200)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (3, 201, 0, '15.06.2024', -200)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (4, 201, 0, '16.06.2024', 100)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (5, 201, 0, '16.06.2024', -50)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (6, 202, 0, '15.06.2024', 400)",
        // A payment of this year's commitment is none of the earlier years'.
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (7, 101, 1, '15.06.2024', 400)",
        // Revenue fichas 1 and 2, collected around June.
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR) VALUES (1, 1, '1112.50.0.1.00', 1000)",
        "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TOTOR) VALUES (2, 1, '1112.50.0.2.00', 2000)",
        "INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (1, 1, 100, '30.06.2024')",
        "INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (2, 1, 50, '01.07.2024')",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '31.12.2023', 1)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 1, '01.01.2024', 10)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (3, 1, '31.05.2024', 100)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (4, 1, '01.06.2024', 1000)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (5, 1, '30.06.2024', 10000)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (6, 1, '01.07.2024', 100000)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (7, 2, '20.03.2024', 70)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (8, 2, '15.06.2024', 7)",
        "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (9, 2, '30.06.2024', -2)",
        // Two bank accounts with statement items not yet booked, one cleared on the 16th.
        "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('1111-1', '001', '311201', 1)",
        "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('2222-2', '001', '311201', 1)",
        "INSERT INTO CONCILIA_BANCO (ID, CONTA, GRUPO, NOME, DTLAN, DEBIT) VALUES (1, '1111-1', 3, 'TARIFA', "
        "'14.06.2024', 10)",
        "INSERT INTO CONCILIA_BANCO (ID, CONTA, GRUPO, NOME, DTLAN, DTBAIXA, CREDI) VALUES (2, '1111-1', 4, "
        "'RENDIMENTO', '15.06.2024', '16.06.2024', 20)",
        "INSERT INTO CONCILIA_BANCO (ID, CONTA, GRUPO, NOME, DTLAN, DEBIT) VALUES (3, '1111-1', 3, 'TARIFA', "
        "'16.06.2024', 40)",
        "INSERT INTO CONCILIA_BANCO (ID, CONTA, GRUPO, NOME, DTLAN, CREDI) VALUES (4, '2222-2', 4, 'RENDIMENTO', "
        "'15.06.2024', 5)",
    };
    for (const char* row : rows) books_->connection().execute(QString::fromUtf8(row));
  }
  static void TearDownTestSuite() { books_.reset(); }
  static std::unique_ptr<Books> books_;
};
std::unique_ptr<Books> MovementsAroundADate::books_;

TEST_F(MovementsAroundADate, StillPayableCountsTheMovementsBeforeTheDay) {
  // PKEMP|FICHA|CODIF|VADEM|PROCESSADO|NPROCESSADO
  expectOnEachDay(books_->connection(),
                  QStringLiteral("SELECT PKEMP, FICHA, CODIF, VADEM, PROCESSADO, NPROCESSADO "
                                 "FROM CALCULA_APAGAR('%1') ORDER BY PKEMP"),
                  {
                      // 103 is still unpaid on the day of its payment; the reinforcements and the annulment
                      // of that day do not count yet. The earlier years' commitments stay payable whole:
                      // what was paid of them is no liquidation's payment.
                      {{"14.06.2024"},
                       {QStringLiteral("101|10|7|1000|0|1000"), QStringLiteral("103|10|7|800|800|0"),
                        QStringLiteral("201|11|8|900|0|900"), QStringLiteral("202|11|8|400|0|400"),
                        QStringLiteral("203|11|8|100|0|100")}},
                      // The movements of the 14th count; the annulment, the liquidation and the payment of
                      // the 15th do not. 102 is liquidated whole, not yet paid.
                      {{"15.06.2024"},
                       {QStringLiteral("101|10|7|1200|400|800"), QStringLiteral("102|10|7|500|500|0"),
                        QStringLiteral("201|11|8|870|0|870"), QStringLiteral("202|11|8|400|0|400"),
                        QStringLiteral("203|11|8|100|0|100")}},
                      {{"16.06.2024"},
                       {QStringLiteral("101|10|7|500|300|200"), QStringLiteral("201|11|8|870|0|870"),
                        QStringLiteral("202|11|8|400|0|400"), QStringLiteral("203|11|8|100|0|100")}},
                      {{"17.06.2024"},
                       {QStringLiteral("101|10|7|500|400|100"), QStringLiteral("104|10|7|50|0|50"),
                        QStringLiteral("201|11|8|820|0|820"), QStringLiteral("202|11|8|400|0|400"),
                        QStringLiteral("203|11|8|100|0|100")}},
                  });
}

TEST_F(MovementsAroundADate, EarlierYearsSituationCountsTheMovementsUpToTheDay) {
  // PKEMP|FICHA|VAPAG|VAPAGANULA|VADEMANULA
  expectOnEachDay(books_->connection(),
                  QStringLiteral("SELECT PKEMP, FICHA, VAPAG, VAPAGANULA, VADEMANULA "
                                 "FROM CALCULA_SITUACAO_COM_ANULACAO('%1') ORDER BY PKEMP"),
                  {
                      {{"13.06.2024"}, {}},
                      {{"14.06.2024"}, {QStringLiteral("201|11|300|0|-100")}},
                      {{"15.06.2024"}, {QStringLiteral("201|11|500|-200|-100"), QStringLiteral("202|11|400|0|0")}},
                      {{"16.06.2024"}, {QStringLiteral("201|11|600|-250|-150"), QStringLiteral("202|11|400|0|0")}},
                  });
}

TEST_F(MovementsAroundADate, RevenueCountsThePeriodWithItsBothEndsAndTheYearToItsEnd) {
  // FICHA|ORCADA_INICIAL|ORCADA_ATUAL|MES|ATUAL
  expectOnEachDay(
      books_->connection(),
      QStringLiteral("SELECT FICHA, ORCADA_INICIAL, ORCADA_ATUAL, MES, ATUAL "
                     "FROM RECEITA_NIVEL('%1', '%2') ORDER BY FICHA"),
      {
          {{"01.06.2024", "30.06.2024"},
           {QStringLiteral("1|1000|1100|11000|11110"), QStringLiteral("2|2000|2000|5|75")}},
          {{"01.01.2024", "31.05.2024"}, {QStringLiteral("1|1000|1000|110|110"), QStringLiteral("2|2000|2000|70|70")}},
          {{"01.07.2024", "01.07.2024"},
           {QStringLiteral("1|1000|1150|100000|111110"), QStringLiteral("2|2000|2000|0|75")}},
      });
}

TEST_F(MovementsAroundADate, ReconciliationTakesEachAccountsOwnBankItems) {
  // CONTA|GRUPO|DTLAN|SALDO
  expectOnEachDay(books_->connection(), QStringLiteral("SELECT CONTA, GRUPO, DTLAN, SALDO FROM CONCILIA('%1')"),
                  {
                      {{"15.06.2024"},
                       {QStringLiteral("1111-1|0|15/06/2024|0"), QStringLiteral("1111-1|3|14/06/2024|-10"),
                        QStringLiteral("1111-1|4|15/06/2024|10"), QStringLiteral("2222-2|0|15/06/2024|0"),
                        QStringLiteral("2222-2|4|15/06/2024|5")}},
                      // The item the bank cleared on the 16th is no longer one.
                      {{"16.06.2024"},
                       {QStringLiteral("1111-1|0|16/06/2024|0"), QStringLiteral("1111-1|3|14/06/2024|-10"),
                        QStringLiteral("1111-1|3|16/06/2024|-50"), QStringLiteral("2222-2|0|16/06/2024|0"),
                        QStringLiteral("2222-2|4|15/06/2024|5")}},
                  });
}

}  // namespace
}  // namespace murav::testdb
