#include "platform/value/errors.h"
#include "submission/bank_files.h"
#include "submission_fixture.h"

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::Empenho;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::nulo;
using murav::submission::testing::pad;
using murav::submission::testing::Pagamento;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

// The town hall (entity 1) and its fund (entity 2) share court unit 201001, whose run sends
// both; the council (entity 3) has a unit of its own.
class BankFilesTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'FUNDO', 4, 201001)"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'CAMARA', 2, 201002)"));
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL) ");
  }
  // A bank or cash account of an entity (null: of none), with its ledger account, class,
  // opening balance and the day it was opened.
  void conta(const char* conta, const char* empresa, const char* balco, const char* classe,
             const char* saldoInicial = nullptr, const char* aberta = "01.01.2024") {
    sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, EMPRESA, BALCO, CLASSPI, SALDOINICIAL, DTLAN) "
                       "VALUES ('%1', '001', %2, %3, %4, %5, '%6')")
            .arg(QString::fromUtf8(conta).replace(u'\'', QStringLiteral("''")),
                 QString::fromLatin1(empresa ? empresa : "NULL"), nulo(balco), nulo(classe),
                 QString::fromLatin1(saldoInicial ? saldoInicial : "NULL"), QString::fromLatin1(aberta)));
  }
  // A movement of an account; the day the bank cleared it, null while it has not.
  void movimento(const char* conta, const char* data, const char* debito, const char* credito,
                 const char* compensado = nullptr, const char* nome = "MOVIMENTO", int cheque = 0) {
    sql(QStringLiteral("INSERT INTO ORDCAI (REG, CONTA, DTLAN, NOME, DEBIT, CREDI, CHEQORD, DTCOMP) "
                       "VALUES (%1, '%2', '%3', '%4', %5, %6, %7, %8)")
            .arg(++reg_)
            .arg(QString::fromUtf8(conta).replace(u'\'', QStringLiteral("''")), QString::fromLatin1(data),
                 QString::fromUtf8(nome), QString::fromLatin1(debito ? debito : "NULL"),
                 QString::fromLatin1(credito ? credito : "NULL"),
                 cheque ? QString::number(cheque) : QStringLiteral("NULL"), nulo(compensado)));
  }
  // What the bank's statement has and the books do not (group 3 debits, 4 credits).
  void noBanco(const char* conta, int grupo, const char* nome, const char* data, const char* cheque, const char* credito,
               const char* debito) {
    sql(QStringLiteral("INSERT INTO CONCILIA_BANCO (ID, CONTA, GRUPO, NOME, DTLAN, CHEQN, CREDI, DEBIT) "
                       "VALUES (%1, '%2', %3, %4, '%5', %6, %7, %8)")
            .arg(++banco_)
            .arg(QString::fromLatin1(conta))
            .arg(grupo)
            .arg(nulo(nome), QString::fromLatin1(data), nulo(cheque), QString::fromLatin1(credito),
                 QString::fromLatin1(debito)));
  }
  QByteArray escreve(const DescricaoArquivo& arquivo) {
    D().escreveArquivo(arquivo, nullptr);
    return bytes(arquivo.nome);
  }

 private:
  int reg_ = 0;
  int banco_ = 0;
};

// ---- Withholdings on the payments of earlier years' commitments -----------------------------

// Commitments carried from earlier years on the town hall's prior-years ficha (account
// 3211..), one of this year and one of the council; revenue fichas of the municipal
// service tax, the income tax and a consignment.
class PriorYearWithholdingsTest : public BankFilesTest {
 protected:
  void SetUp() override {
    BankFilesTest::SetUp();
    conta("1001-1", "1", "311201", "1");
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (900, 1, '321101', 'N')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (901, 3, '321101', 'N')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (100, 1, '331101', 'N')"));
    for (const char* ficha : {"50|1113.05.0.1.00", "51|1112.04.3.1.00", "52|8000.00.0.0.01"})
      sql(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (%1, 1, '%2', 'N')")
              .arg(QString::fromLatin1(ficha).section(u'|', 0, 0), QString::fromLatin1(ficha).section(u'|', 1, 1)));
    D().TipoNEMPG = QStringLiteral("D");
  }
  void retencao(int pkemp, int ficha, const char* data, const char* valor) {
    sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (%1, %2, '%3', %4, %5, 1)")
            .arg(++nlanc_)
            .arg(ficha)
            .arg(QString::fromLatin1(data), QString::fromLatin1(valor))
            .arg(pkemp));
  }
  void pagamento(int id, int pkemp, const char* data, const char* valor) {
    insere(Pagamento{.id = id, .pkemp = pkemp, .data = QLatin1String(data), .valor = QLatin1String(valor)});
  }
  // What the items file leaves for this one: its rows, with its columns, by allocation ID.
  void itensEnviados(const QList<int>& ids) {
    DataPacket itens;
    for (const char* nome : {"UNIDADE", "NEMPG", "ID", "DTLAN", "VALOR", "CONTA", "BALCO", "CHEQN", "DATAE", "CLASSPI",
                             "NRNOTA", "VINCODIGO_TCE", "TIPODOCFINAN", "DESFOR_PIX", "AGENCIA", "BANCO"})
      itens.fields.append({QString::fromLatin1(nome), FieldType::String, 80});
    itens.fields[2].type = FieldType::Integer;
    itens.fields[2].size = 0;
    for (int id : ids) {
      QList<Value> linha(itens.fields.size());
      linha[2] = Value(id);
      linha[0] = Value(QStringLiteral("020101"));
      itens.rows.append(linha);
    }
    D().cdsValida.close();
    D().cdsValida.setData(itens);
  }

 private:
  int nlanc_ = 0;
};

}  // namespace

// One record per commitment of an earlier year with withholdings in the month: their sum
// without its sign, a reversal told by its kind "2", the kind of withholding by the
// commitment's first revenue entry of any date, and the first of its allocations of the
// month that the items file sent. Withholdings that cancel out, this year's commitments,
// another entity's and other months' withholdings are not sent.
TEST_F(PriorYearWithholdingsTest, WithholdingsOfTheMonthWithTheirPaymentItemAndKind) {
  insere(Empenho{.pkemp = 10, .nempg = 123, .ficha = 900, .data = QStringLiteral("10.05.2023"), .codloAnt = QStringLiteral("020101")});
  insere(Empenho{.pkemp = 11, .nempg = 20230015, .ficha = 900, .data = QStringLiteral("03.11.2022")});
  insere(Empenho{.pkemp = 12, .nempg = 125, .ficha = 900, .data = QStringLiteral("01.12.2023"), .codloAnt = QStringLiteral("020101")});
  insere(Empenho{.pkemp = 13, .nempg = 126, .ficha = 900, .data = QStringLiteral("01.12.2023"), .codloAnt = QStringLiteral("020101")});
  insere(Empenho{.pkemp = 14, .nempg = 127, .ficha = 100, .data = QStringLiteral("05.01.2024"), .codloAnt = QStringLiteral("020101")});
  insere(Empenho{.pkemp = 15, .nempg = 128, .ficha = 901, .data = QStringLiteral("05.01.2023"), .codloAnt = QStringLiteral("020101")});
  insere(Empenho{.pkemp = 16, .nempg = 129, .ficha = 900, .codloAnt = QStringLiteral("020102")});
  // Its first entry, of February, is income tax: the kind stays "2" for March's service tax.
  retencao(10, 51, "20.02.2024", "7");
  retencao(10, 50, "01.03.2024", "100");
  retencao(10, 50, "31.03.2024", "50.25");
  retencao(11, 50, "15.03.2024", "30");
  retencao(11, 50, "01.04.2024", "999");
  retencao(12, 52, "10.03.2024", "10");
  retencao(12, 52, "12.03.2024", "-25");
  retencao(13, 50, "10.03.2024", "20");
  retencao(13, 50, "11.03.2024", "-20");
  retencao(14, 50, "10.03.2024", "40");
  retencao(15, 50, "10.03.2024", "40");
  retencao(16, 50, "10.03.2024", "5");
  // Commitment 10 was paid twice in March; the items file sent the second allocation only.
  pagamento(501, 10, "05.03.2024", "500");
  pagamento(502, 10, "06.03.2024", "300");
  pagamento(510, 11, "15.03.2024", "30");
  pagamento(511, 11, "15.02.2024", "30");
  pagamento(520, 12, "10.03.2024", "-10");
  pagamento(530, 16, "10.03.2024", "10");

  const auto registro = [](const QByteArray& ano, const QByteArray& unidade, const QByteArray& empenho,
                           const QByteArray& item, const QByteArray& valor, const QByteArray& tipo,
                           const QByteArray& lancamento) {
    return "000000" + ano + unidade + empenho + item + valor + tipo + lancamento + "000000\r";
  };
  const struct {
    const char* caso;
    QList<int> enviados;
    QByteArray item10, item11, item16;
  } casos[] = {
      {"items sent", {502, 511, 530, 520, 510}, "0000502", "0000510", "0000530"},
      // The items file found nothing in the month: no withholding has a payment item.
      {"no items sent", {}, "0000000", "0000000", "0000000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    itensEnviados(c.enviados);
    D().ARQUIVOEXPORTAR = false;
    EXPECT_EQ(linhasOrdenadas(escreve(arquivoRetencaoRestos())),
              (QList<QByteArray>{
                  // Without a commitment date there is no year.
                  registro("0000", "0000020102", "0000000129", c.item16, "0000000000005,00", "01", "1"),
                  // Its unit is unknown; its number in the entity's format (2023, then 015).
                  registro("2022", "0000000000", "0002023015", c.item11, "0000000000030,00", "01", "1"),
                  registro("2023", "0000020101", "0000000123", c.item10, "0000000000150,25", "02", "1"),
                  // The sum is negative: a reversal. Its only allocation is a negative one.
                  registro("2023", "0000020101", "0000000125", "0000000", "0000000000015,00", "05", "2"),
              }));
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  }

  // A run in which the items file handed nothing on: no payment item either.
  D().iniciaExecucao();
  const QByteArray semItens = escreve(arquivoRetencaoRestos());
  EXPECT_TRUE(semItens.contains("0000000123" "0000000" "0000000000150,25")) << semItens.constData();

  // A month without withholdings of earlier years' commitments.
  mes(QStringLiteral("05"));
  D().ARQUIVOEXPORTAR = false;
  EXPECT_EQ(escreve(arquivoRetencaoRestos()), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// Rows handed on without their allocation ID cannot tell a payment item: the run ends with
// the cause, as for any failure of a writer.
TEST_F(PriorYearWithholdingsTest, ItemsWithoutTheirIdEndTheRun) {
  insere(Empenho{.pkemp = 10, .nempg = 123, .ficha = 900, .data = QStringLiteral("10.05.2023"), .codloAnt = QStringLiteral("020101")});
  retencao(10, 50, "01.03.2024", "100");
  pagamento(501, 10, "05.03.2024", "500");
  DataPacket semId;
  semId.fields = {{QStringLiteral("NEMPG"), FieldType::Integer}};
  semId.rows = {{Value(123)}};
  D().cdsValida.setData(semId);
  EXPECT_THROW(escreve(arquivoRetencaoRestos()), FalhaEscrita);
  EXPECT_TRUE(D().ErrosAcumulados.contains(QStringLiteral("ID"))) << D().ErrosAcumulados.toStdString();
}

// ---- Bank reconciliation ------------------------------------------------------------------

// The month's reconciliation items of the bank accounts of the run's entities (an account
// of no entity included), numbered through the file across the accounts, in account, date
// and group order (the procedure's later group first), each in the court's group: payments
// not cleared "2", receipts not credited "5", bank debits "3" and credits "4" not booked. A
// cheque's number makes the document a cheque ("1"), anything else "4". Items of earlier
// months, items cleared within the month, items of nothing, cash accounts and another
// entity's accounts are not sent; a second writing numbers from 1 again.
TEST_F(BankFilesTest, ReconciliationItemsOfTheMonthNumberedAcrossTheAccounts) {
  conta("1001-1", "1", "311201", "1");
  conta("1002-2", "2", "311201", "2");
  conta("1003-3", nullptr, nullptr, "3");
  conta("1009-9", "1", "311101", nullptr);
  conta("3001-0", "3", "311201", "1");
  sql(QStringLiteral("INSERT INTO CHEQORD (CHEQORD, CONTA, CHEQN) VALUES (1, '1001-1', '850.001')"));
  movimento("1001-1", "10.03.2024", "500", "0", "02.04.2024", "PAGAMENTO DO EMPENHO 123", 1);
  movimento("1001-1", "10.03.2024", "0", "200.50", nullptr, "Receita de ISS - recebimento");
  movimento("1001-1", "12.03.2024", "80", "0", "15.03.2024", "PAGAMENTO COMPENSADO NO MÊS");
  movimento("1001-1", "28.02.2024", "70", "0", nullptr, "PAGAMENTO DE FEVEREIRO");
  movimento("1001-1", "01.04.2024", "60", "0", nullptr, "PAGAMENTO DE ABRIL");
  noBanco("1001-1", 4, "Depósito não identificado", "20.03.2024", "TED", "1000", "0");
  noBanco("1001-1", 3, nullptr, "31.03.2024", "DOC 12", "0", "29.90");
  noBanco("1001-1", 3, "ESTORNO SEM VALOR", "25.03.2024", nullptr, "0", "0");
  noBanco("1002-2", 3, "TARIFA DE MANUTENÇÃO DE CONTA", "31.03.2024", nullptr, "0", "31.90");
  noBanco("1003-3", 4, "CRÉDITO DE JUROS", "05.03.2024", nullptr, "12.34", "0");
  movimento("1009-9", "10.03.2024", "15", "0", nullptr, "SUPRIMENTO DE CAIXA");
  noBanco("3001-0", 3, "TARIFA DA CAMARA", "31.03.2024", nullptr, "0", "31.90");

  const auto item = [](const QByteArray& conta, const QByteArray& sequencia, const QByteArray& grupo,
                       const QByteArray& descricao, const QByteArray& data, const QByteArray& valor,
                       const QByteArray& classe, const QByteArray& documento) {
    return "000000" + conta + sequencia + grupo + pad(descricao, 150) + data + "00000000000" + valor + classe + documento +
           "000000";
  };
  const QList<QByteArray> esperado = {
      // On the same day the receipt (the procedure's 2) comes before the payment (1).
      item("000000010011", "00000001", "5", "RECEITA DE ISS RECEBIMENTO", "10032024", "0000000000200,50", "1", "4"),
      item("000000010011", "00000002", "2", "PAGAMENTO DO EMPENHO 123", "10032024", "0000000000500,00", "1", "1"),
      item("000000010011", "00000003", "4", "DEPOSITO NAO IDENTIFICADO", "20032024", "0000000001000,00", "1", "4"),
      item("000000010011", "00000004", "3", "SEM DESCRICAO", "31032024", "0000000000029,90", "1", "1"),
      item("000000010022", "00000005", "3", "TARIFA DE MANUTENCAO DE CONTA", "31032024", "0000000000031,90", "2", "4"),
      // An account without a ledger account is a bank account.
      item("000000010033", "00000006", "4", "CREDITO DE JUROS", "05032024", "0000000000012,34", "3", "4"),
  };
  D().ARQUIVOEXPORTAR = false;
  const QByteArray primeira = escreve(arquivoConciliacaoBancaria());
  EXPECT_EQ(registros(primeira), esperado);
  EXPECT_EQ(esperado.first().size(), 220);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(escreve(arquivoConciliacaoBancaria()), primeira);

  // Nothing to reconcile in the month.
  mes(QStringLiteral("06"));
  D().ARQUIVOEXPORTAR = false;
  EXPECT_EQ(escreve(arquivoConciliacaoBancaria()), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// ---- Opening balances -------------------------------------------------------------------------

// Every bank account's opening balance without its sign, and the cash accounts summed per
// ledger account under the account of zeros and class 1; not sent at all with "Não Exportar
// Arquivos Iniciais".
TEST_F(BankFilesTest, OpeningBalancesOfTheBankAccountsAndTheCashPerLedgerAccount) {
  conta("1001-1", "1", "311201", "1", "1500.75");
  conta("1002-2", "2", "311201", "2", "-20");
  conta("1003-3", "1", nullptr, "3");
  conta("1008-8", "1", "311101", nullptr, "100.10");
  conta("1009-9", "2", "311101", nullptr, "50");
  conta("1007-7", "1", "311102", nullptr, "7");
  conta("3001-0", "3", "311201", "1", "999");
  conta("3009-0", "3", "311101", nullptr, "999");
  const QList<QByteArray> esperado = {
      "000000" "000000000000" "0000000000007,00" "1" "000000\r",
      "000000" "000000000000" "0000000000150,10" "1" "000000\r",
      "000000" "000000010011" "0000000001500,75" "1" "000000\r",
      "000000" "000000010022" "0000000000020,00" "2" "000000\r",
      "000000" "000000010033" "0000000000000,00" "3" "000000\r",
  };
  const QString nome = arquivoSaldoInicial().nome;
  D().ARQUIVOEXPORTAR = false;
  EXPECT_EQ(linhasOrdenadas(escreve(arquivoSaldoInicial())), esperado);
  EXPECT_EQ(esperado.first().size(), 41 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);

  D().ARQUIVOEXPORTAR = false;
  D().camposValidacao.CheckInicialAtivado = true;
  EXPECT_EQ(escreve(arquivoSaldoInicial()), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// ---- Month-end balances --------------------------------------------------------------------

// Each bank account that exists at the month's end with its balance then, without its sign;
// after them, when the entities have cash accounts, one record of their summed balance with
// its sign. Entities with cash accounts but no bank account send nothing at all.
TEST_F(BankFilesTest, MonthEndBalancesOfTheBankAccountsThenTheCashTotal) {
  // The town hall: two bank accounts, two cash accounts (one has only received).
  conta("1001-1", "1", "311201", "1");
  conta("1002-2", "1", "311201", "2");
  conta("1003-3", "1", "311201", "1", nullptr, "15.04.2024");
  conta("1004-4", "1", nullptr, "1");
  conta("1008-8", "1", "311101", nullptr);
  conta("1009-9", "1", "311101", nullptr);
  movimento("1001-1", "01.01.2024", "0", "1000");
  movimento("1001-1", "31.03.2024", "250.50", "0");
  movimento("1001-1", "01.04.2024", "100", "0");
  movimento("1002-2", "05.02.2024", "300.25", "100");
  movimento("1003-3", "05.02.2024", "0", "100");
  movimento("1008-8", "05.03.2024", "80", "50");
  movimento("1009-9", "06.03.2024", nullptr, "20");
  // The fund: a bank account without movements, one whose number has a quote; no cash.
  conta("2001-1", "2", "311201", "1");
  conta("2002'2", "2", "311201", "2");
  movimento("2002'2", "06.03.2024", "0", "10");
  // The council: cash alone.
  conta("3009-0", "3", "311101", nullptr);
  movimento("3009-0", "06.03.2024", "0", "10");

  const struct {
    const char* caso;
    const char* empresas;
    QList<QByteArray> esperado;
  } casos[] = {
      {"bank and cash accounts", "1",
       {"000000" "000000010011" "0000000000749,50" "1" "000000",
        // A negative bank balance loses its sign; the cash total keeps it.
        "000000" "000000010022" "0000000000200,25" "2" "000000",
        "000000" "000000000000" "-000000000010,00" "1" "000000"}},
      {"bank accounts without cash", "2",
       {"000000" "000000020011" "0000000000000,00" "1" "000000",
        "000000" "000000020022" "0000000000010,00" "2" "000000"}},
      {"cash without a bank account", "3", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (%1)) ").arg(QLatin1String(c.empresas));
    D().ARQUIVOEXPORTAR = false;
    EXPECT_EQ(registros(escreve(arquivoSaldoMensal())), c.esperado);
    EXPECT_EQ(D().STATUS_TXT, c.esperado.isEmpty() ? QStringLiteral("3") : QStringLiteral("1"));
    EXPECT_EQ(D().ARQUIVOEXPORTAR, !c.esperado.isEmpty());
  }
}
