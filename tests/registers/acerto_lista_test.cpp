/*
 * Tests AcertoLista, which lists current accounts (DESCON), suppliers (SAGRES_FORNECEDOR) or chart
 * rows (CONPLA_DORV) from a connection. It narrows the list by entity or typed filters and stages
 * one date or reference on every listed row, writing those changes only when salva is called. The
 * tests also cover the three screens built on it. Each test gets a fresh data module seeded by
 * SetUp. A ScriptedPerson held in a PersonScope records what the user is shown, and the tests
 * compare those messages with the expected ones.
 */
#include "core/database/main_data_module.h"
#include "registers/acerto_lista.h"
#include "registers/ui/frm_lista_referencia.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace murav {
namespace {

using registers::AcertoLista;
using registers::ListaReferencia;

// Accounts of two entities (one without a reference), suppliers of two months and one
// without a reference, and chart rows in and after January.
class AcertoListaTest : public ::testing::Test {
 protected:
  // The module is created first so that Conexao exists for the seed statements. Account 10002 has
  // a NULL date and the supplier with a blank reference gives the no-reference cases.
  void SetUp() override {
    module.DataModuleCreate();
    for (const char16_t* s : {
             u"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO MUNICIPAL DE SAUDE', 3)",
             u"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, DT_INSERIR) VALUES ('10001', '001', '111101', 1, '2024-01-01')",
             u"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, DT_INSERIR) VALUES ('10002', '001', '111102', 1, NULL)",
             u"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, DT_INSERIR) VALUES ('30001', '104', '111301', 3, '2024-01-01')",
             u"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, DT_INSERIR) VALUES ('30002', '104', '111302', 3, '2024-02-01')",
             u"INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('11222333000181', '01.2024', 'PAPELARIA ARAPUCA LTDA')",
             u"INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('52998224725', '02.2024', 'JOANA D''ARC PEREIRA')",
             u"INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME) VALUES ('45317828791', ' ', 'POSTO JATOBA')",
             u"INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (1, '111101', 'BANCOS', '2023-12-15')",
             u"INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (1, '111102', 'APLICACOES', '2024-01-31')",
             u"INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (3, '111101', 'BANCOS', '2024-02-01')",
             u"INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (3, '211101', 'FORNECEDORES', '2024-03-01')",
         })
      module.Conexao.execute(QString::fromUtf16(s));
  }

  // Column values of a table, ordered by its key.
  QStringList coluna(const QString& sql) {
    QStringList l;
    // Only the first column is read, as a string: the expectations show dates coming back as
    // dd/MM/yyyy and NULL as an empty string.
    for (const QList<Value>& r : module.Conexao.select(sql).rows) l << r.at(0).asString();
    return l;
  }
  QStringList listadas(AcertoLista& l, const char16_t* campo) {
    QStringList r;
    // This walks the cursor from first to eof, so it leaves the cursor past the last row.
    for (l.cds.first(); !l.cds.eof(); l.cds.next()) r << l.cds.fieldByName(campo).asString();
    return r;
  }

  testing::Installation inst;
  testing::ScriptedPerson person;
  // Members are built in declaration order, so the scope is made from an already constructed
  // person and is destroyed before it.
  PersonScope scope{person};
  Tdm module;
};

TEST_F(AcertoListaTest, AccountsByEntityAndAlterarTodasChangesOnlyTheListedOnSave) {
  // The entity items start with the consolidated entry and end with entity 03.
  AcertoLista l(ListaReferencia::ContasCorrentes, module.Conexao);
  EXPECT_EQ(l.itensEntidade().first(), QStringLiteral("00 - CONSOLIDADO"));
  EXPECT_EQ(l.itensEntidade().last(), QStringLiteral("03 - FUNDO MUNICIPAL DE SAUDE"));
  l.abre();
  // Before any entity is applied, every account is listed, ordered by CONTA.
  EXPECT_EQ(listadas(l, u"CONTA"), (QStringList{"10001", "10002", "30001", "30002"}));
  EXPECT_FALSE(l.semReferencia(0));
  // semReferencia takes a row index: row 1 is 10002, whose DT_INSERIR is NULL.
  EXPECT_TRUE(l.semReferencia(1));

  // An empty item is refused with a prompt and returns false.
  EXPECT_FALSE(l.aplicaEntidade(QString()));
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Selecione uma Entidade ...")});
  ASSERT_TRUE(l.aplicaEntidade(QStringLiteral("03 - FUNDO MUNICIPAL DE SAUDE")));
  EXPECT_EQ(listadas(l, u"CONTA"), (QStringList{"30001", "30002"}));

  // The date is staged only on the two listed accounts of entity 3, and the table is left
  // untouched until salva.
  ASSERT_TRUE(l.alteraTodas(QDate(2024, 4, 1)));
  const QString datas = QStringLiteral("SELECT DT_INSERIR FROM DESCON ORDER BY CONTA");
  EXPECT_EQ(coluna(datas), (QStringList{"01/01/2024", "", "01/01/2024", "01/02/2024"})) << "nothing saved yet";
  person.clear();
  ASSERT_TRUE(l.salva());
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Informações Salvas Com Sucesso!")});
  // Only 30001 and 30002 take 01/04/2024; 10001 and the NULL date of 10002 stay as they were.
  EXPECT_EQ(coluna(datas), (QStringList{"01/01/2024", "", "01/04/2024", "01/04/2024"}));

  ASSERT_TRUE(l.aplicaEntidade(QStringLiteral("00 - CONSOLIDADO")));
  EXPECT_EQ(l.cds.recordCount(), 4);
  ASSERT_TRUE(l.alteraTodas(QDate(2024, 6, 1)));
  // All four rows had 01/06/2024 staged, but volta drops the changes, so the table still holds the
  // saved values.
  l.volta();
  EXPECT_EQ(coluna(datas), (QStringList{"01/01/2024", "", "01/04/2024", "01/04/2024"})) << "Voltar writes nothing";
}

// An item's entity is its whole code, however many digits it has ("100 - ..." is not
// entity 10); an item whose code names no entity is refused by name and the list stays.
TEST_F(AcertoListaTest, AnItemsEntityIsItsWholeCode) {
  for (const char16_t* s : {
           u"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (10, 'FUNDO DEZ', 3)",
           u"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (100, 'FUNDO CEM', 3)",
           u"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('40001', '001', '111101', 10)",
           u"INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('50001', '001', '111101', 100)",
       })
    module.Conexao.execute(QString::fromUtf16(s));
  AcertoLista l(ListaReferencia::ContasCorrentes, module.Conexao);
  EXPECT_TRUE(l.itensEntidade().contains(QStringLiteral("100 - FUNDO CEM")));
  const struct {
    const char* item;
    QStringList contas;
  } casos[] = {
      {"100 - FUNDO CEM", {"50001"}},
      {"10 - FUNDO DEZ", {"40001"}},
      {"03 - FUNDO MUNICIPAL DE SAUDE", {"30001", "30002"}},
      {"00 - CONSOLIDADO", {"10001", "10002", "30001", "30002", "40001", "50001"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(l.aplicaEntidade(QString::fromUtf8(c.item)));
    EXPECT_EQ(listadas(l, u"CONTA"), c.contas);
  }
  // Entity 100 is applied first so each refusal below can be checked to leave its one-row list in
  // place.
  ASSERT_TRUE(l.aplicaEntidade(QStringLiteral("100 - FUNDO CEM")));
  const struct {
    const char* item;
    const char* mensagem;
  } recusados[] = {
      {"77 - NINGUEM", "O Código da Entidade Contábil (77) não está cadastrado!"},
      {"1x - FUNDO", "O Código da Entidade Contábil (1x) deve ser numérico!"},
  };
  // Refusals come in two kinds, each with its own message: a numeric code with no entity behind
  // it, and a code that is not numeric.
  for (const auto& r : recusados) {
    SCOPED_TRACE(r.item);
    person.clear();
    EXPECT_FALSE(l.aplicaEntidade(QString::fromUtf8(r.item)));
    EXPECT_EQ(person.texts(), QStringList{QString::fromUtf8(r.mensagem)});
    EXPECT_EQ(listadas(l, u"CONTA"), QStringList{"50001"});
  }
}

// Five warnings are expected in all: one from the account list's empty date and four from the
// supplier references.
TEST_F(AcertoListaTest, AlterarTodasRefusesAnEmptyDateOrAReferenceThatNamesNoMonth) {
  AcertoLista contas(ListaReferencia::ContasCorrentes, module.Conexao);
  contas.abre();
  EXPECT_FALSE(contas.alteraTodas(QDate()));
  AcertoLista fornecedores(ListaReferencia::Fornecedores, module.Conexao);
  fornecedores.abre();
  // The refused references are empty, blank, month 13, and text that is not in MM.yyyy form.
  for (const char* ruim : {"", "   ", "13.2024", "março"})
    EXPECT_FALSE(fornecedores.alteraTodas(QString::fromUtf8(ruim))) << ruim;
  ASSERT_EQ(person.shown().size(), 5);
  EXPECT_EQ(person.shown().at(0).text, QStringLiteral("Data Inválida!"));
  EXPECT_EQ(person.shown().at(0).icon, MessageIcon::Warning);
  EXPECT_EQ(person.shown().at(1).text, QStringLiteral("Referência Inválida!"));
  // A refused value stages nothing on either list.
  EXPECT_EQ(contas.cds.changeCount() + fornecedores.cds.changeCount(), 0);
}

TEST_F(AcertoListaTest, ARefusedSaveRollsBackKeepsTheChangesAndClaimsNoSuccess) {
  // The constraint refuses only 30002 at a date of 2024-05-01 or later, so the save of four rows
  // fails partway through.
  module.Conexao.executeDirect(
      QStringLiteral("ALTER TABLE DESCON ADD CONSTRAINT CHK_DESCON_TESTE CHECK (CONTA <> '30002' OR DT_INSERIR < '2024-05-01')"));
  AcertoLista l(ListaReferencia::ContasCorrentes, module.Conexao);
  l.abre();
  ASSERT_TRUE(l.alteraTodas(QDate(2024, 5, 1)));
  EXPECT_FALSE(l.salva());
  // The database's refusal is explained; no success is claimed.
  ASSERT_EQ(person.shown().size(), 1);
  EXPECT_NE(person.texts().at(0), QStringLiteral("Informações Salvas Com Sucesso!"));
  // The table keeps its original dates, so the rows written before 30002 were rolled back.
  EXPECT_EQ(coluna(QStringLiteral("SELECT DT_INSERIR FROM DESCON ORDER BY CONTA")),
            (QStringList{"01/01/2024", "", "01/01/2024", "01/02/2024"}));
  EXPECT_EQ(l.cds.changeCount(), 4) << "the changes stay for correction";
  EXPECT_FALSE(module.Conexao.inTransaction());
}

TEST_F(AcertoListaTest, SuppliersFilterByTypedTextsBoundAndSaveTheirReference) {
  AcertoLista l(ListaReferencia::Fornecedores, module.Conexao);
  l.abre();
  // All three suppliers are listed, including the one with a blank reference.
  EXPECT_EQ(l.cds.recordCount(), 3);
  struct Caso {
    const char* cpf;
    const char* nome;
    QStringList esperado;
  };
  // "0001" matches inside the CNPJ and not at its start. Lowercase "arapuca" finds nothing because
  // the match is case-sensitive. The quoted text matches no row, because it is bound as a value
  // and not run as SQL.
  const QList<Caso> casos{
      {"", "", {"45317828791", "11222333000181", "52998224725"}},  // by reference, the blank one first
      {"0001", "", {"11222333000181"}},
      {"", "D'ARC", {"52998224725"}},
      {"", "arapuca", {}},  // the name is matched as typed
      {"' OR '1'='1", "", {}},
  };
  for (const Caso& c : casos) {
    l.filtraFornecedores(QString::fromUtf8(c.cpf), QString::fromUtf8(c.nome));
    EXPECT_EQ(listadas(l, u"CPFCNPJ"), c.esperado) << c.cpf << " / " << c.nome;
  }
  l.filtraFornecedores(QString(), QStringLiteral("D'ARC"));
  // Only the D'ARC supplier is listed here, so only it takes 03.2024. Ordered by CPFCNPJ, the
  // table reads 01.2024, blank, 03.2024.
  ASSERT_TRUE(l.alteraTodas(QStringLiteral("03.2024")));
  ASSERT_TRUE(l.salva());
  EXPECT_EQ(coluna(QStringLiteral("SELECT REF FROM SAGRES_FORNECEDOR ORDER BY CPFCNPJ")),
            (QStringList{"01.2024", " ", "03.2024"}));
}

TEST_F(AcertoListaTest, ChartFilterAlterarTodasAndCorrigirDatas) {
  AcertoLista l(ListaReferencia::ContasContabeis, module.Conexao);
  l.abre();
  // Chart accounts read as BALCO followed by the two-digit entity, ordered by entity and then
  // BALCO. For example, entity 3 with BALCO 111101 gives 11110103.
  EXPECT_EQ(listadas(l, u"CONTA"), (QStringList{"11110101", "11110201", "11110103", "21110103"}));

  // The text is a prefix and the date keeps only rows dated after it. 11110201 is dated exactly
  // 31/01/2024 and is dropped, while 11110103, dated 01/02/2024, stays.
  l.filtraContas(QStringLiteral("1111"), QDate(2024, 1, 31));
  EXPECT_EQ(listadas(l, u"CONTA"), QStringList{"11110103"});
  l.filtraContas(QString(), QDate(2024, 1, 1));
  EXPECT_EQ(listadas(l, u"CONTA"), (QStringList{"11110201", "11110103", "21110103"}));
  // The new date takes every listed row out of the filter: each of them still changes.
  ASSERT_TRUE(l.alteraTodas(QDate(2024, 1, 1)));
  // An empty date lists all rows again. Only 15/12/2023 was outside the earlier filter, so only it
  // keeps its date.
  l.filtraContas(QString(), QDate());
  EXPECT_EQ(listadas(l, u"DT_INSERIR"), (QStringList{"15/12/2023", "01/01/2024", "01/01/2024", "01/01/2024"}));
  ASSERT_TRUE(l.salva());

  module.Conexao.execute(QStringLiteral("UPDATE CONPLA_DORV SET DT_INSERIR = '2024-01-20' WHERE EMPRESA = 3 AND BALCO = '211101'"));
  module.Conexao.execute(QStringLiteral("UPDATE CONPLA_DORV SET DT_INSERIR = '2024-02-01' WHERE EMPRESA = 1 AND BALCO = '111102'"));
  person.clear();
  // corrigeDatas moves every date before 31/01/2024 to 01/01/2024. Here 15/12/2023 and 20/01/2024
  // both become 01/01/2024, while 01/02/2024 stays.
  l.corrigeDatas();
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Foi Corrigido as Datas Anteriores à 31/01/2024")});
  EXPECT_EQ(coluna(QStringLiteral("SELECT DT_INSERIR FROM CONPLA_DORV ORDER BY EMPRESA, BALCO")),
            (QStringList{"01/01/2024", "01/02/2024", "01/01/2024", "01/01/2024"}));
  // The list still holds all four rows after the correction.
  EXPECT_EQ(l.cds.recordCount(), 4);
}

TEST_F(AcertoListaTest, AccountScreenAppliesAnEntityAndSavesTheTypedDate) {
  TfrmContaCorrentePI frm;
  frm.show();
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("Acerta Conta Corrente para Exportar para o  SAGRES"));
  EXPECT_EQ(frm.cbEntidade->currentText(), QStringLiteral("00 - CONSOLIDADO"));
  EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 4);
  EXPECT_EQ(frm.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DATA"));
  // The help button is not visible on this screen.
  EXPECT_FALSE(frm.btnAjuda->isVisible());

  // As the final table shows, index 1 selects entity 1, whose two accounts are 10001 and 10002.
  frm.cbEntidade->setCurrentIndex(1);
  frm.btnAplicar->click();
  EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 2);
  // With the date field empty, the button is refused with the same warning as alteraTodas on an
  // empty date.
  frm.btnAlterarTodas->click();
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Data Inválida!")});
  frm.edData->setText(QStringLiteral("01/07/2024"));
  frm.btnAlterarTodas->click();
  // One row's date typed in the grid's date column; the other columns cannot be typed in.
  QAbstractItemModel* m = frm.DBGrid1->model();
  EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
  // A date typed in the grid replaces the staged 01/07/2024 on row 1, which is account 10002,
  // before the save.
  ASSERT_TRUE(m->setData(m->index(1, 0), QDate(2024, 8, 1)));
  frm.btnSalvar->click();
  EXPECT_EQ(coluna(QStringLiteral("SELECT DT_INSERIR FROM DESCON ORDER BY CONTA")),
            (QStringList{"01/07/2024", "01/08/2024", "01/01/2024", "01/02/2024"}));
}

TEST_F(AcertoListaTest, SupplierAndChartScreensOpenWithTheirLists) {
  {
    TfrmAcertaFornecedorPI frm;
    frm.show();
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Acerta de Forncedores para o  SAGRES"));
    // The reference drop-down is filled with twelve entries.
    EXPECT_EQ(frm.cbReferencia->count(), 12);
    // The filter fields and the reference drop-down have room for what is typed in them.
    EXPECT_GE(frm.edNome->width(), frm.edNome->fontMetrics().averageCharWidth() * 30);
    EXPECT_GE(frm.edCPFCNPJ->width(), frm.edCPFCNPJ->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")));
    EXPECT_GE(frm.cbReferencia->width(), frm.cbReferencia->fontMetrics().horizontalAdvance(QStringLiteral("12.2024")) + 20);
    EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 3);
    frm.edCPFCNPJ->setText(QStringLiteral("0001"));
    frm.btnFiltrar->click();
    // The screen's filter goes through the same contains match as filtraFornecedores, so "0001"
    // leaves one supplier.
    EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 1);
    frm.btnVoltar->click();
  }
  TfrmContaContabilPI frm;
  frm.show();
  EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 4);
  // "2111" is a prefix of only 21110103.
  frm.edConta->setText(QStringLiteral("2111"));
  frm.btnFiltrar->click();
  EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 1);
}

}  // namespace
}  // namespace murav
