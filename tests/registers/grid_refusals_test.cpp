#include "platform/db/dataset/dataset_table_model.h"
#include "registers/ui/fm9.h"
#include "registers/ui/frm_lista_referencia.h"
#include "registers/ui/sagre_entidade.h"
#include "register_fixture.h"
#include "support/modal.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

// What a register grid says when it refuses what was typed into a cell, and that nothing
// of it reaches the books: a text that is no number or date, a number beyond the column, a
// text longer than the column, a supplier reference that names no month. A save after the
// refusals has nothing to write and does not claim it saved.
namespace murav {
namespace {

using testing::RegisterTest;

struct Recusa {
  const char* campo;
  QString digitado;
  QString mensagem;
};

QString longo(int n, QChar c = u'9') { return QString(n, c); }

// Types each value into the first row's cell of its field: each is refused with its message
// alone, and the dataset is left out of edit mode with nothing to save.
void digita(QTableView* grade, const QList<Recusa>& recusas, testing::ScriptedPerson& person) {
  auto* modelo = qobject_cast<db::DataSetTableModel*>(grade->model());
  ASSERT_TRUE(modelo);
  for (const Recusa& r : recusas) {
    SCOPED_TRACE(r.digitado.left(20).toStdString());
    int coluna = -1;
    for (int c = 0; c < modelo->columnCount(); ++c)
      if (modelo->columnField(c).name() == QLatin1String(r.campo)) coluna = c;
    ASSERT_GE(coluna, 0) << r.campo;
    person.clear();
    EXPECT_FALSE(modelo->setData(modelo->index(0, coluna), r.digitado));
    EXPECT_EQ(person.texts(), QStringList{r.mensagem});
    ASSERT_EQ(person.shown().size(), 1);
    EXPECT_EQ(person.shown().first().icon, MessageIcon::Warning);
    EXPECT_EQ(modelo->dataSet()->state(), db::DataSetState::Browse);
    EXPECT_EQ(modelo->dataSet()->changeCount(), 0);
  }
  person.clear();
}

class GridRefusals : public ::testing::Test {
 protected:
  void SetUp() override {
    t_.books.run(QStringList{
        QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 201001 WHERE EMPRESA = 1"),
        QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('0201001', 'GABINETE DO PREFEITO')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, COD_TCE, EXP_TCE) "
                       "VALUES (201, 1, '0201001', 'S', '211101', '218810101', '20000053', 'S')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, DT_INSERIR) "
                       "VALUES ('10001', '001', '111101', 1, '2024-01-01')"),
        QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) "
                       "VALUES ('11222333000181', '01.2024', 'PAPELARIA ARAPUCA LTDA')"),
    });
  }
  void TearDown() override { EXPECT_EQ(testing::dropPendingModals(), 0); }

  // What the books hold of every row the grids below could change.
  QString livros() {
    return t_.books.text(QStringLiteral(
        "SELECT (SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1) || '|' || "
        "(SELECT COD_TCE FROM DESDIS WHERE FICHA = 201) || '|' || "
        "(SELECT DT_INSERIR FROM DESCON WHERE CONTA = '10001') || '|' || "
        "(SELECT REF FROM SAGRES_FORNECEDOR WHERE CPFCNPJ = '11222333000181') FROM RDB$DATABASE"));
  }

  RegisterTest t_;
};

const QString kNadaASalvar = QStringLiteral("Nenhuma alteração a salvar.");

TEST_F(GridRefusals, EachGridTellsWhichValueItRefusedAndWhyAndTheBooksStayAsTheyWere) {
  const QString antes = livros();
  ASSERT_EQ(antes, QStringLiteral("201001|20000053|2024-01-01|01.2024"));

  {
    SCOPED_TRACE("entity codes");
    TFSagreEntidade tela;
    tela.show();
    digita(tela.DBGrid1,
           {{"CODAUDESP", QStringLiteral("' OR 1=1 --"),
             QStringLiteral("Valor recusado em \"Código SAGRES\": \"' OR 1=1 --\" não é um número inteiro.")},
            {"CODAUDESP", longo(300),
             QStringLiteral("Valor recusado em \"Código SAGRES\": \"%1…\" está fora dos limites do campo (de "
                            "-2147483648 a 2147483647).")
                 .arg(longo(40))},
            {"CODAUDESP", QStringLiteral("99999999999"),
             QStringLiteral("Valor recusado em \"Código SAGRES\": \"99999999999\" está fora dos limites do campo (de "
                            "-2147483648 a 2147483647).")},
            {"CODAUDESP", QStringLiteral("12,5"),
             QStringLiteral("Valor recusado em \"Código SAGRES\": \"12,5\" não é um número inteiro.")},
            {"CODAUDESP", QStringLiteral("12\t5"),
             QStringLiteral("Valor recusado em \"Código SAGRES\": \"12[TAB]5\" não é um número inteiro.")}},
           t_.person);
    tela.BitOK->click();
    EXPECT_TRUE(t_.person.texts().isEmpty()) << t_.person.texts().join(u'\n').toStdString();
  }
  {
    SCOPED_TRACE("fichas' court codes");
    std::unique_ptr<TFM9> tela(criaTFM9(AberturaTFM9::DespesaExtra, nullptr));
    tela->show();
    t_.person.clear();
    digita(tela->gridDespesa,
           {{"COD_TCE", longo(311, u'7'),
             QStringLiteral("Valor recusado em \"PLANO TCE [F2]\": o campo aceita no máximo 18 caracteres e foram "
                            "digitados 311.")},
            // An emoji is one character in the books.
            {"COD_TCE", longo(18, u'7') + QStringLiteral("\U0001F600"),
             QStringLiteral("Valor recusado em \"PLANO TCE [F2]\": o campo aceita no máximo 18 caracteres e foram "
                            "digitados 19.")}},
           t_.person);
    tela->btnSalvar->click();
    EXPECT_EQ(t_.person.texts(), QStringList{kNadaASalvar});
  }
  {
    SCOPED_TRACE("bank accounts");
    TfrmContaCorrentePI tela;
    tela.show();
    const QString data = QStringLiteral("Valor recusado em \"DATA\": \"%1\" não é uma data válida (dd/mm/aaaa).");
    digita(tela.DBGrid1,
           {{"DT_INSERIR", QStringLiteral("32/13/2024"), data.arg(QStringLiteral("32/13/2024"))},
            {"DT_INSERIR", QStringLiteral("' OR 1=1 --"), data.arg(QStringLiteral("' OR 1=1 --"))}},
           t_.person);
    tela.btnSalvar->click();
    EXPECT_EQ(t_.person.texts(), QStringList{kNadaASalvar});
  }
  {
    SCOPED_TRACE("suppliers");
    TfrmAcertaFornecedorPI tela;
    tela.show();
    const QString mes =
        QStringLiteral("Valor recusado em \"REF\": \"%1\" não é um mês de referência (MM.AAAA, por exemplo 03.2024).");
    digita(tela.DBGrid1,
           {{"REF", longo(311, u'x'),
             QStringLiteral("Valor recusado em \"REF\": o campo aceita no máximo 10 caracteres e foram digitados 311.")},
            {"REF", QStringLiteral("13.2024"), mes.arg(QStringLiteral("13.2024"))},
            {"REF", QStringLiteral("3.2024"), mes.arg(QStringLiteral("3.2024"))},
            {"REF", QStringLiteral("2024.03"), mes.arg(QStringLiteral("2024.03"))},
            {"REF", QStringLiteral("03/2024"), mes.arg(QStringLiteral("03/2024"))},
            {"REF", QStringLiteral("03\n2024"), mes.arg(QStringLiteral("03[LF]2024"))}},
           t_.person);
    tela.btnSalvar->click();
    EXPECT_EQ(t_.person.texts(), QStringList{kNadaASalvar});
  }
  EXPECT_EQ(livros(), antes);
}

// A date typed key by key into the bank accounts' DATA cell, as a person types it: a day the
// month does not have is refused as the grid refuses any bad value, in a row with a date
// and in one without, and nothing is saved (the date editor used to turn 31/02 into 31/01
// and the save said it had saved); a real date, 29 February of a leap year, is saved. The
// editor shows the whole date.
TEST_F(GridRefusals, AnImpossibleDateTypedInTheBankAccountsDateCellIsRefusedAndARealOneSaved) {
  t_.books.run(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('10002', '104', '111102', 1)"));
  const QString contas = QStringLiteral(
      "SELECT '10001=' || COALESCE((SELECT DT_INSERIR FROM DESCON WHERE CONTA = '10001'), 'null') || "
      "' 10002=' || COALESCE((SELECT DT_INSERIR FROM DESCON WHERE CONTA = '10002'), 'null') FROM RDB$DATABASE");
  ASSERT_EQ(t_.books.text(contas), QStringLiteral("10001=2024-01-01 10002=null"));
  TfrmContaCorrentePI tela;
  tela.show();
  QApplication::setActiveWindow(&tela);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
  QTableView* grade = tela.DBGrid1;
  auto* modelo = qobject_cast<db::DataSetTableModel*>(grade->model());
  ASSERT_TRUE(modelo);
  ASSERT_EQ(modelo->columnField(0).name(), QStringLiteral("DT_INSERIR"));
  ASSERT_EQ(modelo->rowCount(), 2);

  // Types the text into the row's date cell key by key and presses Enter; `inteira` tells
  // whether the editor showed the whole date.
  const auto digita = [&](int linha, const QString& texto, bool* inteira) {
    grade->setFocus();
    grade->setCurrentIndex(modelo->index(linha, 0));
    QTest::keyClicks(grade, texto.left(1));  // the first key opens the cell's editor
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClicks(editor, texto.mid(1));
    auto* campo = qobject_cast<QLineEdit*>(editor);
    EXPECT_TRUE(campo) << "the date is typed as text";
    if (campo) {
      EXPECT_EQ(campo->text(), texto);
      // Scrolled to its start, the editor shows the date's last character.
      campo->setCursorPosition(0);
      *inteira = campo->cursorPositionAt(QPoint(campo->width() - 1, campo->height() / 2)) == texto.size();
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid takes the typed value after the key
  };

  const QString recusa = QStringLiteral("Valor recusado em \"DATA\": \"%1\" não é uma data válida (dd/mm/aaaa).");
  for (const auto& [linha, texto] : {std::pair{0, QStringLiteral("31/02/2024")}, {0, QStringLiteral("30/02/2024")},
                                     {1, QStringLiteral("31/02/2024")}, {1, QStringLiteral("31/04/2024")}}) {
    SCOPED_TRACE(texto.toStdString() + " in row " + std::to_string(linha));
    t_.person.clear();
    bool inteira = false;
    digita(linha, texto, &inteira);
    EXPECT_TRUE(inteira) << "the editor is too narrow for the date";
    EXPECT_EQ(t_.person.texts(), QStringList{recusa.arg(texto)});
    for (const auto& aviso : t_.person.shown()) EXPECT_EQ(aviso.icon, MessageIcon::Warning);
    EXPECT_EQ(modelo->index(0, 0).data().toString(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(modelo->index(1, 0).data().toString(), QString());
  }
  t_.person.clear();
  tela.btnSalvar->click();
  EXPECT_EQ(t_.person.texts(), QStringList{kNadaASalvar});
  EXPECT_EQ(t_.books.text(contas), QStringLiteral("10001=2024-01-01 10002=null"));

  bool inteira = false;
  digita(0, QStringLiteral("29/02/2024"), &inteira);
  digita(1, QStringLiteral("01/03/2024"), &inteira);
  t_.person.clear();
  tela.btnSalvar->click();
  EXPECT_EQ(t_.person.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
  EXPECT_EQ(t_.books.text(contas), QStringLiteral("10001=2024-02-29 10002=2024-03-01"));
}

// A refused value does not spoil the row: the next value typed is taken and saved.
TEST_F(GridRefusals, AValueTypedAfterARefusalIsSaved) {
  TfrmAcertaFornecedorPI tela;
  tela.show();
  QAbstractItemModel* m = tela.DBGrid1->model();
  EXPECT_FALSE(m->setData(m->index(0, 0), QStringLiteral("13.2024")));
  EXPECT_TRUE(m->setData(m->index(0, 0), QStringLiteral("03.2024")));
  t_.person.clear();
  tela.btnSalvar->click();
  EXPECT_EQ(t_.person.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
  EXPECT_EQ(t_.books.text(QStringLiteral("SELECT REF FROM SAGRES_FORNECEDOR")), QStringLiteral("03.2024"));
}

}  // namespace
}  // namespace murav
