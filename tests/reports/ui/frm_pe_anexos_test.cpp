/*
 * Tests the annex chooser and the option forms its rows hand work to. SetUp creates the chooser on
 * the heap and replaces mostraRelatorio with a hook that records the wait notice's caption while
 * printing. The hook throws when falhaAoMostrar is set, otherwise renders the report to a PDF in a
 * temporary folder and counts it. Rows are clicked through ListView1Click, and a row counts as
 * marked only when the chooser's choice records it as produced and its icon shows a visible pixel.
 * Rows that open other forms are tested by swapping the opener hooks for lambdas that capture the
 * PedidoAnexo; the form is then built directly from those values. TypesOfCreditDialogTest adds
 * entities and appropriations, gathers the printed lines and answers the real entity dialog
 * through onNextModal.
 */
#include "reports/annexes/ui/frm_pe_anexos.h"

#include "reports/annexes/ui/frm_anexo_i.h"
#include "reports/annexes/ui/frm_anexo_oficio.h"
#include "reports/annexes/ui/frm_anexo_xvii.h"
#include "reports/annexes/ui/frm_extrato.h"
#include "reports/annexes/ui/frm_filtro_entidade.h"

#include "app/navigation.h"
#include "app/screens.h"
#include "core/database/main_data_module.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "support/installation.h"
#include "support/modal.h"
#include "support/scripted_person.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace murav::reports {
namespace {

class AnnexScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
      tdm_.DataModuleCreate();
    // A QPointer becomes null if the widget is destroyed elsewhere, so the delete in TearDown is
    // then a no-op on null.
    tela = new TfrmPE_ANEXOS;
    tela->mostraRelatorio = [this](report::Report& r) {
      // The caption is read inside the hook because the notice exists only during printing;
      // afterwards aguarde() is null.
      aguardeDuranteImpressao = tela->aguarde() ? tela->aguarde()->legenda() : QString();
      // Throwing here stands for a failed print, letting tests check that the notice closes and
      // the row stays unmarked.
      if (falhaAoMostrar) throw Error(QStringLiteral("impressora desligada"));
      const QString pdf = pasta.filePath(QStringLiteral("r.pdf"));
      report::printToPdf({&r}, pdf);
      ++impressos;
    };
    tela->show();
  }
  void TearDown() override { delete tela.data(); }

  void clica(int linha) { tela->ListView1Click(linha); }
  // Both conditions are required, so a row recorded as produced but drawn without its mark still
  // counts as unmarked.
  bool marcada(int linha) const { return tela->escolha().produzido(linha) && shownMark(linha); }
  // The row shows the mark, not the empty picture of the rows still to print.
  bool shownMark(int linha) const {
    // The icon is drawn at 16x16; any pixel with non-zero alpha counts as the mark, since the
    // still-to-print picture is fully transparent.
    const QImage i = tela->ListView1->topLevelItem(linha)->icon(0).pixmap(16, 16).toImage();
    for (int y = 0; y < i.height(); ++y)
      for (int x = 0; x < i.width(); ++x)
        if (qAlpha(i.pixel(x, y)) > 0) return true;
    return false;
  }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson pessoa;
  PersonScope escopo{pessoa};
  Tdm tdm_;
  QTemporaryDir pasta;
  QPointer<TfrmPE_ANEXOS> tela;
  int impressos = 0;
  bool falhaAoMostrar = false;
  QString aguardeDuranteImpressao;
};

TEST_F(AnnexScreenTest, TheMainWindowEntryOpensTheChooser) {
  ScreenRegistry telas;
  registraTelas(telas);
  ASSERT_TRUE(telas.mdi(QStringLiteral("ANEXOS1")));
  // The unique_ptr owns the opened widget, so it is deleted when the test ends.
  std::unique_ptr<QWidget> aberta(telas.mdi(QStringLiteral("ANEXOS1"))());
  EXPECT_TRUE(qobject_cast<TfrmPE_ANEXOS*>(aberta.get()));
}

TEST_F(AnnexScreenTest, TheScreenShowsItsGroupsTextsAndAlternatingRows) {
  QStringList grupos;
  for (const QGroupBox* g : tela->findChildren<QGroupBox*>()) grupos << g->title();
  // The group titles are compared in the order findChildren returns them, including their spaces.
  EXPECT_EQ(grupos, (QStringList{QStringLiteral(" Mês de Referência "), QStringLiteral(" Filtra por Período "),
                                 QStringLiteral(" Selecione a Entidade")}));
  // The period's two dates are joined by "Até", in their group.
  const QList<QLabel*> rotulos = tela->findChildren<QLabel*>();
  const auto ate = std::find_if(rotulos.begin(), rotulos.end(), [](QLabel* l) { return l->text() == QStringLiteral("Até"); });
  ASSERT_NE(ate, rotulos.end());
  // Sharing the start date's parent puts "Até" inside the period group.
  EXPECT_EQ((*ate)->parentWidget(), tela->edtDataInicial->parentWidget());
  EXPECT_EQ(tela->cbEntidade->parentWidget(), tela->gbEntidade);
  // The entity group starts hidden; the bank-account row is what brings the entity list up.
  EXPECT_FALSE(tela->gbEntidade->isVisible());

  QTreeWidget* lista = tela->ListView1;
  EXPECT_EQ(lista->columnWidth(0), 180);
  EXPECT_EQ(lista->columnWidth(1), 600);
  // Even rows take the first colour and odd rows the second, in both columns.
  const QColor par(239, 239, 230), impar(247, 247, 239);
  for (int i = 0; i < lista->topLevelItemCount(); ++i)
    for (int c = 0; c < 2; ++c)
      EXPECT_EQ(lista->topLevelItem(i)->background(c).color(), i % 2 == 0 ? par : impar) << i << "/" << c;
}

TEST_F(AnnexScreenTest, AMonthFillsThePeriodAndARowPrintsUnderItsWaitNoticeAndIsMarked) {
  EXPECT_EQ(tela->ListView1->topLevelItemCount(), 30);
  EXPECT_FALSE(tela->cbEntidade->isVisible());
  // Index 2 is February; 2024 is a leap year, so the period ends on the 29th.
  tela->cbMesRef->setCurrentIndex(2);
  EXPECT_EQ(tela->edtDataInicial->text(), QStringLiteral("01/02/2024"));
  EXPECT_EQ(tela->edtDataFinal->text(), QStringLiteral("29/02/2024"));
  clica(1);
  EXPECT_EQ(impressos, 1);
  EXPECT_EQ(aguardeDuranteImpressao, QStringLiteral("Aguarde !!!"));
  EXPECT_EQ(tela->aguarde(), nullptr);
  EXPECT_TRUE(marcada(1));
  // Row 7 was never clicked, so printing row 1 marks only that row.
  EXPECT_FALSE(marcada(7));
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(AnnexScreenTest, AClickWithoutAPeriodSaysWhyAndMarksNothing) {
  // No month and no typed dates: the click is refused with an information message and nothing
  // prints.
  clica(1);
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_EQ(pessoa.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_EQ(pessoa.shown()[0].text, QStringLiteral("Especifique um Periodo ou Escolha o Mês de Referência!"));
  EXPECT_EQ(pessoa.shown()[0].icon, MessageIcon::Information);
  EXPECT_FALSE(marcada(1));
  EXPECT_EQ(impressos, 0);
}

TEST_F(AnnexScreenTest, TheTypesOfCreditRowAsksForTheEntitiesThenPrints) {
  int perguntas = 0;
  // The stub stands for the entity question, counts how often it is asked and returns a fixed
  // clause.
  tela->pedeFiltroEntidade = [&perguntas] {
    ++perguntas;
    return QStringLiteral(" WHERE d.EMPRESA = 1 ");
  };
  clica(kLinhaTiposDeCredito);  // no month: refused before the question
  EXPECT_EQ(perguntas, 0);
  tela->cbMesRef->setCurrentIndex(3);
  // Cleared so the later emptiness check covers only the second click.
  pessoa.clear();
  clica(kLinhaTiposDeCredito);
  EXPECT_EQ(perguntas, 1);
  EXPECT_EQ(impressos, 1);
  EXPECT_TRUE(pessoa.shown().isEmpty());
  EXPECT_TRUE(marcada(kLinhaTiposDeCredito));
}

// The chooser's own entity dialog, answered as the person would. Two entities with one
// initial appropriation each, so the printed table tells which entities it covers.
class TypesOfCreditDialogTest : public AnnexScreenTest {
 protected:
  void SetUp() override {
    AnnexScreenTest::SetUp();
    // Entity 1 has 1000 budgeted; entity 4 has 200 budgeted with 100 committed. So entity 4 alone
    // prints 200,00 with 100,00 left, and all entities print 1.200,00 with 1.100,00 left.
    for (const char* s : {
             "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (4, 'FUNDO DE TESTE', 4)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA, CREDITO, BALCO) VALUES (1, 1, 1000, 'N', 'OR', '331900')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA, CREDITO, BALCO) VALUES (5, 4, 200, 'N', 'OR', '331900')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA) VALUES (4, 4, 5, '2024-03-01', 100, 0)",
         })
      dm->Conexao.execute(QString::fromUtf8(s));
    // Collects each printed page's lines into linhas instead of writing a PDF, so the figures can
    // be read back.
    tela->mostraRelatorio = [this](report::Report& r) {
      for (const QString& p : report::test::printedPages({&r})) linhas << report::test::lines(p);
      ++impressos;
    };
    // March is chosen up front so the month check passes and the click reaches the entity dialog.
    tela->cbMesRef->setCurrentIndex(3);
    pessoa.clear();
  }
  void TearDown() override {
    // Fails the test if any scripted modal handler is still pending, meaning the dialog it
    // expected never opened.
    EXPECT_EQ(murav::testing::dropPendingModals(), 0);
    AnnexScreenTest::TearDown();
  }
  // Returns the first printed line that starts with "Inicial ", or an empty string when none
  // printed.
  QString inicial() const {
    for (const QString& l : linhas) {
      if (l.startsWith(QStringLiteral("Inicial "))) return l;
    }
    return {};
  }
  // Sends the key press straight to the widget, whatever holds focus.
  static void tecla(QWidget* w, Qt::Key k) {
    QKeyEvent evento(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &evento);
  }

  QStringList linhas;
};

TEST_F(TypesOfCreditDialogTest, TheChosenEntityReachesThePrintedAnnex) {
  bool abertoComAlias = false;
  // The handler runs when the dialog opens modally inside clica, acting for the person before the
  // click returns.
  murav::testing::onNextModal<TFrmFiltroEntidade>([&](TFrmFiltroEntidade* d) {
    // Confirms the chooser passed alias "d" and opened the dialog in consolidated mode.
    abertoComAlias = d->TABELA_ENT == QStringLiteral("d") && d->rbConsolidado->isChecked();
    d->rbEntidade->click();
    d->editempresa->setText(QStringLiteral("4"));
    d->saiDaEmpresa();
    EXPECT_EQ(d->LABELEMPRESA->text(), QStringLiteral("FUNDO DE TESTE"));
    d->btnimprimir->click();
  });
  clica(kLinhaTiposDeCredito);
  EXPECT_TRUE(abertoComAlias);
  EXPECT_EQ(impressos, 1);
  // Only entity 4's 200 budgeted and 100 committed appear, so the clause reached the report.
  EXPECT_EQ(inicial(), QStringLiteral("Inicial 200,00 200,00 100,00 0,00 0,00 100,00"));
  EXPECT_TRUE(pessoa.shown().isEmpty());
  EXPECT_TRUE(marcada(kLinhaTiposDeCredito));
  EXPECT_TRUE(tela->findChildren<TFrmFiltroEntidade*>().isEmpty());  // freed after the report
}

// The dialog has no way out but its button: Esc and the window's close leave it open and
// print nothing; the button then prints what is chosen, here every entity.
TEST_F(TypesOfCreditDialogTest, EscapeAndCloseDoNotDismissTheDialogNorPrint) {
  int impressosComADialogAberta = -1;
  bool continuaAberta = false;
  murav::testing::onNextModal<TFrmFiltroEntidade>([&](TFrmFiltroEntidade* d) {
    // Escape, then close(), then an event flush, covering both ways a person might try to leave.
    tecla(d, Qt::Key_Escape);
    d->close();
    QApplication::processEvents();
    // The dialog must still be visible and still the active modal window, not merely hidden behind
    // the chooser.
    continuaAberta = d->isVisible() && QApplication::activeModalWidget() == d;
    // A snapshot taken before the button, proving that nothing printed while the dialog was being
    // dismissed.
    impressosComADialogAberta = impressos;
    d->btnimprimir->click();
  });
  clica(kLinhaTiposDeCredito);
  EXPECT_TRUE(continuaAberta);
  EXPECT_EQ(impressosComADialogAberta, 0);
  EXPECT_EQ(impressos, 1);
  // Without the entity choice, both entities add up: 1000 + 200 = 1.200,00, less 100 committed =
  // 1.100,00.
  EXPECT_EQ(inicial(), QStringLiteral("Inicial 1.200,00 1.200,00 100,00 0,00 0,00 1.100,00"));
  EXPECT_TRUE(marcada(kLinhaTiposDeCredito));
}

TEST_F(AnnexScreenTest, TheBankAccountRowShowsTheEntityListFirst) {
  tela->cbMesRef->setCurrentIndex(5);
  clica(kLinhaContasBancarias);
  // The bank-account row shows the entity list; clicking the separator row hides it again, and
  // both rows get marked.
  EXPECT_TRUE(tela->cbEntidade->isVisible());
  EXPECT_TRUE(marcada(kLinhaContasBancarias));
  clica(kLinhaSeparador);
  EXPECT_FALSE(tela->cbEntidade->isVisible());
  EXPECT_TRUE(marcada(kLinhaSeparador));
}

TEST_F(AnnexScreenTest, AFailedPrintClosesTheNoticeLeavesTheRowUnmarkedAndTheScreenUsable) {
  tela->cbMesRef->setCurrentIndex(3);
  falhaAoMostrar = true;
  clica(7);
  EXPECT_EQ(tela->aguarde(), nullptr);
  // No notice is left behind as a child of the chooser after the exception.
  EXPECT_TRUE(tela->findChildren<TFrmAguardeAnexo*>().isEmpty());
  EXPECT_FALSE(marcada(7));
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_TRUE(pessoa.shown()[0].text.contains(QStringLiteral("impressora desligada")));
  // With the failure cleared, the same row prints and gets marked, so the screen stayed usable.
  falhaAoMostrar = false;
  clica(7);
  EXPECT_EQ(impressos, 1);
  EXPECT_TRUE(marcada(7));
}

TEST_F(AnnexScreenTest, TheFinancialBalanceRowOpensItsOptionsWithThePeriodAndTheMonth) {
  PedidoAnexo recebido;
  // Captures the request in place of opening the options form, so its fields can be checked.
  tela->abreOpcoesDoAnexoI = [&recebido](const PedidoAnexo& p) { recebido = p; };
  tela->cbMesRef->setCurrentIndex(1);
  clica(0);
  EXPECT_EQ(recebido.linha, 0);
  // Dates reach the options form as dd.MM.yyyy strings, unlike the dd/MM/yyyy shown on screen.
  EXPECT_EQ(recebido.DTAINICIO, QStringLiteral("02.01.2024"));
  EXPECT_EQ(recebido.DTAFIM, QStringLiteral("31.01.2024"));
  EXPECT_EQ(recebido.FormTag, 1);
  EXPECT_TRUE(marcada(0));
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(AnnexScreenTest, TheExtraBudgetRevenueRowOpensItsOptionsWhichPrintTheChosenWayAndClose) {
  PedidoAnexo recebido;
  tela->abreOpcoesDoAnexoXVII = [&recebido](const PedidoAnexo& p) { recebido = p; };
  tela->cbMesRef->setCurrentIndex(3);
  clica(kLinhaReceitaExtra);
  EXPECT_EQ(recebido.linha, kLinhaReceitaExtra);
  EXPECT_EQ(recebido.DTAINICIO, QStringLiteral("01.03.2024"));
  EXPECT_EQ(recebido.DTAFIM, QStringLiteral("31.03.2024"));
  EXPECT_TRUE(marcada(kLinhaReceitaExtra));
  EXPECT_EQ(impressos, 0);

  // Builds the options form directly with the captured dates, as the chooser would hand them over.
  TFrmAnexo_XVII opcoes;
  opcoes.DTAINICIO = recebido.DTAINICIO;
  opcoes.DTAFIM = recebido.DTAFIM;
  // Entries only: the report comes without its settlement values.
  QList<bool> baixaVisivel;
  // Records, for each print, whether the settlement component is visible.
  opcoes.mostraRelatorio = [&baixaVisivel](report::Report& r) { baixaVisivel << r.component(u"dbBAIXA").visible; };
  opcoes.show();
  // Id 1 is the default; id 0 is then chosen before printing.
  EXPECT_EQ(opcoes.RadioGroup1->checkedId(), 1);
  opcoes.RadioGroup1->button(0)->setChecked(true);
  opcoes.BitImprimir->click();
  EXPECT_EQ(baixaVisivel, QList<bool>{false});
  EXPECT_FALSE(opcoes.isVisible());
  EXPECT_EQ(opcoes.result(), QDialog::Accepted);
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(AnnexScreenTest, TheCoveringLetterRowOpensItsFormWhichPrintsWhatWasTypedAndStaysOpen) {
  PedidoAnexo recebido;
  tela->abreOficio = [&recebido](const PedidoAnexo& p) { recebido = p; };
  tela->cbMesRef->setCurrentIndex(3);
  clica(kLinhaOficio);
  EXPECT_EQ(recebido.FormTag, 3);
  EXPECT_TRUE(marcada(kLinhaOficio));

  TFrmAnexo_Oficio oficio;
  oficio.Tag = 3;
  // The letter takes the chooser's month text, which supplies "Março" in the printed memo.
  oficio.cbMesRef = tela->cbMesRef->currentText();
  QStringList textos;
  oficio.mostraRelatorio = [&textos](report::Report& r) {
    textos << r.component(u"Tit2").text << r.component(u"ppMemo2").text;
  };
  oficio.show();
  EXPECT_TRUE(oficio.CheckBox1->isChecked());
  // The letter's date defaults to today's date.
  EXPECT_EQ(oficio.MaskEdit1->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  oficio.Edit2->setText(QStringLiteral("7/2024"));
  oficio.BitBtn1->click();
  ASSERT_EQ(textos.size(), 2);
  // The title is built from the number typed in Edit2.
  EXPECT_EQ(textos[0], QStringLiteral("Ofício GP Nº 7/2024"));
  EXPECT_TRUE(textos[1].endsWith(QStringLiteral("referentes ao mês de Março do ano em curso.")));
  EXPECT_TRUE(oficio.isVisible());
  // A date that is not one stops with a message; the form stays open.
  oficio.MaskEdit1->setText(QStringLiteral("31/02/2024"));
  oficio.BitBtn1->click();
  // Still two texts: the impossible date stopped the print.
  EXPECT_EQ(textos.size(), 2);
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_TRUE(pessoa.shown()[0].text.contains(QStringLiteral("Data do ofício inválida")));
  EXPECT_TRUE(oficio.isVisible());
}

TEST_F(AnnexScreenTest, TheBankStatementRowOpensItsScreenWhichAsksForDatesAndPassesTheChoices) {
  PedidoAnexo recebido;
  tela->abreExtrato = [&recebido](const PedidoAnexo& p) { recebido = p; };
  tela->cbMesRef->setCurrentIndex(3);
  clica(kLinhaExtrato);
  EXPECT_EQ(recebido.linha, kLinhaExtrato);
  EXPECT_TRUE(marcada(kLinhaExtrato));

  TFrmextrato extrato;
  int mostrados = 0;
  extrato.mostraRelatorio = [&mostrados](report::Report&) { ++mostrados; };
  extrato.show();
  // Account mode is on by default, with the bank field disabled.
  EXPECT_TRUE(extrato.checkconta->isChecked());
  EXPECT_FALSE(extrato.editbanco->isEnabled());
  // Each click stops at the first problem, in order: missing start, invalid start, missing end,
  // invalid end; each adds one message.
  extrato.BitBtn1->click();
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_EQ(pessoa.shown()[0].text, QStringLiteral("Entre com a data inicial"));
  // A date that cannot be is said to be invalid, not missing.
  extrato.DataInicial->setText(QStringLiteral("31/02/2024"));
  extrato.BitBtn1->click();
  ASSERT_EQ(pessoa.shown().size(), 2);
  EXPECT_EQ(pessoa.shown()[1].text, QStringLiteral("Data inicial : 31/02/2024 inválida"));
  extrato.DataInicial->setText(QStringLiteral("01/03/2024"));
  extrato.BitBtn1->click();
  ASSERT_EQ(pessoa.shown().size(), 3);
  EXPECT_EQ(pessoa.shown()[2].text, QStringLiteral("Entre com a data final"));
  // Both the day and the month are out of range.
  extrato.DataFinal->setText(QStringLiteral("32/13/2024"));
  extrato.BitBtn1->click();
  ASSERT_EQ(pessoa.shown().size(), 4);
  EXPECT_EQ(pessoa.shown()[3].text, QStringLiteral("Data final : 32/13/2024 inválida"));
  pessoa.clear();
  // An unknown bank asks; "No" leaves it as typed. The books have no movement: nothing prints.
  extrato.checkbanco->click();
  EXPECT_TRUE(extrato.editbanco->isEnabled());
  EXPECT_FALSE(extrato.painelconta->isEnabled());
  // Scripts the answer No for the next question the form asks.
  pessoa.answer(mrNo);
  extrato.editbanco->setText(QStringLiteral("999"));
  // Calling editbancoExit stands for leaving the bank field.
  extrato.editbancoExit();
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_EQ(pessoa.shown()[0].kind, murav::testing::ScriptedPerson::Shown::Question);
  EXPECT_EQ(pessoa.shown()[0].text, QStringLiteral("Banco não cadastrado! Deseja cadastrar?"));
  EXPECT_EQ(extrato.editbanco->text(), QStringLiteral("999"));
  extrato.DataFinal->setText(QStringLiteral("31/03/2024"));
  extrato.BitBtn1->click();
  EXPECT_EQ(mostrados, 0);
  // With no movement, no report is shown, and this is the last message.
  EXPECT_EQ(pessoa.shown().back().text, QStringLiteral("Não existe movimentação no periodo especificado!"));
  EXPECT_TRUE(extrato.isVisible());
}

TEST_F(AnnexScreenTest, TheOptionsFormPrintsTheChosenWayAndStaysOpen) {
  TFrmAnexo_I opcoes;
  opcoes.DTAINICIO = QStringLiteral("01.03.2024");
  opcoes.DTAFIM = QStringLiteral("31.03.2024");
  opcoes.Tag = 3;
  QStringList titulos;
  opcoes.mostraRelatorio = [&titulos](report::Report& r) { titulos << r.component(u"Titulo").text; };
  opcoes.show();
  // Id 0 is the default; printing with ids 0, 1 and 2 yields the three titles in that order, and
  // the form stays open.
  EXPECT_EQ(opcoes.rd->checkedId(), 0);
  opcoes.btnprint->click();
  opcoes.rd->button(1)->setChecked(true);
  opcoes.btnprint->click();
  opcoes.rd->button(2)->setChecked(true);
  opcoes.btnprint->click();
  EXPECT_EQ(titulos, (QStringList{"BALANCETE FINANCEIRO E ORÇAMENTÁRIO", "BALANCETE FINANCEIRO POR FUNÇÃO",
                                  "BALANCETE FINANCEIRO"}));
  EXPECT_TRUE(opcoes.isVisible());
  EXPECT_TRUE(pessoa.shown().isEmpty());
  // BitBtn2 closes the options form.
  opcoes.BitBtn2->click();
  EXPECT_FALSE(opcoes.isVisible());
}

}  // namespace
}  // namespace murav::reports
