/*
 * Tests EntidadesSagres, which lists TABEMPRESA's entities and saves the code typed into
 * CODAUDESP, and its screen TFSagreEntidade. The fixture adds two entities to RegisterTest's books
 * and gives them lock dates, so each save can be checked to write the code while TRAVA and
 * TRAVADIARIO stay as they were. travas and codigo read those columns back, and digita types a
 * code into an entity's row in edit.
 */
#include "register_fixture.h"
#include "registers/entidades_sagres.h"
#include "registers/ui/sagre_entidade.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace murav {
namespace {

using testing::RegisterTest;

class EntidadesTest : public ::testing::Test {
 protected:
  // After this setup, entity 1 has both lock dates, entity 2 only TRAVA, and entity 3 neither.
  void SetUp() override {
    t_.books.run(QStringList{
        "UPDATE TABEMPRESA SET TRAVA = '2024-03-31', TRAVADIARIO = '2024-04-15' WHERE EMPRESA = 1",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, TRAVA) VALUES (2, 'CÂMARA MUNICIPAL DE EXEMPLO', 2, "
        "'2024-02-29')",
        "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'FUNDO DE PREVIDÊNCIA DE EXEMPLO', 3, "
        "201003)",
    });
  }
  // Each date is cast to text, or '-' when null, and the two are joined with a space. Entity 3
  // reads "- -".
  QString travas(int empresa) {
    return t_.books.text(QStringLiteral("SELECT COALESCE(CAST(TRAVA AS VARCHAR(10)), '-') || ' ' || "
                                        "COALESCE(CAST(TRAVADIARIO AS VARCHAR(10)), '-') FROM TABEMPRESA "
                                        "WHERE EMPRESA = %1")
                             .arg(empresa));
  }
  QString codigo(int empresa) {
    return t_.books.text(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = %1").arg(empresa));
  }
  // Leaves the row in edit without posting. A failed ASSERT here returns only from this helper.
  void digita(registers::EntidadesSagres& e, int empresa, qint64 codigo) {
    ASSERT_TRUE(e.cdsEntidade.locate(u"EMPRESA", Value(qint64(empresa))));
    e.cdsEntidade.edit();
    e.cdsEntidade.fieldByName(u"CODAUDESP").setAsInteger(codigo);
  }

  RegisterTest t_;
};

TEST_F(EntidadesTest, APostedCodeIsSavedAndTheLockDatesStayAsTheyWere) {
  const struct {
    int empresa;
    const char* travas;
  } casos[] = {{1, "2024-03-31 2024-04-15"}, {2, "2024-02-29 -"}, {3, "- -"}};
  registers::EntidadesSagres e(t_.modulo.Conexao);
  e.abre();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.empresa);
    // Types codes 201101, 201102 and 201103.
    digita(e, c.empresa, 201100 + c.empresa);
    ASSERT_TRUE(e.cdsEntidade.post());  // posting a row saves it, without "&OK"
    EXPECT_EQ(codigo(c.empresa), QString::number(201100 + c.empresa));
    EXPECT_EQ(travas(c.empresa), QString::fromLatin1(c.travas));
    // A change count of zero after post shows that post itself saved the row.
    EXPECT_EQ(e.cdsEntidade.changeCount(), 0);
  }
  EXPECT_TRUE(t_.person.shown().isEmpty());
  EXPECT_FALSE(t_.modulo.Conexao.inTransaction());
}

TEST_F(EntidadesTest, ARefusedSaveLeavesCodeAndLockDatesAsTheyWere) {
  const struct {
    const char* caso;
    QStringList prepara;  // run after the list is open
    qint64 codigo;
    const char* mensagemComeca;
  } casos[] = {
      {"constraint", {"ALTER TABLE TABEMPRESA ADD CONSTRAINT CHK_CODAUDESP_TESTE CHECK (CODAUDESP > 0)"}, -5,
       "Ocorreram Problemas...\r"},
      {"changed by another user", {"UPDATE TABEMPRESA SET CODAUDESP = 209999 WHERE EMPRESA = 1"}, 201555,
       "Ocorreram Problemas...\r"},
      {"database locked", {"UPDATE CADCLI SET BLOQBANCO = 'S'"}, 201555, "Não Foi Possivel Salvar o Relacionamento:\r"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The list is opened before prepara runs, so in the "changed by another user" case it still
    // holds the row as first read.
    registers::EntidadesSagres e(t_.modulo.Conexao);
    e.abre();
    const QString antes = codigo(1);
    t_.books.run(c.prepara);
    // The code after prepara's change. A refused save must leave this value in place.
    const QString depoisDoOutro = codigo(1);
    digita(e, 1, c.codigo);
    t_.person.clear();
    EXPECT_FALSE(e.salva());
    ASSERT_FALSE(t_.person.shown().isEmpty());
    EXPECT_TRUE(t_.person.shown().last().text.startsWith(QString::fromUtf8(c.mensagemComeca)))
        << t_.person.shown().last().text.toStdString();
    // antes is printed only to help diagnose a failure.
    EXPECT_EQ(codigo(1), depoisDoOutro) << antes.toStdString();
    EXPECT_EQ(travas(1), QStringLiteral("2024-03-31 2024-04-15"));
    EXPECT_FALSE(t_.modulo.Conexao.inTransaction());
    // The typed code waits for correction.
    EXPECT_EQ(e.cdsEntidade.fieldByName(u"CODAUDESP").asInteger(), c.codigo);
    // Clears the lock flag and resets codes so the next case starts from the same state.
    t_.books.run(QStringList{"UPDATE CADCLI SET BLOQBANCO = 'N'", "UPDATE TABEMPRESA SET CODAUDESP = 201001"});
  }
}

TEST_F(EntidadesTest, ScreenSavesATypedCodeWhenTheRowIsLeft) {
  TFSagreEntidade tela;
  tela.show();
  QApplication::setActiveWindow(&tela);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
  EXPECT_EQ(tela.windowTitle(), QStringLiteral("Relacionamento das Entidades Contábeis (DORV - SAGRES)"));
  QTableView* grade = tela.DBGrid1;
  ASSERT_EQ(grade->model()->rowCount(), 3);
  EXPECT_EQ(grade->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Código SAGRES"));
  // Only the code is typed in.
  EXPECT_FALSE(grade->model()->flags(grade->model()->index(1, 1)) & Qt::ItemIsEditable);

  grade->setFocus();
  // Row 1, column 2 is the code cell of entity 2.
  grade->setCurrentIndex(grade->model()->index(1, 2));
  QTest::keyClick(grade, Qt::Key_2);  // the first key opens the cell's editor
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01002"));
  // The "2" and the "01002" typed after it make 201002.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QCoreApplication::processEvents();  // the grid takes the typed value after the key
  EXPECT_EQ(codigo(2), QStringLiteral("201002"));
  EXPECT_EQ(travas(2), QStringLiteral("2024-02-29 -"));

  // Entity 3 is set through the dataset and saved with BitOK instead of by leaving the row.
  tela.dados().cdsEntidade.locate(u"EMPRESA", Value(qint64(3)));
  tela.dados().cdsEntidade.edit();
  tela.dados().cdsEntidade.fieldByName(u"CODAUDESP").setAsInteger(201001);
  tela.BitOK->click();
  EXPECT_EQ(codigo(3), QStringLiteral("201001"));
  EXPECT_TRUE(t_.person.shown().isEmpty());

  // A click on a title sorts by it; the next click reverses the order.
  QHeaderView* titulos = grade->horizontalHeader();
  // Clicks 5 pixels inside the section's left edge, at half the header's height.
  const auto clicaTitulo = [&](int coluna) {
    QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {},
                      QPoint(titulos->sectionViewportPosition(coluna) + 5, titulos->height() / 2));
  };
  const auto empresas = [&] {
    QStringList l;
    for (int r = 0; r < grade->model()->rowCount(); ++r) l << grade->model()->index(r, 0).data().toString();
    return l;
  };
  // Column 1 holds the entity names.
  clicaTitulo(1);
  EXPECT_EQ(empresas(), (QStringList{"2", "3", "1"}));  // CÂMARA, FUNDO, PREFEITURA
  clicaTitulo(1);
  EXPECT_EQ(empresas(), (QStringList{"1", "3", "2"}));
}

}  // namespace
}  // namespace murav
