/*
 * Tests the register that ties political agents to budget units, for both managers and ordinators.
 * It covers which units of a year the search dialog and the bulk registration find, and how typed
 * agent and unit codes fill or empty the edited row. It also covers the refusals before a save,
 * bulk registration, deletion, and the two screens driven through their widgets. Each test gets a
 * freshly created module whose tables SetUp fills, plus a scripted person that records every
 * message shown and gives the answer set with answer() to a question. Results are read back from
 * the tables through coluna(), and messages are compared in the order they were shown.
 */
#include "core/database/main_data_module.h"
#include "registers/gestor_unidade.h"
#include "registers/ui/frm_papel_unidade.h"
#include "registers/ui/pesquisa_opcoes.h"
#include "support/installation.h"
#include "support/modal.h"
#include "support/scripted_person.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace murav {
namespace {

using registers::CadastroPapel;
using registers::CadastroRegistro;
using registers::OpcaoPesquisa;
using registers::PapelUnidade;

// Budget units of 2024: 0201001 and 0205001 by budget fichas (an extra-budget ficha's
// unit 0299001 does not count), 0302001 by a commitment's unit of origin, and 0401001 by a
// commitment of 2023 still unpaid; 0501001 is unpaid as well but missing from the unit
// table. Unit 9901001 has power 99. Two agents.
class PapelTest : public ::testing::Test {
 protected:
  // The agents are inserted with CODIGO 0, and later lookups find the second one by code 2, so a
  // zero code takes the next number on insert. The ordinator rows in the deletion test rely on the
  // same numbering.
  void SetUp() override {
    module.DataModuleCreate();
    // The statements are UTF-16 literals turned into QString, so the accented agent names reach
    // the tables intact.
    for (const char16_t* s : {
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0201001', '02', 'GABINETE DO PREFEITO')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0205001', '02', 'SECRETARIA DE EDUCACAO')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0299001', '02', 'RECURSOS EXTRAS')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0302001', '03', 'SECRETARIA DE OBRAS')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0401001', '04', 'FUNDO DE SAUDE')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('9901001', '99', 'RESERVA')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (10, 1, '0201001', 'N', '322000')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (11, 1, '0205001', 'N', '322000')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (12, 1, '0299001', 'S', '322000')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (13, 1, 'S', '321100')",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (1, 1, 10, '0302001', '2024-03-01', 10)",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (2, 2, 13, '0401001', '2023-05-01', 20)",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (3, 3, 13, '0501001', '2023-06-01', 30)",
             u"INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (0, '52998224725', 'Maria Jatobá', '1')",
             u"INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (0, '45317828791', 'José Ipê', '5')",
         })
      module.Conexao.execute(QString::fromUtf16(s));
  }

  // Returns the first column of every row as text, in the order the query gives. Counts and
  // concatenated columns can then be compared as plain string lists.
  QStringList coluna(const QString& sql, const db::Params& p = {}) {
    QStringList l;
    for (const QList<Value>& r : module.Conexao.select(sql, p).rows) l << r.at(0).asString();
    return l;
  }
  // Builds the search dialog's SQL and parameters for option o and the text, as of 1 January 2024,
  // and runs them. It returns the second column, the unit code, sorted, so the expected lists do
  // not depend on the query's order.
  QStringList unidadesDoDialogo(OpcaoPesquisa o, const char* texto) {
    QString sql;
    db::Params p;
    registers::sqlDialogoUnidades(o, QString::fromUtf8(texto), QDate(2024, 1, 1), sql, p);
    QStringList l;
    for (const QList<Value>& r : module.Conexao.select(sql, p).rows) l << r.at(1).asString();
    l.sort();
    return l;
  }

  testing::Installation inst;
  testing::ScriptedPerson person;
  // Members are built in declaration order and destroyed in reverse, so the scope exists only
  // while person does.
  PersonScope scope{person};
  // Declared last, so the module is built with the person scope already in place and destroyed
  // before it.
  Tdm module;
};

// An empty ComecaCom text lists every unit the year reaches, including 0501001, which has no row
// in TABUNIDADE. The bulk registration query below leaves that unit out.
TEST_F(PapelTest, BudgetUnitsOfTheYearAsTheDialogAndTheBulkRegistrationFindThem) {
  EXPECT_EQ(unidadesDoDialogo(OpcaoPesquisa::ComecaCom, ""),
            (QStringList{"0201001", "0205001", "0302001", "0401001", "0501001"}));
  // Spaces around a typed code are ignored.
  EXPECT_EQ(unidadesDoDialogo(OpcaoPesquisa::Codigo, " 0302001 "), QStringList{"0302001"});
  // Name search ignores case: the lower-case text matches the two upper-case names starting with
  // SECRETARIA.
  EXPECT_EQ(unidadesDoDialogo(OpcaoPesquisa::ComecaCom, "secretaria"), (QStringList{"0205001", "0302001"}));
  EXPECT_EQ(unidadesDoDialogo(OpcaoPesquisa::Contem, "saude"), QStringList{"0401001"});
  // A text made of quotes and OR matches no name and does not widen the query to every unit.
  EXPECT_EQ(unidadesDoDialogo(OpcaoPesquisa::Contem, "' OR ''='"), QStringList{});
  // An empty first argument and false give the query of every unit; INICIO sets the year, and the
  // unit code is again column 1.
  const DataPacket bulk = module.Conexao.select(registers::sqlUnidadesOrcamentarias(QString(), false),
                                                {{QStringLiteral("INICIO"), QDate(2024, 1, 1)}});
  QStringList l;
  for (const QList<Value>& r : bulk.rows) l << r.at(1).asString();
  l.sort();
  EXPECT_EQ(l, (QStringList{"0201001", "0205001", "0302001", "0401001"})) << "a unit the table lacks is left out";
}

// buscaAgente looks the agent up by CODIGO and fills NOME and CPF. buscaUnidade trims the code and
// fills UNIDADE and NOME_UNIDADE. Codes that are found show no message.
TEST_F(PapelTest, TypedAgentAndUnitCodesFillOrEmptyTheRow) {
  CadastroPapel c(PapelUnidade::Gestor, module.cdsGESTOR, module.Conexao);
  c.insere();
  db::ClientDataSet& r = module.cdsGESTOR;
  c.buscaAgente(QStringLiteral("2"));
  EXPECT_EQ(r.fieldByName(u"NOME").asString(), QStringLiteral("José Ipê"));
  EXPECT_EQ(r.fieldByName(u"CPF").asString(), QStringLiteral("45317828791"));
  c.buscaUnidade(QStringLiteral(" 0302001 "));
  EXPECT_EQ(r.fieldByName(u"UNIDADE").asString(), QStringLiteral("0302001"));
  EXPECT_EQ(r.fieldByName(u"NOME_UNIDADE").asString(), QStringLiteral("SECRETARIA DE OBRAS"));
  EXPECT_TRUE(person.texts().isEmpty());

  // An unknown code, a code carrying SQL text and a code too large for an integer each clear
  // CODIGO_AG and NOME. Each adds one not-found message, and none reports the code as invalid.
  for (const char* ruim : {"9", "2 OR 1=1", "99999999999"}) {
    c.buscaAgente(QString::fromLatin1(ruim));
    EXPECT_TRUE(r.fieldByName(u"CODIGO_AG").isNull()) << ruim;
    EXPECT_TRUE(r.fieldByName(u"NOME").isNull()) << ruim;
  }
  // 9901001 is in TABUNIDADE, yet typing it clears UNIDADE and adds the fourth message.
  c.buscaUnidade(QStringLiteral("9901001"));
  EXPECT_TRUE(r.fieldByName(u"UNIDADE").isNull()) << "a unit of power 99 is not found by typing";
  EXPECT_EQ(person.texts(), (QStringList{QStringLiteral("Código do Agente Político não Encontrada!"),
                                         QStringLiteral("Código do Agente Político não Encontrada!"),
                                         QStringLiteral("Código do Agente Político não Encontrada!"),
                                         QStringLiteral("Unidade Orçamentária não Encontrada!")}));
  // A blank agent code is neither looked up nor reported.
  person.clear();
  c.buscaAgente(QStringLiteral("  "));
  EXPECT_TRUE(person.texts().isEmpty());
}

// Agent and start date alone are not enough: salvaPapel refuses with one message and writes
// nothing. Once a unit is typed, the same row saves and cdsLista shows it.
TEST_F(PapelTest, ARowWithoutAUnitIsNotSaved) {
  CadastroPapel c(PapelUnidade::Ordenador, module.cdsORDENADOR, module.Conexao);
  c.insere();
  c.buscaAgente(QStringLiteral("1"));
  module.cdsORDENADOR.fieldByName(u"DTINI").setAsDate(QDate(2024, 1, 1));
  EXPECT_EQ(c.salvaPapel(), CadastroRegistro::Salvamento::Recusado);
  EXPECT_EQ(person.texts(),
            QStringList{QStringLiteral("Selecione a Unidade Orçamentária Antes de Continuar!, Operação Cancelada.")});
  EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM VELTO_ORDENADOR")), QStringList{"0"});
  c.buscaUnidade(QStringLiteral("0201001"));
  EXPECT_EQ(c.salvaPapel(), CadastroRegistro::Salvamento::Salvo);
  EXPECT_EQ(coluna(QStringLiteral("SELECT UNIDADE || ' ' || CODIGO_AG FROM VELTO_ORDENADOR")),
            QStringList{"0201001 1"});
  EXPECT_EQ(c.cdsLista.recordCount(), 1);
}

TEST_F(PapelTest, BulkRegistrationWritesOneRowPerUnitAndAnExistingRowKeepsItsCode) {
  const QString linhas = QStringLiteral("SELECT CODIGO || ' ' || UNIDADE || ' ' || CODIGO_AG FROM VELTO_GESTOR ORDER BY CODIGO");
  CadastroPapel c(PapelUnidade::Gestor, module.cdsGESTOR, module.Conexao);
  c.insere();
  c.buscaAgente(QStringLiteral("1"));
  // cadastraTodas checks the agent code first, then the start date, and only then asks. Each
  // failure returns false with its own message, and the question is reached only when both are
  // present.
  EXPECT_FALSE(c.cadastraTodas(QString(), QDate(2024, 1, 1), {}, 2024));
  EXPECT_FALSE(c.cadastraTodas(QStringLiteral("1"), QDate(), {}, 2024));
  // The answer is set before the call that asks; declining returns false and writes nothing.
  person.answer(mrNo);
  EXPECT_FALSE(c.cadastraTodas(QStringLiteral("1"), QDate(2024, 1, 1), {}, 2024));
  EXPECT_EQ(person.texts(), (QStringList{
                                QStringLiteral("Selecione um Agente Político Antes de Continuar!, Operação Cancelada."),
                                QStringLiteral("Data Inicial não pode Ser Vázia!, Operação Cancelada."),
                                QStringLiteral("Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?"),
                            }));
  person.clear();
  person.answer(mrYes);
  // Yes writes one row per unit of the bulk query, 4 for 2024, with codes 1 to 4 in unit order and
  // the same start and end dates on each.
  ASSERT_TRUE(c.cadastraTodas(QStringLiteral("1"), QDate(2024, 1, 1), QDate(2024, 12, 31), 2024));
  EXPECT_EQ(person.texts().last(), QStringLiteral("Gestores Cadastrados Com Sucesso!"));
  EXPECT_EQ(coluna(linhas), (QStringList{"1 0201001 1", "2 0205001 1", "3 0302001 1", "4 0401001 1"}));
  EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT DTINI || ' ' || DTFIM FROM VELTO_GESTOR")),
            QStringList{"2024-01-01 2024-12-31"});

  // An existing row being altered takes the first unit and keeps its code; the others are new.
  c.abreCodigo(3);
  // abreCodigo(3) loads row 3 and altera puts it in edit mode. Its agent is changed to 2 before
  // the bulk call, and the end date is left empty.
  ASSERT_TRUE(c.altera());
  module.cdsGESTOR.fieldByName(u"CODIGO_AG").setAsInteger(2);
  person.answer(mrYes);
  // The row being edited takes the first unit, 0201001, and keeps CODIGO 3. The other three units
  // get codes 5 to 7, after the highest existing one, and rows 1, 2 and 4 stay as they were.
  ASSERT_TRUE(c.cadastraTodas(QStringLiteral("2"), QDate(2024, 7, 1), {}, 2024));
  EXPECT_EQ(coluna(linhas), (QStringList{"1 0201001 1", "2 0205001 1", "3 0201001 2", "4 0401001 1", "5 0205001 2",
                                         "6 0302001 2", "7 0401001 2"}));
}

TEST_F(PapelTest, ExcluirDeletesTheRowShownAndExcluirTodosTheWholeTableAfterAsking) {
  // Each insert with CODIGO 0 gets the next code, giving rows 1, 2 and 3.
  for (int i = 0; i < 3; ++i)
    module.Conexao.execute(QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (0, 1, '0201001')"));
  CadastroPapel c(PapelUnidade::Ordenador, module.cdsORDENADOR, module.Conexao);
  // The list is opened first; abreCodigo(2) then makes row 2 the one exclui deletes.
  c.abreListaInicial();
  c.abreCodigo(2);
  EXPECT_EQ(c.exclui(), CadastroRegistro::Salvamento::Salvo);
  EXPECT_EQ(coluna(QStringLiteral("SELECT CODIGO FROM VELTO_ORDENADOR ORDER BY CODIGO")), (QStringList{"1", "3"}));
  EXPECT_TRUE(person.shown().isEmpty()) << "no question";

  // excluiTodos asks every time it is called. No keeps both remaining rows; yes deletes the whole
  // table, reports success and empties cdsLista.
  person.answer(mrNo);
  EXPECT_FALSE(c.excluiTodos());
  EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM VELTO_ORDENADOR")), QStringList{"2"});
  person.answer(mrYes);
  EXPECT_TRUE(c.excluiTodos());
  EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM VELTO_ORDENADOR")), QStringList{"0"});
  EXPECT_EQ(person.texts(), (QStringList{QStringLiteral("Deseja Realmente Excluir Toda a Lista de Ordenadores?"),
                                         QStringLiteral("Deseja Realmente Excluir Toda a Lista de Ordenadores?"),
                                         QStringLiteral("Operação Realizada com Sucesso!")}));
  EXPECT_EQ(c.cdsLista.recordCount(), 0);
}

// Drives the managers' screen through its buttons and fields, as a person would.
TEST_F(PapelTest, ManagersScreenPicksAnAgentAndAUnitAndSaves) {
  TFrmAgPoliticoGestorUnidade frm;
  frm.show();
  QApplication::setActiveWindow(&frm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
  EXPECT_EQ(frm.windowTitle(), QStringLiteral("Cadastro de Gestores por Unidade Orçamentária "));
  // Before Inserir the agent button is disabled.
  EXPECT_FALSE(frm.btnAgente->isEnabled());
  EXPECT_FALSE(frm.cadastro().mostrando()) << "no row until one is picked";
  frm.btnInserir->click();
  EXPECT_TRUE(frm.btnAgente->isEnabled());
  EXPECT_TRUE(frm.btnTodas->isEnabled());

  // onNextModal runs the callback on the next agent search window opened. It searches, moves to
  // the last agent (José Ipê, code 2) and confirms, which fills the code field and the name label.
  testing::onNextModal<TFrmPesqAgentePublico>([](TFrmPesqAgentePublico* d) {
    d->btnPesquisar->click();
    d->btnUltimo->click();
    d->btnOK->click();
  });
  frm.btnAgente->click();
  EXPECT_EQ(frm.edAgente->text(), QStringLiteral("2"));
  EXPECT_EQ(frm.lblNome->text(), QStringLiteral("José Ipê"));

  // The unit search is cancelled with Voltar, which empties a unit code typed before it.
  // Activation is then awaited again so that focus changes reach the form.
  testing::onNextModal<TFrmPesqUnidadeOrc>([](TFrmPesqUnidadeOrc* d) { d->btnVoltar->click(); });
  frm.edUnidade->setText(QStringLiteral("0201001"));
  frm.btnUnidade->click();
  EXPECT_EQ(frm.edUnidade->text(), QString()) << "cancelling the unit search empties the unit";
  QApplication::setActiveWindow(&frm);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));

  frm.edUnidade->setFocus();
  // Leaving the field with an unknown unit code shows not-found and empties the field. An OK after
  // that is refused for the missing unit, and the form keeps edit mode.
  QTest::keyClicks(frm.edUnidade, QStringLiteral("0205009"));
  frm.edDtIni->setFocus();  // leaving the unit code looks it up
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Unidade Orçamentária não Encontrada!")});
  EXPECT_EQ(frm.edUnidade->text(), QString());
  QTest::keyClicks(frm.edDtIni, QStringLiteral("01/02/2024"));
  person.clear();
  frm.btnOK->click();
  EXPECT_EQ(person.texts(),
            QStringList{QStringLiteral("Selecione a Unidade Orçamentária Antes de Continuar!, Operação Cancelada.")});
  EXPECT_TRUE(frm.btnOK->isEnabled()) << "edit mode kept";
  person.clear();
  frm.edUnidade->setFocus();
  QTest::keyClicks(frm.edUnidade, QStringLiteral("0205001"));
  frm.edDtIni->setFocus();
  EXPECT_EQ(frm.lblUnidade->text(), QStringLiteral("SECRETARIA DE EDUCACAO"));
  // With a found unit the save goes through: the dd/mm/yyyy date typed reaches the table as
  // 2024-02-01, OK is disabled again and the grid shows one row.
  frm.btnOK->click();
  EXPECT_EQ(coluna(QStringLiteral("SELECT CODIGO_AG || ' ' || UNIDADE || ' ' || DTINI FROM VELTO_GESTOR")),
            QStringList{"2 0205001 2024-02-01"});
  EXPECT_FALSE(frm.btnOK->isEnabled());
  EXPECT_EQ(frm.DBGrid1->model()->rowCount(), 1);
  // Every modal callback queued with onNextModal has been used.
  EXPECT_EQ(testing::dropPendingModals(), 0);
}

// A non-numeric agent code is told as such, leaving the field and again on "&OK", on both
// screens; a date typed wrong is still told as a date; nothing is written.
TEST_F(PapelTest, ANonNumericAgentCodeIsToldAsSuchNotAsADate) {
  // Takes the screen as TFrmPapelUnidade so the managers' and the ordinators' screens run the same
  // steps. An ASSERT inside the lambda returns only from the lambda, so a screen that never
  // becomes active does not stop the other.
  const auto confere = [this](TFrmPapelUnidade& frm, const QString& tabela) {
    SCOPED_TRACE(tabela.toStdString());
    frm.show();
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.btnInserir->click();
    const QString esperado = QStringLiteral("Código do Agente Político Inválido! \"1a\" não é um número inteiro.");
    person.clear();
    frm.edAgente->setFocus();
    QTest::keyClicks(frm.edAgente, QStringLiteral("1a"));
    frm.edUnidade->setFocus();  // leaving the agent code
    EXPECT_EQ(person.texts(), QStringList{esperado});
    person.clear();
    // The unit and date set here are valid, so the only refusal left on OK is the agent code.
    frm.edUnidade->setText(QStringLiteral("0201001"));
    frm.edDtIni->setText(QStringLiteral("01/02/2024"));
    frm.btnOK->click();
    EXPECT_EQ(person.texts(), QStringList{esperado});
    person.clear();
    // A control character in the code is named, not echoed.
    frm.edAgente->setText(QStringLiteral("1\t2"));
    frm.btnOK->click();
    EXPECT_EQ(person.texts(),
              QStringList{QStringLiteral("Código do Agente Político Inválido! \"1[TAB]2\" não é um número inteiro.")});
    person.clear();
    frm.edAgente->setText(QStringLiteral("1"));
    // With the agent code now valid, the only thing refused on OK is 31/02/2024, which is no real
    // date.
    frm.edDtIni->setText(QStringLiteral("31/02/2024"));
    frm.btnOK->click();
    EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Data Inválida!")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT COUNT(*) FROM ") + tabela), QStringList{"0"});
    frm.btnCancelar->click();
  };
  {
    // This screen is destroyed at the end of its block, before the ordinators' screen is built.
    TFrmAgPoliticoGestorUnidade gestores;
    confere(gestores, QStringLiteral("VELTO_GESTOR"));
  }
  TFrmAgPoliticoOrdenador ordenadores;
  confere(ordenadores, QStringLiteral("VELTO_ORDENADOR"));
  EXPECT_EQ(testing::dropPendingModals(), 0);
}

}  // namespace
}  // namespace murav
