/*
 * Tests the run's error log. registraErro adds a row with SEQ, TIPO, ID, the error and its
 * solution, and sets ComErro only when the kind-and-record pair is new. Pairs are compared without
 * regard to letter case, after cutting each text to 60 characters. The comparison is made against
 * the rows the dataset actually holds, so resetting, emptying, reloading, editing or removing rows
 * changes what counts as a repeat. Further tests cover the display-only CORRIGIR column, where
 * reiniciaLogErros puts the log file, the fallback to the user's data folder, and the grid
 * position read from the INI file.
 */
#include "core/program/program.h"
#include "core/database/location_codes.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"
#include "submission/error_log.h"
#include "submission_fixture.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::SubmissionTest;

TEST_F(SubmissionTest, AnErrorIsLoggedOncePerKindAndRecordWhateverTheCase) {
  // ComErro is cleared before each call so that its value afterwards tells whether that call added
  // a row.
  D().ComErro = false;
  D().registraErro(log, 2, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("VÁZIO"), QStringLiteral("NOME INVALIDO"),
                   QStringLiteral("INFORME O NOME"));
  EXPECT_TRUE(D().ComErro);
  D().ComErro = false;
  // Another text, another letter case: the same kind and record.
  D().registraErro(log, 9, QStringLiteral("unidade orcamentaria"), QStringLiteral("vázio"), QStringLiteral("NOME AUSENTE"),
                   QStringLiteral("CADASTRE O NOME"));
  // Nothing is added, so the first entry's error text and solution stay as they were.
  EXPECT_FALSE(D().ComErro);
  D().registraErro(log, 3, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("(0101)"), QStringLiteral("CODIGO INVALIDO"),
                   QStringLiteral("INFORME O CODIGO"));
  // The same record text under another kind is a different pair, so it is logged.
  D().registraErro(log, 3, QStringLiteral("PROGRAMAS"), QStringLiteral("VÁZIO"), QStringLiteral("PROGRAMA SEM NOME"),
                   QStringLiteral("INFORME O PROGRAMA"));
  EXPECT_EQ(erros(), (QStringList{QStringLiteral("2|UNIDADE ORCAMENTARIA|VÁZIO|NOME INVALIDO"),
                                  QStringLiteral("3|UNIDADE ORCAMENTARIA|(0101)|CODIGO INVALIDO"),
                                  QStringLiteral("3|PROGRAMAS|VÁZIO|PROGRAMA SEM NOME")}));
  log.first();
  // Rows are stored with status E. The solution kept is the first entry's, not the later
  // duplicate's.
  EXPECT_EQ(log.fieldByName(u"STATUS").asString(), QStringLiteral("E"));
  EXPECT_EQ(log.fieldByName(u"SOLUCAO").asString(), QStringLiteral("INFORME O NOME"));
}

TEST_F(SubmissionTest, KindsAndRecordsThatAgreeAfterTheCutAndInAnyCaseAreOneError) {
  // Sixty characters is the cut. A 61st character that differs does not make a new pair, and the
  // stored text is the cut one.
  const QString tipo60(60, u'T');
  const QString id60(60, u'9');
  const struct {
    QString tipo;
    QString id;
    bool registrada;
  } casos[] = {
      {QStringLiteral("ORÇAMENTO"), QStringLiteral("ÁGUA Ω"), true},
      {QStringLiteral("orçamento"), QStringLiteral("água ω"), false},
      {tipo60 + u'A', QStringLiteral("X"), true},
      {tipo60.toLower() + u'B', QStringLiteral("x"), false},  // the same kind once cut to 60
      {QStringLiteral("PROGRAMAS"), id60 + u'1', true},
      {QStringLiteral("PROGRAMAS"), id60 + u'2', false},
      {QStringLiteral("PROGRAMAS"), id60.left(59), true},
      {QStringLiteral("PROGRAMAS "), id60.left(59), true},  // blanks count
  };
  int n = 0;
  for (const auto& c : casos) {
    D().ComErro = false;
    ++n;
    D().registraErro(log, n, c.tipo, c.id, QStringLiteral("E%1").arg(n), QStringLiteral("S%1").arg(n));
    // n is streamed so that a failure names its case.
    EXPECT_EQ(D().ComErro, c.registrada) << n;
  }
  EXPECT_EQ(erros(), (QStringList{QStringLiteral("1|ORÇAMENTO|ÁGUA Ω|E1"),
                                  QStringLiteral("3|") + tipo60 + QStringLiteral("|X|E3"),
                                  QStringLiteral("5|PROGRAMAS|") + id60 + QStringLiteral("|E5"),
                                  QStringLiteral("7|PROGRAMAS|") + id60.left(59) + QStringLiteral("|E7"),
                                  QStringLiteral("8|PROGRAMAS |") + id60.left(59) + QStringLiteral("|E8")}));
}

TEST_F(SubmissionTest, AResetOrEmptiedLogStartsAfreshAndALogReadBackKnowsItsRows) {
  const auto registra = [&](const char* tipo, const char* id, const char* erro) {
    D().ComErro = false;
    D().registraErro(log, 1, QString::fromUtf8(tipo), QString::fromUtf8(id), QString::fromUtf8(erro), QString());
    return D().ComErro;
  };
  EXPECT_TRUE(registra("A", "B", "E1"));
  // After the reset the earlier A/B row is gone, so the lower-case pair is new again.
  reiniciaLogErros(log);
  EXPECT_TRUE(registra("a", "b", "E2"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("1|a|b|E2")});
  // Emptying the dataset directly forgets its pairs too.
  log.emptyDataSet();
  EXPECT_TRUE(registra("A", "B", "E3"));
  EXPECT_FALSE(registra("a", "b", "E4"));

  const QString arquivo = saida.filePath(QStringLiteral("log.xml"));
  // Round trip through a file: the rows loaded back are matched, so "a","B" repeats E3's pair.
  log.saveToFile(arquivo);
  log.close();
  log.loadFromFile(arquivo);
  EXPECT_FALSE(registra("a", "B", "E5"));
  EXPECT_TRUE(registra("C", "B", "E6"));
  EXPECT_EQ(erros(), (QStringList{QStringLiteral("1|A|B|E3"), QStringLiteral("1|C|B|E6")}));
  // A row taken out of the log is no longer there to match.
  log.first();
  log.remove();
  // Only the removed row held A/B, so a/b counts as new.
  EXPECT_TRUE(registra("a", "b", "E7"));
}

// The log is a dataset anyone holding it can add rows to or change: what it holds decides,
// however the rows got there.
TEST_F(SubmissionTest, ARowAddedOrChangedOutsideTheRunIsWhatTheLogIsComparedWith) {
  const auto registra = [&](const char* tipo, const char* id) {
    D().ComErro = false;
    D().registraErro(log, 1, QString::fromUtf8(tipo), QString::fromUtf8(id), QStringLiteral("E"), QString());
    return D().ComErro;
  };
  EXPECT_TRUE(registra("A", "B"));  // the keys are in step with the rows from here on
  // A row appended by hand, here with SEQ 7, is matched like any logged one.
  log.append();
  log.fieldByName(u"SEQ").setAsInteger(7);
  log.fieldByName(u"TIPO").setAsString(QStringLiteral("C"));
  log.fieldByName(u"ID").setAsString(QStringLiteral("D"));
  log.post();
  EXPECT_FALSE(registra("c", "d"));

  // Renaming A to X frees the A/B pair and takes X/B instead. The log then holds X/B, C/D and a/b,
  // hence three rows.
  ASSERT_TRUE(log.locate(u"TIPO", Value(QStringLiteral("A"))));
  log.edit();
  log.fieldByName(u"TIPO").setAsString(QStringLiteral("X"));
  log.post();
  EXPECT_TRUE(registra("a", "b"));
  EXPECT_FALSE(registra("x", "b"));
  EXPECT_EQ(log.recordCount(), 3);
}

TEST_F(SubmissionTest, TheGridShowsTheStartOfALongSolutionAndTheFileKeepsItWhole) {
  // The 300 characters plus "ção" exceed the 250 that CORRIGIR shows.
  const QString solucao = QString(300, u'x') + QStringLiteral("ção");
  D().registraErro(log, 1, QStringLiteral("PPA/LDO"), QStringLiteral("VÁZIO"), QStringLiteral("ERRO"), solucao);
  log.first();
  EXPECT_EQ(log.fieldByName(u"CORRIGIR").asString(), solucao.left(250));

  const QString arquivo = saida.filePath(QStringLiteral("log.xml"));
  log.saveToFile(arquivo);
  // A fresh dataset loaded from the saved file shows what is persisted: SOLUCAO whole, and no
  // CORRIGIR field at all.
  db::ClientDataSet lido;
  lido.loadFromFile(arquivo);
  lido.first();
  EXPECT_EQ(lido.recordCount(), 1);
  EXPECT_EQ(lido.fieldByName(u"SEQ").asInteger(), 1);
  EXPECT_EQ(lido.fieldByName(u"TIPO").asString(), QStringLiteral("PPA/LDO"));
  EXPECT_EQ(lido.fieldByName(u"ID").asString(), QStringLiteral("VÁZIO"));
  EXPECT_EQ(lido.fieldByName(u"SOLUCAO").asString(), solucao);
  EXPECT_EQ(lido.findField(u"CORRIGIR"), nullptr);
}

TEST_F(SubmissionTest, TheResetEmptiesTheLogAndItsFileAtOnePath) {
  D().registraErro(log, 1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"));
  const QString caminho = caminhoLogErros();
  EXPECT_EQ(QFileInfo(caminho).path(), program::folder());
  // A file of another letter case is the same file.
  {
    // This lower-case name sits beside the upper-case log name. After the reset only one xml file
    // may remain in the folder.
    QFile antigo(program::folder() + QStringLiteral("/log_erros.xml"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("old");
  }
  reiniciaLogErros(log);
  EXPECT_EQ(log.recordCount(), 0);
  // The reset leaves the dataset open with no rows and writes an empty file that still carries the
  // field definitions.
  EXPECT_TRUE(log.active());
  const QStringList arquivos = QDir(program::folder()).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")});
  ASSERT_EQ(arquivos.size(), 1) << arquivos.join(u',').toStdString();
  db::ClientDataSet lido;
  lido.loadFromFile(caminhoLogErros());
  EXPECT_EQ(lido.recordCount(), 0);
  EXPECT_NE(lido.findField(u"SOLUCAO"), nullptr);
}

TEST(ErrorLogPath, AProgramFolderThatCannotBeWrittenSendsTheLogToTheUsersFolder) {
  // Test mode points AppDataLocation at a test folder instead of the user's real one.
  QStandardPaths::setTestModeEnabled(true);
  // A folder under /proc cannot be created or written, so the program folder is unusable.
  program::setFolder(QStringLiteral("/proc/murav-nao-existe"));
  const QString caminho = caminhoLogErros();
  // The folder is restored before the checks so that later tests see the default.
  program::setFolder({});
  EXPECT_EQ(QFileInfo(caminho).fileName(), QStringLiteral("LOG_ERROS.XML"));
  EXPECT_EQ(QFileInfo(caminho).path(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  QStandardPaths::setTestModeEnabled(false);
}

TEST_F(SubmissionTest, TheFirstErrorShowsTheGridWhereThePersonLeftIt) {
  const QString ini = files::joinPath(CaminhoSistema(QStringLiteral("D")), QStringLiteral("MURAVPARAM.INI"));
  // With no PNLERRO written yet, the position is 70.
  EXPECT_EQ(posicaoGradeErros(), 70);
  const struct {
    const char* pnlerro;
    int posicao;
  } cases[] = {{"40", 40}, {"100", 100}, {"99", 70}, {"", 70}, {"metade", 70}};
  for (const auto& c : cases) {
    // Each case overwrites the same PNLERRO key in section MURAV_2014, so every read sees only
    // that case's value.
    ini::writeString(ini, QStringLiteral("MURAV_2014"), QStringLiteral("PNLERRO"), QString::fromLatin1(c.pnlerro));
    EXPECT_EQ(posicaoGradeErros(), c.posicao) << c.pnlerro;
  }
}
