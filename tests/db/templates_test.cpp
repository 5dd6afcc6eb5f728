// The template databases: what a fresh installation holds, that copies are
// independent, that text passes the program's connections unchanged, and the
// rules database's content.

#include "books.h"
#include "testing/testdb.h"

#include "platform/value/errors.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murav::testdb {
namespace {

TEST(AccountingTemplate, HoldsWhatStartUpNeeds) {
  Books books;
  db::Connection& c = books.connection();
  EXPECT_GE(c.select(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")).rows.at(0).at(0).asInteger(), 14059);
  // One company row, whose entity exists: the rules engine refuses several, the main
  // window joins them.
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COUNT(*) FROM CADCLI")), QStringList{QStringLiteral("1")});
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT TABEMPRESA.TIPO, CADCLI.MEXER, CADCLI.EST FROM CADCLI "
                                     "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA")),
            QStringList{QStringLiteral("1|2024|PB")});
}

TEST(AccountingTemplate, CopiesAreIndependent) {
  QTemporaryDir dir;
  const QString first = freshAccounting(dir.path(), QStringLiteral("DORV2024.FDB"));
  const QString second = freshAccounting(dir.path(), QStringLiteral("DORV2023.FDB"));
  db::ConnectionParams params;
  params.user = QStringLiteral("SYSDBA");
  params.database = first;
  db::Connection a(params);
  a.execute(QStringLiteral("UPDATE CADCLI SET MEXER = '2030'"));
  params.database = second;
  db::Connection b(params);
  EXPECT_EQ(rowsOf(b, QStringLiteral("SELECT MEXER FROM CADCLI")), QStringList{QStringLiteral("2024")});
  // A copy replaces a file of the same name.
  a.disconnect();
  freshAccounting(dir.path(), QStringLiteral("DORV2024.FDB"));
  EXPECT_EQ(rowsOf(a, QStringLiteral("SELECT MEXER FROM CADCLI")), QStringList{QStringLiteral("2024")});
}

TEST(AccountingTemplate, AFolderThatCannotBeMadeIsAClearError) {
  QTemporaryDir dir;
  QFile plain(dir.filePath(QStringLiteral("plain")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  EXPECT_THROW(freshAccounting(dir.filePath(QStringLiteral("plain/inside"))), Error);
}

// The program talks to the accounting databases with character set NONE and keeps
// Windows-1252 on its side; tools and the rules connection use WIN1252.  Text written
// either way reads back the same either way, and the database compares it as text.
TEST(AccountingTemplate, TextRoundTripsThroughBothCharacterSets) {
  Books books;
  const QString nome = QStringLiteral("AÇÃO D'ÁVILA – ½ «São João»");
  books.connection().execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (7, '%1')")
                                 .arg(QString(nome).replace(u'\'', QStringLiteral("''"))));
  db::Connection win1252(books.params(QStringLiteral("WIN1252")));
  EXPECT_EQ(rowsOf(win1252, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 7")), QStringList{nome});
  win1252.execute(QStringLiteral("UPDATE TABEMPRESA SET CGC = 'ÀÉÎÕÜ' WHERE EMPRESA = 7"));
  EXPECT_EQ(rowsOf(books.connection(), QStringLiteral("SELECT NOME, CGC FROM TABEMPRESA WHERE NOME LIKE 'AÇÃO%'")),
            QStringList{nome + QStringLiteral("|ÀÉÎÕÜ")});
  // Text the schema itself holds (the seed) reads as written.
  EXPECT_EQ(rowsOf(books.connection(), QStringLiteral("SELECT CID FROM CADCLI")),
            QStringList{QStringLiteral("SÃO TIBÚRCIO DO SERTÃO")});
}

// Start-up adds four newer columns to the company table when they are missing, each
// statement on its own, ignoring the errors of those that exist.
TEST(AccountingTemplate, StartUpCanAddTheNewerCompanyColumns) {
  Books books;
  db::Connection& c = books.connection();
  const QString select = QStringLiteral(
      "select est, mexer, cgc, SEMXML, clnt1, CICLO_PPA, CONTROLE_RESERVA, cid, CGC, ENDERE, PCASP, CIDADE_IBGE from cadcli ");
  for (const char* column : {"SEMXML", "CICLO_PPA", "PCASP", "CIDADE_IBGE"})
    c.executeDirect(QStringLiteral("ALTER TABLE CADCLI DROP %1").arg(QLatin1String(column)));
  EXPECT_THROW(c.select(select), DatabaseError);
  for (const char* alter : {"ALTER TABLE CADCLI ADD SEMXML VARCHAR(1);", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER;",
                            "ALTER TABLE CADCLI ADD PCASP VARCHAR(1);", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7);"})
    c.executeDirect(QLatin1String(alter));
  EXPECT_EQ(c.select(select).rows.size(), 1);
}

TEST(RulesTemplate, HoldsTheStatesAndTheNationalClassificationsOfEveryYear) {
  Books books(Books::Kind::Rules);
  db::Connection& c = books.connection();
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COUNT(*) FROM ESTADOS_PCASP")), QStringList{QStringLiteral("27")});
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO, UTILIZA_PLANO_PADRAO, "
                                     "EXERC_INICIAL, NOME FROM ESTADOS_PCASP WHERE UF = 'PB'")),
            QStringList{QStringLiteral("N|N|N|2014|PARAÍBA")});
  // The same national list in each year the program may run.
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COUNT(DISTINCT ANO), MIN(ANO), MAX(ANO), COUNT(*) / COUNT(DISTINCT ANO) "
                                     "FROM TABCATEC WHERE UF = 'ZZ'")),
            QStringList{QStringLiteral("13|2018|2030|32")});
}

}  // namespace
}  // namespace murav::testdb
