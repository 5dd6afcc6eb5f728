#include "reports/regional/ui/frm_pe_regionais.h"

#include "app/navigation.h"
#include "app/screens.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/files/file_writing.h"
#include "platform/report/output.h"
#include "report_test_support.h"
#include "reports/regional/procurement_table.h"
#include "reports/regional/ui/frm_anexo_extra.h"
#include "reports/regional/ui/tabelas.h"
#include "support/installation.h"
#include "support/modal.h"
#include "support/scripted_person.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cerrno>

namespace murav::reports::regional {
namespace {

using murav::testing::onNextModal;

// A screen a row opens in the tests: it records its tag and closes at once.
class TelaDeTeste : public QDialog {
 public:
  // Appends the tag it was opened with to the caller's list, so a test can see the tag each
  // opening passed, in click order.
  TelaDeTeste(int tag, QWidget* pai, QList<int>& tags) : QDialog(pai) { tags << tag; }
  // Returns Rejected without running an event loop, so the chooser's call returns at once and the
  // test never blocks.
  int exec() override { return QDialog::Rejected; }
};

class RegionaisScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
      tdm_.DataModuleCreate();
    // The same opener serves all three annual rows, so tagsAnuais collects the tags of any of them
    // in click order.
    AbreLinhaRegional anual = [this](int tag, QWidget* pai) { return new TelaDeTeste(tag, pai, tagsAnuais); };
    // The three openers fill the annual rows; a chooser built without them opens nothing on those
    // rows (see the first test).
    tela = new TfrmPE_REGIONAIS(nullptr, {anual, anual, anual});
    // Each print overwrites r.pdf and replaces paginas, so texto() holds only the last report's
    // pages while impressos counts every print.
    tela->mostraRelatorio = [this](report::Report& r) {
      const QString pdf = pasta.filePath(QStringLiteral("r.pdf"));
      report::printToPdf({&r}, pdf);
      paginas = report::test::pdfPages(pdf);
      ++impressos;
    };
    // Shown so the list has a laid-out viewport, which the mouse test needs for visualItemRect and
    // its clicks.
    tela->show();
  }
  void TearDown() override {
    // tela is a QPointer, so if the chooser was already destroyed this deletes null and does
    // nothing.
    delete tela.data();
    // Every handler queued with onNextModal must have been used; any left over is counted here and
    // fails the test.
    EXPECT_EQ(murav::testing::dropPendingModals(), 0);
  }
  // Index 0 of cbMesRef means no month chosen and index m is month m (13 entries, index 12 being
  // "12 - Dezembro").
  void mes(int m) { tela->cbMesRef->setCurrentIndex(m); }
  QString texto() const { return paginas.join('\n'); }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson pessoa;
  // Built from pessoa, which is declared before it; the tests read the messages the code under
  // test shows from pessoa and script its answers there.
  PersonScope escopo{pessoa};
  Tdm tdm_;
  QTemporaryDir pasta;
  QPointer<TfrmPE_REGIONAIS> tela;
  QList<int> tagsAnuais;
  QStringList paginas;
  int impressos = 0;
};

TEST_F(RegionaisScreenTest, TheMainWindowEntryOpensTheChooserWithItsSevenRows) {
  ScreenRegistry telas;
  registraTelas(telas);
  ASSERT_TRUE(telas.mdi(QStringLiteral("REGIONAIS1")));
  // The registry entry is a factory; calling it builds the screen, and the unique_ptr owns it for
  // the test.
  std::unique_ptr<QWidget> aberta(telas.mdi(QStringLiteral("REGIONAIS1"))());
  auto* escolha = qobject_cast<TfrmPE_REGIONAIS*>(aberta.get());
  ASSERT_TRUE(escolha);
  EXPECT_EQ(escolha->cbMesRef->count(), 13);
  EXPECT_EQ(escolha->cbMesRef->currentIndex(), 0);
  EXPECT_EQ(escolha->cbMesRef->itemText(12), QStringLiteral("12 - Dezembro"));
  ASSERT_EQ(escolha->ListView3->topLevelItemCount(), 7);
  EXPECT_EQ(escolha->ListView3->topLevelItem(3)->text(0), QStringLiteral("ANEXO "));
  EXPECT_EQ(escolha->ListView3->topLevelItem(6)->text(1), QStringLiteral("Relação da Despesa"));
  // The program's chooser opens the annual workbooks' screens in annual mode.
  const std::pair<int, const char*> anuais[] = {{4, "FRMANEXO_ANUAIS"}, {5, "FRMANEXO_ANUAIS_II"}, {6, "FRMANEXO_ANUAIS_III"}};
  for (const auto& [linha, nome] : anuais) {
    QString aberta;
    // Catches whatever dialog the row opens next, records its objectName and rejects it so the
    // click returns.
    onNextModal([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                [&](QWidget* w) {
                  aberta = w->objectName();
                  static_cast<QDialog*>(w)->reject();
                });
    escolha->ListView3Click(linha);
    EXPECT_EQ(aberta, QString::fromLatin1(nome));
    // A row that opened its screen is Visitada even though the screen was closed without doing
    // anything.
    EXPECT_EQ(escolha->marca(linha), MarcaLinha::Visitada);
  }

  // A chooser not given the annual workbooks: their rows open nothing.
  TfrmPE_REGIONAIS sem;
  // With no opener for row 5 the click only marks the row: Marcada, never Visitada, and no
  // message.
  sem.ListView3Click(5);
  EXPECT_EQ(sem.marca(5), MarcaLinha::Marcada);
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(RegionaisScreenTest, WithoutAMonthTheTablesAskForOneAndTheAnnualRowsOpen) {
  QList<int> tagsTabela;
  // Replaces row 1's opener with one that records its tag, so the test sees whether and with which
  // month it opened.
  tela->defineAbertura(1, [&](int tag, QWidget* pai) { return new TelaDeTeste(tag, pai, tagsTabela); });
  // No month is chosen yet, so table I's row shows the "Atenção" notice instead of opening.
  tela->ListView3Click(1);
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_EQ(pessoa.shown()[0].caption, QStringLiteral("Atenção"));
  EXPECT_EQ(pessoa.shown()[0].text, QStringLiteral("Escolha o Mês de Referência !"));
  EXPECT_EQ(pessoa.shown()[0].icon, MessageIcon::Information);
  EXPECT_TRUE(tagsTabela.isEmpty());
  // The refused row still gets the plain mark, as opposed to the visited one.
  EXPECT_EQ(tela->marca(1), MarcaLinha::Marcada);

  // The annual rows need no month: each opens with tag 99 and raises no message.
  for (int linha : {4, 5, 6}) tela->ListView3Click(linha);
  EXPECT_EQ(tagsAnuais, (QList<int>{99, 99, 99}));
  for (int linha : {4, 5, 6}) EXPECT_EQ(tela->marca(linha), MarcaLinha::Visitada);
  EXPECT_EQ(pessoa.shown().size(), 1);

  // A month chosen: the row opens with it and its check becomes the visited mark.
  mes(7);
  tela->ListView3Click(1);
  EXPECT_EQ(tagsTabela, QList<int>{7});
  EXPECT_EQ(tela->marca(1), MarcaLinha::Visitada);
  // A click under the rows does nothing.
  tela->ListView3Click(-1);
  EXPECT_EQ(pessoa.shown().size(), 1);
  EXPECT_EQ(tagsTabela.size(), 1);
  // Row 0 was never clicked, so it keeps no mark.
  EXPECT_EQ(tela->marca(0), MarcaLinha::Nenhuma);
}

// The list's click is the left button's: a right or middle click on a row opens nothing.
TEST_F(RegionaisScreenTest, OnlyTheLeftButtonClicksARow) {
  // Item views take mouse events on their viewport, so the clicks go there rather than to the tree
  // itself.
  QWidget* lista = tela->ListView3->viewport();
  const QPoint linha0 = tela->ListView3->visualItemRect(tela->ListView3->topLevelItem(0)).center();
  for (const Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) QTest::mouseClick(lista, b, {}, linha0);
  // Neither the right nor the middle click reached the row, since with no month a real click would
  // have shown the notice.
  EXPECT_TRUE(pessoa.texts().isEmpty());
  QTest::mouseClick(lista, Qt::LeftButton, {}, linha0);
  EXPECT_EQ(pessoa.texts(), QStringList{QStringLiteral("Escolha o Mês de Referência !")});
}

TEST_F(RegionaisScreenTest, EachRowOpensItsScreenWithTheMonthAsItsTag) {
  struct Caso {
    int linha, mes;
    const char* nome;
  };
  // Months 1 and 12 alternate to cover both ends of the combo; each case expects the dialog's
  // objectName and its Tag equal to the month.
  for (const Caso& c : {Caso{0, 1, "Tabela_I"}, Caso{1, 12, "Tabela_II"}, Caso{2, 1, "Tabela_III"},
                        Caso{3, 12, "FRMANEXO_EXTRA"}}) {
    SCOPED_TRACE(c.nome);
    mes(c.mes);
    int tag = -1;
    QString nome;
    bool leMes = false;
    onNextModal([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                [&](QWidget* w) {
                  nome = w->objectName();
                  // Tag is read from whichever of the four screen types the dialog is.
                  if (auto* t = qobject_cast<TTabela_I*>(w)) tag = t->Tag;
                  if (auto* t = qobject_cast<TTabela_II*>(w)) tag = t->Tag;
                  if (auto* t = qobject_cast<TTabela_III*>(w)) tag = t->Tag;
                  if (auto* t = qobject_cast<TFRMANEXO_EXTRA*>(w)) {
                    tag = t->Tag;
                    // The extra annex reads the chooser's own month combo, checked by comparing
                    // the pointers.
                    leMes = t->cbMesRef == tela->cbMesRef;
                  }
                  static_cast<QDialog*>(w)->reject();
                });
    tela->ListView3Click(c.linha);
    EXPECT_EQ(nome, QString::fromLatin1(c.nome));
    EXPECT_EQ(tag, c.mes);
    if (c.linha == 3) EXPECT_TRUE(leMes);
    // Closed without printing, the row is still visited; the screen is gone.
    EXPECT_EQ(tela->marca(c.linha), MarcaLinha::Visitada);
    // No dialog child remains, so each opened screen is destroyed once its exec returns.
    EXPECT_TRUE(tela->findChildren<QDialog*>().isEmpty());
  }
  EXPECT_EQ(impressos, 0);
  EXPECT_TRUE(pessoa.shown().isEmpty());
}

TEST_F(RegionaisScreenTest, AnUnreadableProcurementFileStopsTheRowWithItsNameAndNoMark) {
  {
    // Writes a truncated packet over the procurement file; the block closes the file before the
    // row tries to read it.
    QFile f(arquivoDeProcessos());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<DATAPACKET Version=\"2.0\"><METADATA>");
  }
  mes(3);
  // Row 2 opens table III, which loads the procurement file first.
  tela->ListView3Click(2);
  ASSERT_EQ(pessoa.shown().size(), 1);
  // The one message names the file that failed to load.
  EXPECT_TRUE(pessoa.shown()[0].text.contains(arquivoDeProcessos())) << pessoa.shown()[0].text.toStdString();
  // A load failure leaves the row with no mark at all, not even the plain one, and no screen
  // behind.
  EXPECT_EQ(tela->marca(2), MarcaLinha::Nenhuma);
  EXPECT_TRUE(tela->findChildren<QDialog*>().isEmpty());
}

TEST_F(RegionaisScreenTest, TheListPrintsTheChoosersMonthTextAndCloses) {
  // One creditor, one ficha marked EXTRA 'S' and one March commitment of 70 on it, so the annex
  // has a row to print.
  for (const char* s : {"INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'ALFA OBRAS LTDA')",
                        "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3, 1, 'S', '321100')",
                        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM) VALUES "
                        "(1, 44, 3, 1, '2024-03-12', 70, '39', 'OR')"})
    dm->Conexao.execute(QString::fromLatin1(s));
  mes(3);
  bool fechou = false;
  onNextModal<TFRMANEXO_EXTRA>([&](TFRMANEXO_EXTRA* t) {
    // Choosing restos a pagar is read back through tipo() before printing.
    t->rdRestosAPagar->setChecked(true);
    EXPECT_EQ(t->tipo(), TipoEmpenho::RestosAPagar);
    t->BTNIMPRIMEClick();
    // Print closes the annex: it is no longer visible once BTNIMPRIMEClick returns.
    fechou = !t->isVisible();
  });
  tela->ListView3Click(3);
  EXPECT_EQ(impressos, 1);
  EXPECT_TRUE(fechou);
  // The printed page carries the chooser's month text and the commitment's date as dd/MM/yyyy.
  EXPECT_TRUE(texto().contains(QStringLiteral("03 - Março")));
  EXPECT_TRUE(texto().contains(QStringLiteral("ANEXO EXTRA")));
  EXPECT_TRUE(texto().contains(QStringLiteral("12/03/2024")));
}

TEST_F(RegionaisScreenTest, ATablesButtonsAreOffWhileItPrintsAndComeBackAfter) {
  // Built directly as a child of the chooser; Tag 2 is the month, printed below as "02/2024".
  TTabela_II t(tela);
  t.Tag = 2;
  bool desligados = false;
  // Records whether both buttons were disabled while the report was shown, then prints through the
  // chooser's PDF hook.
  t.mostraRelatorio = [&](report::Report& r) {
    desligados = !t.BitBtn1->isEnabled() && !t.btnCancelar->isEnabled();
    tela->mostraRelatorio(r);
  };
  t.BitBtn1Click();
  EXPECT_TRUE(desligados);
  EXPECT_TRUE(t.BitBtn1->isEnabled());
  EXPECT_TRUE(t.btnCancelar->isEnabled());
  EXPECT_TRUE(texto().contains(QStringLiteral("TABELA 2 - RELATÓRIO DE EMPENHOS")));
  EXPECT_TRUE(texto().contains(QStringLiteral("02/2024")));

  // A failed print gives the buttons back too.
  t.mostraRelatorio = [](report::Report&) { throw Error(QStringLiteral("impressora desligada")); };
  EXPECT_THROW(t.BitBtn1Click(), Error);
  EXPECT_TRUE(t.BitBtn1->isEnabled());
}

// The procurement screen: what is typed prints at once, and only "&OK" keeps it.
class Tabela3ScreenTest : public RegionaisScreenTest {
 protected:
  // sendEvent delivers the key at once to the given widget, so the grid need not have focus.
  static void tecla(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m);
    QApplication::sendEvent(w, &e);
  }
  // Down below the last row adds a row; the process number is typed into it.
  static void digita(TTabela_III& t, const QString& processo, double inicial) {
    tecla(t.DBGrid1, Qt::Key_Down);
    auto* m = t.DBGrid1->model();
    // The row Down moved to, which is the newly added row.
    const int linha = t.DBGrid1->currentIndex().row();
    ASSERT_GE(linha, 0);
    ASSERT_TRUE(m->setData(m->index(linha, 0), processo));
    // The grid follows the row to its place in process order.
    ASSERT_TRUE(m->setData(m->index(t.DBGrid1->currentIndex().row(), 4), inicial));
  }
  QByteArray arquivo() const {
    QFile f(arquivoDeProcessos());
    // Gives an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(Tabela3ScreenTest, UnsavedRowsPrintAndAreLostOnCloseSavedOnesStay) {
  {
    TTabela_III t(tela);
    // Tag 4 is the month, printed below as "04/2024".
    t.Tag = 4;
    t.mostraRelatorio = tela->mostraRelatorio;
    // FormShow loads the grid from the given file before any typing.
    t.FormShow(arquivoDeProcessos());
    EXPECT_EQ(t.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nº Processo"));
    digita(t, QStringLiteral("031/2024"), 1234.5);
    // Saves the single typed row; the only message is "Dados Salvos !".
    t.btnOKClick();
    ASSERT_EQ(pessoa.shown().size(), 1);
    EXPECT_EQ(pessoa.shown()[0].text, QStringLiteral("Dados Salvos !"));
    digita(t, QStringLiteral("002/2024"), 10);
    // Print takes every row on screen, the saved one and the unsaved one alike; 1234.5 prints as
    // "1.234,50".
    t.Imprime();
    EXPECT_TRUE(texto().contains(QStringLiteral("031/2024")));
    EXPECT_TRUE(texto().contains(QStringLiteral("002/2024")));
    EXPECT_TRUE(texto().contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(texto().contains(QStringLiteral("04/2024")));
  }
  // A fresh screen reading the same file sees only the saved process: the unsaved row went with
  // the first screen.
  TTabela_III outra(tela);
  outra.FormShow(arquivoDeProcessos());
  const DataPacket p = outra.lista().linhas();
  ASSERT_EQ(p.rows.size(), 1);
  EXPECT_EQ(p.rows[0][0].asString(), QStringLiteral("031/2024"));
}

TEST_F(Tabela3ScreenTest, AFailedSaveSaysWhyAndNeverSaysSaved) {
  TTabela_III t(tela);
  t.FormShow(arquivoDeProcessos());
  // The file already has content after FormShow, before any save; it is kept to check that a
  // failed save leaves it byte for byte.
  const QByteArray vazio = arquivo();
  ASSERT_FALSE(vazio.isEmpty());
  digita(t, QStringLiteral("001/2024"), 5);
  {
    // While cheio lives, writes under the installation's year folder fail with ENOSPC, so the save
    // inside the block fails.
    const files::testing::WriteFailure cheio(inst.yearFolder(), ENOSPC);
    t.btnOKClick();
  }
  ASSERT_EQ(pessoa.shown().size(), 1);
  EXPECT_NE(pessoa.shown()[0].text, QStringLiteral("Dados Salvos !"));
  // The failure message names the file being written.
  EXPECT_TRUE(pessoa.shown()[0].text.contains(QStringLiteral("MURAVLICITPROCESSO.XML"))) << pessoa.shown()[0].text.toStdString();
  EXPECT_EQ(arquivo(), vazio);

  // Ctrl+Del asks first; the row goes only when confirmed.
  pessoa.answer(mrCancel);
  tecla(t.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(t.lista().cdsDados.recordCount(), 1);
  pessoa.answer(mrOk);
  tecla(t.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(t.lista().cdsDados.recordCount(), 0);
}

// The list keeps process order, so a row typed into moves: the next cell typed must still be
// that process's, never the one that took its place on the screen.
TEST_F(Tabela3ScreenTest, TheNextCellTypedIsTheSameProcessAfterItsRowMoves) {
  TTabela_III t(tela);
  t.FormShow(arquivoDeProcessos());
  digita(t, QStringLiteral("001/2024"), 1);
  digita(t, QStringLiteral("003/2024"), 3);
  auto* m = t.DBGrid1->model();
  // Down from the last row (003/2024) adds an empty row below it.
  tecla(t.DBGrid1, Qt::Key_Down);
  // Typing 002/2024 moves this row between 001 and 003; the next cell typed must follow it.
  ASSERT_TRUE(m->setData(t.DBGrid1->currentIndex(), QStringLiteral("002/2024")));
  // Right moves to column 1 of the same process, where PREGÃO is typed.
  tecla(t.DBGrid1, Qt::Key_Right);
  ASSERT_TRUE(m->setData(t.DBGrid1->currentIndex(), QStringLiteral("PREGÃO")));
  const DataPacket p = t.lista().linhas();
  QStringList linhas;
  for (const QList<Value>& r : p.rows) linhas << r[0].asString() + u'|' + r[1].asString();
  EXPECT_EQ(linhas, (QStringList{"001/2024|", "002/2024|PREGÃO", "003/2024|"}));
}

// Down on the last row adds one row, kept only once something is typed into it: more Downs
// add no other, and neither "&OK" nor a print keeps it empty; an empty row the file already
// held stays.
TEST_F(Tabela3ScreenTest, AnAddedRowLeftUntouchedIsNeitherSavedNorPrinted) {
  TTabela_III t(tela);
  t.FormShow(arquivoDeProcessos());
  digita(t, QStringLiteral("001/2024"), 1);
  tecla(t.DBGrid1, Qt::Key_Down);  // an empty row the person keeps, then types nothing into
  t.btnOKClick();
  // Only the typed process was saved; the kept-but-empty row was dropped.
  ASSERT_EQ(t.lista().cdsDados.recordCount(), 1);
  // Saved as typed by another program: one process and one empty row.
  t.lista().cdsDados.append();
  t.lista().cdsDados.post();
  t.lista().salva();
  ASSERT_EQ(t.lista().cdsDados.recordCount(), 2);

  t.DBGrid1->setCurrentIndex(t.DBGrid1->model()->index(1, 0));
  // Three Downs from the last row still add only one row: 2 held plus 1 added gives 3 rows on
  // screen.
  for (int i = 0; i < 3; ++i) {
    t.DBGrid1->setCurrentIndex(t.DBGrid1->model()->index(t.DBGrid1->model()->rowCount() - 1, 0));
    tecla(t.DBGrid1, Qt::Key_Down);
  }
  EXPECT_EQ(t.DBGrid1->model()->rowCount(), 3);
  // The added empty row is not among the printable rows, so only the 2 held rows remain.
  EXPECT_EQ(t.lista().linhas().rows.size(), 2) << "not printed";
  tecla(t.DBGrid1, Qt::Key_Down);
  t.btnOKClick();
  EXPECT_EQ(t.lista().cdsDados.recordCount(), 2);
  // The saved file still holds two rows, counted in both the full and the empty element forms.
  EXPECT_EQ(arquivo().count("<ROW ") + arquivo().count("<ROW/>"), 2) << arquivo().toStdString();
}

// "&OK" or "Imprimir" pressed while a cell is still being typed (by a shortcut, which need
// not take the focus from the cell) saves and prints that cell too.
TEST_F(Tabela3ScreenTest, OkAndPrintTakeTheCellStillBeingTyped) {
  TTabela_III t(tela);
  // Tag 3 is the month the print carries.
  t.Tag = 3;
  t.mostraRelatorio = tela->mostraRelatorio;
  t.FormShow(arquivoDeProcessos());
  digita(t, QStringLiteral("001/2024"), 1);
  // Opens the editor on row 0's column 1 and types into it without committing, leaving the cell
  // mid-edit.
  const auto digitaSemConfirmar = [&](const QString& texto) {
    const QModelIndex modalidade = t.DBGrid1->model()->index(0, 1);
    t.DBGrid1->setCurrentIndex(modalidade);
    t.DBGrid1->edit(modalidade);
    QLineEdit* editor = nullptr;  // the open one: a closed editor stays hidden until deleted
    for (QLineEdit* e : t.DBGrid1->viewport()->findChildren<QLineEdit*>())
      if (e->isVisibleTo(t.DBGrid1->viewport())) editor = e;
    ASSERT_NE(editor, nullptr);
    editor->setText(texto);
  };
  digitaSemConfirmar(QStringLiteral("CONVITE"));
  // click() is used rather than btnOKClick, matching a shortcut press that leaves the editor open;
  // the save must still take its text.
  t.btnOK->click();
  EXPECT_TRUE(arquivo().contains("CONVITE")) << arquivo().toStdString();
  digitaSemConfirmar(QStringLiteral("LEILÃO"));
  // The print must also take the uncommitted text.
  t.BtnImprimir->click();
  EXPECT_TRUE(texto().contains(QStringLiteral("LEILÃO"))) << texto().toStdString();
}

}  // namespace
}  // namespace murav::reports::regional
