#include "reports/annexes/annex_chooser.h"
#include "reports/annexes/extra_budget_revenue.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// March 2024, entries of the extra-budget groups:
// - 313001 CAUÇÕES of entity 1: 800,00 in and 200,00 out before March,
//   300,00 in and 150,00 out in March;
// - 321001 CONSIGNAÇÕES without an entity (entity 0): 50,00 in in March only;
// - 322001 DEPÓSITOS of entity 2: 100,00 in before March, nothing since;
// - 111111, outside the groups: not listed.
// With settlements: 313001 600,00 | 300,00 | 150,00 | 750,00; 321001 - | 50,00 | - | 50,00;
//   322001 100,00 | - | - | 100,00; totals 700,00 | 350,00 | 150,00 | 900,00.
// Entries only: 313001 800,00 | 300,00 | (hidden) | 1.100,00; totals 900,00 | 350,00 | 1.250,00.
class ExtraBudgetRevenueTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                       "PRE = 'CONTADOR', CID = 'VILA EXEMPLO'"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'FUNDO MUNICIPAL DE SAÚDE', 2)"));
    // Counter for NLANC; it is incremented before use, so the eight entries get numbers 1 to 8.
    int n = 0;
    // Every argument is spliced into the SQL unquoted or quoted as given, so passing "NULL" as
    // empresa stores a null entity. The title goes through fromUtf8 so its accented letters
    // survive.
    const auto lanca = [&](const char* data, const char* empresa, const char* balco, const char* titulo,
                           const char* debito, const char* credito) {
      sql(QStringLiteral("INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (%1, %2, '%3', "
                         "'%4', '%5', %6, %7)")
              .arg(++n)
              .arg(QLatin1String(empresa), QLatin1String(data), QLatin1String(balco), QString::fromUtf8(titulo),
                   QLatin1String(debito), QLatin1String(credito)));
    };
    lanca("2024-01-10", "1", "313001", "CAUÇÕES", "0", "800");
    lanca("2024-02-10", "1", "313001", "CAUÇÕES", "200", "0");
    lanca("2024-03-05", "1", "313001", "CAUÇÕES", "0", "300");
    lanca("2024-03-25", "1", "313001", "CAUÇÕES", "150", "0");
    // Falls after the period end; the tests check that 777 never appears.
    lanca("2024-04-02", "1", "313001", "CAUÇÕES", "0", "777");
    // Null entity with a March credit only, so its row has no prior balance and shows just 50,00
    // in and 50,00 total.
    lanca("2024-03-15", "NULL", "321001", "CONSIGNAÇÕES", "0", "50");
    lanca("2024-02-01", "2", "322001", "DEPÓSITOS", "0", "100");
    // Account outside the listed groups; no CAIXA row may be printed.
    lanca("2024-03-15", "1", "111111", "CAIXA", "0", "999");
  }
  QStringList imprimeMarco(int modo) {
    PedidoAnexo p;
    p.linha = 16;
    p.DTAINICIO = QStringLiteral("01.03.2024");
    p.DTAFIM = QStringLiteral("31.03.2024");
    std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(p);
    auto* anexo = dynamic_cast<TdmAnexo_XVII*>(m.get());
    EXPECT_TRUE(anexo);
    // Returning early avoids dereferencing a null pointer after the failed check.
    if (!anexo) return {};
    EXPECT_EQ(anexo->radioProcessarIndex, 1);
    anexo->radioProcessarIndex = modo;
    imprime(*anexo);
    EXPECT_EQ(paginas.size(), 1);
    return linhas();
  }
};

// Mode 1 takes the balance before March as credits minus debits, so for 313001 the prior balance
// is 800 − 200 = 600. Adding 300 in and taking 150 out gives 750.
TEST_F(ExtraBudgetRevenueTest, WithSettlementsEachCodeAndEntityFromItsBalanceBefore) {
  const QStringList l = imprimeMarco(1);
  EXPECT_TRUE(l.contains(QStringLiteral("RELAÇÃO ANALÍTICA DE RECEITA EXTRA-ORÇAMENTÁRIA"))) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("01/03/2024 até 31/03/2024")));
  const QStringList esperado{
      QStringLiteral("313001 CAUÇÕES 600,00 300,00 150,00 750,00"),
      QStringLiteral("321001 CONSIGNAÇÕES 50,00 50,00"),
      QStringLiteral("322001 DEPÓSITOS 100,00 100,00"),
      QStringLiteral("TOTAIS 700,00 350,00 150,00 900,00"),
  };
  const qsizetype i = l.indexOf(esperado[0]);
  ASSERT_GE(i, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(i, esperado.size()), esperado) << l.join('\n').toStdString();
  EXPECT_TRUE(linhaCom(QStringLiteral("CAIXA")).isEmpty());
  EXPECT_TRUE(linhaCom(QStringLiteral("777")).isEmpty());
  EXPECT_TRUE(linhaCom(QStringLiteral("Sem Movimento")).isEmpty());
}

// Mode 0 counts credits only, so 313001 starts at 800 and ends at 800 + 300 = 1.100. The totals
// are 900 + 350 = 1.250.
TEST_F(ExtraBudgetRevenueTest, EntriesOnlyCountCreditsAndHideTheSettlements) {
  const QStringList l = imprimeMarco(0);
  EXPECT_TRUE(l.join(' ').contains(QStringLiteral("Baixa")));
  EXPECT_EQ(linhaCom(QStringLiteral("CAUÇÕES")), QStringLiteral("313001 CAUÇÕES 800,00 300,00 1.100,00"));
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAIS")), QStringLiteral("TOTAIS 900,00 350,00 1.250,00"));
}

TEST_F(ExtraBudgetRevenueTest, WithoutRowsThePageSaysThereWasNoMovement) {
  // Empties every entry so the report has no rows to list.
  sql(QStringLiteral("DELETE FROM CONDIA"));
  const QStringList l = imprimeMarco(1);
  EXPECT_FALSE(linhaCom(QStringLiteral("Sem Movimento no Período")).isEmpty()) << l.join('\n').toStdString();
}

}  // namespace
}  // namespace murav::reports
