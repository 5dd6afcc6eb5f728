#include "platform/db/dataset/field.h"
#include "submission_fixture.h"

#include <QHash>

#include <algorithm>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::Deducao;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::FichaReceita;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::registrosDe;
using murav::submission::testing::registrosLegiveis;
using murav::submission::testing::SubmissionTest;
using murav::submission::testing::textoOuNulo;

namespace {

class DecreesTest : public SubmissionTest {
 protected:
  void decreto(int numero, const QString& lei, const QString& data) {
    sql(QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (%1, %2, '%3')")
            .arg(numero)
            .arg(textoOuNulo(lei), data));
  }
};

// Revenue fichas of the town hall (entity 1, court unit 201001) and of an entity outside the
// run's filter; each ficha's initial forecast.
class RevenueForecastTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'CAMARA', 2, 201002)"));
    // The second code is no longer valid.
    sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1718.01.2.1.00', 'FPM', 'S')"));
    sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1728.01.1.1.00', 'ICMS', 'N')"));
  }
  void ficha(int ficha, int empresa, const QString& codigo, const QString& previsao) {
    insere(FichaReceita{.ficha = ficha, .empresa = empresa, .codre = codigo, .totor = previsao});
  }
  void deducao(int ficha, const QString& referencia, const QString& deduzida, const QString& valor) {
    insere(Deducao{.ficha = ficha, .codreRef = referencia, .codre = deduzida, .valor = valor});
  }
};

// The court's element table as the run loads it, and the fichas whose budget is updated: of
// the town hall (entity 1) and of an entity outside the run's filter.
class BudgetUpdatesTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    db::ClientDataSet& elementos = D().cdsElemXML;
    elementos.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, 256));
    elementos.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
    elementos.createDataSet();
    for (const char* codigo : {"30", "39", "52"}) {
      elementos.append();
      elementos.fieldByName(u"CODIGO").setAsString(QString::fromLatin1(codigo));
      elementos.fieldByName(u"DESCRICAO").setAsString(QStringLiteral("ELEMENTO"));
      elementos.post();
    }
    elementos.first();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'FUNDO', 4, 201001)"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('15000000', 'RECURSOS LIVRES')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('16590001', 'SAUDE')"));
    for (const char* acao : {"1001|1", "2001|2", "3001|3", "4001|4", "5001|5"})
      sql(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('%1', 'ACAO', '%2')")
              .arg(QString::fromLatin1(acao).section(u'|', 0, 0), QString::fromLatin1(acao).section(u'|', 1, 1)));
    for (int d : {15, 16}) sql(QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (%1, '120', '05.03.2024')").arg(d));
  }
  // A ficha of unit 020101, function 04.122, programme 0001.
  void ficha(int ficha, int empresa, const QString& acao, const QString& catec, const QString& fonte, int dotacao) {
    insere(FichaDespesa{.ficha = ficha, .empresa = empresa, .funcao = QStringLiteral("04"),
                        .subfuncao = QStringLiteral("122"), .programa = QStringLiteral("0001"), .projativ = acao,
                        .catec = catec, .fonro = fonte, .dotac = QString::number(dotacao)});
  }
  void atualizacao(int ficha, int decreto, int ie, const QString& valor, const QString& data = QStringLiteral("10.03.2024")) {
    sql(QStringLiteral("INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (%1, %2, %3, %4, %5, '%6')")
            .arg(++nlanc_)
            .arg(ficha)
            .arg(decreto)
            .arg(ie)
            .arg(valor, data));
  }

 private:
  int nlanc_ = 0;
};

}  // namespace

// The decrees of the month, each with the law that authorises it: its own, or the budget
// law; without either, the record carries zeros and the error is logged.
TEST_F(DecreesTest, DecreesOfTheMonthWithTheLawThatAuthorisesThem) {
  sql(QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('77', '20.12.2023')"));
  decreto(15, QStringLiteral("120"), QStringLiteral("05.03.2024"));
  decreto(16, QString(), QStringLiteral("31.03.2024"));
  decreto(17, QStringLiteral("130"), QStringLiteral("29.02.2024"));
  decreto(123456, QStringLiteral("1.234"), QStringLiteral("01.03.2024"));
  D().ARQUIVOEXPORTAR = false;
  D().NormaAtualizacao(log);
  const QList<QByteArray> linhas = linhasOrdenadas(bytes(QStringLiteral("NormaAtualizacao.txt")));
  EXPECT_EQ(linhas, (QList<QByteArray>{
                        "000000" "2024" "000152024" "001202024" "05032024" "1" "000000\r",
                        "000000" "2024" "000162024" "000772024" "31032024" "1" "000000\r",
                        // A number of more than five digits keeps them; the year is cut.
                        "000000" "2024" "123456202" "012342024" "01032024" "1" "000000\r",
                    }));
  EXPECT_EQ(linhas.first().size(), 43 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_TRUE(erros().isEmpty());

  sql(QStringLiteral("DELETE FROM PARAMORC"));
  D().NormaAtualizacao(log);
  EXPECT_TRUE(bytes(QStringLiteral("NormaAtualizacao.txt"))
                  .contains("000000" "2024" "000162024" "000002024" "31032024" "1" "000000\r\n"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("13|DECRETOS|16|NUMERO DA LEI INVALIDO")});

  mes(QStringLiteral("04"));
  D().NormaAtualizacao(log);
  EXPECT_EQ(bytes(QStringLiteral("NormaAtualizacao.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// The initial forecast per revenue code and court unit; January adds the deductions, per
// deducted code with "9" for its first digit. Code 2418.05.1.1.0 is sent as 2418.05.1.0.0
// (and summed with it); a forecast of zero, a deduction ficha's own forecast, a deduction
// of a code no longer valid and another unit's fichas are left out; amounts lose their sign.
TEST_F(RevenueForecastTest, ForecastPerCodeAndUnitWithJanuarysDeductions) {
  ficha(1, 1, QStringLiteral("1112.02.0.1.00"), QStringLiteral("150000.50"));
  ficha(2, 1, QStringLiteral("2418.05.1.1.00"), QStringLiteral("80000"));
  ficha(3, 1, QStringLiteral("2418.05.1.0.00"), QStringLiteral("20000"));
  ficha(4, 1, QStringLiteral("1321.00.0.1.00"), QStringLiteral("0"));
  ficha(5, 1, QStringLiteral("9510.18.0.1.00"), QStringLiteral("-30000"));
  ficha(6, 1, QStringLiteral("1718.01.2.1.00"), QStringLiteral("500000"));
  ficha(7, 1, QStringLiteral("9510.28.0.1.00"), QStringLiteral("-1000"));
  ficha(8, 1, QStringLiteral("9510.18.0.1.00"), QStringLiteral("-500.25"));
  ficha(9, 3, QStringLiteral("1112.02.0.1.00"), QStringLiteral("999"));
  deducao(5, QStringLiteral("9510.18.0.1.00"), QStringLiteral("1718.01.2.1.00"), QStringLiteral("-30000"));
  deducao(8, QStringLiteral("9510.18.0.1.00"), QStringLiteral("1718.01.2.1.00"), QStringLiteral("-500.25"));
  deducao(7, QStringLiteral("9510.28.0.1.00"), QStringLiteral("1728.01.1.1.00"), QStringLiteral("-1000"));
  const QList<QByteArray> previsao = {
      "000000" "2024" "11120201000" "0000000150000,50" "201001" "000000\r",
      "000000" "2024" "17180121000" "0000000500000,00" "201001" "000000\r",
      "000000" "2024" "24180510000" "0000000100000,00" "201001" "000000\r",
  };
  const QString arquivo = QStringLiteral("PrevisaoReceita.txt");

  mes(QStringLiteral("01"));
  D().PrevisaoReceita();
  QList<QByteArray> janeiro = previsao;
  janeiro << "000000" "2024" "97180121000" "0000000030500,25" "201001" "000000\r";
  EXPECT_EQ(registrosDe(bytes(arquivo)), registrosLegiveis(janeiro));
  EXPECT_EQ(janeiro.first().size(), 49 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);

  // Another month sends the forecast alone.
  mes(QStringLiteral("03"));
  D().PrevisaoReceita();
  EXPECT_EQ(registrosDe(bytes(arquivo)), registrosLegiveis(previsao));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

// "Não Exportar Arquivos Iniciais" leaves the file empty, the last run's gone, with the
// outcome "1" and nothing found to send; a unit without a forecast leaves "3".
TEST_F(RevenueForecastTest, NotSentWithoutInitialFilesAndEmptyWithoutForecast) {
  ficha(1, 1, QStringLiteral("1112.02.0.1.00"), QStringLiteral("100"));
  const QString arquivo = QStringLiteral("PrevisaoReceita.txt");
  D().PrevisaoReceita();
  ASSERT_FALSE(bytes(arquivo).isEmpty());

  D().ARQUIVOEXPORTAR = false;
  D().camposValidacao.CheckInicialAtivado = true;
  D().PrevisaoReceita();
  EXPECT_EQ(bytes(arquivo), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);

  D().camposValidacao.CheckInicialAtivado = false;
  D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (3)) ");
  mes(QStringLiteral("01"));
  D().PrevisaoReceita();
  EXPECT_EQ(bytes(arquivo), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// The month's updates summed per ficha group, decree and kind, each with the court's kind of
// update, the element ("99" for none) and the amount without its sign. An update the court
// has no kind for is sent with "00", also after one it has a kind for. An element the court
// does not know and a ficha without a resource source are logged under the appropriation
// file's SEQ and TIPO; a row failing both is logged once.
TEST_F(BudgetUpdatesTest, UpdatesOfTheMonthWithTheirKindElementAndErrors) {
  ficha(1, 1, QStringLiteral("2001"), QStringLiteral("3.3.90.30"), QStringLiteral("15000000"), 1000);
  ficha(2, 1, QStringLiteral("1001"), QStringLiteral("4.4.90.52"), QStringLiteral("16590001"), 0);
  ficha(3, 1, QStringLiteral("3001"), QStringLiteral("3.3.90.98"), QStringLiteral("15000000"), 500);
  ficha(4, 1, QStringLiteral("4001"), QStringLiteral("3.3.90.00"), QString(), 500);
  ficha(5, 2, QStringLiteral("2001"), QStringLiteral("3.3.90.30"), QStringLiteral("15000000"), 1000);
  ficha(6, 1, QStringLiteral("5001"), QStringLiteral("3.1.90.97"), QStringLiteral("  "), 800);
  atualizacao(1, 15, 1, QStringLiteral("500"));
  atualizacao(1, 15, 1, QStringLiteral("200.10"));
  atualizacao(1, 15, 7, QStringLiteral("10"));
  atualizacao(1, 15, 4, QStringLiteral("-300"));
  atualizacao(1, 16, 2, QStringLiteral("100"));
  atualizacao(1, 16, 2, QStringLiteral("-100"));
  atualizacao(1, 15, 1, QStringLiteral("999"), QStringLiteral("01.04.2024"));
  atualizacao(2, 16, 1, QStringLiteral("500"));
  atualizacao(3, 15, 9, QStringLiteral("-100"));
  atualizacao(4, 16, 8, QStringLiteral("50"));
  atualizacao(5, 15, 1, QStringLiteral("777"));
  atualizacao(6, 15, 3, QStringLiteral("40"));
  D().ARQUIVOEXPORTAR = false;
  D().AtualizacaoOrcamentaria(log);

  const QByteArray conteudo = bytes(QStringLiteral("AtualizacaoOrcamentaria.txt"));
  // Unit, function, subfunction, programme; then action and its type, source, zeros.
  const QByteArray inicio = "000000" "2024" "0000020101" "04" "122" "0001";
  const QByteArray ficha1 = inicio + "002001" "2" "150000" "000000";
  // The update of an unknown kind comes after the known kinds of its ficha and decree, so a
  // kind carried over from the record before would show in it.
  const QByteArray conhecido = ficha1 + "1" "000152024" "04";
  const QByteArray desconhecido = ficha1 + "1" "000152024" "00";
  ASSERT_GT(conteudo.indexOf(desconhecido), conteudo.indexOf(conhecido));
  ASSERT_GE(conteudo.indexOf(conhecido), 0);
  EXPECT_EQ(registrosDe(conteudo),
            registrosLegiveis({
                ficha1 + "1" "000152024" "00" "3" "3" "90" "30" "0000000000010,00" "000000\r",
                ficha1 + "1" "000152024" "01" "3" "3" "90" "30" "0000000000300,00" "000000\r",
                ficha1 + "1" "000152024" "04" "3" "3" "90" "30" "0000000000700,10" "000000\r",
                // A new credit: the ficha has no initial appropriation.
                inicio + "001001" "1" "165901" "000000" "1" "000162024" "08" "4" "4" "90" "52" "0000000000500,00" "000000\r",
                inicio + "003001" "9" "150000" "000000" "1" "000152024" "12" "3" "3" "90" "98" "0000000000100,00" "000000\r",
                // No source: its code is zeros; element "00" is sent as "99".
                inicio + "004001" "9" "000000" "000000" "1" "000162024" "13" "3" "3" "90" "99" "0000000000050,00" "000000\r",
                // An action of another type has no action type.
                inicio + "005001" "0" "000000" "000000" "1" "000152024" "02" "3" "1" "90" "97" "0000000000040,00" "000000\r",
            }));
  EXPECT_EQ(linhasOrdenadas(conteudo).first().size(), 88 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(erros(), (QStringList{
                         QStringLiteral("5|DOTAÇÃO|CATEC: 3.3.90.98  - UNIDADE: 020101|ELEMENTO DE DESPESA INVÁLIDO"),
                         QStringLiteral("5|DOTAÇÃO|CATEC: 3.3.90.00  - UNIDADE: 020101|FONTE DE RECURSO DE DESPESA INVÁLIDO"),
                         QStringLiteral("5|DOTAÇÃO|CATEC: 3.1.90.97  - UNIDADE: 020101|ELEMENTO DE DESPESA INVÁLIDO"),
                     }));

  // A month without updates.
  mes(QStringLiteral("05"));
  D().AtualizacaoOrcamentaria(log);
  EXPECT_EQ(bytes(QStringLiteral("AtualizacaoOrcamentaria.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// The court's kind of update from the accounting product's kind (IE), whether the ficha has
// an initial appropriation and the sign of the update; a kind the court has none for is
// "00".
TEST_F(BudgetUpdatesTest, KindOfUpdate) {
  ficha(1, 1, QStringLiteral("2001"), QStringLiteral("3.3.90.30"), QStringLiteral("15000000"), 1000);
  ficha(2, 1, QStringLiteral("2001"), QStringLiteral("3.3.90.39"), QStringLiteral("15000000"), 0);
  const struct {
    bool dotacao;
    int ie;
    const char* valor;
    const char* tipo;
  } casos[] = {
      {false, 1, "500", "08"}, {false, 1, "-500", "11"}, {false, 2, "-5", "09"}, {false, 3, "5", "07"},
      {false, 4, "-5", "06"},  {false, 5, "5", "02"},    {true, 1, "500", "04"}, {true, 1, "-500", "11"},
      {true, 2, "5", "03"},    {true, 3, "-5", "02"},    {true, 4, "-5", "01"},  {true, 5, "-5", "02"},
      {false, 8, "5", "13"},   {true, 9, "5", "13"},     {true, 8, "-5", "12"},  {false, 9, "-5", "12"},
      {true, 0, "5", "00"},    {false, 6, "-5", "00"},   {true, 10, "5", "00"},
  };
  QHash<QByteArray, QByteArray> esperado;  // decree field -> kind
  int decreto = 100;
  for (const auto& c : casos) {
    ++decreto;
    sql(QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (%1, '120', '01.03.2024')").arg(decreto));
    atualizacao(c.dotacao ? 1 : 2, decreto, c.ie, QString::fromLatin1(c.valor));
    esperado.insert(QStringLiteral("00%1%2").arg(decreto).arg(2024).toLatin1(), c.tipo);
  }
  D().AtualizacaoOrcamentaria(log);
  QHash<QByteArray, QByteArray> tipos;
  for (const QByteArray& linha : linhasOrdenadas(bytes(QStringLiteral("AtualizacaoOrcamentaria.txt"))))
    tipos.insert(linha.mid(49, 9), linha.mid(58, 2));
  EXPECT_EQ(tipos, esperado);
}
