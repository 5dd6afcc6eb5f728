// What the views and procedures answer on small books whose figures are known
// (statements/fixture.sql): the commitment of 1.000,00 of 5 March, annulled by
// 100,00 and reinforced by 50,00, liquidated 600,00 (paid on 15 March), 200,00 and
// a reversal of 50,00; last year's commitment of 600,00 paid in March; a works
// commitment of 50.000,00 not liquidated.

#include "books.h"

#include <gtest/gtest.h>

#include <memory>

namespace murav::testdb {
namespace {

class SmallBooks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { books_ = std::make_unique<Books>(Books::Kind::Accounting, true); }
  static void TearDownTestSuite() { books_.reset(); }
  static QStringList rows(const QString& sql) { return rowsOf(books_->connection(), sql); }
  static std::unique_ptr<Books> books_;
};
std::unique_ptr<Books> SmallBooks::books_;

TEST_F(SmallBooks, StillPayableSplitsProcessedFromNotProcessedAtTheStartOfADay) {
  struct Case {
    const char* date;
    QStringList expected;  // PKEMP|FICHA|CODIF|VADEM|PROCESSADO|NPROCESSADO
  };
  const Case cases[] = {
      // At the start of the year only last year's commitment is payable, none of it liquidated.
      {"01.01.2024", {QStringLiteral("4|3|2|600|0|600")}},
      // On 15 March the payment of that day does not count yet; the works commitment of
      // the 12th does.
      {"15.03.2024",
       {QStringLiteral("1|1|1|1000|600|400"), QStringLiteral("5|2|1|50000|0|50000")}},
      {"01.04.2024",
       {QStringLiteral("1|1|1|350|150|200"), QStringLiteral("5|2|1|50000|0|50000")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(rows(QStringLiteral("SELECT PKEMP, FICHA, CODIF, VADEM, PROCESSADO, NPROCESSADO "
                                  "FROM CALCULA_APAGAR('%1') ORDER BY PKEMP")
                       .arg(QLatin1String(c.date))),
              c.expected);
  }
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

}  // namespace
}  // namespace murav::testdb
