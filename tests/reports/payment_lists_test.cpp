/*
 * Tests the two monthly payment lists that the annex chooser builds for rows 11 and 12, against a
 * small set of March 2024 payments. SetUp fills the signatories and the books, from suppliers and
 * commitments through liquidations, payment orders and cheques. imprimeLinha asks criaModuloAnexo
 * for a row over March, checks the template the module names, prints it and hands back the printed
 * lines. The tests then read the page count from paginas and find single lines with linhaCom. One
 * list is per liquidation, by day and then commitment number, and the other is per payment order
 * with its cheque on the line below. A June request checks that a month without payments still
 * prints headers and a zero total.
 */
#include "reports/annexes/annex_chooser.h"
#include "reports/annexes/payment_lists.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// March 2024, one ficha, two creditors:
// - commitment 7 (ALFA) liquidated twice: 1.000,00 paid on the 5th by order 100, through
//   two cheques (the later record, account 2222-2, stored first), and 250,50 paid on the
//   20th by order 101;
// - commitment 3 (BETA) paid 400,00 on the 5th by order 102, and 99,00 on 1 April by
//   order 103, outside the period.
// Total of the month: 1.000,00 + 250,50 + 400,00 = 1.650,50.
class PaymentListTest : public ReportsTest {
 protected:
  void SetUp() override {
    // The base fixture's setup runs before any insert, so the rows below go into whatever database
    // it prepares.
    ReportsTest::SetUp();
    // The first test looks for the town and the accountant's name on the printed page, so both
    // come from this CADCLI row.
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                       "PRE = 'CONTADOR', CID = 'VILA EXEMPLO'"));
    // Order 100 gets its cheques with key 2 (account 2222-2) inserted before key 1 (account
    // 1111-1), and the tests expect 1111-1. Insertion order must therefore not decide which cheque
    // a line shows.
    for (const char* s : {
             "INSERT INTO DESFOR (CODIF, NOME) VALUES (10, 'ALFA PAPELARIA LTDA')",
             "INSERT INTO DESFOR (CODIF, NOME) VALUES (20, 'BETA SERVIÇOS ME')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, PROJATIV, CATEC, DOTAC, EXTRA) VALUES (1, 1, '2001', '3.3.90.30', "
             "5000, 'N')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VENCI, PROC, VADEM, TPEM, SUBEM) VALUES (1, 7, 1, "
             "10, '2024-03-01', '2024-03-04', 'P-015/2024', 1500, 'OR', 1)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VENCI, PROC, VADEM, TPEM, SUBEM) VALUES (2, 3, 1, "
             "20, '2024-02-10', '2024-02-20', 'P-009/2024', 600, 'OR', 1)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (1, 1, '2024-03-04', 1000, 1000, "
             "'2024-03-05')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (1, 2, '2024-03-18', 250.50, 250.50, "
             "'2024-03-20')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (2, 1, '2024-02-20', 400, 400, "
             "'2024-03-05')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (2, 2, '2024-03-30', 99, 99, "
             "'2024-04-01')",
             "INSERT INTO ORDPAG (ORDPG, CODIF, DTPAG, PRODU) VALUES (100, 10, '2024-03-05', 'MATERIAL DE EXPEDIENTE')",
             "INSERT INTO ORDPAG (ORDPG, CODIF, DTPAG, PRODU) VALUES (101, 10, '2024-03-20', 'TONER')",
             "INSERT INTO ORDPAG (ORDPG, CODIF, DTPAG, PRODU) VALUES (102, 20, '2024-03-05', 'LIMPEZA')",
             "INSERT INTO ORDPAG (ORDPG, CODIF, DTPAG, PRODU) VALUES (103, 20, '2024-04-01', 'LIMPEZA DE ABRIL')",
             "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (1, 1, 100)",
             "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (1, 2, 101)",
             "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (2, 1, 102)",
             "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (2, 2, 103)",
             "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN, VALOR) VALUES (2, 100, '2222-2', '000222', 600)",
             "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN, VALOR) VALUES (1, 100, '1111-1', '000111', 400)",
             "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN, VALOR) VALUES (3, 101, '1111-1', '000333', 250.50)",
             "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN, VALOR) VALUES (4, 102, '3333-3', '000444', 400)",
         })
      sql(QString::fromUtf8(s));
  }
  // Prints the row's module as the chooser creates it for March.
  QStringList imprimeLinha(int linha, const char* formulario) {
    // The row number picks the list in the chooser, and the dates use dots, dd.MM.yyyy; the
    // printed header shows them with slashes.
    PedidoAnexo p;
    p.linha = linha;
    p.DTAINICIO = QStringLiteral("01.03.2024");
    p.DTAFIM = QStringLiteral("31.03.2024");
    const std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(p);
    // gtest's ASSERT macros cannot be used in a function that returns a value, so this is an
    // EXPECT. The early return keeps a null module from being dereferenced while the test still
    // fails.
    EXPECT_TRUE(m);
    if (!m) return {};
    // For example, "FrmAnexo_XII" must give the template "MURAV_FrmAnexo_XII.RTM".
    EXPECT_EQ(m->nomeModelo(), QStringLiteral("MURAV_%1.RTM").arg(QLatin1String(formulario)));
    // Printing fills paginas and the printed text; the callers check the page count and search the
    // lines this returns.
    imprime(*m);
    return linhas();
  }
};

TEST_F(PaymentListTest, PerCommitmentByDayThenNumberWithTheFirstChequesAccount) {
  const QStringList l = imprimeLinha(11, "FrmAnexo_XII");
  // One page is required, and on failure the whole printout is dumped to show what came out
  // instead.
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS")));
  EXPECT_TRUE(l.contains(QStringLiteral("01/03/2024 até 31/03/2024")));
  EXPECT_FALSE(linhaCom(QStringLiteral("ANEXO TC-12")).isEmpty());
  // The 5th: commitment 3 before 7; commitment 7 again on the 20th; April's payment left out.
  EXPECT_EQ(linhaCom(QStringLiteral("BETA")),
            QStringLiteral("05 P-009/2024 3 10/02/2024 3.3.90.30 2001 3333-3 20/02/2024 05/03/2024 BETA SERVIÇOS ME 400,00"));
  // Order 100 was paid with two cheques, yet only account 1111-1 (cheque key 1) appears. The
  // 04/03/2024 is the commitment's VENCI and 05/03/2024 the payment date.
  EXPECT_EQ(linhaCom(QStringLiteral("1.000,00")),
            QStringLiteral("05 P-015/2024 7 01/03/2024 3.3.90.30 2001 1111-1 04/03/2024 05/03/2024 ALFA PAPELARIA LTDA "
                           "1.000,00"));
  // The fourth date is again 04/03/2024 even though this liquidation is dated 18/03. It follows
  // the commitment's VENCI, not the liquidation's DATAE.
  EXPECT_EQ(linhaCom(QStringLiteral("250,50")),
            QStringLiteral("20 P-015/2024 7 01/03/2024 3.3.90.30 2001 1111-1 04/03/2024 20/03/2024 ALFA PAPELARIA LTDA "
                           "250,50"));
  // The index comparisons pin the order: BETA's commitment 3 before commitment 7 on the 5th, and
  // both before the 20th.
  EXPECT_LT(l.indexOf(linhaCom(QStringLiteral("BETA"))), l.indexOf(linhaCom(QStringLiteral("1.000,00"))));
  EXPECT_LT(l.indexOf(linhaCom(QStringLiteral("1.000,00"))), l.indexOf(linhaCom(QStringLiteral("250,50"))));
  // 99,00 was paid on 1 April by order 103, outside the requested period.
  EXPECT_TRUE(linhaCom(QStringLiteral("99,00")).isEmpty());
  // Each line carries a single account, so the second cheque's account never shows.
  EXPECT_TRUE(linhaCom(QStringLiteral("2222-2")).isEmpty());
  // 1.000,00 + 250,50 + 400,00 = 1.650,50; April's 99,00 is not added.
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAL GERAL")), QStringLiteral("TOTAL GERAL 1.650,50"));
  EXPECT_FALSE(linhaCom(QStringLiteral("VILA EXEMPLO")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("BRUNO CONTADOR")).isEmpty());
}

// Row 12 lists one line per payment order, with the account and cheque number of the same cheque
// row 11 picks.
TEST_F(PaymentListTest, PerOrderWithTheAccountAndNumberOfTheSameFirstCheque) {
  const QStringList l = imprimeLinha(12, "FrmAnexo_XIII");
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS")));
  EXPECT_FALSE(linhaCom(QStringLiteral("ANEXO TC-13")).isEmpty());
  // By date, then order: 100 and 102 on the 5th, 101 on the 20th; each order's account and
  // cheque on the line under it.
  const QStringList esperado{
      QStringLiteral("05/03/2024 100 MATERIAL DE EXPEDIENTE ALFA PAPELARIA LTDA 1.000,00"),
      QStringLiteral("1111-1 000111"),
      QStringLiteral("05/03/2024 102 LIMPEZA BETA SERVIÇOS ME 400,00"),
      QStringLiteral("3333-3 000444"),
      QStringLiteral("20/03/2024 101 TONER ALFA PAPELARIA LTDA 250,50"),
      QStringLiteral("1111-1 000333"),
  };
  // Finding the first expected line and comparing the next six as a block checks both the order
  // and that each account line sits right under its order.
  const qsizetype i = l.indexOf(esperado[0]);
  ASSERT_GE(i, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(i, esperado.size()), esperado);
  // Order 103's description is "LIMPEZA DE ABRIL"; its absence shows the April order is left out.
  EXPECT_TRUE(linhaCom(QStringLiteral("ABRIL")).isEmpty());
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAL GERAL")), QStringLiteral("TOTAL GERAL 1.650,50"));
}

// The fixture has no payment in June, yet each list must print one page with its header and a zero
// total.
TEST_F(PaymentListTest, APeriodWithoutPaymentsPrintsTheHeadersAndAZeroTotal) {
  // The form name is streamed into every failure message to tell which of the two rows failed.
  for (const auto& [linha, formulario] : {std::pair{11, "FrmAnexo_XII"}, std::pair{12, "FrmAnexo_XIII"}}) {
    PedidoAnexo p;
    p.linha = linha;
    p.DTAINICIO = QStringLiteral("01.06.2024");
    p.DTAFIM = QStringLiteral("30.06.2024");
    const std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(p);
    ASSERT_TRUE(m) << formulario;
    imprime(*m);
    EXPECT_EQ(paginas.size(), 1) << formulario;
    EXPECT_TRUE(linhas().contains(QStringLiteral("RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS"))) << formulario;
    EXPECT_EQ(linhaCom(QStringLiteral("TOTAL GERAL")), QStringLiteral("TOTAL GERAL 0,00")) << formulario;
  }
}

}  // namespace
}  // namespace murav::reports
