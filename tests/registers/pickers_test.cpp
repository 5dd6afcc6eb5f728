/*
 * Tests the list pickers TFLista and TFLFonte, which read court tables kept as XML files in the
 * installation's table directory. When a table file is missing, the picker writes it and shows its
 * rows. A table written by gravaTabelaTce is read, filtered by a code prefix and a description,
 * and its synthetic rows are refused and painted apart. A row is chosen with Enter, a double click
 * or OK, while Esc and Voltar leave. Dialogs run through AbreFormComFundo block until they close,
 * so their clicks are queued beforehand with QTimer single shots.
 */
#include "core/dialogs/dimmed_background.h"
#include "support/court_table_fixture.h"
#include "registers/ui/lfonte.h"
#include "registers/ui/lista.h"
#include "support/scripted_person.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace murav {
namespace {

using testing::gravaTabelaTce;
using testing::Installation;
using testing::pacoteTce;
using testing::ScriptedPerson;

// Returns the display text of each row's first column, in grid order.
QStringList linhasDaGrade(QTableView* grade) {
  QStringList l;
  for (int r = 0; r < grade->model()->rowCount(); ++r) l << grade->model()->index(r, 0).data().toString();
  return l;
}

// Returns the horizontal header text of each column; the titles expected start with a space.
QStringList titulos(QTableView* grade) {
  QStringList t;
  for (int c = 0; c < grade->model()->columnCount(); ++c) t << grade->model()->headerData(c, Qt::Horizontal).toString();
  return t;
}

// Clicks the centre of the row's first cell; the pickers choose a row on the double click.
void duploClique(QTableView* grade, int linha) {
  const QRect celula = grade->visualRect(grade->model()->index(linha, 0));
  // A widget's double click arrives after the press and release of the first click.
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
}

// Shows the dialog without blocking and waits until it is active, so key clicks reach it. A failed
// ASSERT returns only from this helper.
void mostra(QDialog& d) {
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

class PickerTest : public ::testing::Test {
 protected:
  // Writes MURAV_RECEITAORC_2021.XML with five rows, two of them synthetic (TIPO S). The LISTA 11
  // and 15 tests read it.
  void gravaReceitas() {
    gravaTabelaTce(inst_, QStringLiteral("MURAV_RECEITAORC_2021.XML"),
                   pacoteTce({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")},
                             {
                                 {"11000000", "IMPOSTOS", "S"},
                                 {"11120000", "Impostos sobre o Patrimônio", "A"},
                                 {"91000000", "DEDUÇÕES", "S"},
                                 {"91110000", "Dedução de Impostos", "A"},
                                 {"97170000", "Dedução de Transferências", "A"},
                             }));
  }

  // Each test builds its own installation. The missing-table test depends on this, because it
  // finds no revenue file although other tests write one.
  Installation inst_{2024, false};
  ScriptedPerson person_;
  // Built after person_, so the scope is destroyed first.
  PersonScope scope_{person_};
};

// No file exists for LISTA 03. Showing the picker writes MURAV_DESPESAEXT_2015.XML and lists its
// 26 rows without any message.
TEST_F(PickerTest, ListaShowsAMissingExtraBudgetListAfterWritingIt) {
  TFLista picker;
  picker.LISTA = QStringLiteral("03");
  picker.pNome->setText(QStringLiteral("Código da Despesa Extra"));
  picker.lblStatus->setText(QStringLiteral("123 - CONSIGNAÇÕES"));
  mostra(picker);
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("LISTA"));
  EXPECT_EQ(picker.DBGrid1->model()->rowCount(), 26);
  EXPECT_EQ(titulos(picker.DBGrid1), (QStringList{QStringLiteral(" Código"), QStringLiteral(" Descrição")}));
  EXPECT_TRUE(QFile::exists(inst_.tabdef() + QStringLiteral("/MURAV_DESPESAEXT_2015.XML")));
  EXPECT_TRUE(person_.shown().isEmpty());
}

// The code prefix 9 is applied at show, even with the field disabled. A description is searched
// only on Enter or Pesquisar, ignoring case and together with the prefix: "impostos" leaves only
// 91110000, although 11000000 and 11120000 match it too.
TEST_F(PickerTest, ListaSearchesAtShowAtEveryCodeChangeAndOnEnterOrPesquisa) {
  gravaReceitas();
  TFLista picker;
  picker.LISTA = QStringLiteral("15");
  picker.edCodigo->setText(QStringLiteral("9"));
  picker.edCodigo->setEnabled(false);
  mostra(picker);
  EXPECT_EQ(linhasDaGrade(picker.DBGrid1), (QStringList{"91000000", "91110000", "97170000"}));

  picker.edPesquisa->setText(QStringLiteral("transf"));
  EXPECT_EQ(linhasDaGrade(picker.DBGrid1).size(), 3) << "typing a description alone does not search";
  QTest::keyClick(picker.edPesquisa, Qt::Key_Return);
  EXPECT_EQ(linhasDaGrade(picker.DBGrid1), QStringList{"97170000"});
  EXPECT_TRUE(picker.isVisible()) << "Enter in a search field searches, it does not choose";

  picker.edPesquisa->setText(QStringLiteral("impostos"));
  picker.BitPesquisar->click();
  EXPECT_EQ(linhasDaGrade(picker.DBGrid1), QStringList{"91110000"});

  // Changing the code searches at once, with no Enter.
  picker.edCodigo->setEnabled(true);
  picker.edCodigo->setText(QStringLiteral("11"));
  EXPECT_EQ(linhasDaGrade(picker.DBGrid1), (QStringList{"11000000", "11120000"}));
}

// Down in the search field moves focus to the grid on the first row. Enter on a synthetic row
// keeps the picker open with a message; Enter on the next, analytic row accepts.
TEST_F(PickerTest, ListaRefusesASyntheticCodeAndChoosesAnyOther) {
  gravaReceitas();
  TFLista picker;
  picker.LISTA = QStringLiteral("11");
  mostra(picker);

  QTest::keyClick(picker.edPesquisa, Qt::Key_Down);
  EXPECT_TRUE(picker.DBGrid1->hasFocus());
  EXPECT_EQ(picker.cdsDados.fieldByName(u"CODIGO").asString(), QStringLiteral("11000000"));
  QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
  EXPECT_TRUE(picker.isVisible());
  EXPECT_EQ(person_.texts(), QStringList{QStringLiteral("Conta Sintética não pode ser Relacionada!")});

  QTest::keyClick(picker.DBGrid1, Qt::Key_Down);
  EXPECT_EQ(picker.cdsDados.fieldByName(u"CODIGO").asString(), QStringLiteral("11120000"));
  QTest::keyClick(picker.DBGrid1, Qt::Key_Return);
  EXPECT_FALSE(picker.isVisible());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST_F(PickerTest, ListaChoosesByDoubleClickOrOkAndLeavesByVoltarOrEsc) {
  gravaReceitas();
  {
    TFLista picker;
    picker.LISTA = QStringLiteral("11");
    mostra(picker);
    // Row 4 is the last of the five, 97170000; a double click on it accepts.
    duploClique(picker.DBGrid1, 4);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.cdsDados.fieldByName(u"CODIGO").asString(), QStringLiteral("97170000"));
  }
  {
    TFLista picker;
    picker.LISTA = QStringLiteral("11");
    mostra(picker);
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Rejected);
  }
  {
    TFLista picker;
    picker.LISTA = QStringLiteral("11");
    int resultado = -1;
    // The click is queued first, because AbreFormComFundo returns only when the picker closes and
    // then gives its modal result.
    QTimer::singleShot(0, &picker, [&] { picker.BitVoltar->click(); });
    resultado = AbreFormComFundo(&picker);
    EXPECT_EQ(resultado, mrCancel);
  }
  {
    TFLista picker;
    picker.LISTA = QStringLiteral("11");
    // The first OK falls on the synthetic first row and is refused. The second timer moves to
    // 11120000 and presses OK again, which closes the picker with mrOk.
    QTimer::singleShot(0, &picker, [&] { picker.BitOK->click(); });
    // The first row is synthetic: OK keeps the picker open until a choosable row is current.
    QTimer::singleShot(10, &picker, [&] {
      picker.cdsDados.next();
      picker.BitOK->click();
    });
    EXPECT_EQ(AbreFormComFundo(&picker), mrOk);
    EXPECT_EQ(picker.cdsDados.fieldByName(u"CODIGO").asString(), QStringLiteral("11120000"));
  }
}

// Without the revenue table, the show and the change to 91 together produce exactly one message
// and an empty grid. OK still accepts, leaving cdsDados empty.
TEST_F(PickerTest, ListaWithAMissingBudgetRevenueTableWarnsAndOffersNothing) {
  TFLista picker;
  picker.LISTA = QStringLiteral("15");
  picker.edCodigo->setText(QStringLiteral("9"));
  mostra(picker);
  picker.edCodigo->setText(QStringLiteral("91"));
  EXPECT_EQ(person_.texts().size(), 1);
  EXPECT_EQ(picker.DBGrid1->model()->rowCount(), 0);
  picker.BitOK->click();
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_TRUE(picker.cdsDados.isEmpty()) << "the caller takes nothing from an empty list";
}

// Selection and the current index are cleared so the grab shows the rows' own colours. Each colour
// is read from a pixel near the right edge of the row's description cell.
TEST_F(PickerTest, ListaPaintsSyntheticRowsApart) {
  gravaReceitas();
  TFLista picker;
  picker.LISTA = QStringLiteral("15");
  mostra(picker);
  picker.DBGrid1->clearSelection();
  picker.DBGrid1->setCurrentIndex({});
  const QImage imagem = picker.DBGrid1->viewport()->grab().toImage();
  auto cor = [&](int linha) {
    const QRect r = picker.DBGrid1->visualRect(picker.DBGrid1->model()->index(linha, 1));
    return QColor(imagem.pixel(r.right() - 2, r.center().y()));
  };
  EXPECT_EQ(cor(0), QColor(83, 166, 167));   // synthetic
  EXPECT_EQ(cor(1), QColor(249, 249, 247));  // second row
  EXPECT_EQ(cor(3), QColor(249, 249, 247));
  EXPECT_EQ(cor(4), QColor(218, 218, 197));  // fifth row
}

// With no file present, TFLFonte writes MURAV_FONTE_RECURSO_2020.XML and reports 23 rows in its
// status text.
TEST_F(PickerTest, LFonteWritesTheMissingTableAndCountsItsRows) {
  TFLFonte picker;
  picker.lblFONTE->setText(QStringLiteral("01 - ORDINÁRIO"));
  mostra(picker);
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("SAGRES - Fonte de Recurso"));
  EXPECT_EQ(picker.statusText(), QStringLiteral("23 Registro Encontrados"));
  EXPECT_EQ(picker.DBGrid1->model()->rowCount(), 23);
  EXPECT_EQ(titulos(picker.DBGrid1), (QStringList{QStringLiteral(" Código"), QStringLiteral(" Descrição")}));
  EXPECT_TRUE(QFile::exists(inst_.tabdef() + QStringLiteral("/MURAV_FONTE_RECURSO_2020.XML")));
}

// The file written with a lower-case name is the one read, since the status counts its 2 rows
// rather than 23.
TEST_F(PickerTest, LFonteReadsAnExistingTableAndChoosesOnlyARowWithACode) {
  gravaTabelaTce(inst_, QStringLiteral("murav_fonte_recurso_2020.xml"),
                 pacoteTce({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")},
                           {{"", "Sem código"}, {"1500", "Recursos não Vinculados de Impostos"}}));
  TFLFonte picker;
  mostra(picker);
  EXPECT_EQ(picker.statusText(), QStringLiteral("2 Registro Encontrados"));

  // A double click on the row with an empty code keeps the picker open; the row with code 1500 is
  // accepted.
  duploClique(picker.DBGrid1, 0);
  EXPECT_TRUE(picker.isVisible());
  duploClique(picker.DBGrid1, 1);
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_EQ(picker.cdsXML.fieldByName(u"CODIGO").asString(), QStringLiteral("1500"));
}

// Each pass finds the button by its object name and checks the modal result AbreFormComFundo
// returns.
TEST_F(PickerTest, LFonteOkAndVoltar) {
  for (const auto& [botao, esperado] : {std::pair{"BitOK", mrOk}, std::pair{"BitVoltar", mrCancel}}) {
    TFLFonte picker;
    // b captures a copy of the name pointer, so the lambda does not refer to the loop's structured
    // binding.
    QTimer::singleShot(0, &picker, [&picker, b = botao] { picker.findChild<QPushButton*>(QString::fromLatin1(b))->click(); });
    EXPECT_EQ(AbreFormComFundo(&picker), esperado);
  }
}

}  // namespace
}  // namespace murav
