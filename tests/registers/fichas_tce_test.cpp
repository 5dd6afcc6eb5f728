/*
 * Tests FichasTce, which relates fichas, deductions and works commitments to court codes across
 * the tabs named by AbaFicha, and its screen TFM9. The fixture loads two entities and fichas of
 * each kind into the books, writes the built-in extra-budget tables and a budget revenue table,
 * and checks that every scripted modal is used. A FichasTce is shown for a tab with mostra,
 * narrowed with filtra, edited with aplicaCodigo, alternaExportacao, marcaTodos or
 * classificaAutomaticamente, and then written with salva or dropped with volta. The tests check
 * the books directly to tell what reached the database from what stays in memory.
 */
#include "support/court_table_fixture.h"
#include "register_fixture.h"
#include "core/database/court_tables.h"
#include "registers/fichas_tce.h"
#include "registers/ui/fm9.h"
#include "registers/ui/lista.h"
#include "support/modal.h"
#include "core/program/program.h"
#include "testing/installation.h"

#include <QTemporaryDir>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace murav {
namespace {

using registers::AbaFicha;
using testing::gravaTabelaTce;
using testing::pacoteTce;
using testing::RegisterTest;

// The message each successful save shows, including the saves made when a tab is shown.
const QString kSucesso = QStringLiteral("Informações Salvas Com Sucesso!");

// Two entities, extra-budget revenue and expense fichas of each kind the lists tell apart,
// a deduction, budget revenue fichas with and without court codes, and commitments of works.
void fichas(testing::RegisterBooks& b) {
  // Ficha 102 has no BALCO_TCE of its own; its FICHA_EXTRA 7 points to the EXTRA row that has one.
  // Of the two commitments on ficha 501, only PKEMP 1 has element 51.
  b.run(QStringList{
      "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CÂMARA MUNICIPAL DE EXEMPLO', 2)",
      "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('0201001', 'GABINETE DO PREFEITO')",
      "INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('0101001', 'MESA DA CÂMARA')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('2188.01.1.1.01', 'CONSIGNAÇÕES ISS', 'S')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('2188.01.1.1.02', 'DEPÓSITOS DIVERSOS', 'S')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('2188.01.1.1.03', 'RESTOS A PAGAR', 'S')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1112.50.0.1.00', 'IPTU', 'S')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1113.03.1.1.00', 'IRRF TRABALHO', 'S')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1718.01.2.1.00', 'FPM', 'S')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO, CODRE_ORIGEM) VALUES ('9511.12.50.0.1.00', 'DEDUÇÃO IPTU', 'S', "
      "'1112.50.00')",
      "INSERT INTO EXTRA (EXTRA, EMPRESA, BALCO_TCE) VALUES (7, 2, '218810199')",
      // extra-budget revenue: with an account, without one (its EXTRA row has one), of 3237
      "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, COD_TCE, EXP_TCE) "
      "VALUES (101, 1, '2188.01.1.1.01', 'S', '211101', '218810101', '10000053', 'S')",
      "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, FICHA_EXTRA, COD_TCE, EXP_TCE) "
      "VALUES (102, 2, '2188.01.1.1.02', 'S', '211102', 7, '10000056', 'N')",
      "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, COD_TCE) "
      "VALUES (103, 1, '2188.01.1.1.03', 'S', '323701', '10000064')",
      // extra-budget expense: with an account, and prior-year commitments processed or not
      "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, COD_TCE, EXP_TCE) "
      "VALUES (201, 1, '0201001', 'S', '211101', '218810101', '20000053', 'S')",
      "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, RPROC, COD_TCE) "
      "VALUES (202, 1, '0201001', 'S', '321101', 'S', '20000064')",
      "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, RPROC, COD_TCE) "
      "VALUES (203, 2, '0101001', 'S', '321102', 'N', '20000064')",
      // budget revenue: no code, a dotted code, a code of digits; a deduction ficha
      "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO_TCE) VALUES (401, 1, '1112.50.0.1.00', 'N', '4')",
      "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO_TCE, COD_TCE) "
      "VALUES (402, 1, '1113.03.1.1.00', 'N', '3', '1113.03.11')",
      "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO_TCE, COD_TCE) "
      "VALUES (403, 2, '1718.01.2.1.00', 'N', '2', '17180121')",
      "INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('9510.11.12.50', 'DEDUÇÕES DO IPTU', 'S')",
      "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (301, 1, '9510.11.12.50', 'N')",
      "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE) VALUES (301, '9510.11.12.50.0.1', "
      "'9511.12.50.0.1.00')",
      // works: a commitment of element 51 on a budget expense ficha, and one of another element
      "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, ELEMENTO) VALUES (501, 1, '0201001', 'N', '51')",
      "INSERT INTO DESFOR (CODIF, NOME) VALUES (9, 'CONSTRUTORA EXEMPLO LTDA')",
      "INSERT INTO CADOBRA (SEQUENCIAL, NUMERO, ANO, DESCRICAO) VALUES (12, '001', 2024, 'PRAÇA CENTRAL')",
      "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, PRODU) "
      "VALUES (1, 77, 501, 9, '2024-03-04', 15000, '51', 'REFORMA DA PRAÇA')",
      "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO) "
      "VALUES (2, 78, 501, 9, '2024-03-05', 500, '30')",
  });
}

// The file lists 11125002 before 11125001, yet automatic classification expects 11125001, so the
// pick does not follow file order.
void receitasOrcamentarias(const testing::Installation& inst) {
  gravaTabelaTce(inst, QStringLiteral("MURAV_RECEITAORC_2021.XML"),
                 pacoteTce({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")},
                           {
                               {"11000000", "IMPOSTOS", "S"},
                               {"11125002", "IPTU - Dívida Ativa", "A"},
                               {"11125001", "IPTU", "A"},
                               {"11130311", "IRRF Trabalho", "A"},
                               {"95000000", "DEDUÇÕES", "S"},
                               {"95111250", "Dedução do IPTU", "A"},
                           }));
}

class FichasTest : public ::testing::Test {
 protected:
  // One dataset is reused to write both built-in lists to their court table files.
  void SetUp() override {
    fichas(t_.books);
    // The court's extra-budget tables as the program writes them from its lists.
    db::ClientDataSet lista;
    gravaListaInterna(TabelaTce::ReceitaExtra, lista);
    gravaListaInterna(TabelaTce::DespesaExtra, lista);
    receitasOrcamentarias(t_.inst);
  }
  // Every onNextModal scripted in a test must have been used by its end.
  void TearDown() override { EXPECT_EQ(testing::dropPendingModals(), 0); }

  // Reads one field from every row, then goes back to the first row so the caller can keep working
  // there.
  static QStringList coluna(db::ClientDataSet& cds, const char16_t* campo) {
    QStringList valores;
    for (cds.first(); !cds.eof(); cds.next()) valores << cds.fieldByName(campo).asString();
    cds.first();
    return valores;
  }
  // A failed ASSERT returns only from this helper, leaving the caller on whatever row was current.
  static void vaiPara(db::ClientDataSet& cds, int ficha) {
    ASSERT_TRUE(cds.locate(u"FICHA", Value(qint64(ficha))));
  }

  RegisterTest t_;
};

TEST_F(FichasTest, TheExtraBudgetListsShowTheCourtAccountOfEachKindOfFicha) {
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Despesa});
  EXPECT_EQ(f.titulo(), QStringLiteral("Relacionamento da Despesa Extra Orçamentária"));
  // Ordered by the court account; a prior-year ficha takes the account of its kind.
  EXPECT_EQ(coluna(f.QRDESDIS, u"FICHA"), (QStringList{"201", "203", "202"}));
  // 202 and 203 have no BALCO_TCE. Their accounts come from RPROC, "S" for 202 and "N" for 203,
  // and both sort after 201's account.
  EXPECT_EQ(coluna(f.QRDESDIS, u"BALCOEMP"), (QStringList{"21881010100", "53120000000", "53220000000"}));

  // A revenue ficha whose own account is empty shows only once the list is filtered.
  f.mostra({AbaFicha::Receita});
  // Unfiltered, the revenue list leaves out 102.
  EXPECT_EQ(coluna(f.QRRECDIS, u"FICHA"), (QStringList{"101", "103"}));
  // Entity 0 is the consolidated choice. It brings in 102, whose account comes from its EXTRA row.
  f.filtra(0, {AbaFicha::Receita});
  EXPECT_EQ(coluna(f.QRRECDIS, u"FICHA"), (QStringList{"101", "102", "103"}));
  EXPECT_EQ(coluna(f.QRRECDIS, u"BALCO_TCE"), (QStringList{"218810101", "218810199", "451120100"}));
  // Entity 2 owns only 102 among revenue fichas and only 203 among expense fichas.
  f.filtra(2, {AbaFicha::Receita});
  EXPECT_EQ(coluna(f.QRRECDIS, u"FICHA"), (QStringList{"102"}));
  f.filtra(2, {AbaFicha::Despesa});
  EXPECT_EQ(coluna(f.QRDESDIS, u"FICHA"), (QStringList{"203"}));

  t_.person.clear();
  // With no entity chosen, a message is shown and the list stays as it was.
  f.filtra(std::nullopt, {AbaFicha::Despesa});
  EXPECT_EQ(t_.person.texts(), QStringList{QStringLiteral("Selecione uma Entidade ...")});
  EXPECT_EQ(coluna(f.QRDESDIS, u"FICHA"), (QStringList{"203"}));
}

TEST_F(FichasTest, ShowingSavesAtOnceWhileAnExtraBudgetFichaOfAnyEntityLacksItsCode) {
  const struct {
    AbaFicha aba;
    const char* semCodigo;  // makes one ficha of the other entity lack its code
    bool mensagem;
  } casos[] = {
      {AbaFicha::Receita, nullptr, false},
      {AbaFicha::Receita, "UPDATE RECDIS SET COD_TCE = NULL WHERE FICHA = 102", true},
      {AbaFicha::Despesa, nullptr, false},
      {AbaFicha::Despesa, "UPDATE DESDIS SET COD_TCE = NULL WHERE FICHA = 203", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.semCodigo ? c.semCodigo : "all coded");
    // The UPDATEs add up over the loop. The last expense case still has 102 without a code, yet it
    // shows no message, so a missing revenue code does not trigger the expense tab's save.
    if (c.semCodigo) t_.books.run(QString::fromLatin1(c.semCodigo));
    t_.person.clear();
    // A new FichasTce each time, so each mostra is a first showing.
    registers::FichasTce f(t_.modulo.Conexao);
    f.mostra({c.aba});
    EXPECT_EQ(t_.person.texts(), c.mensagem ? QStringList{kSucesso} : QStringList{});
    // The save made on showing leaves no transaction open.
    EXPECT_FALSE(t_.modulo.Conexao.inTransaction());
  }
}

TEST_F(FichasTest, ExportFlagFlipsByRowAndByMarkingAll) {
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Receita});
  // "S" and "N" come back after two clicks; an empty flag becomes "S", then "N".
  const struct {
    int ficha;
    QStringList depois;
  } casos[] = {{101, {"N", "S"}}, {103, {"S", "N"}}};
  for (const auto& c : casos) {
    vaiPara(f.QRRECDIS, c.ficha);
    QStringList vistos;
    for (int i = 0; i < 2; ++i) {
      f.alternaExportacao(AbaFicha::Receita);
      vistos << f.QRRECDIS.fieldByName(u"EXP_TCE").asString();
    }
    EXPECT_EQ(vistos, c.depois) << c.ficha;
  }
  // The unfiltered list holds only 101 and 103. Marking all leaves the cursor at eof.
  f.marcaTodos(AbaFicha::Receita, false);
  EXPECT_TRUE(f.QRRECDIS.eof());
  EXPECT_EQ(coluna(f.QRRECDIS, u"EXP_TCE"), (QStringList{"N", "N"}));
  f.marcaTodos(AbaFicha::Receita, true);
  EXPECT_EQ(coluna(f.QRRECDIS, u"EXP_TCE"), (QStringList{"S", "S"}));
  // Nothing reaches the books before a save.
  EXPECT_EQ(t_.books.text("SELECT EXP_TCE FROM RECDIS WHERE FICHA = 101"), QStringLiteral("S"));
  EXPECT_TRUE(t_.books.isNull("SELECT EXP_TCE FROM RECDIS WHERE FICHA = 103"));
  // 103's "S" reaches the books only through this save.
  EXPECT_TRUE(f.salva({AbaFicha::Receita}));
  EXPECT_EQ(t_.books.text("SELECT EXP_TCE FROM RECDIS WHERE FICHA = 103"), QStringLiteral("S"));
}

TEST_F(FichasTest, ACourtCodeIsJudgedByItsDigitsAgainstTheTabsTable) {
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Despesa});
  const struct {
    const char* codigo;
    bool valido;
  } casos[] = {{"20000057", true}, {"2000.0057", true}, {"10000057", false}, {"", false}, {"   ", false}};
  for (const auto& c : casos)
    EXPECT_EQ(f.codigoValido(AbaFicha::Despesa, QString::fromLatin1(c.codigo)), c.valido) << c.codigo;
  // The description is 17 spaces, the eight digits, two spaces, then the table's text.
  EXPECT_EQ(f.descricaoCodigo(AbaFicha::Despesa, QStringLiteral("2000.0057")),
            QString(17, u' ') + QStringLiteral("20000057  Outras Operações"));

  // Without the table file every code is painted as invalid.
  QFile::remove(caminhoTabela(TabelaTce::DespesaExtra));
  // A new instance is shown after the file is gone, so it cannot read the table.
  registers::FichasTce semTabela(t_.modulo.Conexao);
  semTabela.mostra({AbaFicha::Despesa});
  EXPECT_FALSE(semTabela.codigoValido(AbaFicha::Despesa, QStringLiteral("20000057")));
}

TEST_F(FichasTest, ARefusedSaveLeavesTheBooksAsTheyWereAndKeepsTheChange) {
  // The database refuses one code of the two changed.
  t_.books.run("ALTER TABLE DESDIS ADD CONSTRAINT CHK_FICHA_TESTE CHECK (COD_TCE IS NULL OR COD_TCE <> '20000079')");
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Despesa});
  vaiPara(f.QRDESDIS, 201);
  // 201's new code is valid; 202's breaks the check added above.
  f.aplicaCodigo(AbaFicha::Despesa, QStringLiteral("20000057"));
  vaiPara(f.QRDESDIS, 202);
  f.aplicaCodigo(AbaFicha::Despesa, QStringLiteral("20000079"));
  t_.person.clear();
  // The whole save is refused, so 201's valid change is not written either.
  EXPECT_FALSE(f.salva({AbaFicha::Despesa}));
  ASSERT_EQ(t_.person.shown().size(), 1);
  EXPECT_EQ(t_.person.shown()[0].caption, QStringLiteral("Erro"));
  EXPECT_TRUE(t_.person.shown()[0].text.startsWith(QStringLiteral("Ocorreram Problemas...\r")));
  EXPECT_FALSE(t_.modulo.Conexao.inTransaction());
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM DESDIS WHERE FICHA = 201"), QStringLiteral("20000053"));
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM DESDIS WHERE FICHA = 202"), QStringLiteral("20000064"));
  // Both changes stay pending for another try.
  EXPECT_EQ(f.QRDESDIS.changeCount(), 2);

  // Corrected, the same save writes both.
  f.aplicaCodigo(AbaFicha::Despesa, QStringLiteral("20000078"));
  t_.person.clear();
  EXPECT_TRUE(f.salva({AbaFicha::Despesa}));
  EXPECT_EQ(t_.person.texts(), QStringList{kSucesso});
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM DESDIS WHERE FICHA = 201"), QStringLiteral("20000057"));
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM DESDIS WHERE FICHA = 202"), QStringLiteral("20000078"));
}

TEST_F(FichasTest, ADeductionLockedDatabaseRefusesTheDeductionsCode) {
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Deducao});
  EXPECT_EQ(f.titulo(), QStringLiteral("Relacionamento das Receitas de Dedução"));
  // The deduction's revenue code is shown in this cut-off form.
  ASSERT_EQ(coluna(f.QRDEDUS, u"CODRE"), QStringList{QStringLiteral("9511.12.50.")});
  f.aplicaCodigo(AbaFicha::Deducao, QStringLiteral("95111250"));
  // The database is locked after the tab is shown and before the save.
  t_.books.run("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'MARIA'");
  t_.person.clear();
  EXPECT_FALSE(f.salva({AbaFicha::Deducao}));
  // Only the absence of the success message is checked.
  EXPECT_FALSE(t_.person.texts().contains(kSucesso));
  EXPECT_TRUE(t_.books.isNull("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE FICHA = 301"));

  t_.books.run("UPDATE CADCLI SET BLOQBANCO = 'N'");
  // Once unlocked, the same pending change saves without being applied again.
  EXPECT_TRUE(f.salva({AbaFicha::Deducao}));
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE FICHA = 301"), QStringLiteral("95111250"));
}

// ---- the budget revenue tab

TEST_F(FichasTest, ShowingTheBudgetRevenueTabWritesItsCodesAsEightDigits) {
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Orcamentaria});
  EXPECT_EQ(f.titulo(), QStringLiteral("Relacionamento da Receita Orçamentária"));
  // Showing the tab rewrote codes, so it reports corrected revenues and the success message.
  EXPECT_TRUE(f.receitasCorrigidas());
  EXPECT_EQ(t_.person.texts(), QStringList{kSucesso});
  // Without a code: its revenue code's first eight digits; dotted: its own first eight
  // digits; digits only: as it was. The deduction ficha is not a budget revenue.
  EXPECT_EQ(coluna(f.QRRECDIS, u"FICHA"), (QStringList{"401", "402", "403"}));
  // 401's revenue code '1112.50.0.1.00' has the digits 11125001000; its first eight digits give
  // 11125001.
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM RECDIS WHERE FICHA = 401"), QStringLiteral("11125001"));
  // '1113.03.11' has exactly eight digits: 11130311.
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM RECDIS WHERE FICHA = 402"), QStringLiteral("11130311"));
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM RECDIS WHERE FICHA = 403"), QStringLiteral("17180121"));
  EXPECT_TRUE(t_.books.isNull("SELECT COD_TCE FROM RECDIS WHERE FICHA = 301"));

  // A filter gives a ficha without a code its revenue code as it is, dots and all.
  t_.books.run("UPDATE RECDIS SET COD_TCE = NULL WHERE FICHA = 401");
  registers::FichasTce filtrada(t_.modulo.Conexao);
  // Entity 1 leaves out 403, which belongs to entity 2.
  filtrada.filtra(1, {AbaFicha::Orcamentaria});
  EXPECT_EQ(coluna(filtrada.QRRECDIS, u"FICHA"), (QStringList{"402", "401"}));
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM RECDIS WHERE FICHA = 401"), QStringLiteral("1112.50.0.1.00"));
}

TEST_F(FichasTest, AutomaticClassificationTakesTheFirstTableCodeTheRevenueCodeBegins) {
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Orcamentaria});
  // Codes emptied in memory: 401 finds 11125001 (before 11125002), 403 finds none.
  for (const int ficha : {401, 403}) {
    vaiPara(f.QRRECDIS, ficha);
    // Clears each code in memory only; post writes nothing to the books.
    f.QRRECDIS.edit();
    f.QRRECDIS.fieldByName(u"COD_TCE").clear();
    f.QRRECDIS.post();
  }
  ASSERT_TRUE(f.classificaAutomaticamente());
  // No table code is a prefix of 403's revenue code, so its code stays empty.
  EXPECT_EQ(coluna(f.QRRECDIS, u"COD_TCE"), (QStringList{"11125001", "11130311", ""}));
  // The cursor goes back to the first row afterwards.
  EXPECT_EQ(f.QRRECDIS.recNo(), 1);
  // Nothing is saved until the person saves.
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM RECDIS WHERE FICHA = 403"), QStringLiteral("17180121"));

  QFile::remove(caminhoTabela(TabelaTce::ReceitaOrcamentaria));
  // Without the table file, classification fails.
  EXPECT_FALSE(f.classificaAutomaticamente());
}

// ---- the works tab

TEST_F(FichasTest, AWorkNumberMustBeARegisteredWork) {
  registers::FichasTce f(t_.modulo.Conexao);
  f.mostra({AbaFicha::Obras});
  // The works list opens already in edit and holds only the element 51 commitment.
  EXPECT_EQ(f.cdsEmpr.state(), db::DataSetState::Edit);
  ASSERT_EQ(f.cdsEmpr.recordCount(), 1);
  EXPECT_EQ(f.cdsEmpr.fieldByName(u"NEMPG").asInteger(), 77);

  f.cdsEmpr.fieldByName(u"CODOBRA").setAsInteger(99);
  // An unknown work number is refused on post, with a message, and the field is cleared.
  EXPECT_FALSE(f.cdsEmpr.post());
  EXPECT_EQ(t_.person.texts(), QStringList{QStringLiteral("Número Sequencial da Obra não Encontrado!")});
  EXPECT_TRUE(f.cdsEmpr.fieldByName(u"CODOBRA").isNull());

  // 12 is the SEQUENCIAL of the registered work.
  f.cdsEmpr.fieldByName(u"CODOBRA").setAsInteger(12);
  EXPECT_TRUE(f.cdsEmpr.post());
  EXPECT_TRUE(f.salva({AbaFicha::Obras}));
  EXPECT_EQ(t_.books.text("SELECT CODOBRA FROM DESPES WHERE PKEMP = 1"), QStringLiteral("12"));

  // Leaving drops what was not saved.
  f.cdsEmpr.close();
  // Shown again after close, the list reloads the saved 12.
  f.mostra({AbaFicha::Obras});
  f.cdsEmpr.fieldByName(u"CODOBRA").clear();
  f.cdsEmpr.post();
  // volta drops the pending clear, so the books keep 12.
  f.volta();
  EXPECT_EQ(t_.books.text("SELECT CODOBRA FROM DESPES WHERE PKEMP = 1"), QStringLiteral("12"));
}

// ---- the screen

void mostra(QDialog& d) {
  // Shows and activates the dialog. A failed ASSERT returns only from this helper.
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

TEST_F(FichasTest, ScreenPicksSavesAndReopensWithTheChange) {
  // Built with no parent and owned by the unique_ptr.
  std::unique_ptr<TFM9> tela(criaTFM9(AberturaTFM9::DespesaExtra, nullptr));
  // The title panel is set before the screen is shown.
  EXPECT_EQ(tela->pNome->text(), QStringLiteral("   Relacionamento da Despesa Extra"));
  mostra(*tela);
  EXPECT_EQ(tela->windowTitle(), QStringLiteral("Relacionamento da Despesa Extra Orçamentária"));
  EXPECT_EQ(tela->cboEnt->itemText(0), QStringLiteral("00 - CONSOLIDADO"));
  EXPECT_EQ(tela->cboEnt->itemText(2), QStringLiteral("02 - CÂMARA MUNICIPAL DE EXEMPLO"));
  // Opened for extra-budget expense, only the expense tab is visible.
  EXPECT_TRUE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->tDespesa)));
  EXPECT_FALSE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->tReceita)));
  EXPECT_FALSE(tela->PageControl1->isTabVisible(tela->PageControl1->indexOf(tela->tabOrcamentaria)));

  // F2 on ficha 202 (third row): the picker of list "03", titled and labelled for the row.
  QTableView* grade = tela->gridDespesa;
  grade->setFocus();
  // Rows are ordered 201, 203, 202, so row 2 is ficha 202.
  grade->selectRow(2);
  ASSERT_EQ(tela->dados().QRDESDIS.fieldByName(u"FICHA").asInteger(), 202);
  QString titulo, status;
  // Captures by reference so the picker's title and status can be checked after it closes.
  testing::onNextModal<TFLista>([&](TFLista* picker) {
    titulo = picker->pNome->text();
    status = picker->lblStatus->text();
    picker->cdsDados.locate(u"CODIGO", Value(QStringLiteral("20000057")));
    picker->BitOK->click();
  });
  QTest::keyClick(grade, Qt::Key_F2);
  EXPECT_EQ(titulo, QStringLiteral("Código da Despesa Extra"));
  // The status line names the row's unit code and name.
  EXPECT_EQ(status, QStringLiteral("0201001 - GABINETE DO PREFEITO"));
  EXPECT_EQ(tela->dados().QRDESDIS.fieldByName(u"COD_TCE").asString(), QStringLiteral("20000057"));

  t_.person.clear();
  tela->btnSalvar->click();
  EXPECT_EQ(t_.person.texts(), QStringList{kSucesso});
  // The screen is destroyed before the books are read, which shows the save happened on the click,
  // not on closing.
  tela.reset();
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM DESDIS WHERE FICHA = 202"), QStringLiteral("20000057"));
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM DESDIS WHERE FICHA = 201"), QStringLiteral("20000053"));

  // Reopened, the row holds the code; "&Voltar" after a pick writes nothing.
  std::unique_ptr<TFM9> outra(criaTFM9(AberturaTFM9::DespesaExtra, nullptr));
  mostra(*outra);
  outra->gridDespesa->selectRow(2);
  EXPECT_EQ(outra->dados().QRDESDIS.fieldByName(u"COD_TCE").asString(), QStringLiteral("20000057"));
  // The code is applied in memory, and Escape then closes the screen without saving it.
  outra->dados().aplicaCodigo(AbaFicha::Despesa, QStringLiteral("20000079"));
  QTest::keyClick(outra->gridDespesa, Qt::Key_Escape);
  EXPECT_FALSE(outra->isVisible());
  EXPECT_EQ(t_.books.text("SELECT COD_TCE FROM DESDIS WHERE FICHA = 202"), QStringLiteral("20000057"));
}

TEST_F(FichasTest, ScreenFiltersByTheChosenEntity) {
  std::unique_ptr<TFM9> tela(criaTFM9(AberturaTFM9::ReceitaExtra, nullptr));
  mostra(*tela);
  // Unfiltered, the revenue grid shows 101 and 103.
  EXPECT_EQ(tela->gridReceita->model()->rowCount(), 2);
  tela->cboEnt->setCurrentIndex(2);  // "02 - CÂMARA MUNICIPAL DE EXEMPLO"
  tela->btnFiltrar->click();
  ASSERT_EQ(tela->gridReceita->model()->rowCount(), 1);
  EXPECT_EQ(tela->dados().QRRECDIS.fieldByName(u"FICHA").asInteger(), 102);
  tela->cboEnt->setCurrentIndex(0);  // "00 - CONSOLIDADO"
  tela->btnFiltrar->click();
  // The consolidated filter also brings in 102.
  EXPECT_EQ(tela->gridReceita->model()->rowCount(), 3);
  EXPECT_TRUE(t_.person.shown().isEmpty());
}

TEST_F(FichasTest, ScreenFlipsTheExportFlagByClickOrSpaceOnTheTceCellOnly) {
  std::unique_ptr<TFM9> tela(criaTFM9(AberturaTFM9::ReceitaExtra, nullptr));
  mostra(*tela);
  QTableView* grade = tela->gridReceita;
  db::ClientDataSet& cds = tela->dados().QRRECDIS;
  // Finds the grid column whose header matches the field's display label.
  const auto celula = [&](int linha, const char16_t* campo) {
    int coluna = 0;
    while (grade->model()->headerData(coluna, Qt::Horizontal).toString() != cds.fieldByName(campo).displayLabel())
      ++coluna;
    return grade->model()->index(linha, coluna);
  };
  // Row 0 is ficha 101, exported.
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula(0, u"EXP_TCE")).center());
  EXPECT_EQ(cds.fieldByName(u"FICHA").asInteger(), 101);
  EXPECT_EQ(cds.fieldByName(u"EXP_TCE").asString(), QStringLiteral("N"));
  grade->setFocus();
  // Space on the current cell, now EXP_TCE after the click, flips the flag back.
  QTest::keyClick(grade, Qt::Key_Space);
  EXPECT_EQ(cds.fieldByName(u"EXP_TCE").asString(), QStringLiteral("S"));
  // A click elsewhere on the row changes nothing.
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula(0, u"FICHA")).center());
  EXPECT_EQ(cds.fieldByName(u"EXP_TCE").asString(), QStringLiteral("S"));
}

TEST_F(FichasTest, ScreenPaintsCodesTheCourtDoesNotKnowInRed) {
  // 203 carries a dotted form of a known code; 202 carries a code not in the table.
  t_.books.run("UPDATE DESDIS SET COD_TCE = '2000.0057' WHERE FICHA = 203");
  t_.books.run("UPDATE DESDIS SET COD_TCE = '29999999' WHERE FICHA = 202");
  std::unique_ptr<TFM9> tela(criaTFM9(AberturaTFM9::DespesaExtra, nullptr));
  mostra(*tela);
  QTableView* grade = tela->gridDespesa;
  // Clears selection and current cell so highlighting does not cover the cell colours.
  grade->clearSelection();
  grade->setCurrentIndex({});
  const QImage imagem = grade->viewport()->grab().toImage();
  const auto cor = [&](int linha, const char16_t* campo) {
    const db::ClientDataSet& cds = tela->dados().QRDESDIS;
    int coluna = 0;
    while (grade->model()->headerData(coluna, Qt::Horizontal).toString() != cds.fieldByName(campo).displayLabel())
      ++coluna;
    const QRect r = grade->visualRect(grade->model()->index(linha, coluna));
    // Samples 2 pixels inside the right edge at mid height.
    return QColor(imagem.pixel(r.right() - 2, r.center().y()));
  };
  // Rows in order 201 (known code), 203 (known by its digits), 202 (unknown code).
  EXPECT_EQ(cor(0, u"COD_TCE"), QColor(218, 218, 197));
  EXPECT_EQ(cor(1, u"COD_TCE"), QColor(249, 249, 247));
  // Only 202's code cell takes this colour; its FICHA cell keeps the colour of the first row's
  // code cell.
  EXPECT_EQ(cor(2, u"COD_TCE"), QColor(255, 128, 128));
  EXPECT_EQ(cor(2, u"FICHA"), QColor(218, 218, 197));
}

TEST_F(FichasTest, DeductionScreenPicksOnlyDeductionCodes) {
  std::unique_ptr<TFM9> tela(criaTFM9(AberturaTFM9::Deducoes, nullptr));
  mostra(*tela);
  // Panel1 is hidden when the screen opens for deductions.
  EXPECT_FALSE(tela->Panel1->isVisible());
  EXPECT_EQ(tela->pNome->text(), QStringLiteral("   Relacionamento das Receitas de Deduções"));
  QStringList codigos;
  bool codigoFixo = false;
  testing::onNextModal<TFLista>([&](TFLista* picker) {
    // The picker's code field is disabled, so the list cannot be narrowed by code.
    codigoFixo = !picker->edCodigo->isEnabled();
    for (picker->cdsDados.first(); !picker->cdsDados.eof(); picker->cdsDados.next())
      codigos << picker->cdsDados.fieldByName(u"CODIGO").asString();
    // The synthetic code is refused and the picker stays open.
    picker->cdsDados.locate(u"CODIGO", Value(QStringLiteral("95000000")));
    picker->BitOK->click();
    EXPECT_TRUE(picker->isVisible());
    // Closes the picker without choosing a code.
    picker->BitVoltar->click();
  });
  tela->gridDeducao->setFocus();
  QTest::keyClick(tela->gridDeducao, Qt::Key_F2);
  EXPECT_TRUE(codigoFixo);
  // Only the table codes beginning with 95 are offered.
  EXPECT_EQ(codigos, (QStringList{"95000000", "95111250"}));
  EXPECT_TRUE(t_.person.texts().contains(QStringLiteral("Conta Sintética não pode ser Relacionada!")));
  // The deduction's code stays null after the refused pick.
  EXPECT_TRUE(tela->dados().QRDEDUS.fieldByName(u"COD_TCE").isNull());
}

TEST_F(FichasTest, HiddenTabsAreBuiltForABuildThatShowsThem) {
  TFM9 tela;
  // mostraSomente on a default-built screen shows only the named tab and still fills its grid.
  tela.mostraSomente({AbaFicha::Orcamentaria});
  mostra(tela);
  EXPECT_TRUE(tela.lblCorrigidas->isVisible());
  EXPECT_EQ(tela.gridOrcamentaria->model()->rowCount(), 3);

  TFM9 obras;
  obras.mostraSomente({AbaFicha::Obras});
  mostra(obras);
  EXPECT_EQ(obras.gridObras->model()->rowCount(), 1);
}

// The demo installation as the accountant first sees it: every court code its fichas and
// deductions carry is one of the court's tables, so no row shows in red; and the lists
// have rows as soon as they open.
TEST(FichasDemo, EveryStoredCodeOfTheDemoIsOneOfTheCourts) {
  QTemporaryDir pasta;
  // The demo is built inside the temporary folder, which is removed when pasta goes out of scope.
  const testdb::DemoInstallation demo = testdb::buildDemoInstallation(pasta.path());
  // The folder is set before the module is created so the module opens the demo's database.
  program::setFolder(demo.folder);
  testing::ScriptedPerson pessoa;
  PersonScope escopo(pessoa);
  Tdm modulo;
  modulo.DataModuleCreate();
  for (const AbaFicha aba : {AbaFicha::Receita, AbaFicha::Despesa, AbaFicha::Deducao}) {
    registers::FichasTce f(modulo.Conexao);
    f.mostra({aba});
    db::ClientDataSet& lista = f.lista(aba);
    EXPECT_FALSE(lista.isEmpty()) << int(aba);  // already on opening, before any filter
    // The consolidated filter makes every entity's rows take part in the check.
    f.filtra(0, {aba});
    for (lista.first(); !lista.eof(); lista.next()) {
      const QString codigo = lista.fieldByName(u"COD_TCE").asString();
      EXPECT_TRUE(f.codigoValido(aba, codigo)) << int(aba) << " " << codigo.toStdString();
    }
  }
  // Clears the folder so later tests do not open the demo.
  program::setFolder({});
}

}  // namespace
}  // namespace murav
