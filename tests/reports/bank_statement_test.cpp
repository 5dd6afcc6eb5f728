/*
 * Checks the bank statement module Tdm_Extrato against banks, accounts and cash entries that SetUp
 * writes into the fixture database before each test. Each test sets the module's public choices
 * (period, bank, account, cash exclusion, page per account), runs IMPRIMIR and reads the page text
 * that reaches the visualiza callback. The helper imprimeMarco fixes the period to March 2024 and
 * captures the pages, so a test sets only the filters it varies. The last test checks the period
 * messages of periodoIncompleto and the contaCadastrada and bancoCadastrado lookups on typed
 * codes.
 */
#include "reports/annexes/bank_statement.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// March 2024:
// - 1111-1 (bank 001, agency 0042): 3.800,00 before; on the 5th a payment of 1.500,00 by
//   order 100 (cheque 000111), on the 12th a receipt of 2.000,00 (revenue order 7):
//   2.300,00 then 4.300,00;
// - 2222-2 (bank 104): nothing before, a transfer (5) of 300,00 out on the 20th: -300,00;
// - 9999-9 (bank 001, cash, balance code 311101): 50,00 in on the 8th.
class BankStatementTest : public ReportsTest {
 protected:
  // The base SetUp must run first because the inserts below need the fixture's database to exist.
  void SetUp() override {
    ReportsTest::SetUp();
    // Several literals hold accented text such as 'PRÓPRIOS', so each one is read with
    // QString::fromUtf8 before it is run.
    for (const char* s : {
             "INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('001', 'BEX', 'BANCO EXEMPLO S.A.')",
             "INSERT INTO BANCOS (BANCO, SIGLA, NOME) VALUES ('104', 'CAIXA EX', 'CAIXA EXEMPLAR')",
             "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('111201', 'BANCOS CONTA MOVIMENTO')",
             "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('311101', 'CAIXA')",
             "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO) VALUES ('1111-1', '001', '0042', 'PRÓPRIOS', "
             "'111201')",
             "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO) VALUES ('2222-2', '104', '0007', 'FUNDEB', "
             "'111201')",
             "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, BALCO) VALUES ('9999-9', '001', '0042', 'CAIXA', "
             "'311101')",
             "INSERT INTO CHEQORD (CHEQORD, ORDPG, CONTA, CHEQN, VALOR) VALUES (1, 100, '1111-1', '000111', 1500)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) VALUES (1, '1111-1', '2024-02-10', 'ANTES', 0, "
             "3800)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, CHEQORD) VALUES (10, '1111-1', '2024-03-05', "
             "'PAGAMENTO', 1500, 0, 1)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, ORDCRE) VALUES (11, '1111-1', '2024-03-12', "
             "'RECEITA', 0, 2000, 7)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, NTRANSF) VALUES (12, '2222-2', '2024-03-20', "
             "'TRANSFERÊNCIA', 300, 0, 5)",
             "INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI) VALUES (13, '9999-9', '2024-03-08', "
             "'SUPRIMENTO', 0, 50)",
         })
      sql(QString::fromUtf8(s));
  }
  // Sets the March period and replaces visualiza, then runs IMPRIMIR. Each report IMPRIMIR hands
  // over is turned into page text and appended to impressos, and paginas keeps the pages of the
  // last one. Set the caller's filters before calling, because the report runs inside this helper.
  QStringList imprimeMarco(Tdm_Extrato& m) {
    m.datainicial = QStringLiteral("01/03/2024");
    m.datafinal = QStringLiteral("31/03/2024");
    // The lambda captures this so that it can write the fixture's impressos and paginas while the
    // module prints.
    m.visualiza = [this](report::Report& r) {
      impressos << report::test::printedPages({&r});
      paginas = impressos.back();
    };
    m.IMPRIMIR();
    return linhas();
  }
};

// The first account's block must appear as one unbroken run of lines: 3.800,00 - 1.500,00 =
// 2.300,00, then + 2.000,00 = 4.300,00.
TEST_F(BankStatementTest, EveryAccountWithItsBalanceBeforeEntriesAndRunningBalance) {
  Tdm_Extrato m;
  const QStringList l = imprimeMarco(m);
  // With no bank or account filter, all three accounts are expected on a single page. Every line
  // is printed on failure.
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("EXTRATO DE CONTAS CORRENTES")));
  EXPECT_TRUE(l.contains(QStringLiteral("Periodo de 01/03/2024 ate 31/03/2024")));
  const QStringList esperado{
      QStringLiteral("Banco: 001 BANCO EXEMPLO S.A. Agência: 0042"),
      QStringLiteral("Conta: 1111-1 - BANCOS CONTA MOVIMENTO"),
      QStringLiteral("NLanc Dtlan Ordem Cheque Histórico Debito Crédito Saldo"),
      QStringLiteral("Saldo Anterior . . . 3.800,00"),
      QStringLiteral("00010 05/03/2024 OP 00100 000111 PAGAMENTO 1.500,00 0,00 2.300,00"),
      QStringLiteral("00011 12/03/2024 OC 00007 RECEITA 0,00 2.000,00 4.300,00"),
      QStringLiteral("Total . . 1.500,00 2.000,00"),
      QStringLiteral("Saldo Atual . . . 4.300,00"),
  };
  // Finding the bank header and slicing the same number of lines checks the order and adjacency of
  // the lines, not only that they are present.
  const qsizetype i = l.indexOf(esperado[0]);
  ASSERT_GE(i, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(i, esperado.size()), esperado) << l.join('\n').toStdString();
  // The balance of 2222-2 starts from nothing: 0 - 300,00 prints as -300,00, with a leading sign.
  EXPECT_TRUE(l.contains(QStringLiteral("00012 20/03/2024 TR 00005 TRANSFERÊNCIA 300,00 0,00 -300,00")));
  EXPECT_TRUE(l.contains(QStringLiteral("Conta: 9999-9 - CAIXA")));
  // Debits are 1.500,00 + 300,00 = 1.800,00. Credits are 2.000,00 + 50,00 = 2.050,00, summed over
  // all three accounts.
  EXPECT_TRUE(l.contains(QStringLiteral("Total Geral . . 1.800,00 2.050,00"))) << l.join('\n').toStdString();
}

TEST_F(BankStatementTest, TheChoicesNarrowTheAccountsAndANewPagePerAccountWhenAsked) {
  Tdm_Extrato banco;
  // With only bank 104 left, 2222-2 is the only account: 300,00 debit and no credit.
  banco.BANCO = QStringLiteral("104");
  EXPECT_TRUE(imprimeMarco(banco).contains(QStringLiteral("Total Geral . . 300,00 0,00")));
  Tdm_Extrato semCaixa;
  // CHCAIXA is expected to drop 9999-9, the account with balance code 311101. Its 50,00 leaves the
  // credits, so 2.050,00 becomes 2.000,00.
  semCaixa.CHCAIXA = true;
  const QStringList l = imprimeMarco(semCaixa);
  EXPECT_FALSE(l.join('\n').contains(QStringLiteral("9999-9")));
  EXPECT_TRUE(l.contains(QStringLiteral("Total Geral . . 1.800,00 2.000,00")));
  Tdm_Extrato porPagina;
  porPagina.chpage = true;
  imprimeMarco(porPagina);
  // paginas holds only the last report's pages. Three accounts with March movement give three
  // pages when chpage is set.
  EXPECT_EQ(paginas.size(), 3);
}

TEST_F(BankStatementTest, APeriodWithoutMovementSaysSoAndPrintsNothing) {
  Tdm_Extrato m;
  m.CONTA = QStringLiteral("2222-2");
  m.datainicial = QStringLiteral("01/04/2024");
  m.datafinal = QStringLiteral("30/04/2024");
  // Any call to visualiza would append an entry, so an empty impressos proves that no report was
  // handed over.
  m.visualiza = [this](report::Report&) { impressos << QStringList{}; };
  m.IMPRIMIR();
  EXPECT_TRUE(impressos.isEmpty());
  // Instead of a report, exactly one message is expected through the fixture's person.
  ASSERT_EQ(person.shown().size(), 1);
  EXPECT_EQ(person.shown()[0].text, QStringLiteral("Não existe movimentação no periodo especificado!"));
  Tdm_Extrato semData;
  semData.datafinal = QStringLiteral("31/03/2024");
  // Only the final date is set, and a missing start date makes IMPRIMIR throw Error.
  EXPECT_THROW(semData.IMPRIMIR(), Error);
}

TEST_F(BankStatementTest, TheChecksBeforePrintingNameTheMissingDateAndFindTypedCodesAsTheyAre) {
  struct Caso {
    const char* inicio;
    const char* fim;
    const char* falta;
  };
  // A blank mask and an empty string both count as missing. The start date is checked first, so
  // the third case, with both dates missing, names the start. A complete period gives an empty
  // string.
  for (const Caso& c : {Caso{"  /  /    ", "31/03/2024", "Entre com a data inicial"},
                        Caso{"01/03/2024", "", "Entre com a data final"},
                        Caso{"", "  /  /    ", "Entre com a data inicial"}, Caso{"01/03/2024", "31/03/2024", ""}}) {
    Tdm_Extrato m;
    m.datainicial = QString::fromLatin1(c.inicio);
    m.datafinal = QString::fromLatin1(c.fim);
    EXPECT_EQ(m.periodoIncompleto(), QString::fromLatin1(c.falta)) << c.inicio << " a " << c.fim;
  }
  db::Connection& conexao = dm->Conexao;
  EXPECT_TRUE(contaCadastrada(conexao, QStringLiteral("2222-2")));
  // A lookup of "2222" must not find 2222-2, so the match is on the whole code, not a prefix.
  EXPECT_FALSE(contaCadastrada(conexao, QStringLiteral("2222")));
  // A quote is data, never SQL; a code longer than the column is simply not found.
  EXPECT_FALSE(contaCadastrada(conexao, QStringLiteral("1' OR '1' = '1")));
  EXPECT_FALSE(contaCadastrada(conexao, QStringLiteral("1111-1 e mais texto")));
  // A 16-character bank code is expected to be not found rather than to fail.
  EXPECT_FALSE(bancoCadastrado(conexao, QStringLiteral("0010010010010010")));
  EXPECT_TRUE(bancoCadastrado(conexao, QStringLiteral("104")));
  EXPECT_FALSE(bancoCadastrado(conexao, QStringLiteral("999")));
}

}  // namespace
}  // namespace murav::reports
