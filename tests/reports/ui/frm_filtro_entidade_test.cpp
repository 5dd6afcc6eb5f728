/*
 * Tests drive the entity-filter dialog only through its widgets and public fields. SetUp creates
 * the data module and adds company 3. It sets the table alias to "d" and swaps the company lookup
 * for a counting stub that always picks company 3, then shows the dialog. Each test clicks the
 * mode radio buttons and the print button and reads back panel visibility, the dialog result,
 * FILTRO_RETORNO and the texts the scripted person received. Typing a code is simulated by setting
 * editempresa's text and calling saiDaEmpresa directly, which stands for leaving the field.
 */
#include "reports/annexes/ui/frm_filtro_entidade.h"

#include "core/database/main_data_module.h"
#include "support/installation.h"
#include "support/scripted_person.h"
#include "support/statement_log.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace murav::reports {
namespace {

class EntityFilterScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tdm_.DataModuleCreate();
    // Company 3 exists so that typing 3 resolves to its name without the lookup; any other code is
    // unknown.
    dm->Conexao.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'CAMARA DE TESTE', 2)"));
    // The alias prefixes the column in the returned clause, which is why the expected filter reads
    // "d.EMPRESA".
    tela.TABELA_ENT = QStringLiteral("d");
    // The stub counts its calls in pesquisas, so a test can tell whether leaving the field fell
    // back to the lookup.
    tela.pesquisaEmpresa = [this]() -> std::optional<std::pair<QString, QString>> {
      ++pesquisas;
      return std::pair{QStringLiteral("3"), QStringLiteral("CAMARA DE TESTE")};
    };
    // Showing the dialog is needed for the isVisible checks, because a child widget of a hidden
    // window reports itself as not visible.
    tela.show();
  }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson pessoa;
  // Members are built in declaration order, so pessoa exists before the scope that takes it.
  PersonScope escopo{pessoa};
  Tdm tdm_;
  TFrmFiltroEntidade tela;
  int pesquisas = 0;
};

TEST_F(EntityFilterScreenTest, OpensOnConsolidatedWithThePanelsHidden) {
  EXPECT_EQ(tela.objectName(), QStringLiteral("FrmFiltroEntidade"));
  EXPECT_TRUE(tela.rbConsolidado->isChecked());
  EXPECT_EQ(tela.rbEntidade->text(), QStringLiteral("Entidade   "));
  EXPECT_FALSE(tela.PAINELEMPRESA->isVisible());
  EXPECT_FALSE(tela.PAINELGRUPO->isVisible());
  EXPECT_FALSE(tela.windowFlags() & Qt::WindowCloseButtonHint);
  tela.reject();  // Esc does not close it
  EXPECT_TRUE(tela.isVisible());
  tela.btnimprimir->click();
  EXPECT_EQ(tela.result(), QDialog::Accepted);
  // Consolidated mode returns a single space, adding no condition to the caller's query.
  EXPECT_EQ(tela.FILTRO_RETORNO, QStringLiteral(" "));
}

TEST_F(EntityFilterScreenTest, TheModeShowsItsPanel) {
  tela.rbEntidade->click();
  EXPECT_TRUE(tela.PAINELEMPRESA->isVisible());
  EXPECT_FALSE(tela.PAINELGRUPO->isVisible());
  tela.rbGrupo->click();
  EXPECT_FALSE(tela.PAINELEMPRESA->isVisible());
  EXPECT_TRUE(tela.PAINELGRUPO->isVisible());
}

TEST_F(EntityFilterScreenTest, AnEntityWithoutCodeKeepsTheDialogOpenThenTheCodeGivesTheClause) {
  tela.rbEntidade->click();
  // Entity mode with an empty code is refused with a message, and the dialog stays up rather than
  // accepting.
  tela.btnimprimir->click();
  ASSERT_EQ(pessoa.texts(), QStringList{QStringLiteral("Empresa deve ser informada!")});
  EXPECT_TRUE(tela.isVisible());
  tela.editempresa->setText(QStringLiteral("3"));
  tela.saiDaEmpresa();
  EXPECT_EQ(tela.LABELEMPRESA->text(), QStringLiteral("CAMARA DE TESTE"));
  tela.btnimprimir->click();
  EXPECT_EQ(tela.result(), QDialog::Accepted);
  EXPECT_EQ(tela.FILTRO_RETORNO, QStringLiteral(" WHERE d.EMPRESA = 3 "));
}

TEST_F(EntityFilterScreenTest, LeavingTheCodeLooksItUpOrOpensTheLookupOrRefusesLetters) {
  tela.rbEntidade->click();
  tela.editempresa->setText(QStringLiteral("9"));
  tela.saiDaEmpresa();
  EXPECT_EQ(pesquisas, 1);  // unknown code: the lookup, whose choice fills both
  EXPECT_EQ(tela.editempresa->text(), QStringLiteral("3"));
  EXPECT_EQ(tela.LABELEMPRESA->text(), QStringLiteral("CAMARA DE TESTE"));
  // A code that cannot be one is told for what it is, and reaches no statement.
  for (const char* codigo : {"3;", "99999999999"}) {
    // A fresh log on each pass, so each check sees only the statements run for that one code.
    murav::testing::StatementLog log;
    tela.editempresa->setText(QString::fromUtf8(codigo));
    tela.saiDaEmpresa();
    EXPECT_FALSE(log.reached(QString::fromUtf8(codigo))) << codigo;
  }
  // Still one call: neither bad code reaches the lookup.
  EXPECT_EQ(pesquisas, 1);
  // A rejected code clears the name left by the earlier valid choice.
  EXPECT_TRUE(tela.LABELEMPRESA->text().isEmpty());
  // "3;" fails as not numeric; 99999999999 fails as too large, the limit being 2147483647, the
  // largest 32-bit signed int.
  EXPECT_EQ(pessoa.texts(),
            (QStringList{QStringLiteral("O Código da Entidade Contábil (3;) deve ser numérico!"),
                         QStringLiteral("O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é "
                                        "2147483647!")}));
}

}  // namespace
}  // namespace murav::reports
