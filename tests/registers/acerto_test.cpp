/*
 * Checks the corrections that move one register row's DT_INSERIR to the first day of a chosen
 * month. It also covers the bulk move of every account and chart row, the lookup statements, the
 * grid column sizing and the TfrmAcerto screen. The fixture seeds a fresh data module in which
 * every dated row starts at 2024-01-01, so any other date proves a move. Tests call the registers
 * functions directly or click the form, then read dates back through data() and messages through
 * the scripted person. The person is cleared before each call, so only that call's messages are
 * compared.
 */
#include "core/database/main_data_module.h"
#include "core/dialogs/dimmed_background.h"
#include "registers/acerto.h"
#include "registers/ui/frm_acerto.h"
#include "registers/ui/frm_cosulta.h"
#include "support/installation.h"
#include "support/modal.h"
#include "support/scripted_person.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace murav {
namespace {

using registers::ResultadoAcerto;
using registers::SecaoAcerto;

// Two rows of every kind the corrections move, both already sent in January.
class AcertoTest : public ::testing::Test {
 protected:
  // DataModuleCreate runs before the inserts so the tables exist. Each key table gets two rows so
  // a moved row can be told from a neighbour that must stay put; ficha 14 carries EXTRA 'S' and is
  // the one the Dotacao lookup leaves out.
  void SetUp() override {
    module.DataModuleCreate();
    for (const char16_t* s : {
             u"INSERT INTO TABPROJATIV (PROJATIV, NOME, DT_INSERIR) VALUES ('2001', 'Manutenção da Secretaria', '2024-01-01')",
             u"INSERT INTO TABPROJATIV (PROJATIV, NOME, DT_INSERIR) VALUES ('2002', 'Merenda Escolar', '2024-01-01')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME, DT_INSERIR) VALUES ('0201001', '02', 'GABINETE DO PREFEITO', '2024-01-01')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME, DT_INSERIR) VALUES ('0205001', '02', 'SECRETARIA DE EDUCACAO', '2024-01-01')",
             u"INSERT INTO DESORC (ID, CODLO) VALUES (1, '0201001')",
             u"INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0010', 'Gestão Administrativa', '2024-01-01')",
             u"INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0020', 'Educação Básica', '2024-01-01')",
             u"INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES ('0010', 'Manter a administração')",
             u"INSERT INTO DESDIS (FICHA, CATEC, EXTRA, DT_INSERIR) VALUES (12, '3.3.90.30.00', 'N', '2024-01-01')",
             u"INSERT INTO DESDIS (FICHA, CATEC, EXTRA, DT_INSERIR) VALUES (13, '3.1.90.11.00', 'N', '2024-01-01')",
             u"INSERT INTO DESDIS (FICHA, CATEC, EXTRA, DT_INSERIR) VALUES (14, '3.3.90.39.00', 'S', '2024-01-01')",
             u"INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'Ordinários')",
             u"INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'Educação')",
             u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, DT_INSERIR) VALUES ('001', '001', 'Recursos Livres', '2024-01-01')",
             u"INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, DT_INSERIR) VALUES ('002', '010', 'Fundeb', '2024-01-01')",
             u"INSERT INTO RECDIS (FICHA, CODRE, DT_INSERIR) VALUES (501, '1112.02.00', '2024-01-01')",
             u"INSERT INTO RECDIS (FICHA, CODRE, DT_INSERIR) VALUES (502, '1722.01.01', '2024-01-01')",
             u"INSERT INTO DESCON (CONTA, BANCO, BALCO, DT_INSERIR) VALUES ('10001', '001', '111101', '2024-01-01')",
             u"INSERT INTO CONPLA (BALCO, TITCO, DT_INSERIR) VALUES ('111101', 'BANCOS', '2024-01-01')",
         })
      module.Conexao.execute(QString::fromUtf16(s));
  }

  // Using value() instead of at() means a query that finds no row yields a default Value rather
  // than an out-of-range access; only the first column of the first row is read.
  QDate data(const QString& sql) { return module.Conexao.select(sql).rows.value(0).value(0).asDate(); }

  testing::Installation inst;
  testing::ScriptedPerson person;
  // Declared after person, so it is built from an already constructed person and destroyed before
  // it; module, declared last, is destroyed first.
  PersonScope scope{person};
  Tdm module;
};

// One section's case: the key as typed, plus queries for the row that must move and for a sibling
// in the same table that must keep 2024-01-01.
struct Linha {
  SecaoAcerto secao;
  QString chave;         // as the person types it
  QString movida;        // a query of the moved row's DT_INSERIR
  QString outra;         // a query of the other row's
};

// Built once on first call and shared by the move and refusal tests, which both read dates back
// through its queries.
const QList<Linha>& linhas() {
  static const QList<Linha> l{
      {SecaoAcerto::Acao, "2001", "SELECT DT_INSERIR FROM TABPROJATIV WHERE PROJATIV = '2001'",
       "SELECT DT_INSERIR FROM TABPROJATIV WHERE PROJATIV = '2002'"},
      {SecaoAcerto::Unidade, "0205001", "SELECT DT_INSERIR FROM TABUNIDADE WHERE CODLO = '0205001'",
       "SELECT DT_INSERIR FROM TABUNIDADE WHERE CODLO = '0201001'"},
      {SecaoAcerto::Programa, "0020", "SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0020'",
       "SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0010'"},
      {SecaoAcerto::Dotacao, "12", "SELECT DT_INSERIR FROM DESDIS WHERE FICHA = 12",
       "SELECT DT_INSERIR FROM DESDIS WHERE FICHA = 13"},
      {SecaoAcerto::Vinculo, "010", "SELECT DT_INSERIR FROM VINCODIGO WHERE VINCODIGO = '010'",
       "SELECT DT_INSERIR FROM VINCODIGO WHERE VINCODIGO = '001'"},
      {SecaoAcerto::Receita, "502", "SELECT DT_INSERIR FROM RECDIS WHERE FICHA = 502",
       "SELECT DT_INSERIR FROM RECDIS WHERE FICHA = 501"},
  };
  return l;
}

// A reference has the form MM.YYYY and dataDaReferencia gives its first day. Any text outside that
// exact form gives an invalid date: a month of 00 or 13, a two-digit year, another separator, a
// trailing quote or an empty string.
TEST(AcertoReferencias, MonthsOfTheFiscalYearAndTheirFirstDays) {
  const QStringList r = registers::referenciasDoAno(QStringLiteral("2024"));
  ASSERT_EQ(r.size(), 12);
  EXPECT_EQ(r.first(), QStringLiteral("01.2024"));
  EXPECT_EQ(r.at(2), QStringLiteral("03.2024"));
  EXPECT_EQ(r.last(), QStringLiteral("12.2024"));
  EXPECT_EQ(registers::dataDaReferencia(QStringLiteral("03.2024")), QDate(2024, 3, 1));
  for (const char* ruim : {"13.2024", "00.2024", "ab.2024", "03/2024", "03.24", "03.2024'", ""})
    EXPECT_FALSE(registers::dataDaReferencia(QString::fromLatin1(ruim)).isValid()) << ruim;
}

TEST_F(AcertoTest, EachSectionMovesOnlyItsRowIntoTheChosenMonth) {
  for (const Linha& l : linhas()) {
    SCOPED_TRACE(registers::secaoAcerto(l.secao).grupo.toStdString());
    // Rows moved by earlier iterations stay moved, which is harmless because each section updates
    // a different table; clearing keeps shown() to this call's single success message.
    person.clear();
    EXPECT_EQ(registers::executaAcerto(module.Conexao, l.secao, l.chave, QStringLiteral("03.2024")),
              ResultadoAcerto::Feito);
    // 03.2024 traced to its first day gives 2024-03-01 on the keyed row, while the sibling read
    // next keeps the seeded 2024-01-01.
    EXPECT_EQ(data(l.movida), QDate(2024, 3, 1));
    EXPECT_EQ(data(l.outra), QDate(2024, 1, 1));
    ASSERT_EQ(person.shown().size(), 1);
    EXPECT_EQ(person.shown().at(0).caption, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(person.shown().at(0).text, QStringLiteral("Operação Efetuada Com Sucesso!"));
  }
}

TEST_F(AcertoTest, RefusalsSayWhyAndChangeNothing) {
  struct Caso {
    SecaoAcerto secao;
    QString chave;
    QString referencia;
    ResultadoAcerto esperado;
    QString mensagem;
  };
  const QString erros = QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada");
  // A missing reference or key gives its own result, and a key of only spaces counts as missing. A
  // well-formed key with no row gives NaoEncontrado with the section's message, and a quoted key
  // only finds nothing, so it is bound as data. Non-numeric keys for numeric fichas, a month of 13
  // and a reference carrying a quote all end in Erro with the one generic message.
  const QList<Caso> casos{
      {SecaoAcerto::Acao, "2001", "", ResultadoAcerto::SemReferencia, "Selecione um Referência Antes de Executar ..."},
      {SecaoAcerto::Acao, "", "03.2024", ResultadoAcerto::SemChave, "Digite uma Ação Antes de Executar ..."},
      {SecaoAcerto::Unidade, " ", "03.2024", ResultadoAcerto::SemChave, "Digite uma Unidade Antes de Executar ..."},
      {SecaoAcerto::Programa, "", "03.2024", ResultadoAcerto::SemChave, "Digite um Programa Antes de Executar ..."},
      {SecaoAcerto::Dotacao, "", "03.2024", ResultadoAcerto::SemChave, "Digite uma Ficha Antes de Executar ..."},
      {SecaoAcerto::Vinculo, "", "03.2024", ResultadoAcerto::SemChave, "Digite um Vinculo Antes de Executar ..."},
      {SecaoAcerto::Receita, "", "03.2024", ResultadoAcerto::SemChave, "Digite uma Ficha Antes de Executar ..."},
      {SecaoAcerto::Acao, "9999", "03.2024", ResultadoAcerto::NaoEncontrado,
       "Ação Não Encontrada, Verifique a Existencia dessa Conta"},
      {SecaoAcerto::Unidade, "0299001", "03.2024", ResultadoAcerto::NaoEncontrado,
       "Unidade Não Encontrada, Verifique a Existencia dessa Unidade"},
      {SecaoAcerto::Programa, "0099", "03.2024", ResultadoAcerto::NaoEncontrado,
       "Programa Não Encontrada, Verifique a Existencia dessa Conta"},
      {SecaoAcerto::Dotacao, "99", "03.2024", ResultadoAcerto::NaoEncontrado,
       "Ficha Não Encontrada, Verifique a Existencia dessa Ficha"},
      {SecaoAcerto::Vinculo, "999", "03.2024", ResultadoAcerto::NaoEncontrado,
       "Vinculo Não Encontrada, Verifique a Existencia dessa Ficha"},
      {SecaoAcerto::Receita, "99", "03.2024", ResultadoAcerto::NaoEncontrado,
       "Ficha Não Encontrada, Verifique a Existencia dessa Ficha"},
      // A quote in a typed key is a character of the key, never SQL.
      {SecaoAcerto::Programa, "0020' OR '1'='1", "03.2024", ResultadoAcerto::NaoEncontrado,
       "Programa Não Encontrada, Verifique a Existencia dessa Conta"},
      {SecaoAcerto::Programa, "0020", "13.2024", ResultadoAcerto::Erro, erros},
      {SecaoAcerto::Programa, "0020", "03.2024' , NOME = 'X", ResultadoAcerto::Erro, erros},
      {SecaoAcerto::Dotacao, "12a", "03.2024", ResultadoAcerto::Erro, erros},
      {SecaoAcerto::Receita, "5 OR 1=1", "03.2024", ResultadoAcerto::Erro, erros},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.chave + " / " + c.referencia).toStdString());
    person.clear();
    EXPECT_EQ(registers::executaAcerto(module.Conexao, c.secao, c.chave, c.referencia), c.esperado);
    EXPECT_EQ(person.texts(), QStringList{c.mensagem});
  }
  // No refusal may touch a date: every seeded row, whether the one a case targets or its sibling,
  // still reads 2024-01-01.
  for (const Linha& l : linhas()) {
    EXPECT_EQ(data(l.movida), QDate(2024, 1, 1)) << l.movida.toStdString();
    EXPECT_EQ(data(l.outra), QDate(2024, 1, 1)) << l.outra.toStdString();
  }
  // The reference case that tries to append NOME = 'X' must leave the program's name as seeded.
  EXPECT_EQ(module.Conexao.select(QStringLiteral("SELECT NOME FROM TABPROGRAMA WHERE PROGRAMA = '0020'"))
                .rows.at(0).at(0).asString(),
            QStringLiteral("Educação Básica"));
}

TEST_F(AcertoTest, EveryAccountAndChartRowMoveTogetherOrNotAtAll) {
  // Each call sets every DESCON and CONPLA row to the first day of the month, so 05.2024 gives
  // 2024-05-01 in both tables.
  EXPECT_EQ(registers::colocaTodasContasNaReferencia(module.Conexao, QStringLiteral("05.2024")), ResultadoAcerto::Feito);
  EXPECT_EQ(data(QStringLiteral("SELECT DT_INSERIR FROM DESCON")), QDate(2024, 5, 1));
  EXPECT_EQ(data(QStringLiteral("SELECT DT_INSERIR FROM CONPLA")), QDate(2024, 5, 1));

  // The chart refuses the month: the accounts, moved first, go back as well.
  module.Conexao.executeDirect(
      QStringLiteral("ALTER TABLE CONPLA ADD CONSTRAINT CHK_CONPLA_TESTE CHECK (DT_INSERIR < '2024-07-01')"));
  person.clear();
  EXPECT_EQ(registers::colocaTodasContasNaReferencia(module.Conexao, QStringLiteral("08.2024")), ResultadoAcerto::Erro);
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada")});
  // DESCON still at May after the failed 08.2024 call shows that its update was undone together
  // with the chart's refusal.
  EXPECT_EQ(data(QStringLiteral("SELECT DT_INSERIR FROM DESCON")), QDate(2024, 5, 1));
  EXPECT_EQ(data(QStringLiteral("SELECT DT_INSERIR FROM CONPLA")), QDate(2024, 5, 1));
}

// The lookups run their own statements: an empty search lists every row, a search typed
// in lower case the rows whose searched column contains it in any case.
TEST_F(AcertoTest, LookupStatementsListAllOrTheRowsContainingTheSearch) {
  struct Caso {
    SecaoAcerto secao;
    QString pesquisa;
    QStringList chaves;
  };
  const QList<Caso> casos{
      {SecaoAcerto::Acao, "", {"2001", "2002"}},
      {SecaoAcerto::Acao, "01", {"2001"}},
      {SecaoAcerto::Unidade, "", {"0201001", "0205001"}},
      {SecaoAcerto::Unidade, "05", {"0205001"}},
      {SecaoAcerto::Programa, "", {"0010", "0020"}},
      {SecaoAcerto::Programa, "2", {"0020"}},
      {SecaoAcerto::Dotacao, "", {"12", "13"}},  // the extra-budget ficha 14 is not listed
      {SecaoAcerto::Dotacao, "3.1", {"13"}},
      {SecaoAcerto::Vinculo, "", {"001", "010"}},
      {SecaoAcerto::Vinculo, "fund", {"010"}},
      {SecaoAcerto::Receita, "", {"501", "502"}},
      {SecaoAcerto::Receita, "1722", {"502"}},
      {SecaoAcerto::Programa, "' OR ''='", {}},
  };
  for (const Caso& c : casos) {
    const registers::DefinicaoSecao& d = registers::secaoAcerto(c.secao);
    SCOPED_TRACE((d.consultaTitulo + " " + c.pesquisa).toStdString());
    // consultaComPesquisa combines the section's filter, searched field and typed text into SQL
    // plus bound params, which run here directly on the connection.
    const registers::ConsultaSql q = registers::consultaComPesquisa(d.consultaFiltro, d.consultaCampo, c.pesquisa);
    const DataPacket p = module.Conexao.select(q.sql, q.params);
    // The key column is found by name in the result; a negative index would mean the section's
    // consultaColuna is not selected.
    const qsizetype coluna = p.indexOf(d.consultaColuna);
    ASSERT_GE(coluna, 0);
    QStringList chaves;
    for (const QList<Value>& r : p.rows) chaves << r.at(coluna).asString();
    // Sorted because the statements promise no order; the quoted Programa case expects an empty
    // list, so the text never acts as SQL.
    chaves.sort();
    EXPECT_EQ(chaves, c.chaves);
  }
}

TEST(AcertoDimensionarGrid, SpareRoomGoesByFieldSizeOrEquallyWithoutText) {
  struct Caso {
    const char* nome;
    QList<registers::ColunaDimensionada> colunas;
    registers::GradeDimensionada grade;
    QList<int> esperado;
  };
  const QList<Caso> casos{
      // W = 40 + 60 + 30 + 3 lines = 133; the spare 267 goes by sizes 10 and 20: +89 and +178.
      {"shared by size", {{40, 10}, {60, 20}, {30, 0}}, {400, 404, 50, true, false}, {129, 238, 30}},
      // W = 20 + 11 for the indicator; each share of the spare 79 is truncated: +26 and +52.
      {"truncated", {{10, 1}, {10, 2}}, {110, 112, 50, false, true}, {36, 62}},
      // Wider than the grid: the spare is negative and the columns narrow.
      {"narrower", {{300, 30}, {300, 10}}, {400, 404, 50, false, false}, {150, 250}},
      // Only numbers and dates: each column takes an equal share of the grid less "AAAAAA".
      {"no text", {{40, 0}, {60, 0}}, {400, 404, 54, true, false}, {175, 175}},
  };
  // Each width is the column's own plus its size over the total size times the spare. In the
  // narrower case the spare is 400 − 600 = −200, so the columns become 300 − 150 = 150 and 300 −
  // 50 = 250.
  for (const Caso& c : casos) EXPECT_EQ(registers::DimensionarGrid(c.colunas, c.grade), c.esperado) << c.nome;
}

TEST_F(AcertoTest, ScreenOffersTheYearsMonthsAndMovesTheRowItWasGiven) {
  TfrmAcerto frm;
  frm.show();
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("Acerta Informações Gerais para Importação"));
  ASSERT_EQ(frm.PageControl1->count(), 3);
  EXPECT_EQ(frm.PageControl1->tabText(0), QStringLiteral("   ORÇAMENTO   "));
  // The all-accounts and help buttons exist on the form but are not visible on this screen.
  EXPECT_FALSE(frm.btnTodasContas->isVisible());
  EXPECT_FALSE(frm.btnAjuda->isVisible());

  const TfrmAcerto::Secao& s = frm.secao(SecaoAcerto::Programa);
  // The reference combo holds the twelve months of 2024, from 01.2024 at index 0 to 12.2024 at
  // index 11.
  ASSERT_EQ(s.referencia->count(), 12);
  EXPECT_EQ(s.referencia->itemText(0), QStringLiteral("01.2024"));
  EXPECT_EQ(s.referencia->itemText(11), QStringLiteral("12.2024"));

  // Clicked before any month is chosen, the button reports a missing reference, so the combo
  // starts with no selection.
  s.executar->click();
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Selecione um Referência Antes de Executar ...")});
  // Index 2 is 03.2024, so program 0010 should move to 2024-03-01.
  s.referencia->setCurrentIndex(2);
  s.chave->setText(QStringLiteral("0010"));
  person.clear();
  s.executar->click();
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Operação Efetuada Com Sucesso!")});
  EXPECT_EQ(data(QStringLiteral("SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0010'")), QDate(2024, 3, 1));
  // Program 0020 was not typed and keeps its seeded date.
  EXPECT_EQ(data(QStringLiteral("SELECT DT_INSERIR FROM TABPROGRAMA WHERE PROGRAMA = '0020'")), QDate(2024, 1, 1));
}

TEST_F(AcertoTest, LookupFillsTheKeyOnOkAndLeavesItOnVoltar) {
  TfrmAcerto frm;
  frm.show();
  const TfrmAcerto::Secao& s = frm.secao(SecaoAcerto::Vinculo);
  s.chave->setText(QStringLiteral("xyz"));

  // onNextModal queues a handler for the next TfrmCosulta shown modally; clicking Voltar there
  // must leave the typed xyz in the key.
  testing::onNextModal<TfrmCosulta>([](TfrmCosulta* c) {
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Consulta - VINCULO"));
    // The dialog opens listing every vinculo, here the two seeded ones.
    EXPECT_EQ(c->DBGrid1->model()->rowCount(), 2);
    c->btnVoltar->click();
  });
  s.consulta->click();
  EXPECT_EQ(s.chave->text(), QStringLiteral("xyz"));

  testing::onNextModal<TfrmCosulta>([](TfrmCosulta* c) {
    // fundeb in lower case still matches Fundeb; with a single row left, OK copies its code 010
    // into the key.
    QTest::keyClicks(c->ED, QStringLiteral("fundeb"));
    c->btnPesquisar->click();
    EXPECT_EQ(c->DBGrid1->model()->rowCount(), 1);
    c->btnOK->click();
  });
  s.consulta->click();
  EXPECT_EQ(s.chave->text(), QStringLiteral("010"));
  // Zero pending modals means both queued handlers were consumed.
  EXPECT_EQ(testing::dropPendingModals(), 0);
}

}  // namespace
}  // namespace murav
