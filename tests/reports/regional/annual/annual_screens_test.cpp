/*
 * Tests the three annual appendix screens (commitments, revenue and expense) by driving their
 * widgets directly, after each opener function builds its dialog. The fixture opens a screen with
 * 99 and no parent, shows it, and can check whether a wait notice is a visible top-level window.
 * Scripted persons answer the screens' messages: one records whether the notice was still visible
 * at each message, and another clicks the close button when the run yields to the event loop. The
 * tests cover the preset period and category mask, the remembered path, the workbook extension,
 * how a run ends on success or failure, the date check on focus out, and flag cells saved to the
 * database.
 */
#include "annual_fixture.h"

#include "core/dialogs/aguarde_vista.h"
#include "reports/regional/annual/ui/annual_screens.h"
#include "reports/regional/annual/ui/frm_anexo_anuais.h"
#include "support/file_bytes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

namespace murav::reports::regional {
namespace {

using testing::AnnualTest;

class AnnualScreensTest : public AnnualTest {
 protected:
  // Casts the opener's dialog with qobject_cast, so an opener that builds another screen type
  // gives null and fails the expectation. The unique_ptr owns the dialog, which is destroyed when
  // the test's variable goes out of scope.
  template <class Tela>
  std::unique_ptr<Tela> abre(QDialog* (*abridor)(int, QWidget*)) {
    std::unique_ptr<Tela> tela(qobject_cast<Tela*>(abridor(99, nullptr)));
    EXPECT_TRUE(tela);
    tela->show();
    return tela;
  }
  // Only a visible TfrmAguardeVista counts, so a notice that is hidden but not yet destroyed does
  // not make this true.
  static bool aguardeNaTela() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmAguardeVista*>(w) && w->isVisible()) return true;
    return false;
  }
  // This is a per-test folder that is removed with the fixture, so workbooks written by one test
  // are never seen by another.
  QTemporaryDir pasta;
};

TEST_F(AnnualScreensTest, EachOpenerGivesItsScreenPresetToTheFiscalYear) {
  const auto um = abre<TFRMANEXO_ANUAIS>(abreAnexoAnuais);
  EXPECT_EQ(um->windowTitle(), "FRMANEXO_ANUAIS");
  EXPECT_EQ(um->EvIni->text(), "01/01/2024");
  EXPECT_EQ(um->EvFim->text(), "31/12/2024");
  EXPECT_EQ(um->rd->checkedId(), int(TodosEmpenhos));
  EXPECT_EQ(um->categoria(), kCategoriaIntocada) << "the untouched mask reads with its points and blanks";
  um->editcategoria->setText(QStringLiteral("33"));
  // Typing "33" fills only the first two slots of the mask, and the rest keeps its points and
  // blanks.
  EXPECT_EQ(um->categoria(), "3.3.  .  .  ");

  const auto dois = abre<TFRMANEXO_ANUAIS_II>(abreAnexoAnuaisII);
  EXPECT_EQ(dois->PnTitulo->text(), "Relação da Receita");
  EXPECT_EQ(dois->EvFim->text(), "31/12/2024");
  EXPECT_EQ(dois->edCaminho->text(), "");
  const auto tres = abre<TFRMANEXO_ANUAIS_III>(abreAnexoAnuaisIII);
  EXPECT_EQ(tres->PnTitulo->text(), "Relação da Despesa");
  EXPECT_EQ(tres->DBGrid1->rowCount(), 3);

  // MURAV_TEST_SCREENSHOTS names a folder where the three screens are kept, to be looked at.
  const QString guarda = qEnvironmentVariable("MURAV_TEST_SCREENSHOTS");
  if (!guarda.isEmpty()) {
    um->grab().save(guarda + QStringLiteral("/anuais.png"));
    dois->grab().save(guarda + QStringLiteral("/anuais_ii.png"));
    tres->grab().save(guarda + QStringLiteral("/anuais_iii.png"));
  }
}

TEST_F(AnnualScreensTest, TheCommitmentsScreenRemembersThePathTypedAlsoWithoutARun) {
  {
    const auto tela = abre<TFRMANEXO_ANUAIS>(abreAnexoAnuais);
    EXPECT_EQ(tela->edCaminho->text(), "");
    tela->edCaminho->setText(QStringLiteral("/srv/planilhas/empenhos.xlsx"));
    // Closing without a run must still store the path. The enclosing block destroys this screen
    // before the next one opens, so the next one can only get the path from what was stored.
    tela->btnFechar->click();
  }
  const auto outra = abre<TFRMANEXO_ANUAIS>(abreAnexoAnuais);
  EXPECT_EQ(outra->edCaminho->text(), "/srv/planilhas/empenhos.xlsx");
  // The other two screens start empty.
  EXPECT_EQ(abre<TFRMANEXO_ANUAIS_III>(abreAnexoAnuaisIII)->edCaminho->text(), "");
}

TEST_F(AnnualScreensTest, TheChosenFileGetsTheWorkbookExtensionOnce) {
  const auto tela = abre<TFRMANEXO_ANUAIS_II>(abreAnexoAnuaisII);
  const struct {
    QString escolhido, caminho;
  } casos[] = {{"/a/receita", "/a/receita.xlsx"},
               {"/a/receita.xls", "/a/receita.xlsx"},
               {"/a/receita.xlsx", "/a/receita.xlsx"},
               {"", "/a/receita.xlsx"}};  // cancelled: the path stays
  for (const auto& c : casos) {
    // This replaces the file dialog. The lambda captures c by reference, which is valid because
    // the click happens within the same iteration.
    tela->escolheArquivo = [&] { return c.escolhido; };
    tela->btnAbrir->click();
    EXPECT_EQ(tela->edCaminho->text(), c.caminho) << c.escolhido.toStdString();
  }
}

// Remembers whether the wait notice was on the screen when each message showed.
class VeOAguarde : public murav::testing::ScriptedPerson {
 public:
  QList<bool> aguardeVisivel;
  // Visibility is sampled before the base class records the message, so the list says what was on
  // screen at the moment each message appeared.
  void show(const QString& caption, const QString& text, MessageIcon icon, bool owned) override {
    bool visivel = false;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TfrmAguardeVista*>(w) && w->isVisible()) visivel = true;
    aguardeVisivel << visivel;
    ScriptedPerson::show(caption, text, icon, owned);
  }
};

TEST_F(AnnualScreensTest, ARunWritesTheWorkbookAndClosesTheScreen) {
  VeOAguarde pessoa;
  const PersonScope escopo(pessoa);
  const auto tela = abre<TFRMANEXO_ANUAIS_III>(abreAnexoAnuaisIII);
  const QString caminho = pasta.filePath(QStringLiteral("despesa.xls"));
  tela->edCaminho->setText(caminho);
  tela->btnGerar->click();
  EXPECT_EQ(tela->result(), QDialog::Accepted);
  // The typed path ends in ".xls", so appending 'x' gives the name the run writes, for example
  // "despesa.xls" becomes "despesa.xlsx".
  EXPECT_EQ(tela->ultimaPlanilha, caminho + u'x');
  EXPECT_TRUE(QFile::exists(caminho + u'x'));
  EXPECT_EQ(pessoa.texts(), QStringList{QStringLiteral("Arquivo Criado com Sucesso:\n\n") + caminho + u'x'});
  EXPECT_EQ(pessoa.aguardeVisivel, QList<bool>{false}) << "the notice is gone before the message";
  EXPECT_FALSE(tela->aguarde());
  EXPECT_FALSE(aguardeNaTela());
}

TEST_F(AnnualScreensTest, TheWaitNoticeGoesAndTheButtonComesBackWhateverWayTheRunEnds) {
  const auto tela = abre<TFRMANEXO_ANUAIS>(abreAnexoAnuais);
  // A check that fails: its message, nothing written, the screen stays.
  tela->edCaminho->clear();
  tela->btnGerar->click();
  EXPECT_EQ(pessoa.texts(), QStringList{"Caminho do Arquivo não Informado ou Inválido."});
  tela->edCaminho->setText(pasta.filePath(QStringLiteral("a.xlsx")));
  tela->EvFim->clear();
  pessoa.clear();
  tela->btnGerar->click();
  EXPECT_EQ(pessoa.texts(), QStringList{"Data Final Inválida!"});
  EXPECT_TRUE(tela->isVisible());

  // A failure after the notice showed (a folder that does not exist): told, the notice gone.
  tela->EvFim->setText(QStringLiteral("31/12/2024"));
  tela->edCaminho->setText(pasta.filePath(QStringLiteral("falta/a.xlsx")));
  pessoa.clear();
  tela->btnGerar->click();
  // The ASSERT stops the test before first() could be called on an empty list.
  ASSERT_EQ(pessoa.texts().size(), 1);
  EXPECT_TRUE(pessoa.texts().first().contains(QStringLiteral("falta/a.xlsx"))) << pessoa.texts().first().toStdString();
  EXPECT_FALSE(tela->aguarde());
  EXPECT_FALSE(aguardeNaTela());
  EXPECT_TRUE(tela->btnGerar->isEnabled());
  EXPECT_TRUE(tela->isVisible());
}

// A person who presses "Fechar" while the screen lets the window system work.
class FechaDuranteAExecucao : public murav::testing::ScriptedPerson {
 public:
  QPushButton* fechar = nullptr;
  bool visivelDepois = false;
  // Only the first yield clicks "Fechar". Clearing fechar makes every later call do nothing, and
  // visivelDepois records the window's visibility right after that click.
  void processEvents() override {
    if (!fechar) return;
    fechar->click();
    visivelDepois = fechar->window()->isVisible();
    fechar = nullptr;
  }
};

TEST_F(AnnualScreensTest, TheScreenStaysWhileItsWorkbookIsWritten) {
  const auto tela = abre<TFRMANEXO_ANUAIS_II>(abreAnexoAnuaisII);
  FechaDuranteAExecucao impaciente;
  const PersonScope escopo(impaciente);
  impaciente.fechar = tela->btnFechar;
  tela->edCaminho->setText(pasta.filePath(QStringLiteral("receita.xlsx")));
  tela->btnGerar->click();
  // The close request made during the run did not hide the screen. The run still finished,
  // accepted the dialog and wrote the file.
  EXPECT_TRUE(impaciente.visivelDepois);
  EXPECT_EQ(tela->result(), QDialog::Accepted);
  EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("receita.xlsx"))));
}

TEST_F(AnnualScreensTest, LeavingTheEndDateBeforeTheStartIsTold) {
  const auto tela = abre<TFRMANEXO_ANUAIS_II>(abreAnexoAnuaisII);
  tela->EvIni->setText(QStringLiteral("01/07/2024"));
  tela->EvFim->setText(QStringLiteral("30/06/2024"));
  // The FocusOut event is sent straight to the field, so no real focus change is needed. The same
  // event object is sent again to the commitments screen below.
  QFocusEvent saida(QEvent::FocusOut);
  QApplication::sendEvent(tela->EvFim, &saida);
  EXPECT_EQ(pessoa.texts(), QStringList{"A Data Inicial não deve ser posterior a Data Final"});
  // The commitments screen does not check it.
  pessoa.clear();
  const auto um = abre<TFRMANEXO_ANUAIS>(abreAnexoAnuais);
  um->EvIni->setText(QStringLiteral("01/07/2024"));
  um->EvFim->setText(QStringLiteral("30/06/2024"));
  QApplication::sendEvent(um->EvFim, &saida);
  EXPECT_TRUE(pessoa.texts().isEmpty());
}

TEST_F(AnnualScreensTest, AClickOnAFlagCellSavesItAndShowsIt) {
  const auto tela = abre<TFRMANEXO_ANUAIS_III>(abreAnexoAnuaisIII);
  QStringList titulos;
  for (int c = 0; c < tela->DBGrid1->columnCount(); ++c) titulos << tela->DBGrid1->horizontalHeaderItem(c)->text();
  EXPECT_EQ(titulos, (QStringList{"INSS", "RPPS", "IRRF", "ISSQN", "FICHA", "Descrição da Ficha"}));
  const auto marcadas = [&](int linha) {
    QString r;
    // Columns 0 to 3 are the flag cells. Their state lives in Qt::UserRole as a bool and is
    // rendered here as S or N.
    for (int c = 0; c < 4; ++c) r += tela->DBGrid1->item(linha, c)->data(Qt::UserRole).toBool() ? u'S' : u'N';
    return r;
  };
  EXPECT_EQ(marcadas(1), "SNNN");  // ficha 51, social security
  // Clicking RPPS on a row whose INSS flag is set moves the mark, so "SNNN" becomes "NSNN".
  tela->DBGrid1CellClick(1, 1);   // its "RPPS" cell
  EXPECT_EQ(marcadas(1), "NSNN");
  // The RPPS heading is backed by the PREV column, so the saved row reads INSS "N" and PREV "S".
  const DataPacket banco = dm->Conexao.select(QStringLiteral("SELECT INSS, PREV FROM RECDIS WHERE FICHA = 51"));
  EXPECT_EQ(banco.rows.first().value(0).asString() + banco.rows.first().value(1).asString(), "NS");
  // Columns 4 and 5 hold the ficha number and its description, so clicking them changes neither
  // the flags nor the number.
  tela->DBGrid1CellClick(1, 4);  // the ficha's number: nothing
  tela->DBGrid1CellClick(1, 5);
  EXPECT_EQ(marcadas(1), "NSNN");
  EXPECT_EQ(tela->DBGrid1->item(1, 4)->text(), "51");
}

}  // namespace
}  // namespace murav::reports::regional
