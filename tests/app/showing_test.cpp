/*
 * Tests what the main window does when it is built and when it is first shown: the status-bar
 * panels it fills at creation, the panels it fills only once shown, and the one-time data fixes
 * that AcertaDadosNaAbertura applies. Each test starts an AppTest fixture. Its t.books runs SQL
 * against the test databases, and its t.person records every message shown instead of displaying
 * it. Programa gets the arguments kFromMainModule so that start-up accepts it, and inicia() must
 * succeed before janela() is used. The fix tests build a Tdm directly, call DataModuleCreate
 * before anything reads through it, and then check the tables through t.books.
 */
#include "app/principal_pe.h"
#include "app/program_start.h"
#include "app/showing_fixes.h"
#include "app_fixture.h"
#include "core/database/main_data_module.h"

#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::testing;

namespace {

// The start-up tests show that only an exact "ok" in first place is accepted as a launch by the
// main module; the second argument becomes the user panel's text.
const QStringList kFromMainModule{QStringLiteral("ok"), QStringLiteral("maria")};

}  // namespace

TEST(Showing, StatusBarPanels) {
  AppTest t;
  ScreenRegistry telas;
  Programa programa(kFromMainModule, telas);
  ASSERT_TRUE(programa.inicia());
  // inicia() returned true, so janela() is non-null here; the start-up tests show that the window
  // is released when programa goes.
  TFrmPrincipalPE2018& janela = *programa.janela();
  // Set when the window is created.
  EXPECT_EQ(janela.painel(TFrmPrincipalPE2018::PainelExercicio), QString());
  // The user panel shows the second program argument.
  EXPECT_EQ(janela.painel(TFrmPrincipalPE2018::PainelUsuario), QStringLiteral("maria"));
  EXPECT_EQ(janela.painel(TFrmPrincipalPE2018::PainelVersao), QStringLiteral("Versão : 1.0.0.0"));
  EXPECT_FALSE(janela.painel(TFrmPrincipalPE2018::PainelFabricante).isEmpty());

  // A register screen may have let the connection go: the showing connects again.
  dm->Conexao.disconnect();
  // The first showing reconnects and fills the exercise and entity panels; before it, the exercise
  // panel was still empty.
  janela.show();
  EXPECT_TRUE(dm->Conexao.connected());
  EXPECT_EQ(janela.painel(TFrmPrincipalPE2018::PainelExercicio), QStringLiteral("2024"));
  EXPECT_EQ(janela.painel(TFrmPrincipalPE2018::PainelEntidade),
            QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO"));

  // The loop below indexes this list by the panel constants and checks that x grows with the
  // index, so it relies on the five labels being found in panel order.
  const QList<QLabel*> paineis = janela.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(paineis.size(), 5);
  // Each as wide as drawn, or as its text needs where the drawn width would cut it (the
  // entity's name).
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(paineis[i]->width(), TFrmPrincipalPE2018::kLarguraPaineis[size_t(i)]);
    EXPECT_LE(paineis[i]->sizeHint().width(), paineis[i]->width()) << paineis[i]->text().toStdString();
    EXPECT_EQ(paineis[i]->alignment(), Qt::AlignCenter);
  }
  // The exercise panel's short text fits, so it keeps exactly the width of entry 0 of the drawn
  // widths and is not widened.
  EXPECT_EQ(paineis[TFrmPrincipalPE2018::PainelExercicio]->width(), TFrmPrincipalPE2018::kLarguraPaineis[0]);
  for (int i = 1; i < 5; ++i) EXPECT_GT(paineis[i]->x(), paineis[i - 1]->x());
  // No message reached the person during start-up or showing.
  EXPECT_TRUE(t.person.shown().isEmpty());
}

TEST(Showing, CompanyWithoutItsEntityLeavesThePanelsEmpty) {
  AppTest t;
  // Points the company record at code 99, which has no entity, so LeEmpresaAberta must return
  // empty exercise and entity fields instead of failing.
  t.books.run(QStringLiteral("UPDATE CADCLI SET EMPRESA = 99"));
  Tdm m;
  // The module has to be created before LeEmpresaAberta reads through it.
  m.DataModuleCreate();
  const EmpresaAberta empresa = LeEmpresaAberta(m);
  EXPECT_EQ(empresa.exercicio, QString());
  EXPECT_EQ(empresa.entidade, QString());
}

TEST(Showing, DataFixes) {
  // Fichas 1 and 2 of each table; a court code given to ficha 2 beforehand.
  struct Case {
    const char* name;
    const char* desdisCode;  // COD_TCE of expense ficha 2 (nullptr: null)
    const char* recdisCode;  // COD_TCE of revenue ficha 2
    bool desdisMoved, recdisMoved;
  };
  // Ficha 1 of each table holds its code in the older BALCO_TCE column, and each table is decided
  // on its own. The code moves into COD_TCE only when no row of that table already has a court
  // code, and an empty string counts as none. For example, the second case keeps DESDIS as it is
  // but still moves RECDIS.
  const Case cases[] = {
      {"no court code anywhere", nullptr, nullptr, true, true},
      {"an expense ficha has one", "3.1.90.11", nullptr, false, true},
      {"a revenue ficha has one", nullptr, "1.7.1.8", true, false},
      {"an empty code is no code", "", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppTest t;
    // After this, VELTO_ORDENADOR has one empty UNIDADE, and ficha 1 of DESDIS and of RECDIS holds
    // a code in BALCO_TCE, as the later assertions and the start-up tests show.
    addOlderLayoutRows(t.books);
    // RECDIS has only ficha 1 until now; ficha 2 gives it a second row to carry a court code, as
    // DESDIS already has.
    t.books.run(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA) VALUES (2, 1)"));
    const auto code = [](const char* v) { return v ? u'\'' + QString::fromLatin1(v) + u'\'' : QStringLiteral("NULL"); };
    t.books.run(QStringLiteral("UPDATE DESDIS SET COD_TCE = %1 WHERE FICHA = 2").arg(code(c.desdisCode)));
    t.books.run(QStringLiteral("UPDATE RECDIS SET COD_TCE = %1 WHERE FICHA = 2").arg(code(c.recdisCode)));
    Tdm m;
    m.DataModuleCreate();
    AcertaDadosNaAbertura(m);

    // The UNIDADE fix does not depend on the court codes, so it is checked the same way in every
    // case.
    EXPECT_EQ(t.books.count(QStringLiteral("VELTO_ORDENADOR WHERE UNIDADE = ''")), 0);
    EXPECT_EQ(t.books.count(QStringLiteral("VELTO_ORDENADOR WHERE UNIDADE IS NULL")), 1);
    EXPECT_EQ(t.books.text(QStringLiteral("SELECT UNIDADE FROM VELTO_ORDENADOR WHERE CODIGO = 2")),
              QStringLiteral("02001"));
    const auto ficha1 = [&t](const QString& table) {
      return t.books.text(QStringLiteral("SELECT COALESCE(COD_TCE, '-') || '|' || COALESCE(BALCO_TCE, '-') FROM ") +
                          table + QStringLiteral(" WHERE FICHA = 1"));
    };
    EXPECT_EQ(ficha1(QStringLiteral("DESDIS")),
              c.desdisMoved ? QStringLiteral("3.3.90.30|-") : QStringLiteral("-|3.3.90.30"));
    EXPECT_EQ(ficha1(QStringLiteral("RECDIS")), c.recdisMoved ? QStringLiteral("1.1.1.2|-") : QStringLiteral("-|1.1.1.2"));
    if (c.desdisMoved) {  // every row moves: ficha 2 had nothing to move and now has nothing
      // The move copies BALCO_TCE over COD_TCE on every row, so ficha 2's empty string in the last
      // case becomes null too, and ficha 1 is left as the only row with a code.
      EXPECT_EQ(t.books.count(QStringLiteral("DESDIS WHERE COD_TCE IS NOT NULL")), 1);
    }
  }
}

TEST(Showing, TheCodeMoveHappensOnlyOnce) {
  AppTest t;
  addOlderLayoutRows(t.books);
  Tdm m;
  m.DataModuleCreate();
  // The first call moves ficha 1's code into COD_TCE.
  AcertaDadosNaAbertura(m);
  // A court code of the older layout typed afterwards stays where it is.
  t.books.run(QStringLiteral("UPDATE DESDIS SET BALCO_TCE = '4.4.90.51' WHERE FICHA = 2"));
  // A second call must leave both columns alone: ficha 2 keeps its new BALCO_TCE, and ficha 1's
  // code stays in COD_TCE.
  AcertaDadosNaAbertura(m);
  EXPECT_EQ(t.books.text(QStringLiteral("SELECT BALCO_TCE FROM DESDIS WHERE FICHA = 2")), QStringLiteral("4.4.90.51"));
  EXPECT_EQ(t.books.text(QStringLiteral("SELECT COD_TCE FROM DESDIS WHERE FICHA = 1")), QStringLiteral("3.3.90.30"));
}

TEST(Showing, TheWindowAppliesTheFixesWhenItIsFirstShown) {
  AppTest t;
  addOlderLayoutRows(t.books);
  ScreenRegistry telas;
  Programa programa(kFromMainModule, telas);
  ASSERT_TRUE(programa.inicia());
  // inicia() builds the window but does not apply the fixes: the empty UNIDADE is still there.
  EXPECT_EQ(t.books.count(QStringLiteral("VELTO_ORDENADOR WHERE UNIDADE = ''")), 1);
  // The first show() applies the same fixes that AcertaDadosNaAbertura does, without any message.
  programa.janela()->show();
  EXPECT_EQ(t.books.count(QStringLiteral("VELTO_ORDENADOR WHERE UNIDADE = ''")), 0);
  EXPECT_EQ(t.books.text(QStringLiteral("SELECT COD_TCE FROM RECDIS WHERE FICHA = 1")), QStringLiteral("1.1.1.2"));
  EXPECT_TRUE(t.person.shown().isEmpty());
}
