/*
 * Tests the program's error handling. AppException turns a caught exception into at most one
 * message for the person. TrataErro matches a database error text against a series of checks and
 * shows one message per match. MensagemDeErro and MostraErro describe a failed action in
 * Portuguese. Messages go to a ScriptedPerson made current by a PersonScope, so each test reads
 * the caption, icon and text that were shown. The handlers reach the database through
 * ErrorServices, installed with setErrorServices; the tests fill its first member with a reconnect
 * function and its second with a query function. Without such services the handlers use the main
 * data module. Tests that can request the program's end call program::clearEndRequest around it,
 * so the request does not leak into later tests.
 */
#include "core/base/app_exception.h"
#include "core/database/config_file.h"
#include "core/database/main_data_module.h"
#include "core/program/program.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <gtest/gtest.h>

using namespace murav;
using murav::testing::Installation;
using murav::testing::ScriptedPerson;

namespace {

// Installs the given services for one scope and installs an empty set on destruction, so one
// test's fakes never reach another test.
struct Services {
  explicit Services(ErrorServices s) { setErrorServices(std::move(s)); }
  ~Services() { setErrorServices({}); }
};

// Wraps an exception of type E built from text, to fill the case table with mixed error kinds.
template <class E>
std::exception_ptr make(const QString& text) {
  return std::make_exception_ptr(E(text));
}

}  // namespace

TEST(AppException, ChoosesTheMessageByKindAndText) {
  struct Case {
    std::exception_ptr error;
    QString caption;
    MessageIcon icon;
    QString expected;  // whole text, or its start when `prefix`
    bool prefix;
  };
  const QString estrutura = QStringLiteral("ERRO DE ESTRUTURA");
  const QString atencao = QStringLiteral("Atenção");
  // Within one exception type, the text chooses the message. "Key violation" alone gives a
  // Warning, while with an index name it gives the primary-key message followed by the original
  // text. The range case replaces field PercPerda with its label and appends % to the value and to
  // the upper bound. Control characters in typed values come back as [TAB], [LF] or [CR].
  const Case cases[] = {
      {make<DatasetError>(QStringLiteral("cdsAGENTE: Field 'NOMEX' not found")), estrutura, MessageIcon::Information,
       QStringLiteral("O Campo \"NOMEX\" não foi encontrado na tabela cdsAGENTE!! \rAtualize"), true},
      {make<DatasetError>(QStringLiteral("Field 'CPF' must have a value")), atencao, MessageIcon::Information,
       QStringLiteral("O Campo 'CPF' deve ser preenchido!!"), false},
      {make<DatasetError>(QStringLiteral("Key violation")), atencao, MessageIcon::Warning,
       QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), false},
      {make<DatasetError>(QStringLiteral("Key violation in index X")), atencao, MessageIcon::Information,
       QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation in index X"), false},
      {make<DatasetError>(QStringLiteral("Cannot perform this operation on a closed dataset")), atencao,
       MessageIcon::Information, QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"), false},
      {make<DatasetError>(QStringLiteral("'150' is not a valid value for field 'PercPerda'. The allowed range is 0 to 100.")),
       atencao, MessageIcon::Information,
       QStringLiteral("O Valor Informado de: <'150'%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar "
                      "entre  <0>  e  <100.%>"),
       false},
      {std::make_exception_ptr(ConvertError::notInteger(QStringLiteral("abc"))), atencao, MessageIcon::Information,
       QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
                      "seguinte Erro Ocorreu:'abc' não é um número inteiro válido"),
       false},
      // What the person typed comes back with its control characters by name.
      {std::make_exception_ptr(ConvertError::notDate(QStringLiteral("1\t2\n"))), atencao, MessageIcon::Information,
       QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O "
                      "seguinte Erro Ocorreu:'1[TAB]2[LF]' não é uma data válida"),
       false},
      // The dataset layer's own texts for a value that is no date or number keep their
      // short messages.
      {make<DatasetError>(QStringLiteral("'31/13/2024' is not a valid date")), atencao, MessageIcon::Information,
       QStringLiteral("Data inválida, favor redigitá-la."), false},
      {make<DatasetError>(QStringLiteral("'1.5' is not a valid floating point value for field 'VALOR'")), atencao,
       MessageIcon::Information, QStringLiteral("Número inválido favor redigitá-lo!"), false},
      {make<DatasetError>(QStringLiteral("'1\r5' is not a valid value for field 'PercPerda'. The allowed range is 0 to 100.")),
       atencao, MessageIcon::Information,
       QStringLiteral("O Valor Informado de: <'1[CR]5'%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar "
                      "entre  <0>  e  <100.%>"),
       false},
      {std::make_exception_ptr(DatabaseError(QStringLiteral(
           "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nVELTO_X\nAt line 1, column 15"))),
       estrutura, MessageIcon::Information, QStringLiteral("A Tabela \"VELTO_X\" não foi encontrada no banco de dados"),
       true},
      {std::make_exception_ptr(DatabaseError(
           QStringLiteral("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nA.NOMEX\nAt line 1, column 8"))),
       estrutura, MessageIcon::Information, QStringLiteral("O Campo \"A.NOMEX\" não foi encontrado na tabela !! "), true},
      {std::make_exception_ptr(DatabaseError(QStringLiteral("arithmetic exception"))), atencao, MessageIcon::Information,
       QStringLiteral("O seguinte erro ocorreu...\rErro:arithmetic exception"), false},
      {std::make_exception_ptr(std::runtime_error("boom")), atencao, MessageIcon::Information,
       QStringLiteral("O seguinte erro ocorreu...\rErro:boom"), false},
      {std::make_exception_ptr(IscError(335544665, QStringLiteral("x"))), atencao, MessageIcon::Information,
       QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"), false},
      {std::make_exception_ptr(IscError(335544722, QStringLiteral("net down"))), atencao, MessageIcon::Information,
       QStringLiteral("Erro na Conexão de Rede Local net down"), false},
  };
  // A fresh person for each case, so each AppException call must show exactly one message.
  for (const auto& c : cases) {
    ScriptedPerson p;
    PersonScope scope(p);
    // AppException returns normally after showing; nothing is rethrown.
    AppException(c.error);
    ASSERT_EQ(p.shown().size(), 1);
    const auto& s = p.shown().first();
    EXPECT_EQ(s.caption, c.caption) << s.text.toStdString();
    EXPECT_EQ(s.icon, c.icon) << s.text.toStdString();
    if (c.prefix) EXPECT_TRUE(s.text.startsWith(c.expected)) << s.text.toStdString();
    else EXPECT_EQ(s.text, c.expected);
  }
}

TEST(AppException, UnknownIscCodeShowsNothing) {
  ScriptedPerson p;
  PersonScope scope(p);
  // An IscError code with no known meaning is dropped silently, unlike an unknown DatabaseError
  // text, which gets the generic message.
  AppException(std::make_exception_ptr(IscError(1, QStringLiteral("x"))));
  EXPECT_TRUE(p.shown().isEmpty());
}

// A network failure, or a server that never answered the connection: the person is told
// the connection failed and the program connects again; a reconnection that fails as well
// stays inside the handler.
// A statement cancelled because the work was stopped, or work stopped at its next row:
// never the engine's English words;
// at the session's end nobody is there, so nothing at all.
TEST(AppException, ACancelledStatementSaysOperacaoCanceladaOrNothingAtTheSessionsEnd) {
  // The engine's code for a cancelled operation.
  const DatabaseError cancelada(QStringLiteral("operation was cancelled"), -901, QStringLiteral("HY008"), 335544794);
  // The first pass is a plain stop. The second calls program::interrupt(128 + 15) first, which
  // puts the program at the session's end, and then neither error may show anything.
  for (const bool sessao : {false, true}) {
    SCOPED_TRACE(sessao ? "the session ends" : "a stop");
    // Starts the pass with no end request left over from earlier tests.
    program::clearEndRequest();
    if (sessao) program::interrupt(128 + 15);
    ScriptedPerson p;
    const PersonScope scope(p);
    AppException(std::make_exception_ptr(cancelada));
    AppException(std::make_exception_ptr(program::Stopped()));
    // Cleared before the checks, so a failing expectation cannot leave the request set for later
    // tests.
    program::clearEndRequest();
    const QString cancelado = QStringLiteral("Operação cancelada.");
    // A cancelled statement and a stopped piece of work each give the same short Portuguese text,
    // never the engine's words.
    EXPECT_EQ(p.texts(), sessao ? QStringList() : QStringList({cancelado, cancelado}));
  }
}

TEST(AppException, LostConnectionIsReportedAndReopened) {
  const QString texts[] = {QStringLiteral("Unable to complete network request to host \"srv\"."),
                           QStringLiteral("connection rejected by remote interface")};
  // One pass with a reconnect that succeeds and one with a reconnect that throws; the handler
  // swallows the second failure, so EXPECT_NO_THROW holds either way.
  for (const bool reconnectFails : {false, true}) {
    int reconnects = 0;
    // Only the reconnect member is filled; it counts its calls and, in the second pass, fails the
    // way a refused connection does.
    Services s({[&] {
                  ++reconnects;
                  if (reconnectFails) throw DatabaseError(QStringLiteral("connection rejected by remote interface"));
                },
                {},
                {}});
    for (const QString& text : texts) {
      SCOPED_TRACE(text.toStdString());
      ScriptedPerson p;
      PersonScope scope(p);
      // The same network text arrives as a DatabaseError and then as a DatasetError; both give the
      // fixed warning with the text appended.
      EXPECT_NO_THROW(AppException(std::make_exception_ptr(DatabaseError(text))));
      EXPECT_NO_THROW(AppException(std::make_exception_ptr(DatasetError(text))));
      ASSERT_EQ(p.shown().size(), 2);
      EXPECT_EQ(p.shown()[0].text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + text);
      EXPECT_EQ(p.shown()[1].text, p.shown()[0].text);
    }
    // Two texts times two exception kinds make four failures, and each tries exactly one
    // reconnection, even when that reconnection fails.
    EXPECT_EQ(reconnects, 4);
  }
}

TEST(TrataErro, EachMatchingCheckShowsItsMessageInOrder) {
  ScriptedPerson p;
  PersonScope scope(p);
  const QString text = QStringLiteral(
      "violation of FOREIGN KEY constraint \"FK_EMPENHO_1\" on table \"EMPENHO\"\n"
      "violation of PRIMARY or UNIQUE KEY constraint \"PK_EMPENHO\"");
  // Both the foreign-key and the primary-key checks match, so two messages appear, foreign key
  // first; TrataErro returns true.
  EXPECT_TRUE(TrataErro(text));
  ASSERT_EQ(p.shown().size(), 2);
  EXPECT_EQ(p.shown()[0].caption, QStringLiteral("Erro"));
  EXPECT_EQ(p.shown()[0].icon, MessageIcon::Error);
  // The foreign-key message ends with the constraint's name and its closing quote, not with the
  // rest of that error line.
  EXPECT_TRUE(p.shown()[0].text.endsWith(QStringLiteral(" Erro de chave estrangeira:\nFK_EMPENHO_1\"")))
      << p.shown()[0].text.toStdString();
  EXPECT_TRUE(p.shown()[1].text.startsWith(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária!")));
  EXPECT_TRUE(p.shown()[1].text.endsWith(QStringLiteral("\"PK_EMPENHO\"")));
}

TEST(TrataErro, NothingRecognisedShowsTheGenericMessage) {
  ScriptedPerson p;
  PersonScope scope(p);
  // With no check matching, the generic text is shown with the raw error after \r, and TrataErro
  // still returns true.
  EXPECT_TRUE(TrataErro(QStringLiteral("something odd")));
  ASSERT_EQ(p.shown().size(), 1);
  EXPECT_EQ(p.shown()[0].text, QStringLiteral("Ocorreram Problemas...\rsomething odd"));
}

TEST(TrataErro, DeadlockEndsTheProgramAfterTheEarlierMessages) {
  ScriptedPerson p;
  PersonScope scope(p);
  program::clearEndRequest();
  // The deadlock lines bring the ending message, shown first, and the FK_X" fragment still matches
  // the foreign-key check, so two messages appear and the program's end is requested.
  TrataErro(QStringLiteral("deadlock\nupdate conflicts with concurrent update\nFK_X\""));
  EXPECT_TRUE(program::endRequested());
  program::clearEndRequest();
  ASSERT_EQ(p.shown().size(), 2);
  EXPECT_TRUE(p.shown()[0].text.startsWith(QStringLiteral("Ocorreram Problemas e o sistema será finalizado!")));
  EXPECT_EQ(p.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_TRUE(p.shown()[1].text.contains(QStringLiteral("Erro de chave estrangeira")));
}

TEST(TrataErro, ValueBelowCancelledStandsAlone) {
  ScriptedPerson p;
  PersonScope scope(p);
  // The VALOR_MENOR_ANULADO check gives the only message, shown with owned false, even though the
  // text begins with another line.
  TrataErro(QStringLiteral("exception 1\nVALOR_MENOR_ANULADO\nValor \"menor\" que anulado"));
  ASSERT_EQ(p.shown().size(), 1);
  EXPECT_FALSE(p.shown()[0].owned);
  // The shown text keeps the error only up to the first double quote after the check's name.
  EXPECT_TRUE(p.shown()[0].text.endsWith(QStringLiteral("Checagem:\nVALOR_MENOR_ANULADO\nValor \"")));
}

TEST(TrataErro, LockedDatabaseNamesWhoLockedIt) {
  const QString locked = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
  struct Case {
    bool reachable;
    QString bloqbanco;
    QString expectedStart;
  };
  // BLOQBANCO 'S' gives the full lock message with the locking user and their note. 'N' shows the
  // error text as it came. A query that throws falls back to the generic message.
  const Case cases[] = {
      {true, QStringLiteral("S"),
       QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação "
                      "será cancelada.\r\rUsuário responsável pelo bloqueio: ANA\rMensagem do usuário: backup\r\rErro:")},
      {true, QStringLiteral("N"), locked},
      {false, QString(), QStringLiteral("Ocorreram Problemas...\r") + locked},
  };
  for (const auto& c : cases) {
    Services s({{},
                [&](const QString& sql) -> DataPacket {
                  if (!c.reachable) throw DatabaseError(QStringLiteral("I/O error"));
                  EXPECT_EQ(sql, QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
                  DataPacket packet;
                  packet.fields = {{QStringLiteral("BLOQBANCO")}, {QStringLiteral("BLOQNOME")}, {QStringLiteral("BLOQMSG")}};
                  packet.rows = {{c.bloqbanco, QStringLiteral("ANA"), QStringLiteral("backup")}};
                  return packet;
                },
                {}});
    ScriptedPerson p;
    PersonScope scope(p);
    TrataErro(locked);
    ASSERT_EQ(p.shown().size(), 1);
    EXPECT_TRUE(p.shown()[0].text.startsWith(c.expectedStart)) << p.shown()[0].text.toStdString();
  }
}

TEST(TrataErro, DiscountDetailKeyAsksTheParameters) {
  const QString text = QStringLiteral(
      "violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" on table \"DESCON_DETALHE\"\n"
      "Problematic key value is (\"_RECEIT_DESCON_DETALHE\" = 1, \"_DESCSUB\" = 2, \"_SUBORD\" = 3)");
  // The receivables parameter answers N in one run and S in the other; the other parameter query
  // is answered with "S " (trailing space) in both runs.
  for (const char16_t* receita : {u"N", u"S"}) {
    QStringList asked;
    Services s({{},
                [&](const QString& sql) {
                  asked << sql;
                  DataPacket packet;
                  packet.fields = {{QStringLiteral("VALOR")}};
                  // The fake tells the two parameter queries apart by whether the SQL names
                  // RECEITA_DETALHE.
                  packet.rows = {{sql.contains(QStringLiteral("RECEITA_DETALHE")) ? QString::fromUtf16(receita)
                                                                                   : QStringLiteral("S ")}};
                  return packet;
                },
                {}});
    ScriptedPerson p;
    PersonScope scope(p);
    TrataErro(text);
    // Both parameters are always asked, and the second query is the one for CTA_PAG_DESCO.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].contains(QStringLiteral("A.parametro = 'CTA_PAG_DESCO' ")));
    ASSERT_EQ(p.shown().size(), 1);
    // With N the detail-key Warning appears and ends with the raw error; with S the handler falls
    // back to the generic message.
    if (QString::fromUtf16(receita) == QStringLiteral("N")) {
      EXPECT_EQ(p.shown()[0].icon, MessageIcon::Warning);
      EXPECT_TRUE(p.shown()[0].text.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
      EXPECT_TRUE(p.shown()[0].text.endsWith(text));
    } else {
      EXPECT_EQ(p.shown()[0].text, QStringLiteral("Ocorreram Problemas...\r") + text);
    }
  }
}

// Without services of its own, the handler works on the main data module: it reopens the
// module's connection and reads the company row through a connection of its own.
TEST(AppException, WorksOnTheMainDataModuleByDefault) {
  // A real installation and Tdm with no setErrorServices call, so the handlers must use this
  // module by default.
  Installation inst;
  ScriptedPerson p;
  PersonScope scope(p);
  Tdm module;
  module.DataModuleCreate();
  // Locks the database with a name and a note for TrataErro to read back later.
  module.Conexao.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'BETO', BLOQMSG = 'fechamento'"));

  // The connection is dropped first, so handling the network error has something to reopen.
  module.Conexao.disconnect();
  AppException(std::make_exception_ptr(DatabaseError(QStringLiteral("Unable to complete network request to host \"x\"."))));
  EXPECT_TRUE(module.Conexao.connected());

  TrataErro(QStringLiteral("Operação não permitida, banco de dados bloqueado!"));
  // The connection-failure message comes first, then the lock message naming who locked the
  // database and why.
  ASSERT_EQ(p.shown().size(), 2);
  EXPECT_TRUE(p.shown()[1].text.contains(QStringLiteral("Usuário responsável pelo bloqueio: BETO\rMensagem do usuário: "
                                                        "fechamento")))
      << p.shown()[1].text.toStdString();
}

// The hooks handed to core/database: locating the configuration installs the handler, and
// a register save the database refuses is explained by the translator.
TEST(AppException, DatabaseHooksInstallTheHandlerAndTranslateRefusedSaves) {
  Installation inst;
  ScriptedPerson p;
  PersonScope scope(p);
  // Registering the hooks does not install the handler; only locating the configuration through
  // LocalizaIni does.
  installDatabaseErrorHooks();
  // Clears both hooks when the test ends, so later tests do not inherit them.
  struct Forget {
    ~Forget() {
      setInstallOnLocate({});
      setRefusedSaveTranslator({});
    }
  } forget;
  LocalizaIni(QStringLiteral("DORV.INI"));
  EXPECT_TRUE(tratadorExcecaoInstalado());

  Tdm module;
  module.DataModuleCreate();
  // The stored code is read back instead of being assumed to be 0.
  module.Conexao.execute(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, 'ANA')"));
  const qint64 codigo = module.Conexao.select(QStringLiteral("SELECT CODIGO FROM VELTO_AGENTEPOLITICO")).rows[0][0].asInteger();
  // A gestor row that refers to the agent makes deleting the agent break the foreign key.
  module.Conexao.execute(
      QStringLiteral("INSERT INTO VELTO_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (0, %1, '01001')").arg(codigo));
  auto& ag = module.cdsAGENTE;
  ag.setParam(QStringLiteral("CODIGO"), Value(codigo), FieldType::Integer);
  ag.open();
  ag.remove();
  // applyUpdates returns 1 for the refused removal, and the translator shows the foreign-key
  // explanation exactly once.
  EXPECT_EQ(ag.applyUpdates(0), 1);
  ASSERT_EQ(p.shown().size(), 1);
  EXPECT_TRUE(p.shown()[0].text.contains(QStringLiteral("Erro de chave estrangeira:\nFK_VELTO_GESTOR_AGENTE")))
      << p.shown()[0].text.toStdString();
}

// A failed action as a screen shows it: the action named, then what the database's refusal
// means, in Portuguese and never in the engine's own words.
TEST(MostraErro, NamesTheActionAndTellsTheRefusalInPortuguese) {
  Installation inst;
  ScriptedPerson p;
  PersonScope scope(p);
  Tdm module;
  module.DataModuleCreate();
  // Runs SQL that the database must refuse and returns the text MensagemDeErro builds for it; a
  // statement that is accepted fails the test and yields an empty string.
  const auto recusa = [&module](const QString& sql) -> QString {
    try {
      module.Conexao.execute(sql);
    } catch (const DatabaseError& e) {
      return MensagemDeErro(QStringLiteral("salvar o registro"), e);
    }
    ADD_FAILURE() << "the database accepted " << sql.toStdString();
    return {};
  };
  struct Caso {
    const char* sql;
    const char* motivo;
  };
  // A duplicate key, a missing parent, a null required column, an unknown table and an unknown
  // column each map to their own reason. The syntax error gets only a generic reason carrying the
  // engine's code.
  const Caso casos[] = {
      {"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'REPETIDA')", "O registro já existe."},
      {"INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (999, 1)",
       "Existem registros que dependem deste registro, ou ele depende de um registro que não existe."},
      {"INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (NULL, 'SEM CÓDIGO')",
       "Um campo de preenchimento obrigatório ficou vazio."},
      {"SELECT * FROM TABELA_QUE_NAO_HA", "A tabela \"TABELA_QUE_NAO_HA\" não foi encontrada no banco de dados."},
      {"SELECT COLUNA_QUE_NAO_HA FROM CADCLI", "O campo \"COLUNA_QUE_NAO_HA\" não foi encontrado no banco de dados."},
      {"SELEC 1 FROM CADCLI", "O banco de dados recusou a operação (código "},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sql);
    const QString texto = recusa(QString::fromUtf8(c.sql));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Não foi possível salvar o registro.\r\r") + QString::fromUtf8(c.motivo)))
        << texto.toStdString();
    // None of the engine's English words may appear in the text, whatever their case.
    for (const char* ingles : {"violation", "unknown", "Dynamic SQL", "validation error", "Token"})
      EXPECT_FALSE(texto.contains(QLatin1String(ingles), Qt::CaseInsensitive)) << texto.toStdString();
  }

  // A database exception of the books' own code is told in its own (Portuguese) words.
  module.Conexao.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S'"));
  // With BLOQBANCO 'S', the database's own exception refuses the insert, and its Portuguese text
  // becomes the reason.
  EXPECT_EQ(recusa(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, 'NOVO')")),
            QStringLiteral("Não foi possível salvar o registro.\r\rO banco de dados está bloqueado para manutenção."));
  // Unlocks again, so the module is back in its earlier state.
  module.Conexao.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'"));

  // The program's own errors are already Portuguese; a conversion names what was typed wrong.
  EXPECT_EQ(MensagemDeErro(QStringLiteral("gravar o arquivo"), Error(QStringLiteral("Disco cheio: \"X.XML\""))),
            QStringLiteral("Não foi possível gravar o arquivo.\r\rDisco cheio: \"X.XML\""));
  // A ConvertError's English text is replaced by a fixed phrase instead of being passed on.
  EXPECT_EQ(MensagemDeErro(QStringLiteral("filtrar"), ConvertError(QStringLiteral("'x' is not a valid date"))),
            QStringLiteral("Não foi possível filtrar.\r\rData ou número inválido."));

  // MostraErro shows the message with the caption it is given and an Error icon.
  MostraErro(QStringLiteral("excluir"), Error(QStringLiteral("Motivo.")), QStringLiteral("Atenção"));
  ASSERT_EQ(p.shown().size(), 1);
  EXPECT_EQ(p.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_EQ(p.shown()[0].icon, MessageIcon::Error);
}
