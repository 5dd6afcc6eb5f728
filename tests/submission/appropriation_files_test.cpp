#include "platform/value/errors.h"
#include "submission_fixture.h"

#include <algorithm>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::nulo;
using murav::submission::testing::pad;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

// ---- Appropriations --------------------------------------------------------------------------

class AppropriationsTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    // The court's table of elements, as the run loads it.
    DataPacket elementos;
    elementos.fields = {{QStringLiteral("CODIGO"), FieldType::String, 256}, {QStringLiteral("DESCRICAO"), FieldType::String, 256}};
    elementos.rows = {{Value(QStringLiteral("30")), Value(QStringLiteral("MATERIAL DE CONSUMO"))},
                      {Value(QStringLiteral("39")), Value(QStringLiteral("OUTROS SERVICOS"))}};
    D().cdsElemXML.setData(elementos);
    sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('020101', 'GABINETE')"));
    sql(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('2001', 'MANUTENCAO', '2')"));
    sql(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'OBRAS', '1')"));
    sql(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('0001', 'ENCARGOS', '3')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('15000000')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('17001234')"));
  }
  struct Ficha {
    int ficha;
    const char* funcao;
    const char* projativ;
    const char* elemento;
    const char* fonro;
    const char* dotac;
    const char* extra;
    const char* inserida;
    int empresa = 1;
    const char* codlo = "020101";
  };
  // A ficha of subfunction 122, programme 0001, nature 3.3.90.
  void ficha(const Ficha& f) {
    const auto texto = [](const char* t) { return t ? QString::fromLatin1(t) : QString(); };
    insere(FichaDespesa{.ficha = f.ficha, .empresa = f.empresa, .codlo = texto(f.codlo), .extra = texto(f.extra),
                        .funcao = texto(f.funcao), .subfuncao = QStringLiteral("122"), .programa = QStringLiteral("0001"),
                        .projativ = texto(f.projativ), .catec = f.elemento ? QStringLiteral("3.3.90.") + texto(f.elemento) : QStringLiteral("3.3.90"),
                        .fonro = texto(f.fonro), .dotac = texto(f.dotac), .dtInserir = texto(f.inserida)});
  }
  // The record of a ficha of unit 020101, subfunction 122, programme 0001, nature 3.3.90.
  static QByteArray registro(const char* funcao, const char* projativ, char tipoAcao, const char* fonte,
                             const char* elemento, const char* valor) {
    const QByteArray r = QByteArray("000000") + "2024" + "0000020101" + funcao + "122" + "0001" + "00" + projativ +
                         tipoAcao + fonte + "000000" + "3" + "3" + "90" + elemento +
                         QByteArray(16 - int(qstrlen(valor)), '0') + valor + QByteArray(38, '0');
    EXPECT_EQ(r.size(), 108);
    return r;
  }
  QStringList errosOrdenados() {
    QStringList e = erros();
    e.sort();
    return e;
  }
};

const QString kElementoInvalido = QStringLiteral("5|DOTAÇÃO|CATEC: 3.3.90.98  - UNIDADE: 020101|ELEMENTO DE DESPESA INVÁLIDO");

// The month's budget fichas, summed per classification and source; fichas without an
// element are sent as element 99, an element the court does not know is sent as it is and
// logged; the function check speaks after the records.
TEST_F(AppropriationsTest, TheMonthsBudgetFichasSummedPerClassification) {
  const Ficha fichas[] = {
      {1, "04", "2001", "30", "15000000", "1234.50", "N", "05.03.2024"},
      {2, "04", "2001", "30", "15000000", "100", "N", "31.03.2024"},
      {3, "28", "1001", "00", "17001234", "10", "N", "01.03.2024"},
      {4, "99", "0001", nullptr, "19999999", "0", "N", "01.03.2024"},
      {5, "29", "2001", "98", "15000000", "7.25", "N", "15.03.2024"},
      {6, "30", "2001", "30", "15000000", "1", "S", "15.03.2024"},    // extra-budget: never sent
      {7, "04", "2001", "39", "15000000", "50", "N", "29.02.2024"},   // sent in February
      {8, nullptr, "2001", "30", "15000000", "60", "N", "15.03.2024"}, // without a function
  };
  for (const Ficha& f : fichas) ficha(f);
  D().ARQUIVOEXPORTAR = false;
  D().Dotacao(log);
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("Dotacao.txt"))),
            (QList<QByteArray>{
                registro("04", "2001", '2', "150000", "30", "1334,50") + '\r',
                // A source without the accounting product's own code is sent as zeros.
                registro("28", "1001", '1', "000000", "99", "10,00") + '\r',
                registro("29", "2001", '2', "150000", "98", "7,25") + '\r',
                registro("99", "0001", '9', "000000", "99", "0,00") + '\r',
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  // The function check runs over the fichas after every record is written.
  EXPECT_EQ(erros(), (QStringList{kElementoInvalido,
                                  QStringLiteral("6|DOTAÇÃO|\"ENTIDADE \"1, \"FICHA. \"5, \"FUNCAO. \"29|CODIGO DA FUNÇÃO "
                                                 "INVÁLIDO-CONFORME TABELA INTERNA 05 DO MURAV")}));

  // January sends every budget ficha, whatever its month, and still no extra-budget one.
  mes(QStringLiteral("01"));
  log.emptyDataSet();
  D().Dotacao(log);
  const QList<QByteArray> janeiro = registros(bytes(QStringLiteral("Dotacao.txt")));
  EXPECT_EQ(janeiro.size(), 5);
  EXPECT_TRUE(janeiro.contains(registro("04", "2001", '2', "150000", "39", "50,00")));
  EXPECT_EQ(errosOrdenados().size(), 2);
}

// The function check has rows of its own: a month whose fichas have no record (their unit
// is missing from the register) is still checked, and its outcome is that of the errors.
TEST_F(AppropriationsTest, TheFunctionCheckRunsInAMonthWithoutRecords) {
  const struct {
    const char* funcao;
    bool erro;
  } casos[] = {{"28", false}, {"99", false}, {"29", true}, {"30", true}, {"05", false}};
  for (const auto& c : casos) {
    sql(QStringLiteral("DELETE FROM DESDIS"));
    Ficha f{25, c.funcao, "2001", "30", "15000000", "10", "N", "05.03.2024"};
    f.codlo = "099999";
    ficha(f);
    log.emptyDataSet();
    D().Dotacao(log);
    EXPECT_EQ(bytes(QStringLiteral("Dotacao.txt")), QByteArray()) << c.funcao;
    if (c.erro) {
      EXPECT_EQ(erros(), QStringList{QStringLiteral("6|DOTAÇÃO|\"ENTIDADE \"1, \"FICHA. \"25, \"FUNCAO. \"") +
                                     QString::fromLatin1(c.funcao) +
                                     QStringLiteral("|CODIGO DA FUNÇÃO INVÁLIDO-CONFORME TABELA INTERNA 05 DO MURAV")});
      EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0")) << c.funcao;
    } else {
      EXPECT_TRUE(erros().isEmpty()) << c.funcao;
      EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3")) << c.funcao;
    }
  }
}

// A function code that is not a number cannot be checked: the run ends.
TEST_F(AppropriationsTest, AFunctionThatIsNotANumberEndsTheRun) {
  ficha({1, "AB", "2001", "30", "15000000", "10", "N", "05.03.2024"});
  D().iniciaExecucao();
  try {
    D().Dotacao(log);
    FAIL() << "no failure";
  } catch (const FalhaEscrita& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro gerando arquivos \r\r('AB' não é um número inteiro válido)"));
  }
  // The record was written before the check.
  EXPECT_EQ(registros(bytes(QStringLiteral("Dotacao.txt"))).size(), 1);
  D().iniciaExecucao();
}

// ---- The court's chart of accounts -------------------------------------------------------------

class ChartOfAccountsTest : public SubmissionTest {
 protected:
  void conta(const char* balco, const char* titco, const char* dc, const char* tipo, const char* grupo,
             const char* especific, const char* funcao) {
    sql(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, ESPECIFIC, FUNCAO) VALUES "
                       "('%1', '%2', %3, %4, %5, %6, %7)")
            .arg(QString::fromLatin1(balco), QString::fromUtf8(titco), nulo(dc), nulo(tipo), nulo(grupo),
                 nulo(especific), funcao ? QString::fromUtf8(funcao) : QStringLiteral("NULL")));
  }
};

TEST_F(ChartOfAccountsTest, EachAccountWithItsLevelAndTheAccountAboveIt) {
  conta("1.0.0.0.0.00.00", "ATIVO", "D", "S", "P", "F", "'Bens e direitos'");
  conta("1.1.1.1.1.01.00", "Caixa", "D", "A", "P", "F1", "'Registra o ' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'caixa'");
  conta("2.1.1.1.1.01.05", "Salários", "C", "A", "O", nullptr, "''");
  conta("1.1.1.1.1.01.00.1", "Sem nível", "D", "A", "C", "F", "NULL");
  conta("8.1.1.0.0.00.00", "Controles", nullptr, "S", "C", "P2", "NULL");
  D().camposValidacao.CheckElencoAtivado = true;
  D().ARQUIVOEXPORTAR = false;
  D().ElencoContas();
  const QByteArray semDescricao = "SEM DESCRICAO INFORMADA";
  const auto registro = [](const QByteArray& conta, const QByteArray& titulo, const QByteArray& descricao, char natureza,
                           char escrituracao, char sistema, const QByteArray& superior, const QByteArray& nivel,
                           const QByteArray& especific) {
    const QByteArray r = QByteArray("000000") + "2024" + conta + QByteArray(20 - conta.size(), '0') + pad(titulo, 80) +
                         conta.left(8) + pad(descricao, 120) + natureza + pad(descricao, 200) + escrituracao + sistema +
                         conta.left(1) + superior + QByteArray(20 - superior.size(), '0') + nivel + especific + "000000";
    EXPECT_EQ(r.size(), 472);
    return r;
  };
  EXPECT_EQ(registros(bytes(QStringLiteral("ElencoContas.txt"))),
            (QList<QByteArray>{
                registro("100000000", "ATIVO", "BENS E DIREITOS", '0', 'N', '3', "", "01", "99"),
                registro("111110100", "CAIXA", "REGISTRA O CAIXA", '0', 'S', '3', "11111", "06", "01"),
                registro("211110105", "SALARIOS", semDescricao, '1', 'S', '1', "2111101", "07", "99"),
                registro("811000000", "CONTROLES", semDescricao, '2', 'N', '4', "81", "03", "02"),
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  // An account whose code has no level is shown and left out; the others are written.
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown().first().text,
            QStringLiteral("Erro na Conta: 1.1.1.1.1.01.00.1\r'' não é um número inteiro válido"));
}

TEST_F(ChartOfAccountsTest, WrittenOnlyWhenAskedFor) {
  D().camposValidacao.CheckElencoAtivado = true;
  D().ElencoContas();
  EXPECT_EQ(bytes(QStringLiteral("ElencoContas.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));

  conta("1.0.0.0.0.00.00", "ATIVO", "D", "S", "P", "F", "NULL");
  D().camposValidacao.CheckElencoAtivado = false;
  D().ARQUIVOEXPORTAR = false;
  D().ElencoContas();
  EXPECT_EQ(bytes(QStringLiteral("ElencoContas.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// ---- Bank accounts ----------------------------------------------------------------------------

class BankAccountsTest : public SubmissionTest {
 protected:
  void conta(const char* conta, const char* banco, const char* agencia, const char* recur, const char* classpi,
             const char* balcoTce = "111110200", const char* inserida = "05.03.2024") {
    sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, RECUR, CLASSPI, BALCO_TCE, EMPRESA, DT_INSERIR) "
                       "VALUES ('%1', '%2', %3, %4, %5, %6, 1, '%7')")
            .arg(QString::fromLatin1(conta), QString::fromLatin1(banco), nulo(agencia), nulo(recur), nulo(classpi),
                 nulo(balcoTce), QString::fromLatin1(inserida)));
  }
};

// The month's bank accounts of the run's entities; cash accounts, accounts without a court
// account and accounts of other months are not sent.
TEST_F(BankAccountsTest, TheMonthsBankAccounts) {
  conta("1234-5", "1", "1234-5", "Conta Movimento - Saúde", "1");
  conta("12", "104", "0987", "Conta Arrecadação", "6");
  conta("CX001", "000", "0000", "CAIXA - TESOURARIA", nullptr, "111110100");
  conta("5555-5", "001", "1111", "Sem conta contábil", "1", nullptr);
  conta("6666-6", "001", "1111", "Conta de fevereiro", "1", "111110200", "29.02.2024");
  D().ARQUIVOEXPORTAR = false;
  D().CadastroContas(log);
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("CadastroContas.txt"))),
            (QList<QByteArray>{
                "000000" + QByteArray("000000000012") + "104" + "009870" + pad("CONTA ARRECADACAO", 60) + "6" +
                    "201001" + "000000\r",
                // The agency's sixth digit, absent here, becomes a zero.
                "000000" + QByteArray("000000012345") + "001" + "012340" + pad("CONTA MOVIMENTO SAUDE", 60) + "1" +
                    "201001" + "000000\r",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(erros().isEmpty());
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);

  // In January too only the accounts of the month are sent (the run has stamped them all
  // with the first of January by then).
  mes(QStringLiteral("01"));
  D().CadastroContas(log);
  EXPECT_EQ(bytes(QStringLiteral("CadastroContas.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// Each account is checked in turn; a bank account with several faults logs the first one,
// since they share the account as their key, except the account number's, which has a key
// of its own. The record is written all the same.
TEST_F(BankAccountsTest, EachCheckOfAnAccount) {
  const QString solucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO");
  const struct {
    const char* conta;
    const char* banco;
    const char* agencia;
    const char* recur;
    const char* classpi;
    QStringList erros;  // "ID|ERRO"
  } casos[] = {
      {"1000-1", "001", "1234", "CONTA BOA", "1", {}},
      {"1000-2", "000", "1234", "CONTA BOA", "1", {QStringLiteral("1000-2|NUMERO DO BANCO INVALIDO")}},
      {"7", "001", "1234", "CONTA BOA", "1",
       {QStringLiteral("7 ENTIDADE = 1|NÚMERO DA CONTA INVALIDO 7(MENOR QUE 3 CARACTERES), CONSIDERAR NÚMEROS!")}},
      // A number that ends in a blank has none.
      {"12345 ", "001", "1234", "CONTA BOA", "1",
       {QStringLiteral("12345  ENTIDADE = 1|NÚMERO DA CONTA INVALIDO (MENOR QUE 3 CARACTERES), CONSIDERAR NÚMEROS!")}},
      {"1000-3", "001", "", "CONTA BOA", "7", {QStringLiteral("1000-3|NUMERO DA AGENCIA INVALIDO")}},
      {"1000-4", "001", "1234", "", "1", {QStringLiteral("1000-4|TITULO DA CONTA INVALIDO")}},
      {"1000-5", "001", "1234", "CONT", "1", {QStringLiteral("1000-5|TITULO DA CONTA INVALIDO")}},
      {"1000-6", "001", "1234", "CONTA", "", {QStringLiteral("1000-6|CLASSIF. PE NÃO INFORMADA")}},
      {"1000-7", "001", "1234", "CONTA BOA", "0", {QStringLiteral("1000-7|CLASSIF. PE INVÁLIDA")}},
      {"1000-8", "001", "1234", "CONTA BOA", "7", {QStringLiteral("1000-8|CLASSIF. PE INVÁLIDA")}},
      {"1000-9", "001", "1234", "CONTA BOA", "6", {}},
      {"2", "0", "", "CTA", "9",
       {QStringLiteral("2|NUMERO DO BANCO INVALIDO"),
        QStringLiteral("2 ENTIDADE = 1|NÚMERO DA CONTA INVALIDO 2(MENOR QUE 3 CARACTERES), CONSIDERAR NÚMEROS!")}},
  };
  for (const auto& c : casos) {
    sql(QStringLiteral("DELETE FROM DESCON"));
    conta(c.conta, c.banco, c.agencia, c.recur, c.classpi);
    log.emptyDataSet();
    D().CadastroContas(log);
    QStringList esperado;
    for (const QString& e : c.erros) esperado << QStringLiteral("7|CADASTRO DE CONTA BANCARIA|") + e;
    EXPECT_EQ(erros(), esperado) << c.conta;
    EXPECT_EQ(D().STATUS_TXT, c.erros.isEmpty() ? QStringLiteral("1") : QStringLiteral("0")) << c.conta;
    const QList<QByteArray> r = registros(bytes(QStringLiteral("CadastroContas.txt")));
    ASSERT_EQ(r.size(), 1) << c.conta;
    EXPECT_EQ(r.first().size(), 100) << c.conta;
  }
  for (log.first(); !log.eof(); log.next())
    EXPECT_EQ(log.fieldByName(u"SOLUCAO").asString(), solucao);
}

// An account number longer than its twelve characters is cut like every other field: the
// record keeps its width and the fields after it their places.
TEST_F(BankAccountsTest, ALongAccountNumberIsCutToItsField) {
  // The accounting product of some installations keeps longer account numbers.
  sql(QStringLiteral("ALTER TABLE DESCON_DETALHE DROP CONSTRAINT FK_DESCON_DETALHE_DESCON"));
  sql(QStringLiteral("ALTER TABLE DESCON DROP CONSTRAINT PK_DESCON"));
  sql(QStringLiteral("ALTER TABLE DESCON ALTER CONTA TYPE VARCHAR(20)"));
  conta("12.345.678.901.234-X", "1", "1234-5", "CONTA LONGA", "2");
  D().CadastroContas(log);
  EXPECT_EQ(registros(bytes(QStringLiteral("CadastroContas.txt"))),
            QList<QByteArray>{"000000" + QByteArray("123456789012") + "001" + "012340" + pad("CONTA LONGA", 60) + "2" +
                              "201001" + "000000"});
}

// A bank number or a classification that is not a number cannot be checked: the run ends.
TEST_F(BankAccountsTest, AClassificationThatIsNotANumberEndsTheRun) {
  conta("1000-1", "001", "1234", "CONTA BOA", "A");
  D().iniciaExecucao();
  EXPECT_THROW(D().CadastroContas(log), FalhaEscrita);
  D().iniciaExecucao();
}

// ---- Revenue codes and the court's ------------------------------------------------------------

class RevenueRelationTest : public SubmissionTest {
 protected:
  void receita(const char* codre, const char* nomre, const char* origem, const char* valido = "S",
               const char* tipo = "A") {
    sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO, TIPO) VALUES ('%1', '%2', %3, '%4', '%5')")
            .arg(QString::fromLatin1(codre), QString::fromUtf8(nomre), nulo(origem), QString::fromLatin1(valido),
                 QString::fromLatin1(tipo)));
  }
};

// The valid analytic revenue codes with the court's code they come from, and the FUNDEB
// deductions under a code of their own, whatever the month or entity.
TEST_F(RevenueRelationTest, RevenueCodesWithTheCourtsOrigin) {
  receita("1112.02.0.1.00", "IPTU", "1112.02.00.00");
  // The court's origin codes of a list take ".0" in place of their detail.
  receita("1718.05.5.1.00", "Salário-educação - quota", "1718.05.5.1.00");
  receita("1218.01.1.1.00", "Contribuição A", "1218.01.100", "S", "S");
  receita("1218.01.2.1.00", "Contribuição B", "1218.01.200", "S", "A");
  receita("1112.02.0.1.01", "DESDOBRAMENTO", "1112.02.00.00");
  receita("1111.02.0.0.00", "ESTRUTURA ANTIGA", "1111.02.00.00", "N");
  receita("2418.05.1.1.00", "CONVENIOS", "2418.05.10.00");
  receita("9510.18.0.1.00", "DEDUCAO FPM", "9510.18.00.00");
  receita("1718.01.2.1.00", "Cota-parte do FPM", "1721.01.02.00");
  sql(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (10, 1, '9510.18.0.1.00', 'N')"));
  sql(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE) VALUES "
                     "(10, '9510.18.0.1.00', '1718.01.2.1.00', '97180121100')"));
  D().ARQUIVOEXPORTAR = false;
  D().RelacionamentoReceitaOrcamentaria();
  const auto registro = [](const QByteArray& codigo, const QByteArray& nome, const QByteArray& origem) {
    const QByteArray r = "000000" + codigo + pad(nome, 80) + pad(origem, 11) + "000000";
    EXPECT_EQ(r.size(), 114);
    return r;
  };
  EXPECT_EQ(registros(bytes(QStringLiteral("RelacionamentoReceitaOrcamentaria.txt"))),
            (QList<QByteArray>{
                // A name of four letters is lengthened with full stops.
                registro("11120201000", "IPTU.......", "11120200"),
                registro("12180111000", "CONTRIBUICAO A", "12180110"),
                registro("12180121000", "CONTRIBUICAO B", "121801200"),
                registro("17180121000", "COTAPARTE DO FPM", "17210102"),
                registro("17180551000", "SALARIOEDUCACAO QUOTA", "17180550"),
                registro("97180121000", "COTAPARTE DO FPM", "97180121100"),
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  // This file never counts as something to send.
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// An origin of digits 73329900 is not sent; a file whose every row is of that origin is
// empty and still "generated".
TEST_F(RevenueRelationTest, AnOriginNotSentLeavesTheFileEmptyButGenerated) {
  receita("7332.99.0.0.00", "Outras receitas", "7332.99.00.00");
  D().RelacionamentoReceitaOrcamentaria();
  EXPECT_EQ(bytes(QStringLiteral("RelacionamentoReceitaOrcamentaria.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));

  sql(QStringLiteral("DELETE FROM RECTAB"));
  D().RelacionamentoReceitaOrcamentaria();
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// A council among the run's entities sends no relation of revenue codes.
TEST_F(RevenueRelationTest, NotSentWithACouncilAmongTheEntities) {
  receita("1112.02.0.1.00", "IPTU", "1112.02.00.00");
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, 201001)"));
  D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL) ");
  D().RelacionamentoReceitaOrcamentaria();
  EXPECT_EQ(bytes(QStringLiteral("RelacionamentoReceitaOrcamentaria.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));

  D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1)) ");
  D().RelacionamentoReceitaOrcamentaria();
  EXPECT_EQ(registros(bytes(QStringLiteral("RelacionamentoReceitaOrcamentaria.txt"))).size(), 1);
}

}  // namespace
