/*
 * Checks how the employer (MURAV_CPP) and insured (MURAV_CPS) contribution files are written. Rows
 * are inserted straight into the tables, and the fixture's entity filter keeps only entities 1 and
 * 2. escreve runs escreveArquivo for a file description and splits the bytes written into records.
 * Each record is six zeros, then the regime and payroll digits, then each amount as 16 zero-padded
 * characters with a decimal comma, then six closing zeros.
 */
#include "submission/contribution_files.h"
#include "submission_fixture.h"

#include <algorithm>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

// The contribution register of the town hall (entity 1), of its fund (entity 2) and of an
// entity outside the run's filter (3).
class ContributionsTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    // The filter is a SQL fragment on TABEMPRESA.EMPRESA, so rows of entity 3 exist only to show
    // that they are left out.
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2)) ");
  }
  void patronal(int empresa, const char* mes, int regime, int folha, const char* valores) {
    // valores is spliced into the VALUES list as raw SQL, so it must hold exactly the seven amount
    // columns in the table's order. NULL is allowed, and the two description columns get fixed
    // texts.
    sql(QStringLiteral("INSERT INTO MURAV_CPP (EMPRESA, MES, TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, "
                       "VLREMUN, VLDEVIDO, VLCONTAB, VLBENEFICIO, VLRECOLHIDO, VLRECOLHIDO_MULTAS) VALUES ('%1', '%2', "
                       "%3, 'REGIME', %4, 'FOLHA', %5)")
            .arg(empresa)
            .arg(QLatin1String(mes))
            .arg(regime)
            .arg(folha)
            .arg(QLatin1String(valores)));
  }
  void segurado(int empresa, const char* mes, int regime, int folha, const char* valores) {
    // As in patronal, but valores must hold exactly the five insured amount columns.
    sql(QStringLiteral("INSERT INTO MURAV_CPS (EMPRESA, MES, TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA, VLBASECALC, "
                       "VLRETIDO, VLCONTAB, VLRECOPRIN, VLRECOMTJUROS) VALUES ('%1', '%2', %3, 'REGIME', %4, 'FOLHA', %5)")
            .arg(empresa)
            .arg(QLatin1String(mes))
            .arg(regime)
            .arg(folha)
            .arg(QLatin1String(valores)));
  }
  QList<QByteArray> escreve(const DescricaoArquivo& arquivo) {
    // Writes through the run's own log, so any problem it records shows up in erros(), and returns
    // the file's records as registros splits them.
    D().escreveArquivo(arquivo, &log);
    return registros(bytes(arquivo.nome));
  }
};

}  // namespace

// One record per row of the month of the run's entities, ordered by regime and payroll
// (the entities' rows interleaved), each amount in the table's order, a missing one as zero.
TEST_F(ContributionsTest, TheMonthsRowsOrderedByRegimeAndPayroll) {
  patronal(1, "03", 2, 1, "1, 2, 3, 4, 5, 6, 7");
  patronal(1, "03", 1, 2, "1234.5, 0.1, NULL, NULL, NULL, NULL, NULL");
  patronal(2, "03", 1, 1, "99999999999.99, 10, 20, 30, 40, 50, 60.25");
  patronal(1, "03", 1, 1, "100, 200, 300, 400, 500, 600, 700");
  patronal(3, "03", 1, 1, "9, 9, 9, 9, 9, 9, 9");  // not in the run
  patronal(1, "04", 1, 1, "9, 9, 9, 9, 9, 9, 9");  // next month
  segurado(1, "03", 2, 2, "5.55, 4, 3, 2, 1");
  segurado(1, "03", 1, 1, "NULL, NULL, NULL, NULL, NULL");
  segurado(3, "03", 1, 1, "9, 9, 9, 9, 9");
  segurado(1, "01", 1, 1, "7, 7, 7, 7, 7");

  // Pads an amount to the record's 16 characters, so "100,00" becomes "0000000000100,00" and
  // "99999999999,99" gains two leading zeros.
  const auto v = [](const char* valor) { return QByteArray(valor).rightJustified(16, '0'); };
  const auto patronais = escreve(arquivoContribuicaoPrevidenciariaPatronal());
  EXPECT_EQ(patronais.size(), 4);
  // The two entities' rows of regime 1, payroll 1 come first, in either order.
  QList<QByteArray> primeiros = patronais.mid(0, 2);
  // The order between the two entities' rows of the same regime and payroll is not fixed, so the
  // pair is sorted before comparing.
  std::sort(primeiros.begin(), primeiros.end());
  EXPECT_EQ(primeiros, (QList<QByteArray>{
                           "000000" "11" + v("100,00") + v("200,00") + v("300,00") + v("400,00") + v("500,00") +
                               v("600,00") + v("700,00") + "000000",
                           "000000" "11" + v("99999999999,99") + v("10,00") + v("20,00") + v("30,00") + v("40,00") +
                               v("50,00") + v("60,25") + "000000",
                       }));
  EXPECT_EQ(patronais.value(2), "000000" "12" + v("1234,50") + v("0,10") + v("0,00") + v("0,00") + v("0,00") +
                                     v("0,00") + v("0,00") + "000000");
  EXPECT_EQ(patronais.value(3), "000000" "21" + v("1,00") + v("2,00") + v("3,00") + v("4,00") + v("5,00") + v("6,00") +
                                     v("7,00") + "000000");
  // Each employer record is 6 + 2 + 7 × 16 + 6 = 126 characters.
  EXPECT_EQ(patronais.value(0).size(), 126);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));

  // Insured records carry five amounts, so 6 + 2 + 5 × 16 + 6 = 96 characters. The all-NULL row
  // still yields a record of zeros.
  EXPECT_EQ(escreve(arquivoContribuicaoPrevidenciariaSegurado()),
            (QList<QByteArray>{
                "000000" "11" + v("0,00") + v("0,00") + v("0,00") + v("0,00") + v("0,00") + "000000",
                "000000" "22" + v("5,55") + v("4,00") + v("3,00") + v("2,00") + v("1,00") + "000000",
            }));
  EXPECT_TRUE(erros().isEmpty());

  // January reads January's rows only.
  mes(QStringLiteral("01"));
  EXPECT_EQ(escreve(arquivoContribuicaoPrevidenciariaSegurado()),
            QList<QByteArray>{"000000" "11" + v("7,00") + v("7,00") + v("7,00") + v("7,00") + v("7,00") + "000000"});
  // With exporting switched off nothing is written and STATUS_TXT becomes "3" instead of "1". The
  // flag is not set back by the write.
  D().ARQUIVOEXPORTAR = false;
  EXPECT_EQ(escreve(arquivoContribuicaoPrevidenciariaPatronal()), QList<QByteArray>());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}
