#include "platform/value/errors.h"
#include "submission/file_registry.h"
#include "submission/outside_run_files.h"
#include "submission_fixture.h"

#include "../pcasp/fake_pcasp_data.h"

#include <QTemporaryDir>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::pad;
using murav::submission::testing::nulo;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

// An amount field: the amount with its decimal comma, filled with zeros on the left to 16.
QByteArray v(const char* valor) { return QByteArray(16 - int(qstrlen(valor)), '0') + valor; }
const QByteArray kZero = v("0,00");

// The town hall (entity 1 of the seed, unit 201001) and its health fund share the run's
// court unit, with the entity filter of a town hall that sends its whole unit; the council
// has a unit of its own.
class OutsideRunTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'FUNDO', 4, 201001)"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'CAMARA', 2, 201002)"));
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL) ");
    D().camposValidacao.Unidade = QStringLiteral("201001");
    D().camposValidacao.MesSagres = QStringLiteral("03 - Março");
  }
  void conta(const char* balco, const char* dc, const char* especific, const char* escrituracao = "S") {
    sql(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, ESPECIFIC, ESCRITURACAO) VALUES ('%1', 'CONTA', %2, "
                       "%3, '%4')")
            .arg(QLatin1String(balco), nulo(dc), nulo(especific), QLatin1String(escrituracao)));
  }
};

// ---- Month balances of the court's chart ----------------------------------------------

class AccountBalancesTest : public OutsideRunTest {
 protected:
  void saldo(int ug, const char* mes, const char* balco, const char* inicial, const char* credito, const char* debito,
             const char* final) {
    sql(QStringLiteral("INSERT INTO CONPLA_TCE_MES (UG, MES, BALCO, SALDO_INICIAL, CREDI, DEBIT, SALDO_FINAL) VALUES "
                       "(%1, '%2', '%3', %4, %5, %6, %7)")
            .arg(ug)
            .arg(QLatin1String(mes), QLatin1String(balco), QLatin1String(inicial), QLatin1String(credito),
                 QLatin1String(debito), QLatin1String(final)));
  }
  static QByteArray registro(const QByteArray& balco, const QByteArray& inicial, char ladoInicial,
                             const QByteArray& debito, const QByteArray& credito, const QByteArray& final,
                             char ladoFinal) {
    const QByteArray r = "000000" + balco + QByteArray(20 - balco.size(), '0') + inicial + ladoInicial + debito +
                         credito + final + ladoFinal + kZero + kZero + "000000";
    EXPECT_EQ(r.size(), 130);
    return r;
  }
};

// The month's balances of the accounts that take entries, summed over the entities of the
// run per court unit, in account order; each side from the sign of the balance, or for a
// zero balance from the account's side or, without one, from its code. A balance that does
// not follow from the month's figures is logged and written all the same.
TEST_F(AccountBalancesTest, TheMonthsBalancesOfTheAccountsThatTakeEntries) {
  conta("522920101", "D", nullptr);
  conta("111110200", "D", "(1)");
  conta("218810100", "C", "(1)");
  conta("821100000", nullptr, nullptr);
  conta("111000000", "D", nullptr, "N");
  saldo(1, "03", "111110200", "1000", "250.50", "100.25", "849.75");
  saldo(2, "03", "111110200", "500", "0", "50", "550");
  saldo(3, "03", "111110200", "7", "0", "0", "7");          // another unit
  saldo(1, "02", "111110200", "900", "0", "100", "1000");   // another month
  saldo(1, "03", "111000000", "5", "0", "0", "5");          // takes no entries
  saldo(1, "03", "218810100", "-300", "200", "50", "-450");
  saldo(1, "03", "821100000", "0", "0", "0", "0");
  saldo(1, "03", "522920101", "0", "100", "1050", "950.01");  // a cent more than its figures give
  D().ARQUIVOEXPORTAR = false;
  D().SaldosContasContabeis(log);
  EXPECT_EQ(registros(bytes(QStringLiteral("SaldosContasContabeis.txt"))),
            (QList<QByteArray>{
                registro("111110200", v("1500,00"), '0', v("150,25"), v("250,50"), v("1399,75"), '0'),
                registro("218810100", v("300,00"), '1', v("50,00"), v("200,00"), v("450,00"), '1'),
                registro("522920101", kZero, '0', v("1050,00"), v("100,00"), v("950,01"), '0'),
                registro("821100000", kZero, '1', kZero, kZero, kZero, '1'),
            }));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("45|SALDOS DAS CONTAS CONTÁBEIS|CONTA: 522920101|SALDO FINAL NÃO "
                                                "CONFERE COM O SALDO INICIAL - CRED + DEBIT")});
  log.first();
  EXPECT_EQ(log.fieldByName(u"SOLUCAO").asString(),
            QStringLiteral("VERIFIQUE OS SALDOS DESSA CONTA PARA AS ENTIDADES ( 1,2 )"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
}

// The closing takes the year-end figures: the opening of month 13, the credits and debits of
// 13 and 14 together, the end of 14.
TEST_F(AccountBalancesTest, TheClosingTakesTheYearEndFigures) {
  conta("111110200", "D", "(1)");
  saldo(1, "03", "111110200", "1", "0", "0", "1");
  saldo(1, "13", "111110200", "2000", "10", "20", "2010");
  saldo(2, "13", "111110200", "100", "0", "0", "100");
  saldo(1, "14", "111110200", "2010", "5", "0", "2005");
  saldo(2, "14", "111110200", "100", "0", "0", "100");
  D().camposValidacao.MesSagres = QStringLiteral("13 - Encerramento");
  D().SaldosContasContabeis(log);
  EXPECT_EQ(registros(bytes(QStringLiteral("SaldosContasContabeis.txt"))),
            QList<QByteArray>{registro("111110200", v("2100,00"), '0', v("20,00"), v("15,00"), v("2105,00"), '0')});
  EXPECT_EQ(erros(), QStringList());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

TEST_F(AccountBalancesTest, AMonthWithoutBalancesLeavesAnEmptyFile) {
  conta("111110200", "D", "(1)");
  saldo(1, "02", "111110200", "1", "0", "0", "1");
  D().ARQUIVOEXPORTAR = false;
  D().SaldosContasContabeis(log);
  EXPECT_EQ(bytes(QStringLiteral("SaldosContasContabeis.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// ---- Funded debt and the files without a source ---------------------------------------

class FundedDebtTest : public OutsideRunTest {
 protected:
  void divida(int seq, const char* ano, const char* tipo, const char* lei, const char* data, const char* contrato,
              const char* credor, const char* saldo, const char* inscricao, const char* baixa) {
    sql(QStringLiteral("INSERT INTO SAGRES_DIVIDA (SEQUENCIAL, ANO, TIPO, SUBTIPO, LEI, DTLEI, CONTRATO, CREDOR, "
                       "VLR_SALDO, VLR_INSCRICAO, VLR_BAIXA) VALUES (%1, '%2', '%3', '01', '%4', '%5', '%6', '%7', "
                       "%8, %9, %10)")
            .arg(seq)
            .arg(QLatin1String(ano), QLatin1String(tipo), QLatin1String(lei), QLatin1String(data),
                 QLatin1String(contrato), QString::fromUtf8(credor), QLatin1String(saldo), QLatin1String(inscricao),
                 QLatin1String(baixa)));
  }
};

// The fiscal year's debt of every entity: kinds 1 and 2 in one file, each kind's amounts in
// its own three fields, the other three zero; kind 3, with its creditor, in the other.
TEST_F(FundedDebtTest, EachKindInItsFileAndItsFields) {
  divida(1, "2024", "1", "1.105/2019", "10.05.2019", "0412/2019", "BANCO", "1850000", "NULL", "120000.5");
  divida(2, "2024", "2", "Lei 1.188", "02.03.2021", "77/2021", "INSTITUTO", "420000", "1000", "35000");
  const QByteArray credor = "COMPANHIA ESTADUAL DE ÁGUAS E ESGOTOS DO SERTÃO - CONTRATO DE PARCELAMENTO DE DÉBITOS ANTIGOS";
  divida(3, "2024", "3", "1.230/2022", "19.08.2022", "0103/2022", credor.constData(), "98000", "0", "8000");
  divida(4, "2023", "1", "999", "01.01.2023", "1", "ANTIGA", "1", "1", "1");
  divida(5, "2023", "3", "999", "01.01.2023", "1", "ANTIGA", "1", "1", "1");
  D().ARQUIVOEXPORTAR = false;
  D().DividaFundada();
  const QByteArray inicio1 = "00000020241" + pad("11052019", 9) + "10052019" + pad("04122019", 9);
  const QByteArray inicio2 = "00000020242" + pad("1188", 9) + "02032021" + pad("772021", 9);
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("DividaFundada.txt"))),
            (QList<QByteArray>{
                inicio1 + v("1850000,00") + kZero + v("120000,50") + kZero + kZero + kZero + "000000\r",
                inicio2 + kZero + kZero + kZero + v("420000,00") + v("1000,00") + v("35000,00") + "000000\r",
            }));
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("DividaFundada.txt"))).first().size(), 140);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);

  D().DividaFundadaOutraOperacao();
  // The creditor is cut to its field, in the files' code page.
  const QByteArray outra = "00000020243" + pad("12302022", 9) + "19082022" + pad("01032022", 9) +
                           QString::fromUtf8(credor).left(80).toLatin1() + v("98000,00") + kZero + v("8000,00") +
                           "000000";
  EXPECT_EQ(outra.size(), 171);
  EXPECT_EQ(registros(bytes(QStringLiteral("DividaFundadaOutraOperacao.txt"))), QList<QByteArray>{outra});
}

TEST_F(FundedDebtTest, AYearWithoutDebtAndTheFilesWithoutASourceLeaveEmptyFiles) {
  divida(1, "2023", "1", "1", "01.01.2023", "1", "ANTIGA", "1", "1", "1");
  D().ARQUIVOEXPORTAR = false;
  for (void (TdmGeraArquivoTxt::*escritor)() :
       {&TdmGeraArquivoTxt::DividaFundada, &TdmGeraArquivoTxt::DividaFundadaOutraOperacao,
        &TdmGeraArquivoTxt::RemuneracaoAgentesEletivos, &TdmGeraArquivoTxt::ContribuicaoPrevidenciaria}) {
    D().STATUS_TXT.clear();
    (D().*escritor)();
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  }
  for (const char* nome : {"DividaFundada.txt", "DividaFundadaOutraOperacao.txt", "RemuneracaoAgentesEletivos.txt",
                           "ContribuicaoPrevidenciaria.txt"})
    EXPECT_EQ(bytes(QString::fromLatin1(nome)), QByteArray()) << nome;
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// ---- Balances per current account -------------------------------------------------------

// The current account of class 1 is the entry's financial-surplus flag, of class 7 its
// resource link; the other classes have none here.
QStringList expressoes(const QString& classe1 = QStringLiteral("CONDIA_TCE.ISF")) {
  QStringList e;
  e << classe1;
  for (int classe = 2; classe <= 6; ++classe) e << QStringLiteral("CAST(NULL AS VARCHAR(10))");
  e << QStringLiteral("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO) ");
  return e;
}

class CurrentAccountsTest : public OutsideRunTest {
 protected:
  void SetUp() override {
    OutsideRunTest::SetUp();
    conta("111110200", "D", "(1)");
    conta("621200000", "C", "(7)");
    conta("237110100", "C", "");
    conta("123110100", "D", nullptr);
    conta("522920101", "D", "(6)", "N");
  }
  void lancamento(int ug, int ie, const char* data, const char* balco, const char* debito, const char* credito,
                  const char* isf = nullptr, const char* vinculo = nullptr) {
    const QString vin = vinculo ? QString::fromLatin1(vinculo) : QString();
    sql(QStringLiteral("INSERT INTO CONDIA_TCE (NLANC, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF, VINGRUPO, VINCODIGO) "
                       "VALUES (%1, %2, %3, '%4', '%5', %6, %7, %8, %9, %10)")
            .arg(++nlanc_)
            .arg(ug)
            .arg(ie)
            .arg(QLatin1String(data), QLatin1String(balco), QLatin1String(debito), QLatin1String(credito), nulo(isf),
                 vinculo ? nulo(vin.left(3).toLatin1().constData()) : QStringLiteral("NULL"),
                 vinculo ? nulo(vin.mid(3).toLatin1().constData()) : QStringLiteral("NULL")));
  }
  void guardado(int unidade, const char* mes, const char* balco, const char* contaCorrente) {
    sql(QStringLiteral("INSERT INTO MURAV_SALDO_CC (EMPRESA, EXERCICIO, MES, BALCO, CONTACORRENTE, SALDO_FINAL) "
                       "VALUES (%1, '2024', '%2', '%3', '%4', 1)")
            .arg(unidade)
            .arg(QLatin1String(mes), QLatin1String(balco), QLatin1String(contaCorrente)));
  }
  // The stored rows, "EMPRESA|EXERCICIO|MES|BALCO|CONTACORRENTE|SI|DC|D|C|SF|DC|DE|CE".
  QStringList guardados() {
    QStringList linhas;
    const DataPacket p = dm->Conexao.select(QStringLiteral(
        "SELECT EMPRESA, EXERCICIO, MES, BALCO, CONTACORRENTE, SALDO_INICIAL, SALDO_INICIAL_DC, DEBITO, CREDITO, "
        "SALDO_FINAL, SALDO_FINAL_DC, DEBITO_ENCER, CREDITO_ENCER FROM MURAV_SALDO_CC ORDER BY 1, 3, 4, 5"));
    for (const QList<Value>& r : p.rows) {
      QStringList campos;
      for (const Value& c : r) campos << c.asString();
      linhas << campos.join(u'|');
    }
    return linhas;
  }
  void escreve(const QStringList& e = expressoes()) {
    executaEscritor(D(), QStringLiteral("SaldosContasCorrentes.txt"),
                    [&](TdmGeraArquivoTxt& d, const ArgumentosEscritor& a) { escreveSaldosContasCorrentes(d, a, e); },
                    {});
  }
  static QByteArray registro(const QByteArray& balco, const QByteArray& contaCorrente, const QByteArray& inicial,
                             char ladoInicial, const QByteArray& debito, const QByteArray& credito,
                             const QByteArray& final, char ladoFinal) {
    const QByteArray r = "000000" + balco + QByteArray(20 - balco.size(), '0') + pad(contaCorrente, 30) + inicial +
                         ladoInicial + debito + credito + final + ladoFinal + kZero + kZero + "000000\r";
    EXPECT_EQ(r.size(), 161);
    return r;
  }

 private:
  int nlanc_ = 0;
};

TEST(CurrentAccounts, TheRecordIs160Wide) {
  EXPECT_EQ(problemaDeLeiaute(arquivoSaldosContasCorrentes(expressoes())), QString());
}

// Each account and current account moved in the month, of the run's entities and of the
// accounts that take entries: its balance before the month (on the side of its own rows, or
// zero on the account's side), the month's routine debits and credits and the balance after
// them. The same rows replace the stored balances of the court unit's month; other months
// and units keep theirs.
TEST_F(CurrentAccountsTest, EachCurrentAccountMovedInTheMonth) {
  lancamento(1, 1, "02.01.2024", "111110200", "1000", "0", "1");
  lancamento(1, 5, "10.02.2024", "111110200", "0", "200", "1");
  lancamento(1, 5, "10.02.2024", "621200000", "0", "300", nullptr, "001002");
  lancamento(1, 5, "12.02.2024", "111110200", "30", "0", "3");  // a balance without movement: not written
  lancamento(1, 5, "05.03.2024", "111110200", "150.25", "0", "1");
  lancamento(2, 8, "20.03.2024", "111110200", "0", "50", "2");
  lancamento(1, 5, "06.03.2024", "111110200", "10", "0");  // no flag: current account "99"
  lancamento(1, 5, "05.03.2024", "621200000", "0", "120", nullptr, "001002");
  lancamento(1, 9, "15.03.2024", "237110100", "0", "75");
  lancamento(1, 9, "15.03.2024", "123110100", "75", "0");
  // Left out: an opening entry and a closing entry of the month, another unit's entity, an
  // account that takes no entries, the next month.
  lancamento(1, 1, "05.03.2024", "111110200", "999", "0", "1");
  lancamento(1, 32, "31.03.2024", "111110200", "999", "0", "1");
  lancamento(3, 5, "05.03.2024", "111110200", "999", "0", "1");
  lancamento(1, 5, "05.03.2024", "522920101", "999", "0");
  lancamento(1, 5, "01.04.2024", "111110200", "999", "0", "1");
  guardado(201001, "03", "999999999", "X");
  guardado(201001, "02", "111110200", "1");
  guardado(201002, "03", "111110200", "1");
  D().ARQUIVOEXPORTAR = false;
  escreve();
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("SaldosContasCorrentes.txt"))),
            (QList<QByteArray>{
                registro("111110200", "1", v("800,00"), '0', v("150,25"), kZero, v("950,25"), '0'),
                registro("111110200", "2", kZero, '0', kZero, v("50,00"), v("50,00"), '1'),
                registro("111110200", "99", kZero, '0', v("10,00"), kZero, v("10,00"), '0'),
                registro("123110100", "99", kZero, '0', v("75,00"), kZero, v("75,00"), '0'),
                registro("237110100", "99", kZero, '1', kZero, v("75,00"), v("75,00"), '1'),
                registro("621200000", "001002", v("300,00"), '1', kZero, v("120,00"), v("420,00"), '1'),
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(guardados(), (QStringList{
                             QStringLiteral("201001|2024|02|111110200|1|||||1|||"),
                             QStringLiteral("201001|2024|03|111110200|1|800|0|150,25|0|950,25|0|0|0"),
                             QStringLiteral("201001|2024|03|111110200|2|0|0|0|50|-50|1|0|0"),
                             QStringLiteral("201001|2024|03|111110200|99|0|0|10|0|10|0|0|0"),
                             QStringLiteral("201001|2024|03|123110100|99|0|0|75|0|75|0|0|0"),
                             QStringLiteral("201001|2024|03|237110100|99|0|1|0|75|-75|1|0|0"),
                             QStringLiteral("201001|2024|03|621200000|001002|-300|1|0|120|-420|1|0|0"),
                             QStringLiteral("201002|2024|03|111110200|1|||||1|||"),
                         }));
  // The module's period is the run's still.
  EXPECT_EQ(D().sDtIni, QStringLiteral("'01.03.2024'"));
}

// January's balance before the month is what the year opened with on the 1st; the month's
// movement starts on the 2nd. The module's period stays the run's.
TEST_F(CurrentAccountsTest, JanuaryStartsOnTheSecond) {
  mes(QStringLiteral("01"));
  D().camposValidacao.MesSagres = QStringLiteral("01 - Janeiro");
  lancamento(1, 1, "01.01.2024", "111110200", "1000", "0", "1");
  lancamento(1, 3, "01.01.2024", "111110200", "5", "0", "1");
  lancamento(1, 5, "02.01.2024", "111110200", "10", "0", "1");
  lancamento(1, 5, "31.01.2024", "111110200", "0", "20", "1");
  escreve();
  EXPECT_EQ(registros(bytes(QStringLiteral("SaldosContasCorrentes.txt"))),
            QList<QByteArray>{registro("111110200", "1", v("1005,00"), '0', v("10,00"), v("20,00"), v("995,00"), '0')
                                  .chopped(1)});
  EXPECT_EQ(guardados(), QStringList{QStringLiteral("201001|2024|01|111110200|1|1005|0|10|20|995|0|0|0")});
  EXPECT_EQ(D().sDtIni, QStringLiteral("'01.01.2024'"));
}

// The closing: the balance of every entry before the closing ones, the closing entries as
// the movement (up to kind 34 for the accounts without a class), stored as month 14.
TEST_F(CurrentAccountsTest, TheClosingTakesTheClosingEntriesAndIsStoredAsMonth14) {
  mes(QStringLiteral("12"));
  D().camposValidacao.MesSagres = QStringLiteral("13 - Encerramento");
  lancamento(1, 5, "05.03.2024", "111110200", "100", "0", "1");
  lancamento(1, 8, "20.12.2024", "111110200", "0", "30", "1");
  lancamento(1, 32, "31.12.2024", "111110200", "0", "40", "1");
  lancamento(1, 35, "31.12.2024", "111110200", "0", "5", "1");
  lancamento(1, 33, "31.12.2024", "237110100", "0", "7");
  lancamento(1, 35, "31.12.2024", "237110100", "0", "999");
  escreve();
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("SaldosContasCorrentes.txt"))),
            (QList<QByteArray>{
                registro("111110200", "1", v("70,00"), '0', kZero, v("45,00"), v("25,00"), '0'),
                registro("237110100", "99", kZero, '1', kZero, v("7,00"), v("7,00"), '1'),
            }));
  EXPECT_EQ(guardados(), (QStringList{
                             QStringLiteral("201001|2024|14|111110200|1|70|0|0|45|25|0|0|0"),
                             QStringLiteral("201001|2024|14|237110100|99|0|1|0|7|-7|1|0|0"),
                         }));
}

// A failure is the run's failure and leaves the stored balances as they were: one that
// stops the reading (an expression the database refuses), and one that stops the storing
// (a current account longer than its column) after the whole file was written.
TEST_F(CurrentAccountsTest, AFailureLeavesTheStoredBalancesAsTheyWere) {
  lancamento(1, 5, "05.03.2024", "111110200", "10", "0", "1");
  lancamento(1, 5, "05.03.2024", "621200000", "0", "120", nullptr, "001002");
  guardado(201001, "03", "111110200", "1");
  const QStringList antes = guardados();

  D().iniciaExecucao();
  EXPECT_THROW(escreve(expressoes(QStringLiteral("CONDIA_TCE.SEM_TAL_COLUNA"))), FalhaEscrita);
  EXPECT_EQ(guardados(), antes);

  D().iniciaExecucao();
  const QString longa = QString(61, u'X');
  try {
    escreve(expressoes(QLatin1Char('\'') + longa + QLatin1Char('\'')));
    FAIL() << "no failure";
  } catch (const FalhaEscrita& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro gerando arquivos \r\r(balco=111110200, CONTACORRENTE=") +
                                       longa + QStringLiteral(": ")))
        << e.message().toStdString();
  }
  EXPECT_EQ(guardados(), antes);
  EXPECT_EQ(registros(bytes(QStringLiteral("SaldosContasCorrentes.txt"))).size(), 2);
  D().iniciaExecucao();
}

// A current account longer than the balances' declared column finds its balance all the
// same: the record starts from it, not from zero.
TEST_F(CurrentAccountsTest, ALongCurrentAccountFindsItsBalance) {
  lancamento(1, 5, "10.02.2024", "621200000", "0", "300", nullptr, "001002");
  lancamento(1, 5, "05.03.2024", "621200000", "0", "120", nullptr, "001002");
  QStringList e = expressoes();
  e[6] = QStringLiteral("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO||'-RECURSO-VINCULADO-XX') ");
  escreve(e);
  EXPECT_EQ(registros(bytes(QStringLiteral("SaldosContasCorrentes.txt"))),
            QList<QByteArray>{registro("621200000", "001002-RECURSO-VINCULADO-XX", v("300,00"), '1', kZero,
                                       v("120,00"), v("420,00"), '1')
                                  .chopped(1)});
}

// The writer the program offers asks the installation's rules engine for the current
// account of each class, as one value expression; a state whose rules give none for a class
// stops the writer with the class named, and the stored balances stay as they were.
TEST_F(CurrentAccountsTest, TheRulesEngineGivesEachClassItsCurrentAccount) {
  lancamento(1, 5, "05.03.2024", "111110200", "10", "0", "1");
  const std::shared_ptr<pcasp::IPCASP> anterior = dm->PCASP_OBJ;
  struct Restaura {
    std::shared_ptr<pcasp::IPCASP> motor;
    ~Restaura() { dm->PCASP_OBJ = motor; }
  } restaura{anterior};
  const auto escreveDoMotor = [&] {
    executaEscritor(D(), QStringLiteral("SaldosContasCorrentes.txt"), escreveSaldosContasCorrentesDoMotor, {});
  };

  // A state without a table of its own runs the unit, the account and the surplus flag
  // together, whatever the class.
  dm->PCASP_OBJ = std::make_shared<pcasp::TPCASP>(QStringLiteral("RS"), QStringLiteral("2024"), pcasp::teste::data(), -1);
  escreveDoMotor();
  const QList<QByteArray> r = registros(bytes(QStringLiteral("SaldosContasCorrentes.txt")));
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].mid(26, 30), pad("11111102001", 30));

  // The standard chart answers no expression: nothing is read or stored.
  guardado(201001, "02", "111110200", "1");
  const QStringList comFevereiro = guardados();
  dm->PCASP_OBJ = std::make_shared<pcasp::TPCASP>(QStringLiteral("SC"), QStringLiteral("2024"),
                                                  pcasp::teste::data({{"SC", "N", "N", "S", "2015"}}), -1);
  D().iniciaExecucao();
  try {
    escreveDoMotor();
    FAIL() << "no failure";
  } catch (const FalhaEscrita& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("não informam a conta corrente da classe 1."))) << e.message().toStdString();
  }
  EXPECT_EQ(guardados(), comFevereiro);
  D().iniciaExecucao();
}

TEST_F(CurrentAccountsTest, AMonthWithoutMovementEmptiesItsStoredBalances) {
  lancamento(1, 5, "05.02.2024", "111110200", "10", "0", "1");
  guardado(201001, "03", "111110200", "1");
  D().ARQUIVOEXPORTAR = false;
  escreve();
  EXPECT_EQ(bytes(QStringLiteral("SaldosContasCorrentes.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(guardados(), QStringList());
}

TEST(CurrentAccounts, TheDebugCopiesHoldOneStatementALine) {
  QTemporaryDir pasta;
  gravaCopiasDepuracao(pasta.path(), QStringLiteral("SELECT 'ç' FROM A"), QStringLiteral("SELECT 2"));
  gravaCopiasDepuracao(pasta.path(), QStringLiteral("SELECT 1"), QStringLiteral("SELECT 3"));
  const auto conteudo = [&](const char* nome) {
    QFile f(pasta.filePath(QString::fromLatin1(nome)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  EXPECT_EQ(conteudo("SQL_CC_PE.TXT"), QByteArray("SELECT 1\r\n"));
  EXPECT_EQ(conteudo("SQL_SD_PE.TXT"), QByteArray("SELECT 3\r\n"));
  gravaCopiasDepuracao(pasta.path(), QStringLiteral("SELECT 'ç'"), QString());
  EXPECT_EQ(conteudo("SQL_CC_PE.TXT"), QByteArray("SELECT '\xe7'\r\n"));
}

// The rules engine's expression of each class 1 to 7, for every state's chart and a year of
// each band, pasted alone (the other classes empty) into the writer's statements over a
// posting of every class: 'o' it runs, '-' the state's rules give no expression (the
// writer stops and names the class), 'x' the database refuses the statement. The refusals
// are the rules' texts the writer's query cannot take: the states whose "G" is a list of
// columns (AC, AM, PI, RR, SE, and PR's class 3) rather than one value.
TEST_F(CurrentAccountsTest, TheRulesEnginesExpressionsInTheWritersStatements) {
  conta("211110100", "C", "(2)");
  conta("411210100", "C", "(3)");
  conta("621310100", "C", "(4)");
  conta("111111900", "D", "(5)");
  for (const char* balco : {"111110200", "211110100", "411210100", "621310100", "111111900", "621200000"})
    lancamento(1, 5, "05.03.2024", balco, "10", "0", "1", "001002");
  const QString todas = QStringLiteral("ooooooo");
  const QString nenhuma = QStringLiteral("-------");
  const QString lista = QStringLiteral("xxxxxxx");
  const struct {
    const char* ufs;
    QString desde2014, desde2017, desde2020;
  } casos[] = {
      {"AL AP CE DF ES MS PB PE RJ RN RS SC TO", todas, todas, todas},
      {"MA", nenhuma, todas, todas},
      {"AC AM PI RR SE", lista, lista, lista},
      {"PR", QStringLiteral("--x----"), QStringLiteral("--x----"), QStringLiteral("--x----")},
      {"BA GO MG MT PA RO SP", nenhuma, nenhuma, nenhuma},
  };
  for (const auto& caso : casos) {
    for (const QString& uf : QString::fromLatin1(caso.ufs).split(u' ')) {
      for (const auto& [ano, esperado] : {std::pair{"2016", caso.desde2014}, std::pair{"2021", caso.desde2017},
                                          std::pair{"2024", caso.desde2020}}) {
        const pcasp::TPCASP motor = pcasp::teste::motor(uf.toLatin1().constData(), ano);
        QString obtido;
        for (int classe = 1; classe <= 7; ++classe) {
          const QVariant g = const_cast<pcasp::TPCASP&>(motor).CamposContaCorrente(classe, QStringLiteral("G"));
          if (!g.isValid()) {
            obtido += u'-';
            continue;
          }
          QStringList e(7, QStringLiteral("CAST(NULL AS VARCHAR(10))"));
          e[classe - 1] = g.toString();
          D().iniciaExecucao();
          try {
            escreve(e);
            obtido += u'o';
          } catch (const FalhaEscrita&) {
            obtido += u'x';
          }
        }
        EXPECT_EQ(obtido.toStdString(), esperado.toStdString()) << uf.toStdString() << " " << ano;
      }
    }
  }
  D().iniciaExecucao();
}

// PB's revenue current account looks the code up in sub-selects: the revenue ficha's court
// code for the journal's code, a deduction's own code, and the journal's code cut when
// neither is found; each followed by the resource's court code twice.
TEST_F(CurrentAccountsTest, PBsRevenueCurrentAccountLooksTheCodeUp) {
  conta("621310100", "C", "(4)");
  sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')"));
  sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGO_TCE) VALUES ('001', '002', '15')"));
  sql(QStringLiteral("INSERT INTO RECTAB (CODRE, CODRENUMERO) VALUES ('1.1.1.2.50.0.1', '111250010000')"));
  sql(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, COD_TCE) VALUES (7, '1.1.1.2.50.0.1', '11125001')"));
  sql(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE) VALUES (9, '9.5.1.7.1.1.5.1.1.1')"));
  sql(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE) "
                     "VALUES (9, '1', '1.7.1.5.1.1.1.1', '9517115111')"));
  int nlanc = 100;
  for (const auto& [codre, valor] : {std::pair{"111250010000", "10"}, std::pair{"111250010000", "5"},
                                      std::pair{"9517115111", "3"}, std::pair{"1.3.2.1.0.0.1.1", "2"}})
    sql(QStringLiteral("INSERT INTO CONDIA_TCE (NLANC, UG, IE, DATAE, BALCO, DEBIT, CREDI, VINGRUPO, VINCODIGO, CODRE) "
                       "VALUES (%1, 1, 5, '05.03.2024', '621310100', 0, %2, '001', '002', '%3')")
            .arg(++nlanc)
            .arg(QLatin1String(valor), QLatin1String(codre)));
  QStringList e(7, QStringLiteral("CAST(NULL AS VARCHAR(10))"));
  e[3] = pcasp::teste::motor("PB", "2024").CamposContaCorrente(4, QStringLiteral("G")).toString();
  escreve(e);
  QStringList contas;
  for (const QByteArray& r : registros(bytes(QStringLiteral("SaldosContasCorrentes.txt"))))
    contas << QString::fromLatin1(r.mid(26, 30)).trimmed() + u'=' + QString::fromLatin1(r.mid(89, 16));
  contas.sort();
  EXPECT_EQ(contas.join(u' ').toStdString(),
            (QStringList{QStringLiteral("111250011515=") + QString::fromLatin1(v("15,00")),
                         QStringLiteral("13211515=") + QString::fromLatin1(v("2,00")),
                         QStringLiteral("171511111515=") + QString::fromLatin1(v("3,00"))})
                .join(u' ')
                .toStdString());
}

// PB's bank-account current account: the bank and agency of the posting's account, the
// account number, a digit for the kind of account its detail (the posting's resource link)
// has in the court's chart, and the surplus flag.
TEST_F(CurrentAccountsTest, PBsBankAccountCurrentAccountReadsTheAccountAndItsDetail) {
  conta("111111900", "D", "(5)");
  sql(QStringLiteral("INSERT INTO BANCOS (BANCO, NOME) VALUES ('001', 'BANCO ARAPONGA')"));
  sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, EMPRESA) VALUES ('12345-6', '001', '1234-5', 1)"));
  sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, EMPRESA) VALUES ('777', '001', '88', 1)"));
  sql(QStringLiteral("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONRO, BALCO_TCE) VALUES ('12345-6', '001002', "
                     "'15000000', '111115001')"));
  sql(QStringLiteral("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONRO, BALCO_TCE) VALUES ('12345-6', '001003', "
                     "'15010000', '111115099')"));
  int nlanc = 100;
  for (const auto& [contaBancaria, vinculo, valor] :
       {std::tuple{"12345-6", "002", "10"}, std::tuple{"12345-6", "002", "5"}, std::tuple{"12345-6", "003", "4"},
        std::tuple{"777", "002", "3"}})
    sql(QStringLiteral("INSERT INTO CONDIA_TCE (NLANC, UG, IE, DATAE, BALCO, DEBIT, CREDI, ISF, VINGRUPO, VINCODIGO, "
                       "CONTA) VALUES (%1, 1, 5, '05.03.2024', '111111900', %2, 0, 'F', '001', '%3', '%4')")
            .arg(++nlanc)
            .arg(QLatin1String(valor), QLatin1String(vinculo), QLatin1String(contaBancaria)));
  QStringList e(7, QStringLiteral("CAST(NULL AS VARCHAR(10))"));
  e[4] = pcasp::teste::motor("PB", "2024").CamposContaCorrente(5, QStringLiteral("G")).toString();
  escreve(e);
  QStringList contas;
  for (const QByteArray& r : registros(bytes(QStringLiteral("SaldosContasCorrentes.txt"))))
    contas << QString::fromLatin1(r.mid(26, 30)).trimmed() + u'=' + QString::fromLatin1(r.mid(73, 16));
  contas.sort();
  EXPECT_EQ(contas.join(u' ').toStdString(),
            (QStringList{QStringLiteral("00100008800000000007771F=") + QString::fromLatin1(v("3,00")),
                         QStringLiteral("00101234500000001234563F=") + QString::fromLatin1(v("15,00")),
                         QStringLiteral("00101234500000001234567F=") + QString::fromLatin1(v("4,00"))})
                .join(u' ')
                .toStdString());
}

}  // namespace
