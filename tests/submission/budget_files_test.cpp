/*
 * Tests for the fixed-width text files the submission run writes for the budget laws, budget
 * units, programmes and actions. Each test seeds tables through sql(), calls one D() generator
 * with the shared log, then checks the file bytes, STATUS_TXT and erros(). As the expectations
 * show, each record is framed by "000000" at both ends, and STATUS_TXT is "1" for a clean file,
 * "0" when an error was logged and "3" when nothing was sent. mes() switches the run's month,
 * which changes which rows are sent, so several tests run a generator again after changing it.
 */
#include "platform/value/errors.h"
#include "submission_fixture.h"

#include <algorithm>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::pad;
using murav::submission::testing::SubmissionTest;

namespace {

// Adds inserts for the plan/guidelines register (PPA_CADASTRO) and the budget law parameters
// (PARAMORC), so each test states only the laws and dates it needs.
class BudgetFilesTest : public SubmissionTest {
 protected:
  // A null lei and an empty data become SQL NULL, anything else is quoted; an empty but non-null
  // lei is inserted as ''.
  void ppa(const QString& modulo, const QString& lei, const QString& data, int id) {
    // The first arg fills %1, and the three-argument arg fills %2, %3 and %4 in order.
    sql(QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (%1, '%2', 'NV', %3, %4)")
            .arg(id)
            .arg(modulo, lei.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + lei + QLatin1Char('\''),
                 data.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + data + QLatin1Char('\'')));
  }
  // lei is always quoted, so a null QString is stored as '' rather than NULL; only an empty data
  // becomes NULL.
  void paramorc(const QString& lei, const QString& data) {
    sql(QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('%1', %2)")
            .arg(lei, data.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + data + QLatin1Char('\'')));
  }
};

}  // namespace

// The whole file is a single record with no terminator. Each law gives an 8-digit date, then a
// 9-digit field of the number padded to five digits followed by the year, in the order LOA, LDO,
// PPA.
TEST_F(BudgetFilesTest, BudgetLawsMakeOneRecordWithoutLineEnd) {
  ppa(QStringLiteral("PPA"), QStringLiteral("123"), QStringLiteral("15.01.2023"), 1);
  ppa(QStringLiteral("LDO"), QStringLiteral("123456"), QStringLiteral("01.07.2023"), 2);
  paramorc(QString(), QStringLiteral("20.12.2023"));
  D().Orcamento(log);
  // Traced: LOA "20.12.2023" becomes 20122023, and its empty number becomes "00000" then "2024".
  // LDO "123456" keeps all six digits, so only "202" of the year fits. PPA "123" becomes "00123"
  // then "2024".
  const QByteArray esperado = QByteArray("000000") + "2024" + "20122023" + "000002024" + "01072023" + "123456202" +
                              "15012023" + "001232024" + "000000";
  // Adds up as 6+4+8+9+8+9+8+9+6 = 67.
  EXPECT_EQ(esperado.size(), 67);
  EXPECT_EQ(bytes(QStringLiteral("Orcamento.txt")), esperado);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  // The empty LOA number is logged, STATUS_TXT becomes "0", yet the record is still written and
  // ARQUIVOEXPORTAR stays true.
  EXPECT_EQ(erros(), QStringList{QStringLiteral("1|ORÇAMENTO|VÁZIO|NUMERO DA LEI ORÇAMENTARIA INVALIDO")});
}

// The run's year is 2024. Approvals in 2023 pass, while PPA 31.12.2022 and LOA 01.01.2021 fail, as
// does a missing LDO date.
TEST_F(BudgetFilesTest, ApprovalDatesTwoYearsBackOrMissingAreErrors) {
  const struct {
    const char* ppa;
    const char* ldo;
    const char* loa;
    const char* erro;  // the one PPA/LDO row the log keeps, "" for none
  } cases[] = {
      {"31.12.2023", "01.01.2023", "31.12.2023", ""},
      {"31.12.2022", "01.01.2023", "31.12.2023", "DATA DA APROVAÇÃO DO PPA INVALIDA"},
      {"31.12.2023", "", "31.12.2023", "DATA DA APROVAÇÃO DA LDO INVALIDA"},
      {"31.12.2023", "01.01.2023", "01.01.2021", "DATA DA APROVAÇÃO DA LOA INVALIDA"},
      // Several failures with the same kind and record: the first one is logged.
      {"", "", "", "DATA DA APROVAÇÃO DO PPA INVALIDA"},
  };
  // Both tables are emptied each pass, so every case has exactly one PPA, one LDO and one LOA.
  for (const auto& c : cases) {
    sql(QStringLiteral("DELETE FROM PPA_CADASTRO"));
    sql(QStringLiteral("DELETE FROM PARAMORC"));
    ppa(QStringLiteral("PPA"), QStringLiteral("7"), QString::fromLatin1(c.ppa), 1);
    ppa(QStringLiteral("LDO"), QStringLiteral("8"), QString::fromLatin1(c.ldo), 2);
    paramorc(QStringLiteral("9"), QString::fromLatin1(c.loa));
    // Clears the log so that erros() holds only this case's rows.
    log.emptyDataSet();
    D().Orcamento(log);
    const QString erro = QString::fromUtf8(c.erro);
    // A LOA date error is logged under "PPA/LDO" as well. With all three dates missing, only the
    // PPA row is kept.
    EXPECT_EQ(erros(), erro.isEmpty() ? QStringList() : QStringList{QStringLiteral("1|PPA/LDO|VÁZIO|") + erro})
        << c.ppa << " " << c.ldo << " " << c.loa;
    EXPECT_EQ(D().STATUS_TXT, erro.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    // A missing date is still written, as day zero.
    if (QByteArray(c.ldo).isEmpty()) {
      // The LDO date starts at offset 27 (6+4+8+9), right after the LOA fields.
      EXPECT_EQ(bytes(QStringLiteral("Orcamento.txt")).mid(27, 8), QByteArray("30121899"));
    }
  }
}

// Without any PPA/LDO row, the file is empty, STATUS_TXT is "3" and the missing register is
// logged.
TEST_F(BudgetFilesTest, BudgetWithoutPlanOrSkippedAsInitialIsEmpty) {
  paramorc(QStringLiteral("1"), QStringLiteral("01.12.2023"));
  D().Orcamento(log);
  EXPECT_EQ(bytes(QStringLiteral("Orcamento.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("1|PPA/LDO|VÁZIO|CADASTRO NÃO ENCONTRADO")});

  ppa(QStringLiteral("PPA"), QStringLiteral("1"), QStringLiteral("01.12.2023"), 1);
  log.emptyDataSet();
  // With the initial files skipped, the file is again empty with "3", but nothing is logged.
  D().camposValidacao.CheckInicialAtivado = true;
  D().Orcamento(log);
  EXPECT_EQ(bytes(QStringLiteral("Orcamento.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_TRUE(erros().isEmpty());
}

// Two PARAMORC rows make Orcamento throw an Error rather than pick one.
TEST_F(BudgetFilesTest, TwoBudgetRegistersEndTheRun) {
  ppa(QStringLiteral("PPA"), QStringLiteral("1"), QStringLiteral("01.12.2023"), 1);
  paramorc(QStringLiteral("1"), QStringLiteral("01.12.2023"));
  paramorc(QStringLiteral("2"), QStringLiteral("01.12.2023"));
  D().iniciaExecucao();
  try {
    D().Orcamento(log);
    // Reached only if Orcamento returns normally.
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro gerando arquivos \r\r("))) << e.message().toStdString();
  }
  // The output file exists even though generation failed.
  EXPECT_TRUE(QFile::exists(caminho(QStringLiteral("Orcamento.txt"))));
  D().iniciaExecucao();
}

// Builds units spread over entities with and without a court code (CODAUDESP), including one whose
// entity falls outside the run's filter.
class UnitsTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    // Entity 2 shares unit 01001 with entity 1, so that unit is expected once per court code:
    // 201001 and 201002.
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, 201002)"));
    // Entity 3 has no court code; its unit's record carries "000000".
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO', 3)"));
    // Entity 4 is excluded by FILTRO_EMPRESA below, so its unit appears only when it is reached
    // through a ficha without an entity.
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (4, 'OUTRA', 2, 301001)"));
    unidade(QStringLiteral("01001"), QStringLiteral("'Secretaria de Educação'"), QStringLiteral("05.03.2024"));
    unidade(QStringLiteral("02001"), QStringLiteral("NULL"), QStringLiteral("31.03.2024"));
    unidade(QStringLiteral("03001"), QStringLiteral("'GABINETE'"), QStringLiteral("01.02.2024"));
    unidade(QStringLiteral("04001"), QStringLiteral("'OUTRA ENTIDADE'"), QStringLiteral("05.03.2024"));
    insere(FichaDespesa{.ficha = 1, .empresa = 1, .codlo = QStringLiteral("01001"), .balco = QStringLiteral("333903")});
    insere(FichaDespesa{.ficha = 2, .empresa = 2, .codlo = QStringLiteral("01001"), .balco = QStringLiteral("333903")});
    insere(FichaDespesa{.ficha = 3, .empresa = 3, .codlo = QStringLiteral("02001"), .balco = QStringLiteral("333903")});
    insere(FichaDespesa{.ficha = 4, .empresa = 1, .codlo = QStringLiteral("03001"), .balco = QStringLiteral("333903")});
    insere(FichaDespesa{.ficha = 5, .empresa = 4, .codlo = QStringLiteral("04001"), .balco = QStringLiteral("333903")});
    // Last year's commitment of a unit this year's register lacks, still to be paid.
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (6, 1, '01001', 'S', '321101')"));
    // CODLO_ANT '09001' has no TABUNIDADE row. Tests expect it only in January, blank-named and
    // with the court code of ficha 6's entity.
    sql(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (1, 6, '10.10.2023', 500, '09001')"));
    // Keeps entities 1 to 3 and rows with no entity at all.
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2,3) OR TABEMPRESA.EMPRESA IS NULL) ");
  }
  // nome is spliced in unquoted, so callers pass it already quoted or as NULL.
  void unidade(const QString& codlo, const QString& nome, const QString& data) {
    sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('%1', %2, '%3')").arg(codlo, nome, data));
  }
};

// In March, 03001 (registered in February) and 04001 (filtered entity) are absent. 02001's NULL
// name is sent blank and logged once. The code "01001" is zero-padded to 10 digits, and the name
// is upper-cased without accents and padded to 50.
TEST_F(UnitsTest, AUnitIsSentOncePerCourtCodeOfItsMonth) {
  D().UnidadeOrcamentaria(log);
  const QList<QByteArray> esperado = {
      "000000" + QByteArray("0000001001") + pad("SECRETARIA DE EDUCACAO", 50) + "201001" + "000000\r",
      "000000" + QByteArray("0000001001") + pad("SECRETARIA DE EDUCACAO", 50) + "201002" + "000000\r",
      // An entity without a court code.
      "000000" + QByteArray("0000002001") + pad("", 50) + "000000" + "000000\r",
  };
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("UnidadeOrcamentaria.txt"))), esperado);
  // Adds up as 6+10+50+6+6+1 = 79, the last byte being the "\r" left by the line split.
  EXPECT_EQ(esperado[0].size(), 79);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral(
                         "2|UNIDADE ORCAMENTARIA|(02001)|DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO")});
}

// Out of January a unit is sent in the month it was registered, from any of the three
// places: here one whose only sign in the run is a carried commitment still to be paid, on a
// ficha without an entity. A month in which no unit was registered sends none.
TEST_F(UnitsTest, OutOfJanuaryTheUnitsRegisteredInTheMonthComeFromAnyPlace) {
  // Ficha 7 has no entity, so the filter's IS NULL branch lets its commitment bring in unit 04001.
  sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (7, NULL, '01001', 'S', '321101')"));
  // Unit 04001 was registered in March, so it is sent, with court code zeros.
  sql(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (2, 7, '10.10.2023', 300, '04001')"));
  D().UnidadeOrcamentaria(log);
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("UnidadeOrcamentaria.txt"))),
            (QList<QByteArray>{
                "000000" + QByteArray("0000001001") + pad("SECRETARIA DE EDUCACAO", 50) + "201001" + "000000\r",
                "000000" + QByteArray("0000001001") + pad("SECRETARIA DE EDUCACAO", 50) + "201002" + "000000\r",
                "000000" + QByteArray("0000002001") + pad("", 50) + "000000" + "000000\r",
                "000000" + QByteArray("0000004001") + pad("OUTRA ENTIDADE", 50) + "000000" + "000000\r",
            }));

  // No unit was registered in April, so the file is empty.
  mes(QStringLiteral("04"));
  D().UnidadeOrcamentaria(log);
  EXPECT_EQ(bytes(QStringLiteral("UnidadeOrcamentaria.txt")), QByteArray());
}

// January ignores registration dates: 03001 appears, and so does the carried commitment's unit
// 09001, which is also logged as missing from this year.
TEST_F(UnitsTest, JanuarySendsEveryUnitOfTheRunsEntities) {
  mes(QStringLiteral("01"));
  D().UnidadeOrcamentaria(log);
  const QList<QByteArray> esperado = {
      "000000" + QByteArray("0000001001") + pad("SECRETARIA DE EDUCACAO", 50) + "201001" + "000000\r",
      "000000" + QByteArray("0000001001") + pad("SECRETARIA DE EDUCACAO", 50) + "201002" + "000000\r",
      "000000" + QByteArray("0000002001") + pad("", 50) + "000000" + "000000\r",
      "000000" + QByteArray("0000003001") + pad("GABINETE", 50) + "201001" + "000000\r",
      // The unit of a commitment still to be paid, missing from this year's register.
      "000000" + QByteArray("0000009001") + pad("", 50) + "201001" + "000000\r",
  };
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("UnidadeOrcamentaria.txt"))), esperado);
  QStringList e = erros();
  // Sorted because the order in which the two errors are logged is not relied on.
  e.sort();
  EXPECT_EQ(e, (QStringList{
                   QStringLiteral("2|UNIDADE ORCAMENTARIA|(02001)|DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"),
                   QStringLiteral("2|UNIDADE ORCAMENTARIA|VÁZIO|CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"),
               }));
}

// A commitment's unit is looked up in the register as a pattern: wildcards match, and
// trailing blanks tell codes apart, whether the code has wildcards or not.
TEST_F(UnitsTest, AUnitCodeIsLookedUpInTheRegisterAsAPattern) {
  mes(QStringLiteral("01"));
  const QString inexistente = QStringLiteral("2|UNIDADE ORCAMENTARIA|VÁZIO|CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE");
  enum Erro { nenhum, inexistenteNoExercicio, semDenominacao };
  const struct {
    const char* codigo;    // of last year's commitment still to be paid
    const char* registro;  // a unit of the register for this case only, "" for none
    Erro erro;
  } casos[] = {
      {"01001", "", nenhum},
      {"09001", "", inexistenteNoExercicio},
      {"1001", "", inexistenteNoExercicio},
      {"010011", "", inexistenteNoExercicio},
      // Matched by the pattern, the unit has no row of its own to take the name from.
      {"0_001", "", semDenominacao},
      {"_1001", "", semDenominacao},
      {"0%", "", semDenominacao},
      {"%9", "", inexistenteNoExercicio},
      {"07001", "07001 ", inexistenteNoExercicio},
      {"07%", "07001 ", semDenominacao},
  };
  for (const auto& c : casos) {
    const QString codigo = QString::fromLatin1(c.codigo);
    // Removes the previous case's "07" unit so that cases do not leak into each other.
    sql(QStringLiteral("DELETE FROM TABUNIDADE WHERE CODLO STARTING WITH '07'"));
    if (*c.registro) unidade(QString::fromLatin1(c.registro), QStringLiteral("'OBRAS'"), QStringLiteral("05.01.2024"));
    // PKEMP 1 is the carried commitment inserted in SetUp.
    sql(QStringLiteral("UPDATE DESPES SET CODLO_ANT = '%1' WHERE PKEMP = 1").arg(codigo));
    log.emptyDataSet();
    D().UnidadeOrcamentaria(log);
    const QStringList e = erros();
    // The name error carries the commitment's own code in parentheses, pattern characters
    // included.
    const bool semNome = e.contains(QStringLiteral("2|UNIDADE ORCAMENTARIA|(") + codigo +
                                    QStringLiteral(")|DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"));
    // Matched by prefix, because the logged message goes on past "INEXISTENTE".
    const bool naoExiste = std::any_of(e.begin(), e.end(), [&](const QString& x) { return x.startsWith(inexistente); });
    EXPECT_EQ(naoExiste, c.erro == inexistenteNoExercicio) << c.codigo;
    EXPECT_EQ(semNome, c.erro == semDenominacao) << c.codigo;
  }
}

// In March only programmes registered that month are sent. A CR LF in a name becomes one blank, a
// missing objectives row gives "NADA INFORMADO", and quotes and the dash are dropped. Texts longer
// than their field keep one byte less than its width: 69 of 70 and 149 of 150.
TEST_F(SubmissionTest, ProgramsOfTheMonthWithTheirObjectives) {
  const QString nomeLongo = QString(100, u'A');
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'Gestão' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'escolar', '01.03.2024')"));
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0002', '', '31.03.2024')"));
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0003', '%1', '15.03.2024')").arg(nomeLongo));
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0004', 'FORA DO MES', '01.02.2024')"));
  sql(QStringLiteral("INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0002', 'Melhorar a \"educação\" - já')"));
  sql(QStringLiteral("INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0003', '%1')").arg(QString(200, u'b')));
  D().Programas(log);
  const QList<QByteArray> esperado = {
      "000000" + QByteArray("0001") + pad("GESTAO ESCOLAR", 70) + pad("NADA INFORMADO", 150) + "000000\r",
      "000000" + QByteArray("0002") + pad("", 70) + pad("MELHORAR A EDUCACAO JA", 150) + "000000\r",
      "000000" + QByteArray("0003") + pad(QByteArray(69, 'A'), 70) + pad(QByteArray(149, 'B'), 150) + "000000\r",
  };
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("Programas.txt"))), esperado);
  // Adds up as 6+4+70+150+6+1 = 237.
  EXPECT_EQ(esperado[0].size(), 237);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("3|PROGRAMAS|VÁZIO|DENOMINACAO DO PROGRAMA INVALIDO")});

  mes(QStringLiteral("01"));
  D().Programas(log);
  // January sends all four programmes, 0004 from February included.
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("Programas.txt"))).size(), 4);
  mes(QStringLiteral("04"));
  D().Programas(log);
  EXPECT_EQ(bytes(QStringLiteral("Programas.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// A line break that a cleaned text keeps becomes a blank: a record is always one line.
TEST_F(SubmissionTest, AProgrammesObjectivesOnSeveralLinesStayOneRecord) {
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'ESCOLA VIVA', "
                     "'01.03.2024')"));
  sql(QStringLiteral("INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0001', 'linha 1' || ASCII_CHAR(10) || "
                     "'linha 2')"));
  D().Programas(log);
  const QByteArray esperado =
      "000000" + QByteArray("0001") + pad("ESCOLA VIVA", 70) + pad("LINHA 1 LINHA 2", 150) + "000000\r\n";
  EXPECT_EQ(esperado.size(), 236 + 2);
  EXPECT_EQ(bytes(QStringLiteral("Programas.txt")), esperado);
}

// Action types 1 and 2 are sent as they are, while 3, 4 and NULL become "9". Unlike programme
// names, a CR LF in an action name is joined with no blank: "CONSTRUCAODE ESCOLAS".
TEST_F(SubmissionTest, ActionsWithTheirKindAndJoinedLineBreaks) {
  const struct {
    const char* projativ;
    const char* nome;
    const char* tipo;
  } acoes[] = {
      {"1001", "'Construção' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'de escolas'", "'1'"},
      {"2001", "'Manutenção'", "'2'"},
      {"3001", "'OPERACAO 3'", "'3'"},
      {"4001", "'OPERACAO 4'", "'4'"},
      {"5001", "'SEM TIPO'", "NULL"},
      {"6001", "''", "'2'"},
  };
  for (const auto& a : acoes)
    sql(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('%1', %2, %3, '10.03.2024')")
            .arg(QString::fromLatin1(a.projativ), QString::fromUtf8(a.nome), QString::fromLatin1(a.tipo)));
  sql(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES ('7001', 'FEVEREIRO', '1', '10.02.2024')"));
  // Two budget rows of one action make one record.
  sql(QStringLiteral("INSERT INTO DESORC (ID, PROJATIV) VALUES (1, '1001')"));
  // The second DESORC row of 1001 must not produce a second record.
  sql(QStringLiteral("INSERT INTO DESORC (ID, PROJATIV) VALUES (2, '1001')"));
  D().Acao(log);
  const QList<QByteArray> esperado = {
      "000000" + QByteArray("001001") + pad("CONSTRUCAODE ESCOLAS", 70) + "1" + "000000\r",
      "000000" + QByteArray("002001") + pad("MANUTENCAO", 70) + "2" + "000000\r",
      "000000" + QByteArray("003001") + pad("OPERACAO 3", 70) + "9" + "000000\r",
      "000000" + QByteArray("004001") + pad("OPERACAO 4", 70) + "9" + "000000\r",
      "000000" + QByteArray("005001") + pad("SEM TIPO", 70) + "9" + "000000\r",
      "000000" + QByteArray("006001") + pad("", 70) + "2" + "000000\r",
  };
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("Acao.txt"))), esperado);
  // Adds up as 6+6+70+1+6+1 = 90.
  EXPECT_EQ(esperado[0].size(), 90);
  // An empty action name is logged under the action's code, 6001.
  EXPECT_EQ(erros(), QStringList{QStringLiteral("4|ACAO|6001|DENOMINACAO DA ACAO INVALIDA")});

  mes(QStringLiteral("01"));
  D().Acao(log);
  // January adds 7001, registered in February, for seven records.
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("Acao.txt"))).size(), 7);
}
