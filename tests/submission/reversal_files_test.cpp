#include "submission/reversal_files.h"
#include "submission_fixture.h"

#include <QHash>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::Empenho;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::Liquidacao;
using murav::submission::testing::pad;
using murav::submission::testing::Pagamento;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

const QByteArray kNada = pad("NADA INFORMADO", 150);

// The town hall (entity 1) and a council outside the run's filter. Fichas of the town hall:
// 1 a budget ficha, 2 and 6 of the commitments carried from earlier years (ledger account
// 3211..., 2 without a resource source of its own), 3 an extra-budget ficha, 5 a budget
// ficha without a ledger account; 4 is the council's. One supplier, one bank account, one
// resource link; the source 15000000 has a code of the accounting product, 1800 has none.
class ReversalsTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, 201002)"));
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (1, 'PAPELARIA MODELO', '00.000.000/0001-91')"));
    sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('100', 'PROPRIOS')"));
    sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('100', '001', 'GERAL')"));
    sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, EMPRESA) VALUES ('1001-1', '001', 1)"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('15000000', 'RECURSOS LIVRES')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('1800', 'RPPS')"));
    insere(FichaDespesa{.ficha = 1, .empresa = 1, .codlo = QStringLiteral("020100"), .balco = QStringLiteral("339030"), .fonro = QStringLiteral("15000000")});
    insere(FichaDespesa{.ficha = 2, .empresa = 1, .codlo = QStringLiteral("020900"), .balco = QStringLiteral("321100")});
    insere(FichaDespesa{.ficha = 3, .empresa = 1, .codlo = QStringLiteral("020100"), .extra = QStringLiteral("S"), .balco = QStringLiteral("218801"), .fonro = QStringLiteral("15000000")});
    insere(FichaDespesa{.ficha = 4, .empresa = 2, .codlo = QStringLiteral("010100"), .balco = QStringLiteral("339030"), .fonro = QStringLiteral("15000000")});
    insere(FichaDespesa{.ficha = 5, .empresa = 1, .codlo = QStringLiteral("020200"), .fonro = QStringLiteral("15000000")});
    insere(FichaDespesa{.ficha = 6, .empresa = 1, .codlo = QStringLiteral("020900"), .balco = QStringLiteral("321100"), .fonro = QStringLiteral("15000000")});
  }
  // A commitment; `codloAnt` is the unit of the year it was made in, for one carried over.
  void empenho(int pkemp, int ficha, int nempg, const char* datae, const char* fonro = "15000000",
               const char* codloAnt = nullptr, int codif = 1, const char* vincodigo = "001") {
    nempg_[pkemp] = nempg;
    insere(Empenho{.pkemp = pkemp, .nempg = nempg, .ficha = ficha, .codif = codif, .data = QLatin1String(datae),
                   .valor = QStringLiteral("10000"), .fonro = fonro ? QString::fromLatin1(fonro) : QString(),
                   .vingrupo = QStringLiteral("100"), .vincodigo = QLatin1String(vincodigo),
                   .codloAnt = codloAnt ? QString::fromLatin1(codloAnt) : QString()});
  }
  // A liquidation (a reversal when negative, naming the liquidation it reverses).
  void liquidacao(int pkemp, int numsub, const char* numsuba, const char* data, const char* valor,
                  const QString& historico = QString()) {
    insere(Liquidacao{.pkemp = pkemp, .numsub = numsub,
                      .numsuba = numsuba ? QString::fromLatin1(numsuba) : QString(), .data = QLatin1String(data),
                      .valor = QLatin1String(valor), .produ = historico});
  }
  // A payment allocation of liquidation `numsub` (a reversal when negative).
  void pagamento(int id, int pkemp, int numsub, const char* data, const char* valor, const char* conta = "1001-1",
                 const char* cheque = "000123") {
    insere(Pagamento{.id = id, .empresa = 1, .pkemp = pkemp, .nempg = nempg_.value(pkemp), .numsub = numsub,
                     .data = QLatin1String(data), .valor = QLatin1String(valor), .conta = QLatin1String(conta),
                     .cheque = QLatin1String(cheque)});
  }
  QByteArray escreve(const DescricaoArquivo& arquivo) {
    D().escreveArquivo(arquivo, &log);
    return bytes(arquivo.nome);
  }

 private:
  QHash<int, int> nempg_;
};

}  // namespace

// The month's negative allocations of a year's budget commitment are summed per commitment,
// liquidation and day and written positive. Discounts, other months, accounts, suppliers and
// resource links that do not exist, extra-budget fichas, earlier years' commitments and other
// entities are left out; a ficha without a ledger account is a budget ficha.
TEST_F(ReversalsTest, PaymentReversalsOfTheYearsCommitments) {
  empenho(1, 1, 101, "10.01.2024");
  pagamento(1, 1, 1, "15.03.2024", "-100");
  pagamento(2, 1, 1, "15.03.2024", "-50.50");
  pagamento(3, 1, 1, "15.03.2024", "-0.25");
  pagamento(4, 1, 1, "15.03.2024", "500");                          // a payment
  pagamento(5, 1, 1, "15.03.2024", "-10", "1001-1", "DESCONTO");    // a discount
  pagamento(6, 1, 1, "01.04.2024", "-10");                          // next month
  pagamento(7, 1, 1, "29.02.2024", "-10");                          // last month
  pagamento(8, 1, 2, "16.03.2024", "-20");                          // another liquidation
  pagamento(9, 1, 1, "15.03.2024", "-30", "9999-9");                // an account not registered
  empenho(2, 1, 102, "10.01.2024", "15000000", nullptr, 99);       // a supplier not registered
  pagamento(10, 2, 1, "15.03.2024", "-10");
  empenho(3, 1, 103, "10.01.2024", "15000000", nullptr, 1, "999");  // a resource link not registered
  pagamento(11, 3, 1, "15.03.2024", "-10");
  empenho(4, 3, 104, "10.01.2024");  // extra-budget
  pagamento(12, 4, 1, "15.03.2024", "-10");
  empenho(5, 2, 105, "20.11.2023", "15000000", "020900");  // carried from 2023
  pagamento(13, 5, 1, "15.03.2024", "-10");
  empenho(6, 4, 106, "10.01.2024");  // the council's
  pagamento(14, 6, 1, "15.03.2024", "-10");
  empenho(7, 5, 107, "05.02.2024");  // no ledger account
  pagamento(15, 7, 0, "31.03.2024", "-7.5");

  const auto registro = [](const QByteArray& meio) { return "000000" + meio + kNada + "000000\r"; };
  EXPECT_EQ(linhasOrdenadas(escreve(arquivoPagamentoEstorno())),
            (QList<QByteArray>{
                registro("2024" "0000020100" "0000101" "0000001" "15032024" "0000000000150,75"),
                registro("2024" "0000020100" "0000101" "0000002" "16032024" "0000000000020,00"),
                registro("2024" "0000020200" "0000107" "0000000" "31032024" "0000000000007,50"),
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_TRUE(erros().isEmpty());
}

// A reversal of a liquidation counts once, even when later liquidations name it as the one
// they refer to (a join on them would repeat it once per such liquidation and multiply the
// amount). The year's budget commitments go to one file, the earlier years' to the other,
// under the unit and year the commitment had then.
TEST_F(ReversalsTest, EachLiquidationReversalCountsOnceInItsFile) {
  empenho(1, 1, 101, "10.01.2024");
  liquidacao(1, 1, nullptr, "05.03.2024", "1000");
  liquidacao(1, 2, "1", "06.03.2024", "-250");
  liquidacao(1, 3, "2", "20.02.2024", "10");
  liquidacao(1, 4, "2", "21.02.2024", "10");
  liquidacao(1, 5, "1", "02.04.2024", "-5");  // next month
  empenho(2, 3, 102, "10.01.2024");  // extra-budget
  liquidacao(2, 1, nullptr, "06.03.2024", "-40");
  empenho(3, 4, 103, "10.01.2024");  // the council's
  liquidacao(3, 1, nullptr, "06.03.2024", "-40");
  empenho(5, 2, 105, "20.11.2023", "15000000", "020900");  // carried from 2023
  liquidacao(5, 1, nullptr, "10.01.2024", "800");
  liquidacao(5, 2, "1", "12.03.2024", "-300.10");
  liquidacao(5, 3, "2", "20.02.2024", "5");
  liquidacao(5, 4, "2", "21.02.2024", "5");
  liquidacao(5, 5, "2", "22.02.2024", "5");

  EXPECT_EQ(registros(escreve(arquivoLiquidacaoEstorno())),
            QList<QByteArray>{"000000" "2024" "0000020100" "0000101" "0000002" "06032024" "0000000000250,00" + kNada +
                              "000000"});
  EXPECT_EQ(registros(escreve(arquivoLiquidacaoRestosEstorno())),
            QList<QByteArray>{"000000" "2023" "0000020900" "0000000105" "0000002" "12032024" "0000000000300,10" +
                              kNada + "000000"});
  EXPECT_TRUE(erros().isEmpty());
}

// Each negative allocation of a commitment carried from an earlier year is a record of its
// own, in commitment-number order, with the first payment item of the liquidation its own
// liquidation reverses ("0000000" when nothing was paid of it) and its amount made positive.
// A reversal without its liquidation is left out. A commitment without a resource source,
// its own or its ficha's, is reported once and written all the same.
TEST_F(ReversalsTest, PaymentReversalsOfEarlierYearsCommitments) {
  empenho(5, 2, 205, "20.11.2023", nullptr, "020900");  // no source, nor has its ficha
  liquidacao(5, 1, nullptr, "10.01.2024", "800");
  liquidacao(5, 2, "1", "12.03.2024", "-300");
  liquidacao(5, 3, nullptr, "13.03.2024", "-40");
  pagamento(20, 5, 1, "15.01.2024", "800");
  pagamento(21, 5, 1, "15.01.2024", "0.01");
  pagamento(22, 5, 2, "12.03.2024", "-300");
  pagamento(23, 5, 3, "13.03.2024", "-40");
  pagamento(24, 5, 9, "13.03.2024", "-1");  // no liquidation 9
  empenho(4, 6, 204, "01.12.2022", nullptr, nullptr);  // the ficha's source and unit
  liquidacao(4, 1, nullptr, "10.01.2024", "100");
  liquidacao(4, 2, "1", "05.03.2024", "-100");
  pagamento(25, 4, 1, "15.01.2024", "100");
  pagamento(26, 4, 2, "05.03.2024", "-60");
  pagamento(27, 4, 2, "06.03.2024", "-40");
  pagamento(28, 4, 2, "06.04.2024", "-1");  // next month
  empenho(1, 1, 101, "10.01.2024");  // of the year
  liquidacao(1, 1, nullptr, "05.03.2024", "-1");
  pagamento(29, 1, 1, "05.03.2024", "-1");

  const auto registro = [](const QByteArray& meio) { return "000000" + meio + kNada + "000000"; };
  EXPECT_EQ(registros(escreve(arquivoPagamentoRestoEstorno())),
            (QList<QByteArray>{
                registro("2022" "0000020900" "0000000204" "0000025" "05032024" "0000000000060,00"),
                registro("2022" "0000020900" "0000000204" "0000025" "06032024" "0000000000040,00"),
                registro("2023" "0000020900" "0000000205" "0000020" "12032024" "0000000000300,00"),
                registro("2023" "0000020900" "0000000205" "0000000" "13032024" "0000000000040,00"),
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral(
                         "35|ESTORNO PAGAMENTOS RESTOS|EMPENHO: 205|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO "
                         "PREENCHIDOS")});
}

// The month's liquidations of commitments carried from earlier years, under the commitment's
// year and its unit of that year; the kind "9", 44 zeros, the commitment's own source as the
// product codes it (blanks where it has no code) and the cleaned description, cut to 510 or
// "NADA INFORMADO" when empty. Liquidations alike in commitment, number, day, description
// and source are summed; reversals and the year's commitments are left out.
TEST_F(ReversalsTest, LiquidationsOfEarlierYearsCommitments) {
  empenho(5, 2, 205, "20.11.2023", "15000000", "020900");
  liquidacao(5, 1, nullptr, "10.01.2024", "800");  // January
  liquidacao(5, 2, nullptr, "12.03.2024", "120.4", QStringLiteral("Entrega de 10 caixas\r\nde papel, ação \"A\""));
  liquidacao(5, 3, "2", "12.03.2024", "-20");
  empenho(6, 2, 206, "15.12.2022", "1800", "020300");
  liquidacao(6, 1, nullptr, "14.03.2024", "50", QStringLiteral(""));
  empenho(7, 6, 207, "01.12.2023", nullptr, "020900");  // its ficha's source is not read
  liquidacao(7, 1, nullptr, "31.03.2024", "1", QString(600, u'x'));
  // Liquidated whole on the commitment and again by a liquidation numbered 0, the same day.
  empenho(8, 2, 208, "01.12.2023", "15000000", "020900");
  sql(QStringLiteral("UPDATE DESPES SET DTLIQ = '18.03.2024', VADEM = 1000, PRODU = 'Servico' WHERE PKEMP = 8"));
  liquidacao(8, 0, nullptr, "18.03.2024", "200");
  empenho(1, 1, 101, "10.01.2024");  // of the year
  liquidacao(1, 1, nullptr, "05.03.2024", "99");

  const QByteArray meio = "9" + QByteArray(44, '0');
  const auto registro = [&](const QByteArray& inicio, const QByteArray& fonte, const QByteArray& historico) {
    return "000000" + inicio + meio + fonte + pad(historico, 510) + "000000";
  };
  QList<QByteArray> escritos = registros(escreve(arquivoLiquidacaoRestos()));
  std::sort(escritos.begin(), escritos.end());
  EXPECT_EQ(escritos, (QList<QByteArray>{
                          registro("2022" "0000020300" "0000000206" "0000001" "14032024" "0000000000050,00", "      ",
                                   "NADA INFORMADO"),
                          registro("2023" "0000020900" "0000000205" "0000002" "12032024" "0000000000120,40", "150000",
                                   "ENTREGA DE 10 CAIXASDE PAPEL, ACAO A"),
                          registro("2023" "0000020900" "0000000207" "0000001" "31032024" "0000000000001,00", "      ",
                                   QByteArray(510, 'X')),
                          registro("2023" "0000020900" "0000000208" "0000000" "18032024" "0000000001200,00", "150000",
                                   "SERVICO"),
                      }));
  EXPECT_EQ(escritos.first().size(), 628);
}

// A month without any of them leaves each file empty and nothing to send.
TEST_F(ReversalsTest, AMonthWithoutRowsLeavesEachFileEmpty) {
  empenho(1, 1, 101, "10.01.2024");
  liquidacao(1, 1, nullptr, "05.04.2024", "-1");
  pagamento(1, 1, 1, "05.04.2024", "-1");
  for (const DescricaoArquivo* a : {&arquivoPagamentoEstorno(), &arquivoLiquidacaoEstorno(),
                                    &arquivoPagamentoRestoEstorno(), &arquivoLiquidacaoRestos(),
                                    &arquivoLiquidacaoRestosEstorno()}) {
    SCOPED_TRACE(a->nome.toStdString());
    D().ARQUIVOEXPORTAR = false;
    EXPECT_EQ(escreve(*a), QByteArray());
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
    EXPECT_FALSE(D().ARQUIVOEXPORTAR);
  }
}
