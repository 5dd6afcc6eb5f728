/*
 * Checks that each register entry of the main window is enabled and opens its screen. The first
 * table covers entries that open a TFM9. A hook set with onNextModal runs while that screen is
 * modal. It records the title label, the visible tabs and how many dimmed backgrounds are in use,
 * then rejects the screen so trigger() returns. The second table covers entries that may be
 * actions or tool buttons and open any QDialog. For those the test checks the window title and one
 * dimmed background.
 */
#include "app/navigation.h"
#include "app/principal_pe.h"
#include "app/screens.h"
#include "core/dialogs/dimmed_background.h"
#include "register_fixture.h"
#include "registers/ui/fm9.h"
#include "support/modal.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace murav {
namespace {

// The main window's entries that open the registers: enabled, and each opens its screen set
// up for it, over the dimmed background or without it as the entry says.
TEST(RegisterEntries, EachEntryOpensItsScreen) {
  // Declared first so that, by C++ destruction order, it outlives the registry and the window
  // built after it.
  testing::RegisterTest t;
  ScreenRegistry telas;
  registraTelas(telas);
  TFrmPrincipalPE2018 janela(telas, {QStringLiteral("ok"), QStringLiteral("maria")});
  janela.show();

  // entrada is the QAction's object name, titulo the expected pNome text with its leading spaces,
  // aba the object name of the only tab left visible, fundos the dimmed backgrounds expected while
  // the screen is open.
  const struct {
    const char* entrada;
    const char* titulo;
    const char* aba;
    // 1 means the screen opens over the dimmed background and 0 without it; only the deductions
    // entry expects 0.
    int fundos;
  } casos[] = {
      {"RelacionamentodasReceitasExtra1", "   Relacionamento da Receita Extra", "tReceita", 1},
      {"RelacionamentodasDespesasExtra1", "   Relacionamento da Despesa Extra", "tDespesa", 1},
      {"RelacionamentodasReceitasdeDeduo2", "   Relacionamento das Receitas de Deduções", "tabDeducao", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    auto* entrada = janela.findChild<QAction*>(QString::fromLatin1(c.entrada));
    ASSERT_NE(entrada, nullptr);
    EXPECT_TRUE(entrada->isEnabled());
    QString titulo;
    QStringList abas;
    // Starts at -1 so that, if the hook never runs, the check fails against both 0 and 1.
    int fundos = -1;
    // Set before trigger() because the screen is modal. Its state can only be read from inside the
    // hook, and reject() is what lets trigger() return.
    testing::onNextModal<TFM9>([&](TFM9* tela) {
      titulo = tela->pNome->text();
      // Hidden tabs are skipped, so the list must hold exactly the one tab named in the case.
      for (int i = 0; i < tela->PageControl1->count(); ++i)
        if (tela->PageControl1->isTabVisible(i)) abas << tela->PageControl1->widget(i)->objectName();
      fundos = dimmedBackgroundsInUse();
      tela->reject();
    });
    entrada->trigger();
    EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(abas, QStringList{QString::fromLatin1(c.aba)});
    EXPECT_EQ(fundos, c.fundos);
  }

  // The other registers: their window, over the dimmed background.
  const struct {
    const char* entrada;
    const char* janela;
  } outros[] = {
      {"EntidadesDORVparaUnidadeJurisdicionadadoSagres1", "Relacionamento das Entidades Contábeis (DORV - SAGRES)"},
      {"ColetordoSAGRES1", "Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"},
      {"spAgentes", "Cadastro de Agente Político"},
      {"spUnidadeOrc", "Cadastro de Gestores por Unidade Orçamentária "},
      {"spOrdenadores", "Cadastro de Ordenador de Despesa"},
      {"SpeedButton1", "Cadastro do Técnico Responsável pelo Envio"},
      {"spContrPrev", "Cadastro de Contribuição Previdenciaria Patronal e  Segurado"},
      {"MenuItem3", "Acerta Informações Gerais para Importação"},
      {"AcertarEnviodasContasCorrentes1", "Acerta Conta Corrente para Exportar para o  SAGRES"},
      {"AcertarRefernciadeEnviodoFornecedor1", "Acerta de Forncedores para o  SAGRES"},
      {"RelatrioparaLocalizarUnidadesOramentriascomEntidadesDiferentes2",
       "Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes"},
  };
  for (const auto& c : outros) {
    SCOPED_TRACE(c.entrada);
    // Menu items and the group bar's buttons alike.
    QAction* entrada = janela.findChild<QAction*>(QString::fromLatin1(c.entrada));
    // Both lookups are made because an entry is either a menu action or a group bar button; at
    // most one of them is expected to be found.
    QToolButton* botao = janela.findChild<QToolButton*>(QString::fromLatin1(c.entrada));
    ASSERT_TRUE(entrada || botao);
    EXPECT_TRUE(entrada ? entrada->isEnabled() : botao->isEnabled());
    QString titulo;
    int fundos = -1;
    // The predicate accepts any QDialog, since these entries open windows of different classes.
    testing::onNextModal([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                         [&](QWidget* tela) {
                           titulo = tela->windowTitle();
                           fundos = dimmedBackgroundsInUse();
                           static_cast<QDialog*>(tela)->reject();
                         });
    // An action is triggered and a button is clicked, whichever of the two was found.
    entrada ? entrada->trigger() : botao->click();
    EXPECT_EQ(titulo, QString::fromUtf8(c.janela));
    EXPECT_EQ(fundos, 1);
  }
  // Expects no hook left pending once every entry has been exercised.
  EXPECT_EQ(testing::dropPendingModals(), 0);
}

}  // namespace
}  // namespace murav
