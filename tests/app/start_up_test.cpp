/*
 * Tests Programa's start-up sequence: the order in which it creates the data modules, checks the
 * database's script version, builds the main window and installs the exception handler, and what
 * each kind of failure leaves behind. Programa takes the arguments, a ScreenRegistry and an
 * optional callback that gets each step's name; the tests collect those names to check the order.
 * inicia() returns false when the version gate refuses or its query fails, and it throws
 * program::EndedNow when a database file is missing. The globals dm, DMImg, dmBase, dmNewLog,
 * dmLicon and FrmPrincipalPE2018 are set during start-up and are all null again once the Programa
 * is destroyed.
 */
#include "app/dm_img.h"
#include "app/dm_licon.h"
#include "app/principal_pe.h"
#include "app/program_start.h"
#include "app_fixture.h"
#include "core/base/app_exception.h"
#include "core/base/audit_log.h"
#include "core/base/base_data_module.h"
#include "core/program/program.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/main_window.h"
#include "platform/db/connection.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::testing;

namespace {

// The same launch arguments as the showing tests: "ok" first, then the user's name.
const QStringList kFromMainModule{QStringLiteral("ok"), QStringLiteral("maria")};

// Builds the exact gate text for a database at script `current`, with \r separators. For example,
// "14058" gives "...é 14058.\r...", and an empty current gives "...é .\r...".
QString gateMessage(const QString& current) {
  return QStringLiteral("Para utilizar essa versão do Gerador TCE! É necessário ATUALIZAR O TABDEF no mínimo para o "
                        "script 14059 !\rO script atual do seu banco de dados é ") +
         current + QStringLiteral(".\rO módulo será finalizado!");
}

}  // namespace

TEST(StartUp, ModulesThenTheGateThenTheWindowAndTheHandler) {
  AppTest t;
  ScreenRegistry telas;
  QStringList steps;
  {
    // A step's name is reported before the step runs: in the missing-database test the list holds
    // "Tdm" even though that step throws.
    Programa programa(kFromMainModule, telas, [&steps](QStringView s) { steps << s.toString(); });
    ASSERT_TRUE(programa.inicia());
    // The modules come first, then the version check, then the window, and the exception handler
    // last.
    EXPECT_EQ(steps, (QStringList{"Tdm", "TDMImg", "TdmBase", "TdmNewLog", "TdmLicon", "VerificaVersaoBanco",
                                  "TFrmPrincipalPE2018", "TfrmAppException"}));
    EXPECT_TRUE(dm && dm->Conexao.connected());
    EXPECT_TRUE(DMImg && DMImg->lista(QStringLiteral("iconlist")));
    EXPECT_TRUE(dmBase && dmNewLog && dmLicon);
    ASSERT_TRUE(programa.janela());
    // The window global, mainWindow() and janela() must be the same object, so code that reaches
    // the window by any of them sees one instance.
    EXPECT_EQ(FrmPrincipalPE2018, programa.janela());
    EXPECT_EQ(mainWindow(), programa.janela());
    EXPECT_TRUE(tratadorExcecaoInstalado());
    EXPECT_TRUE(t.person.shown().isEmpty());
  }
  // The program's end lets everything go.
  EXPECT_FALSE(dm || DMImg || dmBase || dmNewLog || dmLicon || FrmPrincipalPE2018 || mainWindow());
}

TEST(StartUp, VersionGate) {
  struct Case {
    const char* versao;  // the VERSAO rows after the start-up row is deleted; nullptr: none
    bool runs;
    QString current;
  };
  // 14058 is one script short of the minimum and is refused with its number in the text. 14059 is
  // just enough. An empty VERSAO table is refused with an empty number in the text.
  const Case cases[] = {
      {"14058", false, QStringLiteral("14058")},
      {"14059", true, {}},
      {nullptr, false, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.versao ? c.versao : "empty");
    AppTest t;
    // Every VERSAO row goes, so the case's single row, or no row at all, is all the gate can read.
    t.books.run(QStringLiteral("DELETE FROM VERSAO"));
    if (c.versao) t.books.run(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (%1)").arg(c.versao));
    ScreenRegistry telas;
    Programa programa(kFromMainModule, telas);
    EXPECT_EQ(programa.inicia(), c.runs);
    EXPECT_EQ(programa.janela() != nullptr, c.runs);
    // A refused start leaves the main connection closed, though dm itself still exists.
    EXPECT_EQ(dm->Conexao.connected(), c.runs);
    if (c.runs) {
      EXPECT_TRUE(t.person.shown().isEmpty());
    } else {
      ASSERT_EQ(t.person.shown().size(), 1);
      EXPECT_EQ(t.person.shown()[0].caption, QStringLiteral("Atenção"));
      EXPECT_EQ(t.person.shown()[0].icon, MessageIcon::Information);
      EXPECT_EQ(t.person.shown()[0].text, gateMessage(c.current));
      // A refused start still gives an exit code through executa(): 1.
      EXPECT_EQ(programa.executa(), 1);
    }
  }
}

TEST(StartUp, AVersionQueryThatFailsIsShownAndTheProgramDoesNotRun) {
  AppTest t;
  {
    // The database's owner may drop a table; the program's user may not.
    db::Connection owner({t.inst.accountingDatabase(), QStringLiteral("SYSDBA"), {}, {}});
    owner.executeDirect(QStringLiteral("DROP TABLE VERSAO"));
  }
  ScreenRegistry telas;
  Programa programa(kFromMainModule, telas);
  // The version query fails on the dropped table, so inicia() returns false just as a refused gate
  // does, but the messages are structure errors instead of the gate text.
  EXPECT_FALSE(programa.inicia());
  EXPECT_EQ(programa.janela(), nullptr);
  EXPECT_FALSE(dm->Conexao.connected());
  // The company record reads the table too, while the main module loads; each failure
  // names the missing table.
  ASSERT_FALSE(t.person.shown().isEmpty());
  for (const ScriptedPerson::Shown& m : t.person.shown()) {
    EXPECT_EQ(m.caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(m.text.contains(QStringLiteral("\"VERSAO\""))) << m.text.toStdString();
  }
}

TEST(StartUp, MissingDatabasesEndTheProgramBeforeAnyWindow) {
  struct Case {
    const char* name;
    QString file;  // relative to the installation's root
    QString text;
  };
  const Case cases[] = {
      {"current year", QStringLiteral("ARQ2024/DORV2024.FDB"),
       QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.")},
      {"rules", QStringLiteral("TABDEF/TCE_PCASP.FDB"),
       QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own installation because it deletes a database file; AppTest is not used
    // here.
    Installation inst;
    // The removal must succeed, or the case would start with every database in place.
    ASSERT_TRUE(QFile::remove(inst.root() + u'/' + c.file));
    ScriptedPerson person;
    PersonScope scope(person);
    ProgramEnds ends;
    ScreenRegistry telas;
    QStringList steps;
    {
      Programa programa(kFromMainModule, telas, [&steps](QStringView s) { steps << s.toString(); });
      // The missing file is found while the main module is created, and the exception ends
      // start-up at once, so no later step runs and no window exists.
      EXPECT_THROW(programa.inicia(), program::EndedNow);
      EXPECT_EQ(programa.janela(), nullptr);
    }
    EXPECT_EQ(steps, QStringList{QStringLiteral("Tdm")});
    // The main module global is null once the Programa is gone.
    EXPECT_EQ(dm, nullptr);
    ASSERT_EQ(person.shown().size(), 1);
    EXPECT_EQ(person.shown()[0].caption, QStringLiteral("Erro na Base de Dados"));
    // Only the rules database's message names the missing file; the current year's message does
    // not.
    EXPECT_EQ(person.shown()[0].text, c.text);
  }
}

TEST(StartUp, AnErrorWhileTheMainModuleLoadsIsShownAndTheStartUpGoesOn) {
  AppTest t;
  // The rules engine refuses a company table with more than one row.
  t.books.run(QStringLiteral("INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER, EST, CGC) VALUES (1, 'OUTRA', '2024', 'PB', "
                             "'1')"));
  ScreenRegistry telas;
  QStringList steps;
  Programa programa(kFromMainModule, telas, [&steps](QStringView s) { steps << s.toString(); });
  // The error inside the main module does not stop start-up: all eight steps still run and
  // inicia() succeeds.
  ASSERT_TRUE(programa.inicia());
  EXPECT_EQ(steps.size(), 8);
  // The rules object stays unset after its constructor's error.
  EXPECT_FALSE(dm->PCASP_OBJ);
  ASSERT_EQ(t.person.shown().size(), 1);
  EXPECT_TRUE(t.person.shown()[0].text.contains(
      QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!")));
}

TEST(StartUp, OnlyTheMainModuleMayStartTheProgram) {
  struct Case {
    QStringList arguments;
    QString user;
  };
  // No arguments, "OK" in upper case, "ok " with a trailing space, and "ok" in second place are
  // all refused. The user panel still shows the second argument, whatever the first one was.
  const Case cases[] = {
      {{}, {}},
      {{QStringLiteral("OK"), QStringLiteral("maria")}, QStringLiteral("maria")},
      {{QStringLiteral("ok ")}, {}},
      {{QStringLiteral("maria"), QStringLiteral("ok")}, QStringLiteral("ok")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u'|').toStdString());
    AppTest t;
    addOlderLayoutRows(t.books);
    ScreenRegistry telas;
    Programa programa(c.arguments, telas);
    // Even a refused launch lets inicia() succeed and build the window; the refusal shows one
    // Error message and requests the program's end.
    ASSERT_TRUE(programa.inicia());
    ASSERT_EQ(t.person.shown().size(), 1);
    EXPECT_EQ(t.person.shown()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(t.person.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(t.person.shown()[0].text, QStringLiteral("Este programa só pode ser executado pelo Módulo Principal !"));
    EXPECT_TRUE(program::endRequested());
    EXPECT_EQ(programa.janela()->painel(TFrmPrincipalPE2018::PainelUsuario), c.user);

    // The program ends without showing its window, so the showing's statements never run.
    EXPECT_EQ(programa.executa(), 1);
    EXPECT_FALSE(programa.janela()->isVisible());
    EXPECT_EQ(programa.janela()->painel(TFrmPrincipalPE2018::PainelExercicio), QString());
    // Both older-layout values are untouched, which shows that the fixes belong to the first
    // showing and not to start-up.
    EXPECT_EQ(t.books.count(QStringLiteral("VELTO_ORDENADOR WHERE UNIDADE = ''")), 1);
    EXPECT_EQ(t.books.text(QStringLiteral("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 1")),
              QStringLiteral("3.3.90.30"));
  }
}
