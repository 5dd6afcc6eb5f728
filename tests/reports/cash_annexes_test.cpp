/*
 * Checks two annexes that criaModuloAnexo builds from a PedidoAnexo row: row 3 gives the
 * extra-budget balance (model MURAV_FrmAnexo_IV.RTM) and row 6 gives the bank ledger
 * (MURAV_FrmAnexo_VII.RTM). Each fixture writes the signatories into CADCLI and books entries
 * around March 2024. Each test prints the module with imprime and reads the page text. For the
 * balance, the helper colunas places every amount under its caption by column position, so a test
 * can check which column a value falls in, not just that it appears.
 */
#include "reports/annexes/annex_chooser.h"
#include "reports/annexes/cash_annexes.h"
#include "reports_fixture.h"

#include <QRegularExpression>

namespace murav::reports {
namespace {

using testing::ReportsTest;

// March 2024. Three balance codes of extra-budget fichas and one of a budget ficha:
// - 211001 INSS RETIDO: 1.000,00 credited and 300,00 debited before March, 500,00 and
//   200,00 in March, 9.999,00 credited in April: 1.000 - 300 + 500 - 200 = 1.000,00 credit;
// - 211002 ISS RETIDO: 100,00 credited before, 400,00 debited in March: 300,00 debit;
// - 211003 PENSÃO ALIMENTÍCIA: 250,00 in and out in March: no balance;
// - 311001, of a budget ficha: not listed.
class ExtraBudgetBalanceTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    // The signatory names written here are looked up on the printed page, for example BRUNO
    // CONTADOR.
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                       "PRE = 'CONTADOR', TESN = 'CARLA TESOUREIRA'"));
    // ++ficha numbers the four fichas 1 to 4 in list order. Only 311001 is marked 'N', the budget
    // ficha that must stay off the report.
    int ficha = 0;
    for (const auto& [balco, extra] : {std::pair{"211001", "S"}, std::pair{"211002", "S"}, std::pair{"211003", "S"},
                                       std::pair{"311001", "N"}})
      sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA, DOTAC) VALUES (%1, 1, '%2', '%3', 0)")
              .arg(++ficha)
              .arg(QLatin1String(balco), QLatin1String(extra)));
    // n is captured by reference, so each call to lanca takes the next NLANC: 1, 2, 3 and so on.
    int n = 0;
    const auto lanca = [&](const char* data, const char* balco, const char* titulo, const char* debito,
                           const char* credito) {
      // The title goes through fromUtf8 because of accents. The amounts are put into the SQL
      // unquoted, so they are stored as numbers.
      sql(QStringLiteral("INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (%1, 1, '%2', "
                         "'%3', '%4', %5, %6)")
              .arg(++n)
              .arg(QLatin1String(data), QLatin1String(balco), QString::fromUtf8(titulo), QLatin1String(debito),
                   QLatin1String(credito)));
    };
    lanca("2024-01-10", "211001", "INSS RETIDO", "0", "1000");
    lanca("2024-02-29", "211001", "INSS RETIDO", "300", "0");
    // The entries on 1 March and 31 March sit on the period's edges, so both ends of the period
    // must be inclusive.
    lanca("2024-03-01", "211001", "INSS RETIDO", "0", "500");
    lanca("2024-03-31", "211001", "INSS RETIDO", "200", "0");
    // The April credit of 9.999,00 is after the period and must not reach any column.
    lanca("2024-04-01", "211001", "INSS RETIDO", "0", "9999");
    lanca("2024-02-15", "211002", "ISS RETIDO", "0", "100");
    lanca("2024-03-15", "211002", "ISS RETIDO", "400", "0");
    lanca("2024-03-10", "211003", "PENSÃO ALIMENTÍCIA", "0", "250");
    lanca("2024-03-20", "211003", "PENSÃO ALIMENTÍCIA", "250", "0");
    // The 700,00 debit is on the budget ficha's code. It tests that budget codes are left off and
    // kept out of the totals.
    lanca("2024-03-20", "311001", "MATERIAL DE CONSUMO", "700", "0");
  }

  // The amounts of the line that starts with `inicio`, each under the column whose caption
  // ends where it ends (the captions' third line), as "column:amount".
  QStringList colunas(const QString& inicio) const {
    // value(0) gives an empty string when nothing printed, so the helper returns an empty list
    // instead of reading past the end.
    const QString pagina = paginas.value(0);
    const QStringList linhas = pagina.split(u'\n');
    QList<qsizetype> fins;
    for (const QString& l : linhas) {
      // The caption row is the first line that contains "Passivo Financ.". The end offset of each
      // caption on that line becomes a column boundary, and the break stops at that line.
      if (!l.contains(QStringLiteral("Passivo Financ."))) continue;
      // The expression is static, so it is compiled once and shared by every call.
      static const QRegularExpression titulo(QStringLiteral("Ativo Realizado|Passivo Financ\\.|Receita|Despesa"));
      for (auto it = titulo.globalMatch(l); it.hasNext();) fins << it.next().capturedEnd();
      break;
    }
    QStringList r;
    for (const QString& l : linhas) {
      // The match is on the trimmed start of the line. "INSS RETIDO" does not start with "ISS
      // RETIDO", so the two rows never mix.
      if (!l.trimmed().startsWith(inicio)) continue;
      // An amount is an optional minus, digits and thousand dots, a comma and two decimals, as in
      // "1.000,00".
      static const QRegularExpression valor(QStringLiteral("-?[\\d.]+,\\d\\d"));
      for (auto it = valor.globalMatch(l); it.hasNext();) {
        const auto m = it.next();
        // Each amount goes to the caption whose end is closest to the amount's end, and a tie
        // keeps the earlier caption. For example, with captions ending at 40, 55 and 70, an amount
        // ending at 57 goes to column 2.
        qsizetype melhor = 0;
        for (qsizetype i = 1; i < fins.size(); ++i) {
          if (std::abs(fins[i] - m.capturedEnd()) < std::abs(fins[melhor] - m.capturedEnd())) melhor = i;
        }
        // Columns are reported 1-based, as "column:amount".
        r << QStringLiteral("%1:%2").arg(melhor + 1).arg(m.captured());
      }
    }
    return r;
  }
};

TEST_F(ExtraBudgetBalanceTest, EachCodesBalanceLandsUnderDebitOrCreditOrNeither) {
  PedidoAnexo p;
  // Row 3 of the chooser selects the extra-budget balance. The dates use the chooser's dotted
  // form.
  p.linha = 3;
  p.DTAINICIO = QStringLiteral("01.03.2024");
  p.DTAFIM = QStringLiteral("31.03.2024");
  const std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(p);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->nomeModelo(), QStringLiteral("MURAV_FrmAnexo_IV.RTM"));
  imprime(*m);
  ASSERT_EQ(paginas.size(), 1) << paginas.join('\n').toStdString();
  EXPECT_FALSE(linhaCom(QStringLiteral("BALANCETE EXTRA ORÇAMENTARIO")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("01/03/2024 até 31/03/2024")).isEmpty());
  // Columns: 1-2 earlier credits and debits, 3-4 the period's, 5 a debit balance, 6 a credit one.
  EXPECT_EQ(colunas(QStringLiteral("INSS RETIDO")),
            (QStringList{"1:1.000,00", "2:300,00", "3:500,00", "4:200,00", "6:1.000,00"}))
      << paginas[0].toStdString();
  EXPECT_EQ(colunas(QStringLiteral("ISS RETIDO")), (QStringList{"1:100,00", "4:400,00", "5:300,00"}));
  // Credits and debits of 250,00 cancel out, so neither balance column, 5 or 6, gets an amount.
  EXPECT_EQ(colunas(QStringLiteral("PENSÃO ALIMENTÍCIA")), (QStringList{"3:250,00", "4:250,00"}));
  EXPECT_TRUE(linhaCom(QStringLiteral("MATERIAL DE CONSUMO")).isEmpty());
  // Totals by column: 1.000 + 100 = 1.100 in column 1. 500 + 250 = 750 in column 3. 200 + 400 +
  // 250 = 850 in column 4. Columns 2, 5 and 6 hold only one code each.
  EXPECT_EQ(colunas(QStringLiteral("Total Geral")),
            (QStringList{"1:1.100,00", "2:300,00", "3:750,00", "4:850,00", "5:300,00", "6:1.000,00"}));
  EXPECT_FALSE(linhaCom(QStringLiteral("BRUNO CONTADOR")).isEmpty());
  // The codes in order.
  const QStringList l = linhas();
  // linhaCom returns the matching text, so indexOf finds its position. The rows must follow the
  // order 211001, 211002, 211003.
  EXPECT_LT(l.indexOf(linhaCom(QStringLiteral("INSS RETIDO"))), l.indexOf(linhaCom(QStringLiteral("ISS RETIDO"))));
  EXPECT_LT(l.indexOf(linhaCom(QStringLiteral("ISS RETIDO"))), l.indexOf(linhaCom(QStringLiteral("PENSÃO"))));
}

// March 2024, two accounts of one bank:
// - 1111-1: 5.000,00 in and 1.200,00 out in February, so 3.800,00 before March; on the 5th
//   a cheque of 1.500,00 for payment order 100, which paid commitment 7's first and
//   commitment 9's second sub-commitment, and a transfer of nothing; on the 12th a
//   receipt of 2.000,00 and a bank fee of 12,50 tied to no order or transfer; April's
//   999,00 is left out. Balance 2.300,00 after the 5th, 4.287,50 after the 12th.
// - 2222-2: no earlier movement, a transfer out of 300,00 on the 20th: 300,00 negative.
class BankLedgerTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                       "PRE = 'CONTADOR', TESN = 'CARLA TESOUREIRA'"));
    // DESPES 7 and 9 have sub-commitments in DESSUB. SUBORD ties both to payment order 100, and
    // CHEQORD 1 ties that order to 1111-1. Entry 10 points at that cheque, which is how the
    // expected payment line lists "NF 123 7/1" with "NF 456 9/2" below it. Entry 13 has a NULL
    // credit, and the test expects it to print as a 12,50 debit.
    for (const char* s : {
             "INSERT INTO BANCOS (BANCO, NOME) VALUES ('001', 'BANCO EXEMPLO S.A.')",
             "INSERT INTO DESCON (CONTA, BANCO, RECUR) VALUES ('1111-1', '001', 'RECURSOS PRÓPRIOS')",
             "INSERT INTO DESCON (CONTA, BANCO, RECUR) VALUES ('2222-2', '001', 'FUNDEB')",
             "INSERT INTO DESFOR (CODIF, NOME) VALUES (10, 'ALFA PAPELARIA LTDA')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA) VALUES (1, 1, 5000, 'N')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DOCUM, VADEM, TPEM, SUBEM) VALUES (1, 7, 1, 10, "
             "'2024-03-01', 'NF 123', 1000, 'OR', 1)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DOCUM, VADEM, TPEM, SUBEM) VALUES (2, 9, 1, 10, "
             "'2024-03-01', 'NF 456', 800, 'OR', 2)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (1, 1, '2024-03-02', 1000, 1000, "
             "'2024-03-05')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (2, 2, '2024-03-02', 500, 500, "
             "'2024-03-05')",
             "INSERT INTO ORDPAG (ORDPG, CODIF, DTPAG, PRODU) VALUES (100, 10, '2024-03-05', 'MATERIAL')",
             "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (1, 1, 100)",
             "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (2, 2, 100)",
             "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN, VALOR) VALUES (1, 100, '1111-1', '000111', 1500)",
             "INSERT INTO ORDCRE (ORDCRE, DTLAN, HISTO) VALUES (1, '2024-03-12', 'RECEITA DO DIA')",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, ORDCRE) VALUES (1, '1111-1', '2024-02-10', "
             "'RECEITA DE FEVEREIRO', 0, 5000, 1)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, NTRANSF) VALUES (2, '1111-1', '2024-02-20', "
             "'TRANSFERÊNCIA DE FEVEREIRO', 1200, 0, 1)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, CHEQORD) VALUES (10, '1111-1', '2024-03-05', "
             "'PAGAMENTO OP 100', 1500, 0, 1)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, NTRANSF) VALUES (11, '1111-1', '2024-03-05', "
             "'AJUSTE SEM VALOR', 0, 0, 5)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, ORDCRE) VALUES (12, '1111-1', '2024-03-12', "
             "'RECEITA DO DIA', 0, 2000, 1)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) VALUES (13, '1111-1', '2024-03-12', "
             "'TARIFA BANCÁRIA', 12.50, NULL)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, NTRANSF) VALUES (14, '2222-2', '2024-03-20', "
             "'TRANSFERÊNCIA ENTRE CONTAS', 300, 0, 6)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, ORDCRE) VALUES (20, '1111-1', '2024-04-01', "
             "'RECEITA DE ABRIL', 0, 999, 1)",
         })
      sql(QString::fromUtf8(s));
  }
};

TEST_F(BankLedgerTest, RunningBalancesPerAccountAndDateWithSignsAndWhatEachPaymentPaid) {
  PedidoAnexo p;
  // Row 6 of the chooser selects the bank ledger.
  p.linha = 6;
  p.DTAINICIO = QStringLiteral("01.03.2024");
  p.DTAFIM = QStringLiteral("31.03.2024");
  const std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(p);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->nomeModelo(), QStringLiteral("MURAV_FrmAnexo_VII.RTM"));
  imprime(*m);
  const QStringList l = linhas();
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_FALSE(linhaCom(QStringLiteral("RAZÃO DE BANCO/CAIXA")).isEmpty());
  // Balances print as an amount with a sign after it, so 2222-2's balance reads "300,00 -" in the
  // line while the Resumo prints -300,00. Debits are 1.500,00 + 12,50 = 1.512,50. The zero-value
  // entry still prints, with a "+".
  const QStringList esperado{
      QStringLiteral("Conta: 1111-1 RECURSOS PRÓPRIOS 001 BANCO EXEMPLO S.A. Saldo Anterior: 3.800,00 +"),
      QStringLiteral("05/03/2024"),
      QStringLiteral("10 PAGAMENTO OP 100 NF 123 7/1 ALFA PAPELARIA LTDA 1.500,00 -"),
      QStringLiteral("NF 456 9/2"),
      QStringLiteral("11 AJUSTE SEM VALOR AJUSTE SEM VALOR 0,00 +"),
      QStringLiteral("Saldo Atual: 2.300,00 +"),
      QStringLiteral("12/03/2024"),
      QStringLiteral("12 RECEITA DO DIA RECEITA DO DIA 2.000,00 +"),
      QStringLiteral("13 TARIFA BANCÁRIA TARIFA BANCÁRIA 12,50 -"),
      QStringLiteral("Saldo Atual: 4.287,50 +"),
      QStringLiteral("Resumo: Saldo Anterior = 3.800,00 Débitos = 1.512,50 Créditos = 2.000,00 Saldo Atual = 4.287,50"),
      QStringLiteral("Conta: 2222-2 FUNDEB 001 BANCO EXEMPLO S.A. Saldo Anterior: 0,00 +"),
      QStringLiteral("20/03/2024"),
      QStringLiteral("14 TRANSFERÊNCIA ENTRE CONTAS TRANSFERÊNCIA ENTRE CONTAS 300,00 -"),
      QStringLiteral("Saldo Atual: 300,00 -"),
      QStringLiteral("Resumo: Saldo Anterior = 0,00 Débitos = 300,00 Créditos = 0,00 Saldo Atual = -300,00"),
  };
  // The whole expected run, both accounts included, must appear as contiguous lines starting at
  // the first account's header.
  const qsizetype i = l.indexOf(esperado[0]);
  ASSERT_GE(i, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(i, esperado.size()), esperado) << l.join('\n').toStdString();
  // Entry 20 of April is outside the period, so its name must not appear.
  EXPECT_TRUE(linhaCom(QStringLiteral("ABRIL")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("BRUNO CONTADOR")).isEmpty());
}

}  // namespace
}  // namespace murav::reports
