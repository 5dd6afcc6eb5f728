/*
 * Exercises the funding-source screen, its data object and the module-parameter dialogs through
 * the real widgets on a RegisterTest fixture, which supplies a database (books), a log of messages
 * shown to the user (person) and installation folders. A test opens a dialog with mostra and
 * queues any nested picker's answers with onNextModal before the key or call that opens it. It
 * then checks the logged messages, the table rows or the INI file contents. A second dialog is
 * often opened afterwards to show that the saved value is read back.
 */
#include "register_fixture.h"
#include "core/database/court_tables.h"
#include "registers/fontes_recurso.h"
#include "registers/parametros_modulo.h"
#include "registers/ui/fonte.h"
#include "registers/ui/lfonte.h"
#include "registers/ui/parametros.h"
#include "support/modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace murav {
namespace {

using testing::RegisterTest;

// A failed ASSERT here returns only from this helper, as gtest does in void functions, so the
// calling test keeps running.
void mostra(QDialog& d) {
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

// A file that cannot be opened reads as an empty array, so a missing INI makes the later
// startsWith check pass trivially.
QByteArray conteudo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- funding sources

class FontesTest : public ::testing::Test {
 protected:
  // Source 0100 starts with no court code and 0211 with '05', so a test can tell the code it
  // assigned from a row that must stay untouched.
  void SetUp() override {
    t_.books.run(QStringList{
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO) VALUES ('0100', 'RECURSOS ORDINÁRIOS', 'R')",
        "INSERT INTO FONCODIGO (FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOTCE) VALUES ('0211', 'FUNDEB 70%', 'V', '05')",
    });
  }
  // Any modal still pending when the test ends fails the test.
  void TearDown() override { EXPECT_EQ(testing::dropPendingModals(), 0); }
  // A NULL column comes back as an empty QString, which is what the "not before OK" check relies
  // on.
  QString tce(const char* fonte) {
    return t_.books.text(QStringLiteral("SELECT FONCODIGOTCE FROM FONCODIGO WHERE FONCODIGO = '%1'")
                             .arg(QString::fromLatin1(fonte)));
  }
  RegisterTest t_;
};

TEST_F(FontesTest, ScreenPicksASourceCodeSavesItAndShowsItReopened) {
  const QString tabela = caminhoTabela(TabelaTce::FonteRecurso);
  // The picker writes the court's table file itself, so the file must not exist before the test
  // begins.
  ASSERT_FALSE(QFile::exists(tabela));
  {
    TFFonte tela;
    mostra(tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("(DORV - SAGRES) Fonte de Recurso"));
    EXPECT_EQ(tela.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código do TCE"));
    EXPECT_EQ(tela.DBGrid1->model()->columnCount(), 3);
    tela.DBGrid1->setFocus();
    tela.DBGrid1->selectRow(0);
    QString rotulo;
    int linhas = 0;
    // The answer is queued before F2 is pressed, because the picker runs modally and holds the key
    // press until it closes.
    testing::onNextModal<TFLFonte>([&](TFLFonte* picker) {
      rotulo = picker->lblFONTE->text();
      linhas = picker->cdsXML.recordCount();
      picker->cdsXML.locate(u"CODIGO", Value(QStringLiteral("13")));
      picker->BitOK->click();
    });
    QTest::keyClick(tela.DBGrid1, Qt::Key_F2);
    EXPECT_EQ(rotulo, QStringLiteral("0100 - RECURSOS ORDINÁRIOS"));
    EXPECT_EQ(linhas, 23);  // the court's table, written from the program's list
    EXPECT_TRUE(QFile::exists(tabela));
    EXPECT_EQ(tce("0100"), QString());  // not before "&OK"
    tela.BitOK->click();
  }
  // The inner scope has ended and the screen is destroyed, so the one message logged is the one
  // from OK.
  ASSERT_EQ(t_.person.shown().size(), 1);
  EXPECT_EQ(t_.person.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_EQ(t_.person.shown()[0].text, QStringLiteral("Alteração Salva Com Sucesso!"));
  EXPECT_EQ(tce("0100"), QStringLiteral("13"));
  // Only the selected row changes: 0211 keeps its original code.
  EXPECT_EQ(tce("0211"), QStringLiteral("05"));

  TFFonte outra;
  mostra(outra);
  EXPECT_EQ(outra.DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("13"));
}

// The lock on the company row makes salva fail. The test then checks that the message was shown,
// nothing was written, the transaction was closed and the pending change was kept, so a second
// salva succeeds once the lock is lifted.
TEST_F(FontesTest, ARefusedSaveIsToldRolledBackAndKeptForCorrection) {
  registers::FontesRecurso f(t_.modulo.Conexao);
  f.abre();
  f.aplicaCodigo(QStringLiteral("13"));
  t_.books.run("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'MARIA'");
  EXPECT_FALSE(f.salva());
  ASSERT_EQ(t_.person.shown().size(), 1);
  EXPECT_TRUE(t_.person.shown()[0].text.contains(QStringLiteral("banco de dados bloqueado para manutenção")));
  EXPECT_EQ(tce("0100"), QString());
  EXPECT_FALSE(t_.modulo.Conexao.inTransaction());
  // One unsaved change is still pending, which is what lets the retry save it.
  EXPECT_EQ(f.cdsFonte.changeCount(), 1);

  t_.books.run("UPDATE CADCLI SET BLOQBANCO = 'N'");
  // The log is cleared so that only the retry's message is compared.
  t_.person.clear();
  EXPECT_TRUE(f.salva());
  EXPECT_EQ(t_.person.texts(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
  EXPECT_EQ(tce("0100"), QStringLiteral("13"));
}

TEST_F(FontesTest, APickOnAnEmptyListChangesNothing) {
  t_.books.run("DELETE FROM FONCODIGO");
  TFFonte tela;
  mostra(tela);
  testing::onNextModal<TFLFonte>([](TFLFonte* picker) { picker->BitOK->click(); });
  // pickFonte is called directly instead of through F2. With no rows, OK must leave no pending
  // change.
  tela.pickFonte();
  EXPECT_EQ(tela.dados().cdsFonte.changeCount(), 0);
}

// ---- module parameters

TEST(ModuleParameters, TheEditorPathIsKeptInTheConfigurationFile) {
  RegisterTest t;
  // The file is read before the save so the test can confirm that the new key only adds to the
  // installation's bytes.
  const QString ini = t.inst.programFolder() + QStringLiteral("/DORV.INI");
  const QByteArray antes = conteudo(ini);
  TfrmCaminhoNotas tela;
  mostra(tela);
  EXPECT_EQ(tela.edCaminho->text(), QString());
  tela.edCaminho->setText(QStringLiteral("/usr/bin/editor de texto"));
  tela.btnSalvar->click();
  EXPECT_EQ(t.person.texts(), QStringList{QStringLiteral("Parâmetro Salvo Com Sucesso!")});
  EXPECT_EQ(registers::caminhoEditor(), QStringLiteral("/usr/bin/editor de texto"));
  // The installation's own keys stay byte for byte.
  EXPECT_TRUE(conteudo(ini).startsWith(antes));

  TfrmCaminhoNotas outra;
  mostra(outra);
  EXPECT_EQ(outra.edCaminho->text(), QStringLiteral("/usr/bin/editor de texto"));
  // Saving an empty field clears the stored path.
  outra.edCaminho->clear();
  outra.btnSalvar->click();
  EXPECT_EQ(registers::caminhoEditor(), QString());
}

TEST(ModuleParameters, AnEditorPathThatCannotBeWrittenIsToldNotPraised) {
  RegisterTest t;
  // Characters the configuration file's Windows-1252 cannot hold: the path would name
  // another program.
  EXPECT_FALSE(registers::gravaCaminhoEditor(QStringLiteral("/opt/编辑器/bin/ed")));
  ASSERT_EQ(t.person.shown().size(), 1);
  EXPECT_EQ(t.person.shown()[0].caption, QStringLiteral("Erro"));
  EXPECT_TRUE(t.person.shown()[0].text.startsWith(QStringLiteral("Não foi possível salvar o parâmetro:\r")));
  // The failed write leaves no path stored.
  EXPECT_EQ(registers::caminhoEditor(), QString());
}

TEST(ModuleParameters, TheTransferParametersBelongToTheFiscalYear) {
  RegisterTest t;
  TFrmEnte tela;
  mostra(tela);
  EXPECT_EQ(tela.edEnte->text(), QString());
  EXPECT_FALSE(tela.chLicita->isChecked());
  // The bidding group starts hidden while the checkbox is unchecked.
  EXPECT_FALSE(tela.gbLicitacao->isVisible());
  tela.edEnte->setText(QStringLiteral("201002"));
  tela.edReceita->setText(QStringLiteral("10000076"));
  tela.edDespesa->setText(QStringLiteral("20000076"));
  tela.chLicita->setChecked(true);
  tela.btnSalvar->click();
  ASSERT_EQ(t.person.shown().size(), 1);
  EXPECT_EQ(t.person.shown()[0].caption, QStringLiteral("ATENÇÃO"));
  EXPECT_EQ(t.person.shown()[0].text, QStringLiteral("Parâmetro Salvo Com Sucesso!"));

  const QByteArray arquivo = conteudo(t.inst.yearFolder() + QStringLiteral("/MURAVPARAM.INI"));
  // The raw file is searched for each key=value line, and the checked box is stored as 1.
  for (const char* linha : {"ENTE_TRANS=201002", "CAM_REC_EXTRA=10000076", "CAM_DEP_EXTRA=20000076", "LICITACAO=1"})
    EXPECT_TRUE(arquivo.contains(linha)) << linha;

  TFrmEnte outra;
  mostra(outra);
  EXPECT_EQ(outra.edDespesa->text(), QStringLiteral("20000076"));
  EXPECT_TRUE(outra.chLicita->isChecked());
  outra.chLicita->setChecked(false);
  outra.btnSalvar->click();
  // The value is read back through leParametrosEnte rather than the file, to confirm that false is
  // stored.
  EXPECT_FALSE(registers::leParametrosEnte().licitacao);
}

TEST(ModuleParameters, TheCashAccountIsSavedOnTheCompanyRowOrRefusedWhole) {
  RegisterTest t;
  TFrmParamCaixa tela;
  mostra(tela);
  tela.edCaixa->setText(QStringLiteral("31110101"));
  tela.btnSalvar->click();
  EXPECT_EQ(t.person.texts(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
  EXPECT_EQ(t.books.text("SELECT VELTOCAIXA FROM CADCLI"), QStringLiteral("31110101"));

  // Refused by the database: told, rolled back, no success message.
  t.books.run("ALTER TABLE CADCLI ADD CONSTRAINT CHK_VELTOCAIXA_TESTE CHECK (VELTOCAIXA <> '99999999')");
  // The fresh dialog loads the saved account from the company row.
  TFrmParamCaixa outra;
  mostra(outra);
  EXPECT_EQ(outra.edCaixa->text(), QStringLiteral("31110101"));
  outra.edCaixa->setText(QStringLiteral("99999999"));
  t.person.clear();
  outra.btnSalvar->click();
  ASSERT_EQ(t.person.shown().size(), 1);
  EXPECT_TRUE(t.person.shown()[0].text.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
  // The rejected value leaves the earlier account in place, and no transaction is left open.
  EXPECT_EQ(t.books.text("SELECT VELTOCAIXA FROM CADCLI"), QStringLiteral("31110101"));
  EXPECT_FALSE(t.modulo.Conexao.inTransaction());
}

}  // namespace
}  // namespace murav
