/*
 * Tests for the audit log writer TdmNewLog, which inserts one LOG_DB row per call and fills in the
 * user, the CPF, the action, the table, the text and the program's file data. Each fixture builds
 * a fresh installation and data module, then seeds three SENHA users. One user has no digits in
 * the CPF, and one has quotes in the name and login. The tests cover how the insert statement
 * follows the database script number, the action and text each writer produces, and the trimming
 * and cutting of user and CPF. They also cover CPF lookup and its caching, the fallbacks of
 * setUsuarioCPF, the change descriptions for records, and value formatting.
 */
#include "core/base/audit_log.h"

#include "core/program/program.h"
#include "core/database/main_data_module.h"
#include "platform/value/errors.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using namespace murav;
using murav::testing::Installation;
using murav::testing::ScriptedPerson;

namespace {

// Line break used inside the expected LOG texts, such as the login writers' machine description.
const QString kCRLF = QStringLiteral("\r\n");

// Members are built in declaration order, so person exists before scope takes it, and the data
// module is created last, inside that scope.
class AuditLog : public ::testing::Test {
 protected:
  void SetUp() override {
    module.DataModuleCreate();
    sql(u"INSERT INTO SENHA (NOME, LOGIN, CPF) VALUES ('ANA SILVA', 'ana', '111.111.111-11')");
    // The CPF '.-' has no digits, so later tests use this user to get a null CPF.
    sql(u"INSERT INTO SENHA (NOME, LOGIN, CPF) VALUES ('BRUNO COSTA', 'bruno', '.-')");
    // Quotes are doubled in the literal, giving the name D'AVILA and the login o'neil, to check
    // that lookups handle a quote in the value.
    sql(u"INSERT INTO SENHA (NOME, LOGIN, CPF) VALUES ('D''AVILA', 'o''neil', '333.333.333-33')");
  }

  // Runs a statement on the module's connection without reading results. The tests use it to seed
  // or change SENHA, CADCLI and VERSAO.
  void sql(const char16_t* text) { module.Conexao.execute(QString::fromUtf16(text)); }

  // The rows written, oldest first.
  DataPacket rows() {
    return module.Conexao.select(
        QStringLiteral("SELECT PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ "
                       "FROM LOG_DB ORDER BY PK_LOG_DB"));
  }
  // Gives a column of the newest row by key order. With no rows it returns an empty Value instead
  // of indexing into an empty list.
  Value last(QStringView column) {
    const DataPacket p = rows();
    return p.rows.isEmpty() ? Value() : p.rows.last().at(p.indexOf(column));
  }

  Installation inst;
  ScriptedPerson person;
  PersonScope scope{person};
  Tdm module;
};

// The statement's shape depends on VERSAO.NROSCRIPT and CADCLI.DB. At script 15400 the insert
// names PK_LOG_DB and DB, while at 15343 it omits them, so DB stays null.
TEST_F(AuditLog, InsertFollowsTheDatabaseStructure) {
  // Tail shared by the expected statements: the program path, the name murav and the version,
  // given as quoted literals that close the VALUES list.
  const QString arquivo = QStringLiteral("'") + program::folder() + QStringLiteral("/murav', 'murav', '") +
                          program::version() + QStringLiteral("')");
  struct Case {
    int script, db;
    QString statement;
    Value dbColumn;
  };
  const Case cases[] = {
      {15400, -1,
       QStringLiteral("INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, "
                      "VERSAOARQ) VALUES (:PK_LOG_DB, :DB, TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 255)), "
                      "TRIM(SUBSTRING(TRIM(:CPF) FROM 1 FOR 18)), :ACAO, :TABELA, :LOG, :SQL,") +
           arquivo,
       Value(-1)},
      {15400, 3, {}, Value(3)},
      {15343, -1,
       QStringLiteral("INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
                      "VALUES (TRIM(SUBSTRING(TRIM(:USUARIO) FROM 1 FOR 255)), TRIM(SUBSTRING(TRIM(:CPF) FROM 1 FOR "
                      "18)), :ACAO, :TABELA, :LOG, :SQL,") +
           arquivo,
       Value()},
  };
  for (const Case& c : cases) {
    // The label tells the cases apart, for example 15400*100 + -1 = 1539999, 15400*100 + 3 =
    // 1540003 and 15343*100 - 1 = 1534299.
    SCOPED_TRACE(c.script * 100 + c.db);
    module.Conexao.execute(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1").arg(c.script));
    module.Conexao.execute(QStringLiteral("UPDATE CADCLI SET DB = %1").arg(c.db));
    module.Cadcli->refreshConnection(-1);  // the structure is read again
    // Selects the case's database number after the reload, so the TdmNewLog built next writes it
    // into DB.
    module.Cadcli->refreshConnection(c.db);
    // Built after the refresh, so its prepared statement reflects the script number set just
    // above.
    TdmNewLog log;
    // An empty statement means this case checks only the row written, not the SQL text.
    if (!c.statement.isEmpty()) {
      EXPECT_EQ(log.sqlLog().sql(), c.statement);
    }
    log.Log_Msg(QStringLiteral("ana silva"), QStringLiteral("olá"));
    const DataPacket p = rows();
    const auto& r = p.rows.last();
    // This holds even for the 15343 statement, which passes no PK_LOG_DB.
    EXPECT_GT(r[p.indexOf(u"PK_LOG_DB")].asInteger(), 0);  // the database assigns the key
    EXPECT_EQ(r[p.indexOf(u"DB")], c.dbColumn);
    EXPECT_EQ(r[p.indexOf(u"ACAO")].asString(), QStringLiteral("MSG"));
    EXPECT_EQ(r[p.indexOf(u"LOG")].asString(), QStringLiteral("olá"));
    EXPECT_TRUE(r[p.indexOf(u"TABELA")].isNull());
    EXPECT_TRUE(r[p.indexOf(u"SQL")].isNull());
    EXPECT_EQ(r[p.indexOf(u"CAMINHOARQ")].asString(), program::folder() + QStringLiteral("/murav"));
    EXPECT_EQ(r[p.indexOf(u"NOMEARQ")].asString(), QStringLiteral("murav"));
    EXPECT_EQ(r[p.indexOf(u"VERSAOARQ")].asString(), program::version());
  }
}

TEST_F(AuditLog, EachWriterWritesItsActionAndText) {
  // Machine description that Log_Login and Log_Login_Erro start their text with. It is built from
  // this computer's name, IP and system user.
  const QString maquina = QStringLiteral("Computador utilizado: ") + nomeComputador() + QStringLiteral(" (") +
                          enderecoIP() + QStringLiteral(")") + kCRLF + QStringLiteral("Usuário do Windows: ") +
                          usuarioSistema() + kCRLF;
  struct Case {
    const char* name;
    std::function<void(TdmNewLog&)> write;
    QString acao, log;
  };
  // The parameters appear in the expected text in this order, CONTA then ANO, after a Parâmetros
  // header. With no parameters the text is just the statement.
  const db::Params params{{QStringLiteral("CONTA"), Value(QStringLiteral("123"))},
                          {QStringLiteral("ANO"), Value(2024)}};
  const Case cases[] = {
      {"exec", [&](TdmNewLog& l) { l.Log_ExecSQL(QStringLiteral("ana"), QStringLiteral("DELETE FROM X"), params); },
       QStringLiteral("EXECUTOU"),
       QStringLiteral("DELETE FROM X\r\n\r\n---[ Parâmetros ]---\r\n\r\nCONTA=123\r\nANO=2024")},
      {"exec, no parameters",
       [](TdmNewLog& l) { l.Log_ExecSQL(QStringLiteral("ana"), QStringLiteral("DELETE FROM X"), {}); },
       QStringLiteral("EXECUTOU"), QStringLiteral("DELETE FROM X")},
      {"sql", [](TdmNewLog& l) { l.Log_SQL(QStringLiteral("ana"), QStringLiteral("grade"), TAcao::acLayout); },
       QStringLiteral("LAYOUT"), QStringLiteral("grade")},
      {"implanta", [](TdmNewLog& l) { l.Log_Implanta(QStringLiteral("ana"), QStringLiteral("saldos")); },
       QStringLiteral("IMPLANTA"), QStringLiteral("saldos")},
      {"msg", [](TdmNewLog& l) { l.Log_Msg(QStringLiteral("ana"), QStringLiteral("aviso")); }, QStringLiteral("MSG"),
       QStringLiteral("aviso")},
      {"login", [](TdmNewLog& l) { l.Log_Login(QStringLiteral("ana")); }, QStringLiteral("ENTROU"), maquina + kCRLF},
      {"login completo",
       [](TdmNewLog& l) {
         // Takes the computer, system user and IP as given instead of reading them, and like
         // Log_Login ends the text with an extra CRLF.
         l.Log_Login_Completo(QStringLiteral("ana"), QStringLiteral("PC01"), QStringLiteral("ana.s"),
                              QStringLiteral("10.0.0.5"));
       },
       QStringLiteral("ENTROU"),
       QStringLiteral("Computador utilizado: PC01 (10.0.0.5)\r\nUsuário do Windows: ana.s\r\n\r\n")},
      {"login erro", [](TdmNewLog& l) { l.Log_Login_Erro(QStringLiteral("zé")); }, QStringLiteral("ACESSO"),
       maquina + QStringLiteral("Tentativa de acesso com usuário 'zé' não cadastrado ou senha inválida.\r\n\r\n")},
      {"logout", [](TdmNewLog& l) { l.Log_Logout(QStringLiteral("ana")); }, QStringLiteral("SAIU"), QString()},
  };
  // One log object serves every case. ASSERT ends the test if a writer did not add exactly one
  // row, so the column checks never read an earlier writer's row.
  TdmNewLog log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype before = rows().rows.size();
    c.write(log);
    ASSERT_EQ(rows().rows.size(), before + 1);
    EXPECT_EQ(last(u"ACAO").asString(), c.acao);
    EXPECT_EQ(last(u"LOG").asString(), c.log);
    EXPECT_TRUE(last(u"TABELA").isNull());
  }
}

// USUARIO is trimmed and cut to 255, and CPF to 18. The 19-character "123.456.789-0912345" loses
// its last character.
TEST_F(AuditLog, UserNameIsTrimmedAndCutAndTheGivenCpfIsRecorded) {
  TdmNewLog log;
  log.Log_Msg(QStringLiteral("  ana  "), QStringLiteral(" 222.222.222-22 "), QStringLiteral("x"));
  EXPECT_EQ(last(u"USUARIO").asString(), QStringLiteral("ana"));
  EXPECT_EQ(last(u"CPF").asString(), QStringLiteral("222.222.222-22"));
  log.Log_Login_Completo(QString(300, u'x'), QStringLiteral("123.456.789-0912345"), QStringLiteral("PC"),
                         QStringLiteral("u"), QStringLiteral("ip"));
  EXPECT_EQ(last(u"USUARIO").asString(), QString(255, u'x'));
  EXPECT_EQ(last(u"CPF").asString(), QStringLiteral("123.456.789-091234"));  // the column's 18 characters
}

TEST_F(AuditLog, IgnoredLogWritesAndLooksUpNothing) {
  TdmNewLog log;
  // With IgnoraLog set, no writer inserts a row. usuarioAtivo staying empty shows no CPF lookup
  // was made either.
  log.IgnoraLog = true;
  log.Log_Msg(QStringLiteral("ana silva"), QStringLiteral("x"));
  log.Log_Login(QStringLiteral("ana silva"));
  log.Log_Logout(QStringLiteral("ana silva"));
  EXPECT_TRUE(rows().rows.isEmpty());
  EXPECT_TRUE(log.usuarioAtivo().isEmpty());
}

TEST_F(AuditLog, CpfIsLookedUpOncePerUserAndNeverBorrowedFromAnother) {
  TdmNewLog log;
  EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("ana silva"), QString()), Value(QStringLiteral("111.111.111-11")));
  // The same user, in other letters: the remembered CPF, without reading SENHA again.
  sql(u"UPDATE SENHA SET CPF = '999.999.999-99' WHERE LOGIN = 'ana'");
  // The name matches the remembered user after trimming and ignoring case. The given ".-" has no
  // digits, so the cached CPF is returned and the updated SENHA row is not read.
  EXPECT_EQ(log.getUsuarioCPF(QStringLiteral(" Ana Silva "), QStringLiteral(".-")),
            Value(QStringLiteral("111.111.111-11")));
  // Another user whose CPF has no digits: none, and the first user's is not kept.
  EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("bruno costa"), QString()).isNull());
  // The lookup for bruno replaced the remembered user even though it found no CPF.
  EXPECT_EQ(log.usuarioAtivo(), QStringLiteral("bruno costa"));
  // Back to the first user: read again.
  EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("ana silva"), QString()), Value(QStringLiteral("999.999.999-99")));
  // A quote in the name is part of the name.
  EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("d'avila"), QString()), Value(QStringLiteral("333.333.333-33")));
  // A CPF with digits is taken as given and remembered for the user.
  EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("novo"), QStringLiteral(" 444.444.444-44")),
            Value(QStringLiteral("444.444.444-44")));
  // "novo" is not in SENHA, yet the CPF given with digits was remembered, and a case-insensitive
  // match returns it.
  EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("NOVO"), QString()), Value(QStringLiteral("444.444.444-44")));

  // Without a connection nothing is looked up, and another user never gets this one's CPF.
  log.setConexaoProjeto(nullptr);
  // ana is not the remembered user, so with no connection the result is null rather than novo's
  // CPF.
  EXPECT_TRUE(log.getUsuarioCPF(QStringLiteral("ana silva"), QString()).isNull());
  // Writing needs the connection, so Log_Msg throws DatabaseError even though novo's CPF is
  // remembered.
  EXPECT_THROW(log.Log_Msg(QStringLiteral("novo"), QStringLiteral("x")), DatabaseError);
  EXPECT_NO_THROW(log.Log_Logout(QStringLiteral("novo")));
}

TEST_F(AuditLog, WritersRecordTheLookedUpCpf) {
  TdmNewLog log;
  // "Ana Silva" is matched against NOME regardless of case. bruno's digitless CPF leaves the
  // column null.
  log.Log_Msg(QStringLiteral("Ana Silva"), QStringLiteral("x"));
  EXPECT_EQ(last(u"CPF").asString(), QStringLiteral("111.111.111-11"));
  log.Log_Msg(QStringLiteral("bruno costa"), QStringLiteral("x"));
  EXPECT_TRUE(last(u"CPF").isNull());
}

TEST_F(AuditLog, CpfLookUpKeepsToTheCompanysDatabaseNumber) {
  // Two CARLA rows that differ only in CPF and database number. The SetUp rows have no DB value.
  sql(u"INSERT INTO SENHA (NOME, LOGIN, CPF, DB) VALUES ('CARLA', 'carla', '500.000.000-00', 3)");
  sql(u"INSERT INTO SENHA (NOME, LOGIN, CPF, DB) VALUES ('CARLA', 'carla', '900.000.000-00', 5)");
  {
    // This log is scoped to the block, so it is gone before the database number changes to 3.
    TdmNewLog log;  // number -1: every database's rows, the greatest CPF first
    EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("carla"), QString()), Value(QStringLiteral("900.000.000-00")));
  }
  sql(u"UPDATE CADCLI SET DB = 3");
  module.Cadcli->refreshConnection(3);
  TdmNewLog log;
  // With number 3 only the DB 3 row is considered, so 500 wins over the greater 900.
  EXPECT_EQ(log.getUsuarioCPF(QStringLiteral("carla"), QString()), Value(QStringLiteral("500.000.000-00")));
  // Looking up by login alone reaches the same DB 3 row.
  log.setUsuarioCPF(QStringLiteral("carla"), QString(), QString());
  EXPECT_EQ(log.usuarioCPFAtivo(), QStringLiteral("500.000.000-00"));
}

// A login found in SENHA wins and gives NOME in the table's letters. A name that matches the login
// keeps the given letters. A given CPF with digits is used as is. A user whose CPF has no digits
// counts as not found.
TEST_F(AuditLog, SetUsuarioCpfTakesTheFirstWayThatWorks) {
  struct Case {
    QString login, usuario, cpf;
    QString usuarioAtivo, cpfAtivo;
  };
  const Case cases[] = {
      {{},
       QStringLiteral("Zé"),
       QStringLiteral("123.456.789-00"),
       QStringLiteral("Zé"),
       QStringLiteral("123.456.789-00")},
      {QStringLiteral("ana"),
       {},
       QStringLiteral("555.555.555-55"),
       QStringLiteral("ANA SILVA"),
       QStringLiteral("555.555.555-55")},
      {QStringLiteral("ana"),
       QStringLiteral("Ana Silva"),
       {},
       QStringLiteral("Ana Silva"),
       QStringLiteral("111.111.111-11")},
      // Login and a name that do not go together: the login alone decides.
      {QStringLiteral("ana"),
       QStringLiteral("Fulano"),
       {},
       QStringLiteral("ANA SILVA"),
       QStringLiteral("111.111.111-11")},
      {QStringLiteral(" ana "), {}, {}, QStringLiteral("ANA SILVA"), QStringLiteral("111.111.111-11")},
      {{}, QStringLiteral("ana silva"), {}, QStringLiteral("ana silva"), QStringLiteral("111.111.111-11")},
      {QStringLiteral("o'neil"), {}, {}, QStringLiteral("D'AVILA"), QStringLiteral("333.333.333-33")},
      // Nothing known works: the previous user stays.
      {QStringLiteral("ninguem"), {}, {}, QStringLiteral("antes"), QStringLiteral("000.000.000-00")},
      {QStringLiteral("bruno"), {}, {}, QStringLiteral("antes"), QStringLiteral("000.000.000-00")},
  };
  for (const Case& c : cases) {
    // Joins the three inputs with "|", for example "ana||555.555.555-55".
    SCOPED_TRACE((c.login + u'|' + c.usuario + u'|' + c.cpf).toStdString());
    TdmNewLog log;
    // Primes the remembered user with a CPF that has digits, so the cases that find nothing can
    // show that these values stay.
    log.getUsuarioCPF(QStringLiteral("antes"), QStringLiteral("000.000.000-00"));
    log.setUsuarioCPF(c.login, c.usuario, c.cpf);
    EXPECT_EQ(log.usuarioAtivo(), c.usuarioAtivo);
    EXPECT_EQ(log.usuarioCPFAtivo(), c.cpfAtivo);
  }
}

// A bank account row as a screen holds it, unchanged since it was read.
void contaLida(db::ClientDataSet& ds) {
  ds.addField(db::FieldDefinition::data(QStringLiteral("CONTA"), FieldType::String, 12));
  ds.addField(db::FieldDefinition::data(QStringLiteral("RECUR"), FieldType::String, 60));
  ds.addField(db::FieldDefinition::decimal(QStringLiteral("SALDO"), 15, 2));
  ds.addField(db::FieldDefinition::data(QStringLiteral("DTLAN"), FieldType::DateTime));
  ds.addField(db::FieldDefinition::data(QStringLiteral("BANCO"), FieldType::String, 3));
  ds.createDataSet();
  ds.append();
  ds.fieldByName(u"CONTA").setAsString(QStringLiteral("123"));
  ds.fieldByName(u"RECUR").setAsString(QStringLiteral("FUNDO"));
  // The field has two decimals, so 1234.5 is written as 1234.50 in the log.
  ds.fieldByName(u"SALDO").setValue(Value(Decimal::parse(u"1234.5")));
  ds.fieldByName(u"DTLAN").setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  ds.post();
}

TEST_F(AuditLog, RecordChangesDescribeKeyAndFields) {
  TdmNewLog log;
  db::ClientDataSet ds;
  contaLida(ds);
  // The table name is written in upper case. With no old key, the key line begins " -> New PK".
  log.Log(QStringLiteral("ana"), QStringLiteral("descon"), ds, db::UpdateKind::Insert);
  EXPECT_EQ(last(u"ACAO").asString(), QStringLiteral("INCLUIU"));
  EXPECT_EQ(last(u"TABELA").asString(), QStringLiteral("DESCON"));
  EXPECT_EQ(
      last(u"LOG").asString(),
      QStringLiteral(" -> New PK: CONTA=123\r\n\r\n---[ Registro Incluído ]---\r\n\r\nCONTA=123\r\nRECUR=FUNDO\r\n"
                     "SALDO=1234.50\r\nDTLAN=05/03/2024 14:07:09\r\n"));

  // Makes the inserted values the originals, so the next Modify reports only RECUR and SALDO. A
  // cleared field is shown as "Apagou".
  ds.mergeChangeLog();
  ds.edit();
  ds.fieldByName(u"RECUR").clear();
  ds.fieldByName(u"SALDO").setValue(Value(Decimal::parse(u"10")));
  ds.post();
  log.Log(QStringLiteral("ana"), QStringLiteral("DESCON"), ds, db::UpdateKind::Modify);
  EXPECT_EQ(last(u"ACAO").asString(), QStringLiteral("ALTEROU"));
  EXPECT_EQ(last(u"LOG").asString(),
            QStringLiteral("Old PK: CONTA=123\r\n\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
                           "RECUR -> Old=FUNDO -> New=Apagou\r\nSALDO -> Old=1234.50 -> New=10.00\r\n"));

  // No merge before this edit, so the original CONTA is still 123 and both keys appear.
  ds.edit();
  ds.fieldByName(u"CONTA").setAsString(QStringLiteral("456"));
  ds.post();
  log.Log(QStringLiteral("ana"), QStringLiteral("DESCON"), ds, db::UpdateKind::Modify);
  EXPECT_TRUE(last(u"LOG").asString().startsWith(QStringLiteral("Old PK: CONTA=123 -> New PK: CONTA=456\r\n")));

  // After the merge the delete lists the current non-null fields. RECUR, now cleared, is left out
  // like BANCO.
  ds.mergeChangeLog();
  log.Log(QStringLiteral("ana"), QStringLiteral("DESCON"), ds, db::UpdateKind::Delete);
  EXPECT_EQ(last(u"ACAO").asString(), QStringLiteral("EXCLUIU"));
  EXPECT_EQ(last(u"LOG").asString(),
            QStringLiteral("Old PK: CONTA=456\r\n\r\n---[ Registro Excluído ]---\r\n\r\nCONTA=456\r\nSALDO=10.00\r\n"
                           "DTLAN=05/03/2024 14:07:09\r\n"));
}

TEST_F(AuditLog, KeyDescriptionWithoutKeyOrKeyFields) {
  TdmNewLog log;
  db::ClientDataSet ds;
  contaLida(ds);
  ds.mergeChangeLog();
  // SENHA has no primary key.
  log.Log(QStringLiteral("ana"), QStringLiteral("SENHA"), ds, db::UpdateKind::Delete);
  // SENHA has no primary key, so the key line is replaced by this error text.
  EXPECT_TRUE(last(u"LOG").asString().startsWith(QStringLiteral("Tabela não existe... Erro no processo de LOG\r\n")));
  // VINCODIGO's key is (VINGRUPO, VINCODIGO), fields this dataset does not have.
  log.Log(QStringLiteral("ana"), QStringLiteral("VINCODIGO"), ds, db::UpdateKind::Modify);
  // Key fields missing from the dataset are written as -1 in both the old and new key.
  EXPECT_TRUE(last(u"LOG").asString().startsWith(
      QStringLiteral("Old PK: VINGRUPO=-1 VINCODIGO=-1 -> New PK: VINGRUPO=-1 VINCODIGO=-1\r\n")));
}

TEST(AuditLogValues, FormatsOfTheRecordChangeTexts) {
  struct Case {
    FieldType type;
    Value value;
    QString text;
  };
  // Null and empty strings both read "Em branco". Floats show 1234567.5 with two decimals but
  // 1.234567 as 1.23457. A Decimal keeps its own three places, and dates use day/month/year.
  const Case cases[] = {
      {FieldType::String, Value(), QStringLiteral("Em branco")},
      {FieldType::String, Value(QString()), QStringLiteral("Em branco")},
      {FieldType::Memo, Value(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb")},
      {FieldType::Integer, Value(-42), QStringLiteral("-42")},
      {FieldType::Largeint, Value(qint64(1234567890123)), QStringLiteral("1234567890123")},
      {FieldType::Boolean, Value(true), QStringLiteral("True")},
      {FieldType::Boolean, Value(false), QStringLiteral("False")},
      {FieldType::Float, Value(1234567.5), QStringLiteral("1234567.50")},
      {FieldType::Float, Value(1.234567), QStringLiteral("1.23457")},
      {FieldType::Float, Value(-0.5), QStringLiteral("-0.50")},
      {FieldType::Decimal, Value(Decimal::parse(u"0.125")), QStringLiteral("0.125")},
      {FieldType::Date, Value(QDate(2024, 2, 29)), QStringLiteral("29/02/2024")},
      {FieldType::Time, Value(QTime(8, 5, 3)), QStringLiteral("08:05:03")},
      {FieldType::DateTime, Value(QDateTime(QDate(2024, 2, 29), QTime(0, 0))), QStringLiteral("29/02/2024 00:00:00")},
  };
  // The expected text is printed with a failure to show which case broke.
  for (const Case& c : cases) EXPECT_EQ(textoValorLog(c.type, c.value), c.text) << c.text.toStdString();
}

}  // namespace
