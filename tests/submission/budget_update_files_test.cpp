#include "submission_fixture.h"

#include <algorithm>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::SubmissionTest;

namespace {

class DecreesTest : public SubmissionTest {
 protected:
  void decreto(int numero, const QString& lei, const QString& data) {
    sql(QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (%1, %2, '%3')")
            .arg(numero)
            .arg(lei.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + lei + QLatin1Char('\''), data));
  }
};

}  // namespace

// The decrees of the month, each with the law that authorises it: its own, or the budget
// law; without either, the record carries zeros and the error is logged.
TEST_F(DecreesTest, DecreesOfTheMonthWithTheLawThatAuthorisesThem) {
  sql(QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('77', '20.12.2023')"));
  decreto(15, QStringLiteral("120"), QStringLiteral("05.03.2024"));
  decreto(16, QString(), QStringLiteral("31.03.2024"));
  decreto(17, QStringLiteral("130"), QStringLiteral("29.02.2024"));
  decreto(123456, QStringLiteral("1.234"), QStringLiteral("01.03.2024"));
  D().ARQUIVOEXPORTAR = false;
  D().NormaAtualizacao(log);
  QList<QByteArray> linhas = bytes(QStringLiteral("NormaAtualizacao.txt")).split('\n');
  ASSERT_TRUE(linhas.takeLast().isEmpty());
  std::sort(linhas.begin(), linhas.end());
  EXPECT_EQ(linhas, (QList<QByteArray>{
                        "000000" "2024" "000152024" "001202024" "05032024" "1" "000000\r",
                        "000000" "2024" "000162024" "000772024" "31032024" "1" "000000\r",
                        // A number of more than five digits keeps them; the year is cut.
                        "000000" "2024" "123456202" "012342024" "01032024" "1" "000000\r",
                    }));
  EXPECT_EQ(linhas.first().size(), 43 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_TRUE(erros().isEmpty());

  sql(QStringLiteral("DELETE FROM PARAMORC"));
  D().NormaAtualizacao(log);
  EXPECT_TRUE(bytes(QStringLiteral("NormaAtualizacao.txt"))
                  .contains("000000" "2024" "000162024" "000002024" "31032024" "1" "000000\r\n"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("13|DECRETOS|16|NUMERO DA LEI INVALIDO")});

  mes(QStringLiteral("04"));
  D().NormaAtualizacao(log);
  EXPECT_EQ(bytes(QStringLiteral("NormaAtualizacao.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}
