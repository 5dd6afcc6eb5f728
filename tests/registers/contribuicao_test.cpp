/*
 * Tests ContribuicaoPrevidencia and its screen TFrmContrPrev against the data module's database,
 * with a scripted person who answers each question and records each message. Each test builds a
 * ContribuicaoPrevidencia over the module's two client datasets and its connection, then calls
 * filtra, salva, cancela, deleta or insereDados in the order a person would. The tests call filtra
 * before they edit, save or cancel loaded rows; insereDados writes rows straight to the tables
 * with no question. The fixture reads the tables back with plain SELECTs, so counts, amounts and
 * the stored form of the entity code are checked apart from what the datasets hold.
 */
#include "core/database/main_data_module.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "registers/contribuicao.h"
#include "registers/ui/frm_contr_prev.h"
#include "support/installation.h"
#include "support/modal.h"
#include "support/scripted_person.h"
#include "support/statement_log.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace murav {
namespace {

using registers::ContribuicaoPrevidencia;
using Filtro = registers::ContribuicaoPrevidencia::Filtro;

// Fixture shared by every test here: a fresh module with entity 3 inserted, a scripted person, and
// helpers that read single columns back as text.
class ContribuicaoTest : public ::testing::Test {
 protected:
  // The module is created first so the connection exists before the insert. Entity 3 carries the
  // name that pergunta and every filtra call in these tests use.
  void SetUp() override {
    module.DataModuleCreate();
    module.Conexao.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO PREVIDENCIARIO', 3)"));
  }
  // Returns the first column of each row as text. Decimals come back with a comma, as in "123,45",
  // so sums and amounts are compared as strings.
  QStringList coluna(const QString& sql) {
    QStringList l;
    for (const QList<Value>& r : module.Conexao.select(sql).rows) l << r.at(0).asString();
    return l;
  }
  // Quotes the entity as text because EMPRESA is compared with a quoted value in every query here.
  // value(0) yields an empty string if the query returns no row. After one seed of entity 3,
  // contagem("MURAV_CPP", "3") gives "48".
  QString contagem(const char* tabela, const char* empresa) {
    return coluna(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMPRESA = '%2'")
                      .arg(QString::fromLatin1(tabela), QString::fromLatin1(empresa)))
        .value(0);
  }
  // The exact question filtra asks when the chosen month has no rows for entity 3. Tests compare
  // person.texts() with it.
  const QString pergunta = QStringLiteral("Não existem informações cadastradas para a entidade: 3 - FUNDO PREVIDENCIARIO, Deseja incluir?");

  // Members are built in declaration order: installation, person, the scope over that person, then
  // the module. They are destroyed in the reverse order, so the module goes before the scope and
  // the person.
  testing::Installation inst;
  testing::ScriptedPerson person;
  PersonScope scope{person};
  Tdm module;
};

// Answering No writes nothing. Answering Yes seeds every month, not only the chosen one, then
// opens the chosen month's four rows. A month that was already seeded is opened without asking.
TEST_F(ContribuicaoTest, FilteringAnEmptyMonthOffersTheSeedAndOpensItsFourRows) {
  ContribuicaoPrevidencia c(module.cdsMURAV_CPP, module.cdsMURAV_CPS, module.Conexao);
  // The answer is queued before filtra because the question is asked from inside it.
  person.answer(mrNo);
  // " 3 " with spaces is still taken as entity 3: the result is SemLinhas, not SemEntidade, and
  // the question names entity 3.
  EXPECT_EQ(c.filtra(QStringLiteral("03 - Março"), QStringLiteral(" 3 "), QStringLiteral("FUNDO PREVIDENCIARIO")),
            Filtro::SemLinhas);
  EXPECT_EQ(person.texts(), QStringList{pergunta});
  EXPECT_EQ(contagem("MURAV_CPP", "3"), QStringLiteral("0"));

  person.clear();
  person.answer(mrYes);
  EXPECT_EQ(c.filtra(QStringLiteral("03 - Março"), QStringLiteral("3"), QStringLiteral("FUNDO PREVIDENCIARIO")),
            Filtro::Editando);
  // 48 is 12 months times 4 rows: two regimes, each with a normal and a 13th-salary payroll. The
  // DISTINCT MES check and the four-row listing below confirm the split.
  EXPECT_EQ(contagem("MURAV_CPP", "3"), QStringLiteral("48"));
  EXPECT_EQ(contagem("MURAV_CPS", "3"), QStringLiteral("48"));
  EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT MES FROM MURAV_CPP WHERE EMPRESA = '3'")).size(), 12);
  // Only the filtered month is loaded, and the employer dataset is left in Edit, ready for typing.
  ASSERT_EQ(module.cdsMURAV_CPP.recordCount(), 4);
  EXPECT_EQ(module.cdsMURAV_CPP.state(), db::DataSetState::Edit);
  QStringList linhas;
  // The insured rows come in a fixed order: RGPS before RPPS, and within each regime the normal
  // payroll before the 13th salary.
  for (module.cdsMURAV_CPS.first(); !module.cdsMURAV_CPS.eof(); module.cdsMURAV_CPS.next())
    linhas << module.cdsMURAV_CPS.fieldByName(u"MES").asString() + u' ' +
                  module.cdsMURAV_CPS.fieldByName(u"DESCREGIME").asString() + u' ' +
                  module.cdsMURAV_CPS.fieldByName(u"DESCFOLHA").asString();
  EXPECT_EQ(linhas, (QStringList{"03 RGPS Folha normal", "03 RGPS Folha 13 salário", "03 RPPS Folha normal",
                                 "03 RPPS Folha 13 salário"}));
  person.clear();
  // cancela drops the open month before another month is filtered.
  c.cancela();
  EXPECT_EQ(c.filtra(QStringLiteral("07 - Julho"), QStringLiteral("3"), QStringLiteral("FUNDO PREVIDENCIARIO")),
            Filtro::Editando);
  EXPECT_TRUE(person.texts().isEmpty()) << "a seeded month is not offered again";
}

// A second seed writes only the rows that are missing and keeps an amount already typed.
TEST_F(ContribuicaoTest, SeedingAgainNeverDoublesARowNorLosesAnAmount) {
  ContribuicaoPrevidencia c(module.cdsMURAV_CPP, module.cdsMURAV_CPS, module.Conexao);
  // Seeds all 48 + 48 rows of entity 3 without asking.
  c.insereDados(3);
  // Sets one May employer row to 123.45, an amount that must survive every later seed.
  module.Conexao.execute(QStringLiteral("UPDATE MURAV_CPP SET VLDEVIDO = 123.45 WHERE EMPRESA = '3' AND MES = '05' AND TPREGIME = 2 AND TPFOLHA = 1"));
  // May then has employer rows but no insured rows. This counts as empty, so filtra asks to seed
  // again.
  module.Conexao.execute(QStringLiteral("DELETE FROM MURAV_CPS WHERE EMPRESA = '3' AND MES = '05'"));
  // The insured rows of May are missing: the month is offered again and only they are written.
  person.answer(mrYes);
  EXPECT_EQ(c.filtra(QStringLiteral("05 - Maio"), QStringLiteral("3"), QStringLiteral("FUNDO PREVIDENCIARIO")),
            Filtro::Editando);
  c.cancela();
  // A seed on tables that already hold every row must write nothing.
  c.insereDados(3);
  EXPECT_EQ(contagem("MURAV_CPP", "3"), QStringLiteral("48"));
  EXPECT_EQ(contagem("MURAV_CPS", "3"), QStringLiteral("48"));
  // The total equals the one amount that was set, so that row was neither reset nor duplicated.
  EXPECT_EQ(coluna(QStringLiteral("SELECT SUM(VLDEVIDO) FROM MURAV_CPP WHERE EMPRESA = '3'")), QStringList{"123,45"});
}

// The month is checked before the entity. Each refusal shows one message captioned "Erro".
TEST_F(ContribuicaoTest, TheChoiceIsCheckedBeforeAnything) {
  ContribuicaoPrevidencia c(module.cdsMURAV_CPP, module.cdsMURAV_CPS, module.Conexao);
  // The combo's placeholder text counts as no month.
  EXPECT_EQ(c.filtra(QStringLiteral(" <Escolha o Mês>"), QStringLiteral("3"), {}), Filtro::SemMes);
  // A blank entity counts as no entity, even though the month is valid.
  EXPECT_EQ(c.filtra(QStringLiteral("03 - Março"), QStringLiteral("  "), {}), Filtro::SemEntidade);
  EXPECT_EQ(person.texts(), (QStringList{QStringLiteral("Antes de filtrar um registro é necessário informar o MÊS!"),
                                         QStringLiteral("Antes de filtrar um registro é necessário informar a ENTIDADE!")}));
  EXPECT_EQ(person.shown().at(0).caption, QStringLiteral("Erro"));
}

// Rows are offered, written and deleted only for an entity that exists: any other code
// is refused by name before a statement touches the two tables.
TEST_F(ContribuicaoTest, OnlyAnEntityThatExistsHasRows) {
  // The cases cover letters, a quote, values above the int range (2147483648 is one past the
  // largest), an unknown code, and the largest int, which is not registered.
  ContribuicaoPrevidencia c(module.cdsMURAV_CPP, module.cdsMURAV_CPS, module.Conexao);
  const struct {
    const char* entidade;
    const char* mensagem;
  } casos[] = {
      {"abc", "O Código da Entidade Contábil (abc) deve ser numérico!"},
      {"x1", "O Código da Entidade Contábil (x1) deve ser numérico!"},
      {"3'", "O Código da Entidade Contábil (3') deve ser numérico!"},
      {"99999999999", "O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"},
      {"2147483648", "O Código da Entidade Contábil (2147483648) é grande demais: o maior possível é 2147483647!"},
      {"77", "O Código da Entidade Contábil (77) não está cadastrado!"},
      {"2147483647", "O Código da Entidade Contábil (2147483647) não está cadastrado!"},
  };
  // A fresh StatementLog and a cleared person in each round tie every check to this case alone.
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.entidade);
    const QString entidade = QString::fromUtf8(caso.entidade);
    testing::StatementLog log;
    person.clear();
    // No answer is scripted: a question would fail the test.
    EXPECT_EQ(c.filtra(QStringLiteral("03 - Março"), entidade, {}), Filtro::SemEntidade);
    // deleta refuses the same code with the same message and asks nothing.
    EXPECT_FALSE(c.deleta(entidade, {}));
    // Exactly two messages are expected: one from filtra and one from deleta.
    ASSERT_EQ(person.shown().size(), 2);
    for (const auto& s : person.shown()) {
      EXPECT_EQ(s.kind, testing::ScriptedPerson::Shown::Message);
      EXPECT_EQ(s.caption, QStringLiteral("Erro"));
      EXPECT_EQ(s.icon, MessageIcon::Error);
      EXPECT_EQ(s.text, QString::fromUtf8(caso.mensagem));
    }
    // The MURAV_CP prefix matches statements naming either MURAV_CPP or MURAV_CPS.
    EXPECT_TRUE(log.naming(QStringLiteral("MURAV_CP")).isEmpty()) << log.statements.join(u'\n').toStdString();
    // The employer dataset is never opened for a refused code.
    EXPECT_FALSE(module.cdsMURAV_CPP.active());
  }
  // After every case, neither table holds a row.
  EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM MURAV_CPP")), QStringList{"0"});
  EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM MURAV_CPS")), QStringList{"0"});

  // A code written with leading zeros names the entity too; its rows are written under the
  // number's digits.
  person.clear();
  person.answer(mrYes);
  // " 003 " with spaces and leading zeros is entity 3, and its rows are stored as "3".
  EXPECT_EQ(c.filtra(QStringLiteral("03 - Março"), QStringLiteral(" 003 "), QStringLiteral("FUNDO PREVIDENCIARIO")),
            Filtro::Editando);
  EXPECT_EQ(person.texts(), QStringList{pergunta});
  EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT EMPRESA FROM MURAV_CPP")), QStringList{"3"});
  EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT EMPRESA FROM MURAV_CPS")), QStringList{"3"});
}

// One entity, one set of rows, whatever form of its number the rows were stored under and
// whatever form the person types: each finds the 48 + 48 rows with their amounts, seeding
// writes none beside them, none is rewritten, and DELETAR takes them all; entity 30, whose
// rows share digits with 3's, keeps its own throughout.
TEST_F(ContribuicaoTest, EveryFormOfTheNumberReachesTheEntitysOneSetOfRows) {
  // The test loops over stored forms of 3 and typed forms of 3. For each pair it checks that
  // filtra opens the same rows, that a seed adds nothing, that a save writes to the stored row,
  // and that deleta clears it.
  ContribuicaoPrevidencia c(module.cdsMURAV_CPP, module.cdsMURAV_CPS, module.Conexao);
  const QString nome = QStringLiteral("FUNDO PREVIDENCIARIO");
  // Groups each table by the stored EMPRESA and writes each group as that value in brackets
  // followed by its count, e.g. "[ 3]48". The brackets keep spaces visible, and ORDER BY 1 sorts
  // the lines as text.
  const QString porForma = QStringLiteral("SELECT '[' || EMPRESA || ']' || COUNT(*) FROM %1 GROUP BY EMPRESA ORDER BY 1");
  for (const char* guardado : {"3", "003", " 3", "03 "}) {
    SCOPED_TRACE(std::string("stored as [") + guardado + "]");
    // Both tables are emptied at the start of each stored form, so each round starts from one
    // fresh seed.
    for (const char* tabela : {"MURAV_CPP", "MURAV_CPS"}) module.Conexao.execute(QStringLiteral("DELETE FROM %1").arg(tabela));
    c.insereDados(3);
    c.insereDados(30);
    for (const char* tabela : {"MURAV_CPP", "MURAV_CPS"}) {
      // The bound parameter stores the form exactly, spaces included.
      module.Conexao.execute(QStringLiteral("UPDATE %1 SET EMPRESA = :F WHERE EMPRESA = '3'").arg(tabela),
                             {{QStringLiteral("F"), QString::fromUtf8(guardado)}});
      // Entity 30 is stored as "030", so its digits also appear in some forms of 3.
      module.Conexao.execute(QStringLiteral("UPDATE %1 SET EMPRESA = '030' WHERE EMPRESA = '30'").arg(tabela));
    }
    // Marks the May row with regime 1 and payroll 2 with 77. That row is second of the four, so
    // the amounts read back are expected as "0", "77", "0", "0".
    module.Conexao.execute(QStringLiteral("UPDATE MURAV_CPP SET VLDEVIDO = 77 WHERE EMPRESA = :F AND MES = '05' AND "
                                          "TPREGIME = 1 AND TPFOLHA = 2"),
                           {{QStringLiteral("F"), QString::fromUtf8(guardado)}});
    // Sorted so the list matches porForma's ORDER BY 1 text order.
    QStringList guardadas{QStringLiteral("[030]48"), QStringLiteral("[%1]48").arg(QString::fromUtf8(guardado))};
    guardadas.sort();
    // "00000000003" has 11 characters but the value 3. It is accepted, unlike "99999999999", which
    // is refused as too large.
    for (const char* digitado : {"3", "003", " 3", "00000000003"}) {
      SCOPED_TRACE(std::string("typed as [") + digitado + "]");
      person.clear();  // no answer scripted: offering to seed would fail the test
      // ASSERT because the loop goes on to read the dataset.
      ASSERT_EQ(c.filtra(QStringLiteral("05 - Maio"), QString::fromUtf8(digitado), nome), Filtro::Editando);
      EXPECT_EQ(module.cdsMURAV_CPS.recordCount(), 4);
      QStringList devidos;
      for (module.cdsMURAV_CPP.first(); !module.cdsMURAV_CPP.eof(); module.cdsMURAV_CPP.next())
        devidos << module.cdsMURAV_CPP.fieldByName(u"VLDEVIDO").asString();
      EXPECT_EQ(devidos, (QStringList{"0", "77", "0", "0"}));
      c.cancela();
      // After each typed form, a seed must leave both groups at 48 rows.
      c.insereDados(3);
      for (const char* tabela : {"MURAV_CPP", "MURAV_CPS"}) EXPECT_EQ(coluna(porForma.arg(tabela)), guardadas) << tabela;
    }
    // A saved amount goes to the row as it is stored.
    ASSERT_EQ(c.filtra(QStringLiteral("05 - Maio"), QStringLiteral("3"), nome), Filtro::Editando);
    // filtra leaves the dataset in Edit, so no edit() call is needed. The current row is the first
    // one, regime 1 with payroll 1, which the SELECT below reads.
    module.cdsMURAV_CPP.fieldByName(u"VLDEVIDO").setAsFloat(5);
    person.clear();
    EXPECT_TRUE(c.salva());
    // EMPRESA <> '030' keeps entity 30's matching row out of the result.
    EXPECT_EQ(coluna(QStringLiteral("SELECT '[' || EMPRESA || ']' || CAST(VLDEVIDO AS INTEGER) FROM MURAV_CPP WHERE "
                                    "MES = '05' AND TPREGIME = 1 AND TPFOLHA = 1 AND EMPRESA <> '030'")),
              QStringList{QStringLiteral("[%1]5").arg(QString::fromUtf8(guardado))});
    person.answer(mrYes);
    // The typed form "003" deletes the rows of whatever form 3 is stored under, in both tables.
    EXPECT_TRUE(c.deleta(QStringLiteral("003"), nome));
    for (const char* tabela : {"MURAV_CPP", "MURAV_CPS"})
      EXPECT_EQ(coluna(porForma.arg(tabela)), QStringList{"[030]48"}) << tabela;
  }

  // More digits than the column holds, zeros in front: its entity's rows, under its number.
  person.clear();
  person.answer(mrYes);
  // Entity 1 is named with 11 digits and leading zeros. Its rows are seeded under "1".
  EXPECT_EQ(c.filtra(QStringLiteral("01 - Janeiro"), QStringLiteral("00000000001"), QStringLiteral("PREFEITURA")),
            Filtro::Editando);
  EXPECT_EQ(person.texts(),
            QStringList{QStringLiteral("Não existem informações cadastradas para a entidade: 1 - PREFEITURA, Deseja incluir?")});
  // Entity 30's rows remain from the last round, because the tables are only cleared at the start
  // of each round.
  for (const char* tabela : {"MURAV_CPP", "MURAV_CPS"})
    EXPECT_EQ(coluna(porForma.arg(tabela)), (QStringList{"[030]48", "[1]48"})) << tabela;
}

// A save writes both tables in one step. If either is refused, neither is written and the edits
// stay in memory.
TEST_F(ContribuicaoTest, SavingWritesBothTablesOrNeither) {
  ContribuicaoPrevidencia c(module.cdsMURAV_CPP, module.cdsMURAV_CPS, module.Conexao);
  c.insereDados(3);
  ASSERT_EQ(c.filtra(QStringLiteral("02 - Fevereiro"), QStringLiteral("3"), {}), Filtro::Editando);
  // Edits the first employer row: regime 1, payroll 1.
  module.cdsMURAV_CPP.fieldByName(u"VLDEVIDO").setAsFloat(1500.5);
  // The last insured row is regime 2, payroll 2, as the SELECT below expects.
  module.cdsMURAV_CPS.last();
  module.cdsMURAV_CPS.edit();
  module.cdsMURAV_CPS.fieldByName(u"VLRETIDO").setAsFloat(300);
  EXPECT_TRUE(c.salva());
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Alteração Salva Com Sucesso!")});
  EXPECT_EQ(coluna(QStringLiteral("SELECT VLDEVIDO FROM MURAV_CPP WHERE EMPRESA = '3' AND MES = '02' AND TPREGIME = 1 "
                                  "AND TPFOLHA = 1")),
            QStringList{"1500,5"});
  EXPECT_EQ(coluna(QStringLiteral("SELECT VLRETIDO FROM MURAV_CPS WHERE EMPRESA = '3' AND MES = '02' AND TPREGIME = 2 "
                                  "AND TPFOLHA = 2")),
            QStringList{"300"});

  // Adds a database check so that a negative retained amount makes the next save fail.
  module.Conexao.executeDirect(QStringLiteral("ALTER TABLE MURAV_CPS ADD CONSTRAINT CHK_CPS_TESTE CHECK (VLRETIDO >= 0)"));
  c.cancela();
  ASSERT_EQ(c.filtra(QStringLiteral("02 - Fevereiro"), QStringLiteral("3"), {}), Filtro::Editando);
  module.cdsMURAV_CPP.fieldByName(u"VLDEVIDO").setAsFloat(9);
  module.cdsMURAV_CPS.edit();
  // This change breaks the check. The valid employer change above must be rolled back with it.
  module.cdsMURAV_CPS.fieldByName(u"VLRETIDO").setAsFloat(-1);
  person.clear();
  EXPECT_FALSE(c.salva());
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Erro ao salvar a alteração. Entre em contato com o suporte do sistema!")});
  EXPECT_EQ(coluna(QStringLiteral("SELECT VLDEVIDO FROM MURAV_CPP WHERE EMPRESA = '3' AND MES = '02' AND TPREGIME = 1 "
                                  "AND TPFOLHA = 1")),
            QStringList{"1500,5"})
      << "the employer table was not written either";
  // A failed save leaves no transaction open.
  EXPECT_FALSE(module.Conexao.inTransaction());

  // The refused save kept both changes: once the insured's amount is corrected, the
  // employer's goes with it.
  module.cdsMURAV_CPS.edit();
  // Fixes the insured amount. The employer change from the refused save is still pending.
  module.cdsMURAV_CPS.fieldByName(u"VLRETIDO").setAsFloat(1);
  person.clear();
  // The same save, with no new filtra, now writes both changes.
  EXPECT_TRUE(c.salva());
  EXPECT_EQ(coluna(QStringLiteral("SELECT VLDEVIDO FROM MURAV_CPP WHERE EMPRESA = '3' AND MES = '02' AND TPREGIME = 1 "
                                  "AND TPFOLHA = 1")),
            QStringList{"9"});
  EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM MURAV_CPS WHERE EMPRESA = '3' AND MES = '02' AND VLRETIDO = 1")),
            QStringList{"1"});
  // A successful save leaves no pending change in either dataset.
  EXPECT_EQ(module.cdsMURAV_CPP.changeCount() + module.cdsMURAV_CPS.changeCount(), 0);
}

// deleta asks first. No keeps the rows; Yes removes every month of the named entity and leaves
// other entities alone.
TEST_F(ContribuicaoTest, DeletarRemovesEveryMonthOfTheEntityFromBothTables) {
  ContribuicaoPrevidencia c(module.cdsMURAV_CPP, module.cdsMURAV_CPS, module.Conexao);
  c.insereDados(3);
  c.insereDados(1);
  person.answer(mrNo);
  EXPECT_FALSE(c.deleta(QStringLiteral("3"), QStringLiteral("FUNDO PREVIDENCIARIO")));
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Deseja excluir informações da entidade: 3 - FUNDO PREVIDENCIARIO?")});
  person.answer(mrYes);
  EXPECT_TRUE(c.deleta(QStringLiteral("3"), QStringLiteral("FUNDO PREVIDENCIARIO")));
  // The two "0" strings joined give "00", so both counts are zero.
  EXPECT_EQ(contagem("MURAV_CPP", "3") + contagem("MURAV_CPS", "3"), QStringLiteral("00"));
  EXPECT_EQ(contagem("MURAV_CPP", "1"), QStringLiteral("48"));
}

// The screen switches between choosing (month, entity, filter) and editing (grid, save).
TEST_F(ContribuicaoTest, ScreenAlternatesChoosingAndEditing) {
  TFrmContrPrev frm;
  frm.show();
  QApplication::setActiveWindow(&frm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
  EXPECT_EQ(frm.cbMes->currentText(), QStringLiteral(" <Escolha o Mês>"));
  EXPECT_FALSE(frm.gridPatronal->isEnabled());
  EXPECT_FALSE(frm.btnDeletar->isEnabled());

  // An unknown entity opens the entity lookup.
  testing::onNextModal<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* d) {
    // The scripted lookup picks entity 3 and accepts, as a person would.
    d->cdsLocEmpresa.locate(u"EMPRESA", Value(3));
    d->accept();
  });
  frm.edEntidade->setFocus();
  QTest::keyClicks(frm.edEntidade, QStringLiteral("77"));
  // Tab moves focus off the field. With an unknown code typed, that opens the lookup.
  QTest::keyClick(frm.edEntidade, Qt::Key_Tab);
  EXPECT_EQ(frm.edEntidade->text(), QStringLiteral("3"));
  EXPECT_EQ(frm.lblEntidade->text(), QStringLiteral("FUNDO PREVIDENCIARIO"));

  // Index 0 stores its rows under month "01", as the SELECT at the end of the test checks.
  frm.cbMes->setCurrentIndex(0);
  person.answer(mrYes);
  // Filtering seeds the month after the Yes answer, enables the grid and disables Filtrar.
  frm.btnFiltrar->click();
  EXPECT_TRUE(frm.gridPatronal->isEnabled());
  EXPECT_FALSE(frm.btnFiltrar->isEnabled());
  EXPECT_EQ(frm.gridPatronal->model()->rowCount(), 4);
  EXPECT_EQ(frm.gridPatronal->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
  // Column 1 is read-only; column 4 can be edited.
  EXPECT_FALSE(frm.gridPatronal->model()->flags(frm.gridPatronal->model()->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(frm.gridPatronal->model()->flags(frm.gridPatronal->model()->index(0, 4)) & Qt::ItemIsEditable);
  // Row 1, column 4 is VLBASECALC of regime 1, payroll 2.
  ASSERT_TRUE(frm.gridPatronal->model()->setData(frm.gridPatronal->model()->index(1, 4), 250.75));
  // Saving ends editing, but the grid keeps showing the rows.
  frm.btnSalvar->click();
  EXPECT_FALSE(frm.gridPatronal->isEnabled());
  EXPECT_EQ(frm.gridPatronal->model()->rowCount(), 4) << "the saved rows stay visible";
  EXPECT_EQ(coluna(QStringLiteral("SELECT VLBASECALC FROM MURAV_CPP WHERE EMPRESA = '3' AND MES = '01' AND TPFOLHA = 2 "
                                  "AND TPREGIME = 1")),
            QStringList{"250,75"});
  // Checks that the scripted lookup was used and no modal is left pending.
  EXPECT_EQ(testing::dropPendingModals(), 0);
}

// Typed on the screen, a code the entity column cannot hold opens the lookup like any
// unknown code, and filtering with it is refused by name: no rows, no grids.
TEST_F(ContribuicaoTest, TheScreenOffersNoRowsForACodeOfNoEntity) {
  TFrmContrPrev frm;
  frm.show();
  QApplication::setActiveWindow(&frm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
  // Any real month will do, so only the entity is refused.
  frm.cbMes->setCurrentIndex(2);
  for (const QString& codigo : {QStringLiteral("99999999999"), QStringLiteral("x1")}) {
    SCOPED_TRACE(codigo.toStdString());
    person.clear();
    testing::StatementLog log;
    // The lookup is rejected, so the typed code stays in the field.
    testing::onNextModal<TFrmPesquisaEmpresa>([](TFrmPesquisaEmpresa* d) { d->reject(); });
    // The lookup closed before may have left the screen inactive: focus moves only in the
    // active window.
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.edEntidade->setFocus();
    frm.edEntidade->setText(codigo);
    QTest::keyClick(frm.edEntidade, Qt::Key_Tab);
    EXPECT_EQ(testing::dropPendingModals(), 0) << "the lookup opened";
    frm.btnFiltrar->click();
    EXPECT_EQ(person.texts().size(), 1);
    // Only the start of the message is checked; the rest differs between too large and not
    // numeric.
    EXPECT_TRUE(person.texts().value(0).startsWith(QStringLiteral("O Código da Entidade Contábil (") + codigo + u')'));
    EXPECT_FALSE(frm.gridPatronal->isEnabled());
    EXPECT_FALSE(frm.btnDeletar->isEnabled());
    EXPECT_TRUE(frm.btnFiltrar->isEnabled());
    // No statement reached the database with the typed code in its text.
    EXPECT_FALSE(log.reached(codigo));
  }
  EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM MURAV_CPP")), QStringList{"0"});
}

}  // namespace
}  // namespace murav
