/*
 * Tests the financial balance annex of TdmAnexo_I in its budget mode and its function-or-group
 * mode. SetUp seeds daily entries, a budget ficha, commitments, sub-commitments and payments. Each
 * test then fixes March 2024 through marco, runs one report method, and compares the rows of
 * qrReceita and qrDespesa as "code|title|v1|v2|v3" strings against expected lists, along with
 * TotRec and TotDes. The print test reads the rendered pages through the fixture's imprime, linhas
 * and linhaCom helpers.
 */
#include "reports/annexes/financial_balance.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// March's daily entries by balance code, the balances brought from February, and the
// month's commitments and payments of one budget ficha.
class FinancialBalanceTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    // These names come back on the printed page in the order accountant, treasurer, mayor.
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', PREN = 'BRUNO CONTADOR', TESN = 'CARLA TESOUREIRA'"));
    // Numbers NLANC from 1. It is captured by reference and incremented before use, so each call
    // to lanca gets the next number.
    int n = 0;
    // Debit and credit are spliced into the SQL unquoted and must be numeric literals. The date
    // and balance code are quoted, and every entry goes to company 1.
    const auto lanca = [this, &n](const char* balco, const char* data, int ie, const char* debito, const char* credito) {
      sql(QStringLiteral("INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (%1, 1, '%2', %3, "
                         "'%4', %5, %6)")
              .arg(++n)
              .arg(QString::fromLatin1(data))
              .arg(ie)
              .arg(QString::fromLatin1(balco), QString::fromLatin1(debito), QString::fromLatin1(credito)));
    };
    // March's budget receipts are 1.000,00 under 221101 and 3.000,00 under 221107, making row 2211
    // 4.000,00. With 221201's 500,00 this gives row 22 4.500,00.
    lanca("221101", "2024-03-10", 1, "0", "1000");
    lanca("221107", "2024-03-15", 1, "0", "3000");
    // Without this exclusion, row 221107 would read 3.999,00 instead of 3.000,00.
    lanca("221107", "2024-03-16", 36, "0", "999");  // kind 36: left out of the movement
    lanca("221201", "2024-03-20", 1, "0", "500");
    // Dated in February, so row 221101 keeps its 1.000,00 and does not reach 1.777,00.
    lanca("221101", "2024-02-10", 1, "0", "777");  // before the period
    // Row 241 expects 150,00, which is this entry's 200,00 credit less its 50,00 debit. Row 24 is
    // then 150 + 1.800 + 320 + 60 = 2.330,00.
    lanca("241001", "2024-03-05", 1, "50", "200");
    lanca("242001", "2024-03-05", 1, "0", "400");  // replaced by the month's commitments
    // The deposit rows mix the two prefixes. Receipt row 243 is 300 + 20 = 320,00 and expense row
    // 233 is 100 + 70 = 170,00.
    lanca("243001", "2024-03-05", 1, "100", "300");
    lanca("233001", "2024-03-05", 1, "70", "20");
    lanca("244001", "2024-03-05", 1, "0", "60");
    // The expense detail rows 211104 and 211110 carry 2.500,00 and 1.500,00, so row 21 totals
    // 4.000,00.
    lanca("211104", "2024-03-07", 1, "2500", "0");
    lanca("211110", "2024-03-08", 1, "1500", "0");
    lanca("231001", "2024-03-09", 1, "100", "0");
    // Opening balances come from entries before March. Caixa is 10.000 − 2.000 = 8.000,00, and
    // with Bancos' 5.000,00 the opening is 13.000,00.
    lanca("251101", "2024-02-01", 1, "10000", "2000");
    lanca("251102", "2024-02-01", 1, "5000", "0");
    // Closing Caixa is 8.000 + 300 = 8.300,00, so the closing balance is 13.300,00.
    lanca("251101", "2024-03-31", 36, "300", "0");  // balances keep every kind
    for (const char* s : {
             "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, CFPRO, CATEC, DOTAC, EXTRA) VALUES (1, 1, '02001', "
             "'04.123.0002.2001.0000', '3.3.90.30', 10000, 'N')",
             // March: 3.000,00 of which 1.200,00 paid by a sub-commitment, 800,00 paid directly.
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM) VALUES (1, 1, 1, '2024-03-01', 3000, 1)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (1, 1, '2024-03-10', 1500, 1200, "
             "'2024-03-12')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, VAPAG, DTPAG) VALUES (2, 2, 1, '2024-03-03', "
             "800, 0, 800, '2024-03-06')",
             // February's commitments paid in March: 500,00 directly, 250,00 by a sub-commitment.
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, VAPAG, DTPAG) VALUES (3, 3, 1, '2024-02-01', "
             "500, 0, 500, '2024-03-05')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM) VALUES (4, 4, 1, '2024-02-10', 400, 1)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (4, 1, '2024-02-15', 250, 250, "
             "'2024-03-08')",
         })
      sql(QString::fromUtf8(s));
  }
  // A side's rows as "code|title|v1|v2|v3", amounts blank when null.
  static QStringList linhasDe(const DataPacket& p) {
    // Expects each row to have at least five columns. Columns 2 to 4 hold, as the expected rows
    // show, the detail amount, the subtotal and the group total. Each is rescaled to two decimals
    // so that equal amounts compare as equal text.
    QStringList l;
    for (const QList<Value>& r : p.rows) {
      QStringList c{r[0].asString(), r[1].asString()};
      for (int i = 2; i < 5; ++i) c << (r[i].isNull() ? QString() : r[i].asDecimal().rescaled(2).toString());
      l << c.join(u'|');
    }
    return l;
  }
  // Matching the code plus the separator finds the exact code, so "25" does not match "251101".
  // Returns an empty string when no row has the code.
  static QString linhaDe(const DataPacket& p, const QString& codigo) {
    for (const QString& l : linhasDe(p)) {
      if (l.startsWith(codigo + u'|')) return l;
    }
    return {};
  }
  // Dates go in the dd.MM.yyyy form. FormTag carries the month, and passing 0 empties the
  // unpaid-commitment rows.
  void marco(TdmAnexo_I& m, int mes = 3) {
    m.DTAINICIO = QStringLiteral("01.03.2024");
    m.DTAFIM = QStringLiteral("31.03.2024");
    m.FormTag = mes;
  }
};

TEST_F(FinancialBalanceTest, TheBudgetModeListsItsRowsInOrderWithTheGroupsAndTheCommitmentCorrection) {
  TdmAnexo_I m;
  marco(m);
  m.anexoI_financeiro_orcamentario();
  const QStringList r = linhasDe(m.qrReceita);
  // A fatal assertion, so that a short list stops the test before it is indexed.
  ASSERT_EQ(r.size(), 27);
  EXPECT_EQ(r.mid(0, 4), (QStringList{"22|ORÇAMENTÁRIO|||4500.00", "2211| Receitas Correntes||4000.00|",
                                      "221101|  Receita Tributária|1000.00||", "221102|  Receita de Contribuições|0.00||"}));
  EXPECT_EQ(r[8], QStringLiteral("221107|  Transferências Correntes|3000.00||"));
  EXPECT_EQ(r[9], QStringLiteral("221109|  Outras Receitas Correntes|0.00||"));
  EXPECT_EQ(r[10], QStringLiteral("2212| Receita de Capital||500.00|"));
  // Empenhos a pagar: 3.800,00 committed in March less 800,00 and 1.200,00 paid of them.
  // Deposits take the credits of both prefixes. "24" is the sum of 241 to 244.
  EXPECT_EQ(r.mid(12, 8),
            (QStringList{"24|EXTRA-ORÇAMENTÁRIA|||2330.00", "241| Restos a Pagar||150.00|",
                         "|  (Contrapartida de despesa|0.00||", "|     a pagar)|0.00||",
                         "242| Empenhos a Pagar||1800.00|", "|  (Contrapartida)|0.00||", "243| Depósitos||320.00|",
                         "244| Outras Operações||60.00|"}));
  // Row 20 is the blank separator between the extra-budget group and the opening balances.
  EXPECT_EQ(r.mid(20, 7), (QStringList{"||0.00||", "25|SALDO MES ANTERIOR|||13000.00", "251| Disponível||13000.00|",
                                       "251101|  Caixa|8000.00||", "251102|  Bancos e Correspondentes|5000.00||",
                                       "251105|  Vinculado do C/C Bancárias|0.00||", "|  Exatores|0.00||"}));

  const QStringList d = linhasDe(m.qrDespesa);
  ASSERT_EQ(d.size(), 43);
  EXPECT_EQ(d[0], QStringLiteral("21|ORÇAMENTÁRIO|||4000.00"));
  EXPECT_EQ(d[4], QStringLiteral("211104| Administração|2500.00||"));
  EXPECT_EQ(d[10], QStringLiteral("211110| Saúde|1500.00||"));
  EXPECT_EQ(d[28], QStringLiteral("211128| Encargos Especiais|0.00||"));
  // Paid in March of February's commitments: 500,00 and 250,00. Deposits take the debits
  // of both prefixes.
  EXPECT_EQ(d.mid(29, 7), (QStringList{"23|EXTRA-ORÇAMENTÁRIA|||1020.00", "231| Restos a Pagar||100.00|",
                                       "|  (Pagamento no Exercício)|0.00||", "232| Empenhos a Pagar||750.00|",
                                       "|  (Pagamento)|0.00||", "233| Depósitos||170.00|", "234| Outras Operações||0.00|"}));
  // The closing balance is on the expense side, and linhaDe finds it by its exact code.
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("25")), QStringLiteral("25|SALDO PARA O MES SEGUINTE|||13300.00"));
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("251101")), QStringLiteral("251101|  Caixa|8300.00||"));
  // TotRec = 4.500 + 2.330 + 13.000 and TotDes = 4.000 + 1.020 + 13.300.
  EXPECT_EQ(m.TotRec, Decimal::parse(u"19830"));
  EXPECT_EQ(m.TotDes, Decimal::parse(u"18320"));
}

TEST_F(FinancialBalanceTest, WithoutAMonthTheUnpaidCommitmentRowsAreZero) {
  TdmAnexo_I m;
  marco(m, 0);
  m.anexoI_financeiro_orcamentario();
  EXPECT_EQ(linhaDe(m.qrReceita, QStringLiteral("242")), QStringLiteral("242| Empenhos a Pagar||0.00|"));
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("232")), QStringLiteral("232| Empenhos a Pagar||0.00|"));
  // With month 0, row 24 drops to 150 + 0 + 320 + 60 = 530,00.
  EXPECT_EQ(linhaDe(m.qrReceita, QStringLiteral("24")), QStringLiteral("24|EXTRA-ORÇAMENTÁRIA|||530.00"));
}

TEST_F(FinancialBalanceTest, ThePrintedBalanceShowsBothSidesTheirTotalsAndTheModesTitle) {
  TdmAnexo_I m;
  marco(m);
  // imprime fills paginas. linhas and linhaCom then read the rendered text.
  imprime(m);
  ASSERT_GE(paginas.size(), 1);
  const QStringList l = linhas();
  EXPECT_TRUE(l.contains(QStringLiteral("BALANCETE FINANCEIRO E ORÇAMENTÁRIO")));
  EXPECT_TRUE(l.contains(QStringLiteral("01/03/2024 até 31/03/2024")));
  EXPECT_TRUE(l.contains(QStringLiteral("RECEITA DESPESA")));
  EXPECT_TRUE(linhaCom(QStringLiteral("Receita Tributária")).startsWith(QStringLiteral("Receita Tributária 1.000,00")));
  // Totals print with a thousands point and a decimal comma, receipt side first.
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAL")), QStringLiteral("TOTAL 19.830,00 TOTAL 18.320,00"));
  EXPECT_TRUE(l.contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
  // A zero amount prints blank.
  EXPECT_TRUE(linhaCom(QStringLiteral("Receita de Contribuições"))
                  .startsWith(QStringLiteral("Receita de Contribuições Essencial à Justiça")));
}

TEST_F(FinancialBalanceTest, TheFunctionModeSplitsPaymentsByFunctionAndTheGroupModeLeavesNineLines) {
  // Two revenue codes under different leading digits, 700,00 and 300,00, each with its own receipt
  // in March.
  for (const char* s : {
           "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES (1, 1, '1112.50.1.1.00', 'N', 0)",
           "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES (2, 1, '7112.50.1.1.00', 'N', 0)",
           "INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN) VALUES (1, 1, 700, '2024-03-10')",
           "INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN) VALUES (2, 2, 300, '2024-03-11')",
           "INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('04', 'ADMINISTRAÇÃO')",
           "UPDATE DESDIS SET FUNCAO = '04'",
           // An extra-budget receipt whose name is longer than a row's title.
           "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2222.22.2.2.00', 'RETENÇÕES DE CONTRIBUIÇÕES AO REGIME GERAL DE "
           "PREVIDÊNCIA')",
           "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES (3, 1, '2222.22.2.2.00', 'S', 0)",
           "INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN) VALUES (3, 3, 45, '2024-03-12')",
       })
    sql(QString::fromUtf8(s));
  TdmAnexo_I m;
  marco(m);
  m.anexoI_financeiro_funcao_ou_grupo(QStringLiteral("F"));
  // Both receipts land in Receitas Correntes and Receita Tributária, 700 + 300 = 1.000,00.
  EXPECT_EQ(linhaDe(m.qrReceita, QStringLiteral("1")), QStringLiteral("1| Receitas Correntes|||1000.00"));
  EXPECT_EQ(linhaDe(m.qrReceita, QStringLiteral("11")), QStringLiteral("11|  Receita Tributária||1000.00|"));
  EXPECT_EQ(linhaDe(m.qrReceita, QStringLiteral("99")), QStringLiteral("99|EXTRA-ORÇAMENTÁRIA|||45.00"));
  // The title keeps 40 characters, its two leading blanks among them.
  EXPECT_EQ(linhaDe(m.qrReceita, QStringLiteral("999")),
            QStringLiteral("999|  RETENÇÕES DE CONTRIBUIÇÕES AO REGIME G||45.00|"));
  // March's payments of the budget ficha: 1.200,00 + 800,00 + 500,00 + 250,00.
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("0000")), QStringLiteral("0000|ORÇAMENTÁRIO|||2750.00"));
  // Function '04' appears with the code 000004 and the function's name as title.
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("000004")), QStringLiteral("000004|  ADMINISTRAÇÃO||2750.00|"));

  TdmAnexo_I g;
  marco(g);
  // Group mode runs on a fresh instance, so nothing carries over from the function-mode run.
  g.anexoI_financeiro_funcao_ou_grupo(QStringLiteral("G"));
  const QStringList d = linhasDe(g.qrDespesa);
  // A fatal check on size, so that indexing up to d[11] stays in range.
  ASSERT_GE(d.size(), 13);
  EXPECT_EQ(d[0], QStringLiteral("0000|ORÇAMENTÁRIO|||2750.00"));
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(d[i], QStringLiteral("|||0.00|")) << i;
  EXPECT_EQ(d[11], QStringLiteral("99|EXTRA-ORÇAMENTÁRIA|||0.00"));
}

// An entry whose balance code is empty, blank or missing belongs to no row: the caption-only
// and blank rows have no filter and carry no amount, and every other row stays as it was.
TEST_F(FinancialBalanceTest, EntriesWithoutABalanceCodeCountInNoRowAndCaptionRowsCarryNoAmount) {
  // The report is taken before the code-less entries exist, to serve as the reference the later
  // run must equal.
  TdmAnexo_I antes;
  marco(antes);
  antes.anexoI_financeiro_orcamentario();
  const struct {
    const char* data;
    int ie;
    const char* debito;
    const char* credito;
  } lancamentos[] = {{"2024-03-12", 1, "123.45", "0"},   // in the period
                     {"2024-03-13", 36, "0", "67.89"},   // in it, of kind 36
                     {"2024-02-02", 1, "0", "500"}};     // before it: the balances' side
  // Starts above SetUp's NLANC values 1 to 16, so the new keys cannot clash.
  int n = 200;
  // The quotes are part of each string, so NULL goes in unquoted as a real null. 4 codes × 3
  // entries = 12 inserts.
  for (const char* codigo : {"''", "'      '", "' '", "NULL"})
    for (const auto& l : lancamentos)
      sql(QStringLiteral("INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (%1, 1, '%2', %3, %4, "
                         "%5, %6)")
              .arg(++n)
              .arg(QString::fromLatin1(l.data))
              .arg(l.ie)
              .arg(QString::fromLatin1(codigo), QString::fromLatin1(l.debito), QString::fromLatin1(l.credito)));
  TdmAnexo_I depois;
  marco(depois);
  depois.anexoI_financeiro_orcamentario();
  // Whole-list equality checks every row on both sides, not only the rows with a code.
  EXPECT_EQ(linhasDe(depois.qrReceita), linhasDe(antes.qrReceita));
  EXPECT_EQ(linhasDe(depois.qrDespesa), linhasDe(antes.qrDespesa));
  EXPECT_EQ(depois.TotRec, antes.TotRec);
  EXPECT_EQ(depois.TotDes, antes.TotDes);
  QStringList legendas;
  // Rows whose code is empty are the caption and blank rows. They are collected receipt side
  // first, then expense side.
  for (const DataPacket* lado : {&depois.qrReceita, &depois.qrDespesa})
    for (const QString& l : linhasDe(*lado))
      if (l.startsWith(u'|')) legendas << l;
  EXPECT_EQ(legendas, (QStringList{"|  (Contrapartida de despesa|0.00||", "|     a pagar)|0.00||", "|  (Contrapartida)|0.00||",
                                   "||0.00||", "|  Exatores|0.00||", "|  (Pagamento no Exercício)|0.00||",
                                   "|  (Pagamento)|0.00||", "||0.00||", "|  Exatores|0.00||"}));
}

TEST_F(FinancialBalanceTest, EachRowTakesTheEntriesOfItsDatesKindsAndCodesOnce) {
  for (const char* s : {
           // The period's first day counts in its movement and in the closing balance only.
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (101, 1, '2024-03-01', 1, "
           "'221103', 0, 40)",
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (102, 1, '2024-03-01', 1, "
           "'251105', 10, 0)",
           // The day after the period counts nowhere.
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (103, 1, '2024-04-01', 1, "
           "'221104', 0, 7)",
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (104, 1, '2024-04-01', 1, "
           "'251105', 1000, 0)",
           // Without a kind, an entry is not of a kind other than 36: out of the movement.
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (105, 1, '2024-03-20', NULL, "
           "'221105', 0, 9)",
           // A short code with a trailing blank is under its prefixes, and no line's own code.
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, IE, BALCO, DEBIT, CREDI) VALUES (106, 1, '2024-03-02', 1, "
           "'2211 ', 0, 5)",
       })
    sql(QString::fromUtf8(s));
  // The same report now runs over SetUp's data plus these six entries.
  TdmAnexo_I m;
  marco(m);
  m.anexoI_financeiro_orcamentario();
  const QStringList r = linhasDe(m.qrReceita);
  ASSERT_EQ(r.size(), 27);
  // Row 2211 is 4.000 + 40 (221103 on March 1) + 5 (the '2211 ' entry) = 4.045,00, and row 22 is
  // 4.545,00. Rows 221104 and 221105 stay at zero.
  EXPECT_EQ(r.mid(0, 7), (QStringList{"22|ORÇAMENTÁRIO|||4545.00", "2211| Receitas Correntes||4045.00|",
                                      "221101|  Receita Tributária|1000.00||", "221102|  Receita de Contribuições|0.00||",
                                      "221103|  Receita Patrimonial|40.00||", "221104|  Receita Agropecuária|0.00||",
                                      "221105|  Receita Industrial|0.00||"}));
  // The opening side is unchanged: the March 1 entry under 251105 is not before the period.
  EXPECT_EQ(r.mid(21, 5), (QStringList{"25|SALDO MES ANTERIOR|||13000.00", "251| Disponível||13000.00|",
                                       "251101|  Caixa|8000.00||", "251102|  Bancos e Correspondentes|5000.00||",
                                       "251105|  Vinculado do C/C Bancárias|0.00||"}));
  // 13.300 + 10 from the March 1 entry. The April 1,000,00 adds nothing.
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("25")), QStringLiteral("25|SALDO PARA O MES SEGUINTE|||13310.00"));
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("251")), QStringLiteral("251| Disponível||13310.00|"));
  EXPECT_EQ(linhaDe(m.qrDespesa, QStringLiteral("251105")),
            QStringLiteral("251105|  Vinculado em C/C Bancárias|10.00||"));
}

}  // namespace
}  // namespace murav::reports
