#include "submission/bank_files.h"
#include "submission/payment_files.h"
#include "submission_fixture.h"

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

// The town hall (entity 1) and the council (entity 2, outside the run's filter). Budget
// fichas: 10, this year's, of unit 020101 and source 15000000; 11, of commitments carried
// from earlier years (account 321101), source 16590001; 12, the council's; 13, without a
// resource link. A bank account and a cash account (DORV's 311101, a court cash detail),
// the demo's kinds of financial document, and three revenue fichas that withholdings go to:
// 20 ISS, 21 income tax, 22 anything else.
class PaymentsTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    D().TipoNEMPG = QStringLiteral("P");
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, 201002)"));
    sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('020101', 'SECRETARIA DE OBRAS')"));
    sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'PROPRIOS')"));
    sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO) VALUES ('001', '001', 'R')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('15000000', 'RECURSOS LIVRES')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('16590001', 'SAUDE')"));
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR FICTICIO')"));
    insere(FichaDespesa{.ficha = 10, .empresa = 1, .balco = QStringLiteral("331901"), .fonro = QStringLiteral("15000000"), .vingrupo = QStringLiteral("001"), .vincodigo = QStringLiteral("001")});
    insere(FichaDespesa{.ficha = 11, .empresa = 1, .balco = QStringLiteral("321101"), .fonro = QStringLiteral("16590001"), .vingrupo = QStringLiteral("001"), .vincodigo = QStringLiteral("001")});
    insere(FichaDespesa{.ficha = 12, .empresa = 2, .balco = QStringLiteral("331901"), .fonro = QStringLiteral("15000000"), .vingrupo = QStringLiteral("001"), .vincodigo = QStringLiteral("001")});
    insere(FichaDespesa{.ficha = 13, .empresa = 1, .balco = QStringLiteral("331901"), .fonro = QStringLiteral("15000000")});
    sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, CLASSPI, EMPRESA) "
                       "VALUES ('12.345-6', '001', '1234-5', '111111', '2', 1)"));
    sql(QStringLiteral("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_TCE) VALUES ('12.345-6', '001001', '111110200')"));
    sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, BALCO, CLASSPI, EMPRESA) "
                       "VALUES ('CX-1', '999', '0001', '311101', '3', 1)"));
    sql(QStringLiteral("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_TCE) VALUES ('CX-1', '001001', '111110100')"));
    for (const char* documento : {"1|CHEQUE", "2|DEBITO AUTOMATICO EM CONTA", "3|TRANSFERENCIA BANCARIA - TED", "4|PIX"})
      sql(QStringLiteral("INSERT INTO TIPO_DOC_FINANCEIRO (CODIGO, DESCR) VALUES (%1, '%2')")
              .arg(QString::fromLatin1(documento).section(u'|', 0, 0), QString::fromLatin1(documento).section(u'|', 1)));
    for (const char* receita : {"20|1113.05.0.1.00", "21|1112.04.3.1.00", "22|2188.01.0.0.00"})
      sql(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (%1, 1, '%2', 'N')")
              .arg(QString::fromLatin1(receita).section(u'|', 0, 0), QString::fromLatin1(receita).section(u'|', 1)));
  }

  void empenho(int pkemp, int nempg, int ficha, const QString& data, const QString& fonte = {},
               const QString& unidadeAnterior = {}, const QString& historico = {}) {
    insere(Empenho{.pkemp = pkemp, .nempg = nempg, .ficha = ficha, .codif = 1, .data = data, .produ = historico,
                   .docum = QStringLiteral("NF-%1").arg(nempg), .fonro = fonte, .codloAnt = unidadeAnterior});
  }
  void liquidacao(int pkemp, int numsub, const QString& data, const QString& valor, const QString& historico = {}) {
    insere(Liquidacao{.pkemp = pkemp, .numsub = numsub, .doc = QStringLiteral("NF-%1").arg(numsub), .data = data,
                      .valor = valor, .produ = historico});
  }
  // One row of a payment allocation; `documento` is the kind of financial document (1 cheque,
  // 2 debit, 3 transfer, 4 PIX).
  void rateio(int id, int pkemp, int nempg, int numsub, const QString& data, const QString& valor, const QString& conta,
              const QString& cheque, const QString& item, int documento, const QString& pix = {}) {
    insere(Pagamento{.id = id, .empresa = 1, .pkemp = pkemp, .nempg = nempg, .numsub = numsub, .data = data,
                     .valor = valor, .conta = conta, .contad = QStringLiteral("001001"), .cheque = cheque,
                     .item = item.isNull() ? QStringLiteral("") : item, .tipoDocFinan = documento, .pix = pix});
  }
  // A discount withheld from a liquidation, and the month's revenue entries on it.
  void desconto(int pkemp, int numsub, int ficha, const QString& valor, const QStringList& lancamentos,
                const QString& data = QStringLiteral("20.03.2024")) {
    sql(QStringLiteral("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (%1, %2, %3, 'S', %4)")
            .arg(pkemp)
            .arg(numsub)
            .arg(ficha)
            .arg(valor));
    for (const QString& v : lancamentos)
      sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (%1, %2, '%3', %4, %5, %6)")
              .arg(++nlanc_)
              .arg(ficha)
              .arg(data, v)
              .arg(pkemp)
              .arg(numsub));
  }
  QByteArray escreve(const DescricaoArquivo& arquivo) {
    D().escreveArquivo(arquivo, &log);
    return bytes(arquivo.nome);
  }

 private:
  int nlanc_ = 0;
};

// Records one a line, so that a failure shows where they differ.
std::string junta(const QList<QByteArray>& registros) { return registros.join('\n').toStdString(); }

const QByteArray kSemBanco = QByteArray(3 + 6 + 12, ' ');
const QByteArray kSemCheque = QByteArray(6, ' ');
const QByteArray kSemDebito = QByteArray(11, ' ');
const QByteArray kSemPix = QByteArray(77, ' ');
const QByteArray kBanco = "001" "012345" "000000123456";

}  // namespace

// The month's liquidations of this year's commitments, in the commitment-number format of
// the run: the history on one line and cut to the court's 510 characters, or a text saying
// there is none; a commitment liquidated whole is liquidation 0. A prior-year commitment's,
// another entity's, a ficha's without a resource link, a liquidation of nothing and one of
// another month are not sent.
TEST_F(PaymentsTest, LiquidationsOfTheMonth) {
  D().TipoNEMPG = QStringLiteral("D");
  const QString longo = QStringLiteral("Serviço de limpeza \r\nda praça ") + QString(600, u'x');
  empenho(1, 1230045, 10, QStringLiteral("05.03.2024"));
  liquidacao(1, 1, QStringLiteral("10.03.2024"), QStringLiteral("300.5"), longo);
  liquidacao(1, 2, QStringLiteral("15.03.2024"), QStringLiteral("120"));
  liquidacao(1, 3, QStringLiteral("15.03.2024"), QStringLiteral("0"));
  liquidacao(1, 4, QStringLiteral("01.04.2024"), QStringLiteral("50"));
  empenho(2, 16, 10, QStringLiteral("05.03.2024"), QStringLiteral("16590001"), {}, QStringLiteral("Material de escritório"));
  sql(QStringLiteral("UPDATE DESPES SET DTLIQ = '31.03.2024' WHERE PKEMP = 2"));
  empenho(3, 230, 11, QStringLiteral("10.11.2023"));
  liquidacao(3, 1, QStringLiteral("10.03.2024"), QStringLiteral("70"));
  empenho(4, 17, 12, QStringLiteral("05.03.2024"));
  liquidacao(4, 1, QStringLiteral("10.03.2024"), QStringLiteral("80"));
  empenho(5, 18, 13, QStringLiteral("05.03.2024"));
  liquidacao(5, 1, QStringLiteral("10.03.2024"), QStringLiteral("90"));

  D().ARQUIVOEXPORTAR = false;
  const QByteArray arquivo = escreve(arquivoLiquidacao());
  const QByteArray historico = ("SERVICO DE LIMPEZA DA PRACA " + QByteArray(600, 'X')).left(510);
  const QByteArray zeros44(44, '0');
  EXPECT_EQ(junta(linhasOrdenadas(arquivo)),
            junta(QList<QByteArray>{
                // The commitment's own source before its ficha's.
                "000000" "2024" "0000020101" "0000016" "0000000" "31032024" "0000000001000,00" "9" + zeros44 +
                    pad("MATERIAL DE ESCRITORIO", 510) + "165901" "000000\r",
                // "D": a seven-digit number whose fourth digit is 0 loses it behind a leading 0.
                "000000" "2024" "0000020101" "0123045" "0000001" "10032024" "0000000000300,50" "9" + zeros44 +
                    historico + "150000" "000000\r",
                "000000" "2024" "0000020101" "0123045" "0000002" "15032024" "0000000000120,00" "9" + zeros44 +
                    pad("NADA INFORMADO", 510) + "150000" "000000\r",
            }));
  EXPECT_EQ(linhasOrdenadas(arquivo).first().size(), 625 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);

  mes(QStringLiteral("05"));
  EXPECT_EQ(escreve(arquivoLiquidacao()), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// A liquidation paid by two cheque rows and a transfer on one day, another by debit, PIX,
// the cash account and a cheque drawn on the cash account: one payment record per
// liquidation and day, and one item per account, document, kind and item, each kind with
// its own fields and blanks where a field does not apply. A discount withheld and a row
// without a document number are payments of the day but not items; a prior-year
// commitment's payment is a payment but not an item of this year's; a reversal, another
// month's payment and another entity's are in neither file.
TEST_F(PaymentsTest, PaymentsAndTheirItemsByKindOfDocument) {
  const QString banco = QStringLiteral("12.345-6");
  const QString caixa = QStringLiteral("CX-1");
  const QString dia20 = QStringLiteral("20.03.2024");
  const QString dia25 = QStringLiteral("25.03.2024");
  empenho(1, 15, 10, QStringLiteral("05.03.2024"));
  rateio(1, 1, 15, 1, dia20, QStringLiteral("60"), banco, QStringLiteral("850001"), QStringLiteral("1"), 1);
  rateio(1, 1, 15, 1, dia20, QStringLiteral("40"), banco, QStringLiteral("850001"), QStringLiteral("1"), 1);
  rateio(2, 1, 15, 1, dia20, QStringLiteral("50"), banco, QStringLiteral("TED-77"), QStringLiteral("2"), 3);
  rateio(2, 1, 15, 1, dia20, QStringLiteral("10"), banco, QStringLiteral("DESCONTO"), QStringLiteral("3"), 3);
  rateio(3, 1, 15, 2, dia25, QStringLiteral("40"), banco, QStringLiteral("9876-5"), QStringLiteral("1"), 2);
  rateio(4, 1, 15, 2, dia25, QStringLiteral("30"), banco, QStringLiteral("PIX"), QStringLiteral("2"), 4,
         QStringLiteral("a1b2c3d4-e5f6.7890 abcd"));
  rateio(5, 1, 15, 2, dia25, QStringLiteral("20"), caixa, QStringLiteral("REC-5"), QStringLiteral("3"), 3);
  rateio(6, 1, 15, 2, dia25, QStringLiteral("15"), caixa, QStringLiteral("850002"), QStringLiteral("4"), 1);
  rateio(7, 1, 15, 3, QStringLiteral("26.03.2024"), QStringLiteral("5"), banco, {}, QStringLiteral("1"), 3);
  rateio(8, 1, 15, 4, QStringLiteral("27.03.2024"), QStringLiteral("-5"), banco, QStringLiteral("1"), QStringLiteral("1"), 3);
  rateio(9, 1, 15, 5, QStringLiteral("01.04.2024"), QStringLiteral("5"), banco, QStringLiteral("1"), QStringLiteral("1"), 3);
  empenho(3, 230, 11, QStringLiteral("10.11.2023"));
  rateio(10, 3, 230, 0, dia20, QStringLiteral("70"), banco, QStringLiteral("2"), QStringLiteral("1"), 3);
  empenho(4, 17, 12, QStringLiteral("05.03.2024"));
  rateio(11, 4, 17, 1, dia20, QStringLiteral("80"), banco, QStringLiteral("3"), QStringLiteral("1"), 3);

  // In the unit and date order; within one day in no order of its own.
  EXPECT_EQ(junta(linhasOrdenadas(escreve(arquivoPagamentos()))),
            junta(QList<QByteArray>{
                "000000" "2024" "0000020101" "0000015" "0000001" "20032024" "000000\r",
                "000000" "2024" "0000020101" "0000015" "0000002" "25032024" "000000\r",
                "000000" "2024" "0000020101" "0000015" "0000003" "26032024" "000000\r",
                "000000" "2024" "0000020101" "0000230" "0000000" "20032024" "000000\r",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));

  const QByteArray inicio = "000000" "2024" "0000020101" "0000015";
  EXPECT_EQ(junta(registros(escreve(arquivoItemPagamento()))),
            junta(QList<QByteArray>{
                // The cheque's two rows add up; it carries its number and no bank data.
                inicio + "0000001" "0000000000100,00" "000000123456" "850001" + kSemDebito + kSemBanco +
                    "150000" "2" "0000001" "02    " + kSemPix + "000000",
                // A transfer: the bank data, no document number.
                inicio + "0000001" "0000000000050,00" "000000123456" + kSemCheque + kSemDebito + kBanco +
                    "150000" "2" "0000002" "01    " + kSemPix + "000000",
                // A debit: its document number and the bank data.
                inicio + "0000002" "0000000000040,00" "000000123456" + kSemCheque + "00000098765" + kBanco +
                    "150000" "2" "0000001" "03    " + kSemPix + "000000",
                // PIX: the bank data and the key, cleaned like a number.
                inicio + "0000002" "0000000000030,00" "000000123456" + kSemCheque + kSemDebito + kBanco +
                    "150000" "2" "0000002" "05    " + QByteArray(77 - 20, '0') + "A1B2C3D4E5F67890ABCD" + "000000",
                // The cash account: twelve zeros, no document, no bank data.
                inicio + "0000002" "0000000000020,00" "000000000000" + kSemCheque + kSemDebito + kSemBanco +
                    "150000" "3" "0000003" "04    " + kSemPix + "000000",
                // A cheque is a cheque even on the cash account.
                inicio + "0000002" "0000000000015,00" "000000000000" "850002" + kSemDebito + kSemBanco +
                    "150000" "3" "0000004" "02    " + kSemPix + "000000",
            }));
  EXPECT_EQ(registros(bytes(QStringLiteral("ItemPagamento.txt"))).first().size(), 203);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(erros().isEmpty());
}

// A liquidation settled by compensation, a negative revenue entry on a discount taken into
// the payment, is paid that day although no allocation pays it.
TEST_F(PaymentsTest, ALiquidationSettledByCompensationIsPaid) {
  empenho(2, 16, 10, QStringLiteral("05.03.2024"));
  liquidacao(2, 1, QStringLiteral("01.03.2024"), QStringLiteral("100"));
  desconto(2, 1, 21, QStringLiteral("-12.30"), {QStringLiteral("-12.30")}, QStringLiteral("28.03.2024"));
  // A positive entry is a withholding, not a payment.
  liquidacao(2, 2, QStringLiteral("01.03.2024"), QStringLiteral("100"));
  desconto(2, 2, 20, QStringLiteral("5"), {QStringLiteral("5")}, QStringLiteral("28.03.2024"));
  EXPECT_EQ(junta(registros(escreve(arquivoPagamentos()))),
            junta(QList<QByteArray>{"000000" "2024" "0000020101" "0000016" "0000001" "28032024" "000000"}));
  EXPECT_EQ(registros(escreve(arquivoItemPagamento())), QList<QByteArray>{});
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// The discounts taken into the month's payments, per liquidation and kind of tax (ISS 01,
// income tax 02, anything else 05), with their sign; the month's entries tell a
// withholding (1) from its reversal (2), and entries that cancel out give 0.
TEST_F(PaymentsTest, WithholdingsWithTheirSignAndKind) {
  empenho(1, 15, 10, QStringLiteral("05.03.2024"));
  liquidacao(1, 1, QStringLiteral("01.03.2024"), QStringLiteral("100"));
  liquidacao(1, 2, QStringLiteral("01.03.2024"), QStringLiteral("100"));
  desconto(1, 1, 20, QStringLiteral("10"), {QStringLiteral("10")});
  desconto(1, 2, 22, QStringLiteral("8"), {QStringLiteral("8"), QStringLiteral("-8")});
  empenho(2, 16, 10, QStringLiteral("05.03.2024"));
  liquidacao(2, 1, QStringLiteral("01.03.2024"), QStringLiteral("100"));
  desconto(2, 1, 21, QStringLiteral("-12.30"), {QStringLiteral("-12.30")});
  empenho(4, 17, 12, QStringLiteral("05.03.2024"));
  liquidacao(4, 1, QStringLiteral("01.03.2024"), QStringLiteral("100"));
  desconto(4, 1, 20, QStringLiteral("3"), {QStringLiteral("3")});

  EXPECT_EQ(junta(registros(escreve(arquivoRetencao()))),
            junta(QList<QByteArray>{
                "000000" "2024" "0000020101" "0000015" "0000001" "0000000000010,00" "01" "1" "000000",
                // The discount is summed once for each entry of the month on it.
                "000000" "2024" "0000020101" "0000015" "0000002" "0000000000016,00" "05" "0" "000000",
                "000000" "2024" "0000020101" "0000016" "0000001" "-000000000012,30" "02" "2" "000000",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

// Payments of commitments carried from earlier years, with the commitment's year and old
// unit: one record per allocation and day, and its items numbered within the allocation,
// the discounts among them; a cash account pays as twelve zeros of class 1. A commitment
// without its unit is logged by both files (and sent with zeros); one that lacks its
// source too is logged by the items file for the source alone.
TEST_F(PaymentsTest, PaymentsOfEarlierYearsCommitmentsAndTheirNumberedItems) {
  const QString banco = QStringLiteral("12.345-6");
  const QString dia5 = QStringLiteral("05.03.2024");
  empenho(3, 230, 11, QStringLiteral("10.11.2023"), {}, QStringLiteral("020101"));
  rateio(10, 3, 230, 0, dia5, QStringLiteral("100"), banco, QStringLiteral("850010"), QStringLiteral("1"), 1);
  rateio(11, 3, 230, 0, dia5, QStringLiteral("70"), banco, QStringLiteral("TED-9"), QStringLiteral("1"), 3);
  rateio(10, 3, 230, 0, dia5, QStringLiteral("5"), banco, QStringLiteral("DESCONTO"), QStringLiteral("2"), 1);
  rateio(10, 3, 230, 0, dia5, QStringLiteral("1.5"), banco, QStringLiteral("PIX"), QStringLiteral("3"), 4,
         QStringLiteral("chave-ficticia"));
  rateio(12, 3, 230, 0, QStringLiteral("06.03.2024"), QStringLiteral("20"), QStringLiteral("CX-1"), QStringLiteral("R-1"),
         QStringLiteral("1"), 3);
  rateio(16, 3, 230, 0, QStringLiteral("06.04.2024"), QStringLiteral("20"), banco, QStringLiteral("R-2"),
         QStringLiteral("1"), 3);
  empenho(4, 231, 11, QStringLiteral("02.12.2022"), QStringLiteral(""));
  rateio(13, 4, 231, 0, QStringLiteral("07.03.2024"), QStringLiteral("10"), banco, QStringLiteral("T"), QStringLiteral("1"), 3);
  empenho(5, 232, 11, QStringLiteral("03.12.2023"));
  // Without its date the commitment's year is written as zeros.
  sql(QStringLiteral("UPDATE DESPES SET DATAE = NULL WHERE PKEMP = 5"));
  rateio(14, 5, 232, 0, QStringLiteral("07.03.2024"), QStringLiteral("10"), banco, QStringLiteral("T"), QStringLiteral("1"), 3);
  // This year's commitment is not carried.
  empenho(1, 15, 10, QStringLiteral("05.03.2024"));
  rateio(15, 1, 15, 1, dia5, QStringLiteral("10"), banco, QStringLiteral("T"), QStringLiteral("1"), 3);

  EXPECT_EQ(junta(linhasOrdenadas(escreve(arquivoPagamentosRestos()))),
            junta(QList<QByteArray>{
                "000000" "0000" "0000000000" "0000000232" "0000014" "07032024" "000000\r",
                "000000" "2022" "0000000000" "0000000231" "0000013" "07032024" "000000\r",

                "000000" "2023" "0000020101" "0000000230" "0000010" "05032024" "000000\r",
                "000000" "2023" "0000020101" "0000000230" "0000011" "05032024" "000000\r",
                "000000" "2023" "0000020101" "0000000230" "0000012" "06032024" "000000\r",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));

  const QByteArray c230 = "000000" "2023" "0000020101" "0000000230";
  EXPECT_EQ(junta(registros(escreve(arquivoItemPagamentosRestos()))),
            junta(QList<QByteArray>{
                c230 + "0000010" "0000000000100,00" "000000123456" "850010" + kSemDebito + kSemBanco +
                    "165901" "2" "0000001" "02    " + kSemPix + "000000",
                // The discount is an item of the allocation too; as a cheque it carries its "number".
                c230 + "0000010" "0000000000005,00" "000000123456" "DESCON" + kSemDebito + kSemBanco +
                    "165901" "2" "0000002" "02    " + kSemPix + "000000",
                c230 + "0000010" "0000000000001,50" "000000123456" + kSemCheque + kSemDebito + kBanco +
                    "165901" "2" "0000003" "05    " + QByteArray(77 - 13, '0') + "CHAVEFICTICIA" + "000000",
                c230 + "0000011" "0000000000070,00" "000000123456" + kSemCheque + kSemDebito + kBanco +
                    "165901" "2" "0000001" "01    " + kSemPix + "000000",
                c230 + "0000012" "0000000000020,00" "000000000000" + kSemCheque + kSemDebito + kSemBanco +
                    "165901" "1" "0000001" "04    " + kSemPix + "000000",
                "000000" "2022" "0000000000" "0000000231" "0000013" "0000000000010,00" "000000123456" + kSemCheque +
                    kSemDebito + kBanco + "000000" "2" "0000001" "01    " + kSemPix + "000000",
                "000000" "0000" "0000000000" "0000000232" "0000014" "0000000000010,00" "000000123456" + kSemCheque +
                    kSemDebito + kBanco + "165901" "2" "0000001" "01    " + kSemPix + "000000",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  const QString semUnidade = QStringLiteral("UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO");
  EXPECT_EQ(erros(), (QStringList{
                         QStringLiteral("26|PAGAMENTOSRESTOS|EMPENHO: 231|") + semUnidade,
                         QStringLiteral("26|PAGAMENTOSRESTOS|EMPENHO: 232|") + semUnidade,
                         QStringLiteral("27|PAGAMENTOS RESTOS|EMPENHO: 231|RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO "
                                        "PREENCHIDOS"),
                         QStringLiteral("27|PAGAMENTOS RESTOS|EMPENHO: 232|") + semUnidade,
                     }));
}

// The items file leaves its rows, both halves in its order, for the withholdings on those
// payments, which look payment IDs up in them; a month without rows leaves the set open and
// empty, never the last month's.
TEST_F(PaymentsTest, ThePriorYearItemsAreKeptForTheWithholdingsOnThem) {
  const QString banco = QStringLiteral("12.345-6");
  empenho(3, 230, 11, QStringLiteral("10.11.2023"), {}, QStringLiteral("020101"));
  rateio(10, 3, 230, 0, QStringLiteral("05.03.2024"), QStringLiteral("100"), banco, QStringLiteral("1"),
         QStringLiteral("1"), 3);
  rateio(10, 3, 230, 0, QStringLiteral("05.03.2024"), QStringLiteral("5"), banco, QStringLiteral("DESCONTO"),
         QStringLiteral("2"), 3);
  rateio(12, 3, 230, 0, QStringLiteral("06.03.2024"), QStringLiteral("20"), QStringLiteral("CX-1"), QStringLiteral("2"),
         QStringLiteral("1"), 3);

  escreve(arquivoItemPagamentosRestos());
  db::ClientDataSet& guardadas = D().cdsValida;
  ASSERT_TRUE(guardadas.active());
  EXPECT_EQ(guardadas.fieldNames(),
            (QStringList{"UNIDADE", "NEMPG", "ID", "DTLAN", "VALOR", "CONTA", "BALCO", "CHEQN", "DATAE", "CLASSPI",
                         "NRNOTA", "VINCODIGO_TCE", "TIPODOCFINAN", "DESFOR_PIX", "AGENCIA", "BANCO"}));
  ASSERT_EQ(guardadas.recordCount(), 3);
  QStringList linhas;
  for (guardadas.first(); !guardadas.eof(); guardadas.next())
    linhas << guardadas.fieldByName(u"ID").asString() + u'|' + guardadas.fieldByName(u"CONTA").asString() + u'|' +
                  guardadas.fieldByName(u"CLASSPI").asString() + u'|' + guardadas.fieldByName(u"NRNOTA").asString();
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("10|12.345-6|2|NF-230"), QStringLiteral("10|12.345-6|2|NF-230"),
                                 QStringLiteral("12|000000000000|1|NF-230")}));
  EXPECT_TRUE(guardadas.locate(u"ID", Value(12)));
  EXPECT_FALSE(guardadas.locate(u"ID", Value(11)));

  // The withholdings on a payment of that commitment name the allocation the items file
  // sent; before the items file has run they find none.
  empenho(6, 233, 11, QStringLiteral("10.11.2023"), {}, QStringLiteral("020101"));
  rateio(20, 6, 233, 0, QStringLiteral("07.03.2024"), QStringLiteral("30"), banco, QStringLiteral("3"),
         QStringLiteral("1"), 3);
  sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC, PKEMP, NUMSUB) VALUES (90, 20, '07.03.2024', 1.5, 6, 0)"));
  const auto itemDaRetencao = [&] { return registros(escreve(arquivoRetencaoRestos())).value(0).mid(30, 7); };
  D().cdsValida.close();
  EXPECT_EQ(itemDaRetencao(), QByteArray("0000000"));
  escreve(arquivoItemPagamentosRestos());
  EXPECT_EQ(itemDaRetencao(), QByteArray("0000020"));

  mes(QStringLiteral("04"));
  EXPECT_EQ(escreve(arquivoItemPagamentosRestos()), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  ASSERT_TRUE(D().cdsValida.active());
  EXPECT_EQ(D().cdsValida.recordCount(), 0);
}
