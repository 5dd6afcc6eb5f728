#include "platform/db/dataset/client_dataset.h"
#include "submission/budget_update_files.h"
#include "submission/revenue_files.h"
#include "submission_fixture.h"


using namespace murav;
using namespace murav::submission;
using murav::submission::testing::Deducao;
using murav::submission::testing::Empenho;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::FichaReceita;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::Liquidacao;
using murav::submission::testing::registrosDe;
using murav::submission::testing::registrosLegiveis;
using murav::submission::testing::SubmissionTest;

namespace {

// The town hall (entity 1, court unit 201001, of the seed) and its health fund share a
// court unit, whose entities the run sends together; the council (entity 3) has a unit of
// its own. Revenue fichas take the resource link 001/001 unless a test says otherwise.
class RevenueTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL) ");
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'FUNDO DE SAÚDE', 4, 201001)"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'CÂMARA', 2, 201002)"));
    sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'RECURSOS DO TESOURO')"));
    sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '001', 'LIVRE')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('15000000', 'RECURSOS NÃO VINCULADOS')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('16590001', 'SAÚDE')"));
    for (int e = 1; e <= 3; ++e) sql(QStringLiteral("INSERT INTO EXTRA (EXTRA, EMPRESA) VALUES (1, %1)").arg(e));
  }
  void receita(int ficha, int empresa, const QString& codigo, const QString& fonte = QStringLiteral("15000000"),
               const QString& vinculo = QStringLiteral("001")) {
    insere(FichaReceita{.ficha = ficha, .empresa = empresa, .codre = codigo, .fonro = fonte,
                        .vingrupo = QStringLiteral("001"), .vincodigo = vinculo});
  }
  // An extra-budget revenue ficha under a court code, of the extra-budget account `conta`.
  void receitaExtra(int ficha, int empresa, const QString& codigoTce, const QString& expTce = QStringLiteral("S"),
                    int conta = 1) {
    insere(FichaReceita{.ficha = ficha, .empresa = empresa, .codre = QStringLiteral("8000.00.0.0.01"),
                        .extra = QStringLiteral("S"), .codTce = codigoTce, .expTce = expTce, .fichaExtra = conta});
  }
  void deducao(int ficha, const QString& referencia, const QString& deduzida) {
    insere(Deducao{.ficha = ficha, .codreRef = referencia, .codre = deduzida});
  }
  void recebe(int ficha, const QString& valor, const QString& data = QStringLiteral("15.03.2024"), int deduz = 0) {
    sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (%1, %2, %3, '%4', %5)")
            .arg(++nlanc_)
            .arg(ficha)
            .arg(deduz ? QString::number(deduz) : QStringLiteral("NULL"), data, valor));
  }
  // An extra-budget expense ficha; each payment is a liquidation of a commitment of its own.
  void despesaExtra(int ficha, int empresa, const QString& codigoTce, const QString& expTce = QStringLiteral("S"),
                    int conta = 1) {
    insere(FichaDespesa{.ficha = ficha, .empresa = empresa, .codlo = {}, .extra = QStringLiteral("S"),
                        .codTce = codigoTce, .expTce = expTce, .fichaExtra = conta});
  }
  void paga(int ficha, const QString& valor, const QString& data = QStringLiteral("20.03.2024")) {
    ++pkemp_;
    insere(Empenho{.pkemp = pkemp_, .nempg = pkemp_, .ficha = ficha, .data = data, .valor = valor, .subem = 1});
    insere(Liquidacao{.pkemp = pkemp_, .data = data, .valor = valor, .vapag = valor, .dtpag = data});
  }
  // The court's table of extra-budget expense codes, as the run loads it.
  void tabelaDespesaExtra(const QStringList& codigos) {
    db::ClientDataSet& t = D().cdsXML_DESDIS;
    t.close();
    t.clearFields();
    t.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, 256));
    t.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
    t.createDataSet();
    for (const QString& codigo : codigos) {
      t.append();
      t.fieldByName(u"CODIGO").setAsString(codigo);
      t.fieldByName(u"DESCRICAO").setAsString(QStringLiteral("CONSIGNAÇÕES"));
      t.post();
    }
    t.first();
  }
  QByteArray escreve(const DescricaoArquivo& arquivo) {
    D().escreveArquivo(arquivo, &log);
    return bytes(arquivo.nome);
  }

 private:
  int nlanc_ = 0;
  int pkemp_ = 0;
};

}  // namespace

// The month's revenue per code, court unit and source: two entities of one unit add up, a
// month whose reversals outweigh what came in is sent "2", a deduction (97, 95) is sent "1"
// whatever its sign, each amount without its sign. The code's digits are filled with zeros
// to eleven, a longer code keeps its first eleven; a source the accounting product has no
// code for is left blank. Left out: the deduction fichas themselves, deductions of a code
// no longer valid, another unit, a ficha without its resource link, extra-budget revenue,
// a ficha whose month comes to nothing, and receipts outside the month.
TEST_F(RevenueTest, BudgetRevenueOfTheMonthWithItsDirectionAndDeductions) {
  sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1718.01.2.1.00', 'FPM', 'S')"));
  sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1728.01.1.1.00', 'ICMS', 'N')"));
  receita(1, 1, QStringLiteral("1112.02.0.1.00"));
  receita(2, 2, QStringLiteral("1112.02.0.1.00"));
  receita(3, 1, QStringLiteral("1321.00.0.1.00"));
  receita(4, 1, QStringLiteral("1718.01.2.1.00"), QStringLiteral("16590001"));
  receita(5, 1, QStringLiteral("9510.18.0.1.00"));
  receita(6, 1, QStringLiteral("9510.28.0.1.00"));
  receita(7, 1, QStringLiteral("1112.04.3.1"), QStringLiteral("99999999"));
  receita(8, 1, QStringLiteral("1112.04.3.1.00.99"));
  receita(9, 1, QStringLiteral("9511.00.0.1.00"));
  receita(10, 3, QStringLiteral("1112.02.0.1.00"));
  receita(11, 1, QStringLiteral("1610.01.1.1.00"), QStringLiteral("15000000"), QStringLiteral("009"));
  receita(12, 1, QStringLiteral("1113.05.0.1.00"));
  receitaExtra(13, 1, QStringLiteral("10000069"));
  deducao(5, QStringLiteral("9510.18.0.1.00"), QStringLiteral("1718.01.2.1.00"));
  deducao(6, QStringLiteral("9510.28.0.1.00"), QStringLiteral("1728.01.1.1.00"));

  recebe(1, QStringLiteral("100.50"));
  recebe(1, QStringLiteral("200"), QStringLiteral("31.03.2024"));
  recebe(1, QStringLiteral("999"), QStringLiteral("29.02.2024"));
  recebe(1, QStringLiteral("999"), QStringLiteral("01.04.2024"));
  recebe(2, QStringLiteral("50"), QStringLiteral("01.03.2024"));
  recebe(3, QStringLiteral("100"));
  recebe(3, QStringLiteral("-250"));  // given back: more than came in this month
  recebe(4, QStringLiteral("1000"));
  recebe(5, QStringLiteral("-150"), QStringLiteral("10.03.2024"), 5);
  recebe(5, QStringLiteral("-50"), QStringLiteral("20.03.2024"), 5);
  recebe(5, QStringLiteral("-70"), QStringLiteral("20.04.2024"), 5);
  recebe(6, QStringLiteral("-80"), QStringLiteral("20.03.2024"), 6);
  recebe(7, QStringLiteral("10"));
  recebe(8, QStringLiteral("20"));
  recebe(9, QStringLiteral("-30"));
  recebe(10, QStringLiteral("777"));
  recebe(11, QStringLiteral("888"));
  recebe(12, QStringLiteral("40"));
  recebe(12, QStringLiteral("-40"));
  recebe(13, QStringLiteral("66"));
  D().ARQUIVOEXPORTAR = false;

  const QByteArray conteudo = escreve(arquivoReceitaOrcamentaria());
  EXPECT_EQ(registrosDe(conteudo),
            registrosLegiveis({
                "000000" "11120201000" "1" "0000000000350,50" "201001" "150000" "000000\r",
                "000000" "13210001000" "2" "0000000000150,00" "201001" "150000" "000000\r",
                "000000" "17180121000" "1" "0000000001000,00" "201001" "165901" "000000\r",
                // The month's deductions of FPM, under the deducted code with "9" first.
                "000000" "97180121000" "1" "0000000000200,00" "201001" "150000" "000000\r",
                "000000" "11120431000" "1" "0000000000010,00" "201001" "      " "000000\r",
                "000000" "11120431009" "1" "0000000000020,00" "201001" "150000" "000000\r",
                "000000" "95110001000" "1" "0000000000030,00" "201001" "150000" "000000\r",
            }));
  EXPECT_EQ(linhasOrdenadas(conteudo).first().size(), 52 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
}

// The month's extra-budget receipts per court code and court unit: fichas of one code add
// up; receipts that cancel each other out send nothing; a sum below zero is sent "2" without
// its sign; the court code is filled with zeros on the left. A ficha not sent to the court,
// or whose extra-budget account is missing, is left out, and so are budget revenue and
// receipts outside the month.
TEST_F(RevenueTest, ExtraBudgetReceiptsPerCourtCodeAndUnit) {
  receitaExtra(1, 1, QStringLiteral("10000069"));
  receitaExtra(2, 2, QStringLiteral("10000069"));
  receitaExtra(3, 1, QStringLiteral("2000051"));
  receitaExtra(4, 1, QStringLiteral("10000055"));
  receitaExtra(5, 1, QStringLiteral("10000056"), QStringLiteral("N"));
  receitaExtra(6, 1, QStringLiteral("10000057"), QStringLiteral("S"), 9);
  receita(7, 1, QStringLiteral("1112.02.0.1.00"));
  recebe(1, QStringLiteral("100"));
  recebe(1, QStringLiteral("50.25"), QStringLiteral("31.03.2024"));
  recebe(1, QStringLiteral("999"), QStringLiteral("01.04.2024"));
  recebe(2, QStringLiteral("25"));
  recebe(3, QStringLiteral("10"));
  recebe(3, QStringLiteral("-50"));
  recebe(4, QStringLiteral("30"));
  recebe(4, QStringLiteral("-30"));
  recebe(5, QStringLiteral("11"));
  recebe(6, QStringLiteral("12"));
  recebe(7, QStringLiteral("13"));

  const QByteArray conteudo = escreve(arquivoReceitaExtra());
  EXPECT_EQ(registrosDe(conteudo), registrosLegiveis({
                                       "000000" "1" "0000000000175,25" "201001" "10000069" "000000\r",
                                       "000000" "2" "0000000000040,00" "201001" "02000051" "000000\r",
                                   }));
  EXPECT_EQ(linhasOrdenadas(conteudo).first().size(), 43 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(erros().isEmpty());
}

// The month's extra-budget payments per court code and court unit, each court code looked
// up in the court's table by its digits: one not there is logged once however many units
// use it, and its records are written all the same. The code is written as stored (seven
// characters are followed by a blank, unlike the receipts'); payments given back beyond
// what was paid are sent "2"; payments that cancel out send nothing.
TEST_F(RevenueTest, ExtraBudgetPaymentsWithTheCourtCodeLookedUp) {
  tabelaDespesaExtra({QStringLiteral("20000051"), QStringLiteral("20000056"), QStringLiteral("20000069")});
  D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,3)) ");
  despesaExtra(1, 1, QStringLiteral("20000069"));
  despesaExtra(2, 3, QStringLiteral("20000077"));
  despesaExtra(3, 1, QStringLiteral("20000077"));
  despesaExtra(4, 1, QStringLiteral("2000051"));
  despesaExtra(5, 1, QStringLiteral("20000056"));
  despesaExtra(6, 1, QStringLiteral("20000055"));
  despesaExtra(7, 1, QStringLiteral("20000079"), QStringLiteral("N"));
  despesaExtra(8, 1, QStringLiteral("20000078"), QStringLiteral("S"), 9);
  despesaExtra(9, 2, QStringLiteral("20000076"));  // an entity outside the run's filter
  paga(1, QStringLiteral("200"));
  paga(1, QStringLiteral("100"), QStringLiteral("01.03.2024"));
  paga(1, QStringLiteral("999"), QStringLiteral("01.04.2024"));
  paga(2, QStringLiteral("80"));
  paga(3, QStringLiteral("20"));
  paga(4, QStringLiteral("5"));
  paga(5, QStringLiteral("10"));
  paga(5, QStringLiteral("-60"));
  paga(6, QStringLiteral("40"));
  paga(6, QStringLiteral("-40"));
  paga(7, QStringLiteral("1"));
  paga(8, QStringLiteral("2"));
  paga(9, QStringLiteral("3"));
  D().ARQUIVOEXPORTAR = false;

  const QByteArray conteudo = escreve(arquivoDespesaExtra());
  EXPECT_EQ(registrosDe(conteudo), registrosLegiveis({
                                       "000000" "1" "0000000000300,00" "201001" "20000069" "000000\r",
                                       "000000" "1" "0000000000080,00" "201002" "20000077" "000000\r",
                                       "000000" "1" "0000000000020,00" "201001" "20000077" "000000\r",
                                       "000000" "1" "0000000000005,00" "201001" "2000051 " "000000\r",
                                       "000000" "2" "0000000000050,00" "201001" "20000056" "000000\r",
                                   }));
  EXPECT_EQ(linhasOrdenadas(conteudo).first().size(), 43 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  QStringList logados = erros();
  logados.sort();
  EXPECT_EQ(logados, (QStringList{
                         QStringLiteral("24|DESPESA EXTRA|CÓDIGO TCE: 20000077|CÓDIGO TCE INVÁLIDO"),
                         QStringLiteral("24|DESPESA EXTRA|CÓDIGO TCE: 2000051|CÓDIGO TCE INVÁLIDO"),
                     }));
  log.first();
  EXPECT_EQ(log.fieldByName(u"SOLUCAO").asString(),
            QStringLiteral("INFORME NO MODULO [MURAV] MENU \"Relacionamentos SAGRES\" > \"Relacionamento das Despesas "
                           "Extra\", ALTERE E CORRIJA O CÓDIGO TCE"));

  // With every code in the table the file is clean and logs nothing more.
  tabelaDespesaExtra({QStringLiteral("2000051"), QStringLiteral("20000056"), QStringLiteral("20000069"),
                      QStringLiteral("20000077")});
  escreve(arquivoDespesaExtra());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_EQ(erros().size(), logados.size());
}

// A month without movements leaves each file empty, with nothing found.
TEST_F(RevenueTest, AMonthWithoutMovementsLeavesEachFileEmpty) {
  tabelaDespesaExtra({QStringLiteral("20000069")});
  receita(1, 1, QStringLiteral("1112.02.0.1.00"));
  receitaExtra(2, 1, QStringLiteral("10000069"));
  despesaExtra(3, 1, QStringLiteral("20000069"));
  recebe(1, QStringLiteral("10"));
  recebe(2, QStringLiteral("10"));
  paga(3, QStringLiteral("10"));
  for (const DescricaoArquivo* arquivo : {&arquivoReceitaOrcamentaria(), &arquivoReceitaExtra(), &arquivoDespesaExtra()}) {
    SCOPED_TRACE(arquivo->nome.toStdString());
    mes(QStringLiteral("03"));
    ASSERT_FALSE(escreve(*arquivo).isEmpty());
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
    mes(QStringLiteral("04"));
    D().ARQUIVOEXPORTAR = false;
    EXPECT_EQ(escreve(*arquivo), QByteArray());
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
    EXPECT_FALSE(D().ARQUIVOEXPORTAR);
  }
}

// The revenue level of a ficha (its code, its initial forecast, what came in during the
// period) is what the accounting product's procedure says, not a reading of the register:
// here a customer's procedure files each ficha under its code's sixth level, takes the
// forecast with the changes made up to the period's end, and counts a receipt in the month
// the money came in (DTREC), whatever day it was booked. The forecast file and the month's
// revenue file both send what it gives.
TEST_F(RevenueTest, TheRevenueFilesSendTheLevelsOfTheProductsProcedure) {
  comoDono(QStringLiteral(
      "CREATE OR ALTER PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE) "
      "RETURNS (FICHA INTEGER, N1 VARCHAR(20), N2 VARCHAR(20), N3 VARCHAR(20), N4 VARCHAR(20), N5 VARCHAR(20), "
      "N6 VARCHAR(20), N7 VARCHAR(20), NOME1 VARCHAR(150), NOME2 VARCHAR(150), NOME3 VARCHAR(150), "
      "NOME4 VARCHAR(150), NOME5 VARCHAR(150), NOME6 VARCHAR(150), NOME7 VARCHAR(150), "
      "ORCADA_INICIAL NUMERIC(15,2), ORCADA_ATUAL NUMERIC(15,2), MES NUMERIC(15,2), ATUAL NUMERIC(15,2)) AS "
      "BEGIN "
      "  FOR SELECT R.FICHA, SUBSTRING(R.CODRE FROM 1 FOR 9) || '.0.00', "
      "      COALESCE(R.TOTOR, 0) + (SELECT COALESCE(SUM(A.VALOR), 0) FROM RECALP A "
      "                               WHERE A.FICHA = R.FICHA AND A.DTLAN <= :DTFIM), "
      "      (SELECT COALESCE(SUM(E.VAREC), 0) FROM RECEIT E "
      "        WHERE E.FICHA = R.FICHA AND E.DTREC BETWEEN :DTINI AND :DTFIM) "
      "      FROM RECDIS R INTO :FICHA, :N7, :ORCADA_INICIAL, :MES "
      "  DO BEGIN N6 = N7; ORCADA_ATUAL = ORCADA_INICIAL; ATUAL = MES; SUSPEND; END "
      "END"));
  insere(FichaReceita{.ficha = 1, .empresa = 1, .codre = QStringLiteral("1112.02.0.1.00"), .totor = QStringLiteral("100"),
                      .fonro = QStringLiteral("15000000"), .vingrupo = QStringLiteral("001"),
                      .vincodigo = QStringLiteral("001")});
  insere(FichaReceita{.ficha = 2, .empresa = 2, .codre = QStringLiteral("1112.02.0.2.00"), .totor = QStringLiteral("300"),
                      .fonro = QStringLiteral("15000000"), .vingrupo = QStringLiteral("001"),
                      .vincodigo = QStringLiteral("001")});
  sql(QStringLiteral("INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (1, 1, 25, '10.03.2024')"));
  sql(QStringLiteral("INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (2, 1, 1000, '10.04.2024')"));
  const auto recebido = [this](int nlanc, int ficha, const char* lancado, const char* recebidoEm, const char* valor) {
    sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC) VALUES (%1, %2, '%3', '%4', %5)")
            .arg(nlanc)
            .arg(ficha)
            .arg(QLatin1String(lancado), QLatin1String(recebidoEm), QLatin1String(valor)));
  };
  recebido(1, 1, "15.03.2024", "28.02.2024", "50");
  recebido(2, 1, "01.04.2024", "31.03.2024", "70");
  recebido(3, 2, "20.03.2024", "20.03.2024", "10");

  EXPECT_EQ(registrosDe(escreve(arquivoPrevisaoReceita())),
            registrosLegiveis({"000000" "2024" "11120200000" "0000000000425,00" "201001" "000000\r"}));
  EXPECT_EQ(registrosDe(escreve(arquivoReceitaOrcamentaria())),
            registrosLegiveis({"000000" "11120200000" "1" "0000000000080,00" "201001" "150000" "000000\r"}));
}
