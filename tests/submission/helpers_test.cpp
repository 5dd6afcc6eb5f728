/*
 * Checks the small helpers of the file-generation module: the blank-text placeholder, the
 * reshaping of commitment numbers by format, the line count of a written file, the period a month
 * sets, the lookup of resource-source codes, the gathering of writer failures and the entity
 * lookup by typed code. The SubmissionTest cases run against the module returned by D(), whose run
 * state is reset by iniciaExecucao. The resource mapping is read once per run. Writer failure
 * causes build up only until the next iniciaExecucao on that same module.
 */
#include "platform/value/errors.h"
#include "submission_fixture.h"

#include <stdexcept>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::SubmissionTest;

TEST(Helpers, TextoOuVazioNamesBlankTextsOnly) {
  EXPECT_EQ(TdmGeraArquivoTxt::textoOuVazio(QString()), QStringLiteral("VÁZIO"));
  EXPECT_EQ(TdmGeraArquivoTxt::textoOuVazio(QStringLiteral("   ")), QStringLiteral("VÁZIO"));
  EXPECT_EQ(TdmGeraArquivoTxt::textoOuVazio(QStringLiteral(" 12 ")), QStringLiteral(" 12 "));
  // A lone tab is kept as it is, so only a null text or a text of spaces gets the placeholder.
  EXPECT_EQ(TdmGeraArquivoTxt::textoOuVazio(QStringLiteral("\t")), QStringLiteral("\t"));
}

TEST(Helpers, CommitmentNumbersInTheCourtsForm) {
  struct Case {
    const char* empenho;
    const char* tipo;
    const char* esperado;
  };
  // Worked case: "12345678" keeps "1234" and "678" and drops the fifth character "5", giving
  // "1234678".
  const Case cases[] = {
      {"12345", "D", "12345"},       // shorter than six: unchanged whatever the format
      {"123456", "D", "123456"},     // six with "D": unchanged
      {"2020012", "D", "0202012"},   // seven, fourth "0": that character goes, a "0" leads
      {"2021012", "D", "2021012"},   // seven, fourth not "0": unchanged
      {"12345678", "D", "1234678"},  // eight: characters 1-4 and 6-8
      {"202451234", "D", "2024123"}, // longer: still 1-4 and 6-8
      {"123456", "M", "0123456"},    // six with "M": a leading "0"
      {"1234567", "M", "1234567"},
      {"123456", "P", "123456"},
      {"2024012", "P", "2024012"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TdmGeraArquivoTxt::DEVOLVE_NEMPG(QString::fromLatin1(c.empenho), QString::fromLatin1(c.tipo)),
              QString::fromLatin1(c.esperado))
        << c.empenho << " " << c.tipo;
}

TEST(Helpers, LineCountCountsAnUnendedLastLine) {
  QTemporaryDir dir;
  // An empty file counts 0 and a final CRLF adds no line, while text after the last CRLF counts as
  // one more: "a\r\nb\r\nc" gives 3.
  const struct {
    QByteArray conteudo;
    int linhas;
  } cases[] = {{"", 0}, {"abc", 1}, {"abc\r\n", 1}, {"a\r\nb\r\nc", 3}, {"a\r\nb\r\n", 2}};
  for (const auto& c : cases) {
    // Each pass reuses one path and truncates it, so each count sees only that case's bytes.
    const QString caminho = dir.filePath(QStringLiteral("f.txt"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.conteudo);
    f.close();
    EXPECT_EQ(TdmGeraArquivoTxt::QuantasLin(caminho), c.linhas) << c.conteudo.constData();
  }
  // A file that does not exist raises Error rather than counting as zero lines.
  EXPECT_THROW(TdmGeraArquivoTxt::QuantasLin(dir.filePath(QStringLiteral("nenhum.txt"))), Error);
}

TEST_F(SubmissionTest, MonthChangeSetsThePeriodFromTheFirstToTheLastDay) {
  // The text dates are wrapped in single quotes. February ends on the 29th because 2024 is a leap
  // year.
  const struct {
    const char* mes;
    const char* ini;
    const char* fim;
  } cases[] = {{"01", "'01.01.2024'", "'31.01.2024'"},
               {"02", "'01.02.2024'", "'29.02.2024'"},
               {"04", "'01.04.2024'", "'30.04.2024'"},
               {"12", "'01.12.2024'", "'31.12.2024'"}};
  for (const auto& c : cases) {
    D().defineMes(QString::fromLatin1(c.mes));
    EXPECT_EQ(D().sDtIni, QString::fromLatin1(c.ini));
    EXPECT_EQ(D().sDtFim, QString::fromLatin1(c.fim));
    EXPECT_EQ(D().vMES, QString::fromLatin1(c.mes));
    EXPECT_EQ(D().DtIni.day(), 1);
    // mid(1, 10) drops the quotes so the text end can be compared with the QDate end.
    EXPECT_EQ(D().DtFim.toString(u"dd.MM.yyyy"), QString::fromLatin1(c.fim).mid(1, 10));
  }
}

TEST_F(SubmissionTest, ResourceSourcesMapToTheProductsOwnCodes) {
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('10000001')"));
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('12140150')"));
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('12150999')"));
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('14100350')"));
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('14200042')"));
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('19990150')"));
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('1000')"));
  // "1000000" and "99999999" are not in FONRO and give empty. "19990150" and "1000" are in FONRO
  // and still give empty, so being in the table does not by itself give a code.
  const struct {
    const char* fonte;
    const char* dorv;
  } cases[] = {
      {"10000001", "100001"}, {"12140150", "121421"}, {"12150999", "121521"}, {"14100350", "141003"},
      {"14200042", "142042"}, {"19990150", ""},       {"1000", ""},           {"1000000", ""},
      {"99999999", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D().devolveFonteDorv(QString::fromLatin1(c.fonte)), QString::fromLatin1(c.dorv)) << c.fonte;

  // A run reads the mapping once; the next run sees what changed in between.
  sql(QStringLiteral("INSERT INTO FONRO (FONRO) VALUES ('20000007')"));
  EXPECT_EQ(D().devolveFonteDorv(QStringLiteral("20000007")), QString());
  D().iniciaExecucao();
  EXPECT_EQ(D().devolveFonteDorv(QStringLiteral("20000007")), QStringLiteral("200007"));
}

TEST_F(SubmissionTest, WriterFailuresAccumulateWithinARunOnly) {
  // Turns the throw into its message. The marker text makes a call that does not throw fail the
  // comparison instead of passing silently.
  const auto falha = [&](const char* causa) -> QString {
    try {
      D().falhaEscrita(std::runtime_error(causa));
    } catch (const Error& e) {
      return e.message();
    }
    return QStringLiteral("<no exception>");
  };
  D().iniciaExecucao();
  EXPECT_EQ(falha("primeira"), QStringLiteral("Erro gerando arquivos \r\r(primeira)"));
  // A cause made only of spaces adds nothing. Causes are joined with "\r" inside the parentheses
  // after the fixed prefix.
  EXPECT_EQ(falha("  "), QStringLiteral("Erro gerando arquivos \r\r(primeira)"));
  EXPECT_EQ(falha("segunda"), QStringLiteral("Erro gerando arquivos \r\r(primeira\rsegunda)"));
  // FMsgErro keeps the last message thrown.
  EXPECT_EQ(D().FMsgErro, QStringLiteral("Erro gerando arquivos \r\r(primeira\rsegunda)"));
  // A new run starts with no causes, so only "outra" appears below.
  D().iniciaExecucao();
  EXPECT_EQ(falha("outra"), QStringLiteral("Erro gerando arquivos \r\r(outra)"));
  // Leaves the module with no causes for the tests that follow.
  D().iniciaExecucao();
}

// Two generation screens in one program each keep their run's causes: a run that starts
// in one neither empties the other's nor adds to them.
TEST_F(SubmissionTest, TwoRunsInOneProgramKeepTheirOwnWriterFailures) {
  const auto falha = [](TdmGeraArquivoTxt& modulo, const char* causa) -> QString {
    try {
      modulo.falhaEscrita(std::runtime_error(causa));
    } catch (const Error& e) {
      return e.message();
    }
    return QStringLiteral("<no exception>");
  };
  TdmGeraArquivoTxt outro;
  D().iniciaExecucao();
  EXPECT_EQ(falha(D(), "primeira"), QStringLiteral("Erro gerando arquivos \r\r(primeira)"));
  outro.iniciaExecucao();
  EXPECT_EQ(falha(D(), "segunda"), QStringLiteral("Erro gerando arquivos \r\r(primeira\rsegunda)"));
  EXPECT_EQ(falha(outro, "outra"), QStringLiteral("Erro gerando arquivos \r\r(outra)"));
  // ErrosAcumulados holds only the joined causes, without the prefix or the parentheses.
  EXPECT_EQ(D().ErrosAcumulados, QStringLiteral("primeira\rsegunda"));
}

TEST_F(SubmissionTest, AnEntityIsFoundByTheCodeTypedAndOnlyByAWholeNumber) {
  // The doubled quote is SQL escaping, and it is read back as one apostrophe.
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA D''OESTE', 2, 201002)"));
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO')"));
  const struct {
    const char* typed;
    std::optional<Entidade> found;
  } cases[] = {
      {" 2 ", Entidade{"2", "CAMARA D'OESTE", "201002", "2"}},
      {"3", Entidade{"3", "FUNDO", "", ""}},
      {"99", std::nullopt},
      // Anything but a whole number names no entity and never reaches the SQL.
      {"2 OR 1=1", std::nullopt},
      {"2'", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Spaces around the digits are accepted, as the " 2 " case finds entity 2.
    const std::optional<Entidade> e = D().buscaEntidade(QString::fromUtf8(c.typed));
    // ASSERT stops this case before the fields below are read from an empty optional.
    ASSERT_EQ(e.has_value(), c.found.has_value());
    if (!e) continue;
    EXPECT_EQ(e->empresa, c.found->empresa);
    EXPECT_EQ(e->nome, c.found->nome);
    EXPECT_EQ(e->codaudesp, c.found->codaudesp);
    EXPECT_EQ(e->tipo, c.found->tipo);
  }
}
