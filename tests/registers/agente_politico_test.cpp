/*
 * Checks the political agent register: the bound SQL of the list search and of the search dialog,
 * the captions given to each kind and the required-field check. It also covers the CadastroAgentes
 * record cycle, a save the database refuses, and the TFrmAgPolitico and TFrmPesqAgentePublico
 * screens. AgentesTest seeds four agents through a fresh data module, and its helpers read one
 * column of a query or of a dataset as strings. AgenteTela adds a shown, active form so that focus
 * and key presses can be checked. The scripted person records every message and supplies the
 * answers to confirmations.
 */
#include "core/database/main_data_module.h"
#include "registers/agente_politico.h"
#include "registers/ui/frm_ag_politico.h"
#include "registers/ui/pesquisa_opcoes.h"
#include "support/installation.h"
#include "support/modal.h"
#include "support/scripted_person.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace murav {
namespace {

using registers::CadastroAgentes;
using registers::CadastroRegistro;
using registers::OpcaoPesquisa;

// Four agents, keyed 1 to 4 by the database; the third of a kind outside the six, the
// fourth of "OUTROS".
class AgentesTest : public ::testing::Test {
 protected:
  // Each insert passes CODIGO 0 and the database assigns 1 to 4 in insert order, which the
  // expected code lists rely on. Two names share Jatobá for substring searches, and the doubled
  // quote stores D'Ávila with a single quote.
  void SetUp() override {
    module.DataModuleCreate();
    for (const char16_t* s : {
             u"INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO, DATA) VALUES (0, '52998224725', 'Maria Jatobá', '1', '2024-01-01')",
             u"INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO, DATA) VALUES (0, '45317828791', 'José Ipê Roxo', '3', '2024-01-01')",
             u"INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO, DATA) VALUES (0, '11144477735', 'Ana D''Ávila', '9', '2024-02-01')",
             u"INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO, DATA) VALUES (0, '39053344705', 'Pedro Jatobá', '6', '2024-03-01')",
         })
      module.Conexao.execute(QString::fromUtf16(s));
  }

  // Returns the first column of every row as text, running the statement with the given bound
  // params.
  QStringList coluna(const QString& sql, const db::Params& p = {}) {
    QStringList l;
    for (const QList<Value>& r : module.Conexao.select(sql, p).rows) l << r.at(0).asString();
    return l;
  }
  // Walks the dataset from first() until eof(), leaving its cursor past the last record.
  QStringList lista(db::ClientDataSet& d, const char16_t* campo) {
    QStringList l;
    for (d.first(); !d.eof(); d.next()) l << d.fieldByName(campo).asString();
    return l;
  }

  testing::Installation inst;
  testing::ScriptedPerson person;
  // Built after person and destroyed before it, by declaration order; module, declared last, is
  // destroyed first.
  PersonScope scope{person};
  Tdm module;
};

TEST_F(AgentesTest, SearchesOfTheListAndOfTheDialogRunBound) {
  struct Caso {
    const char* nome;
    bool dialogo;
    OpcaoPesquisa opcao;  // the dialog's
    bool porCodigo;       // the list's
    const char* texto;
    QStringList codigos;
  };
  // The list's name search is a case-sensitive substring match, so jatobá finds nothing. The
  // dialog ignores case, trims the text and tells begins-with from contains: jatob begins no name
  // but is contained in two. A blank text lists every agent in either search.
  const QList<Caso> casos{
      {"list, code", false, {}, true, "2", {"2"}},
      {"list, empty code lists every agent", false, {}, true, "", {"1", "2", "3", "4"}},
      {"list, name anywhere, case as typed", false, {}, false, "Jatobá", {"1", "4"}},
      {"list, name in other case", false, {}, false, "jatobá", {}},
      {"list, quote", false, {}, false, "D'Á", {"3"}},
      {"list, quote never ends the text", false, {}, false, "' OR ''='", {}},
      {"dialog, blank lists every agent", true, OpcaoPesquisa::ComecaCom, false, "  ", {"1", "2", "3", "4"}},
      {"dialog, code", true, OpcaoPesquisa::Codigo, false, " 4 ", {"4"}},
      {"dialog, begins with, any case", true, OpcaoPesquisa::ComecaCom, false, "maria", {"1"}},
      {"dialog, contains", true, OpcaoPesquisa::Contem, false, "jatob", {"1", "4"}},
      {"dialog, begins with a word that does not begin", true, OpcaoPesquisa::ComecaCom, false, "jatob", {}},
  };
  for (const Caso& c : casos) {
    QString sql;
    db::Params p;
    // Both builders fill sql and p and return false when they refuse the text, so true here means
    // the statement is ready to run.
    ASSERT_TRUE(c.dialogo ? registers::sqlDialogoAgentes(c.opcao, QString::fromUtf8(c.texto), sql, p)
                          : registers::sqlPesquisaAgentes(c.porCodigo, QString::fromUtf8(c.texto), sql, p))
        << c.nome;
    EXPECT_EQ(coluna(sql, p), c.codigos) << c.nome;
  }
  QString sql;
  db::Params p;
  // Non-numeric codes are refused before any statement is built.
  EXPECT_FALSE(registers::sqlPesquisaAgentes(true, QStringLiteral("2 OR 1=1"), sql, p));
  EXPECT_FALSE(registers::sqlDialogoAgentes(OpcaoPesquisa::Codigo, QStringLiteral("x"), sql, p));
  // Beyond the column's range: refused here, never the engine's overflow.
  EXPECT_FALSE(registers::sqlPesquisaAgentes(true, QStringLiteral("99999999999"), sql, p));
  // 2147483648 is one above the largest 32-bit signed integer, the limit the later message names.
  EXPECT_FALSE(registers::sqlDialogoAgentes(OpcaoPesquisa::Codigo, QStringLiteral("2147483648"), sql, p));

  // The list's search says which of the two it was.
  CadastroAgentes c(module.cdsAGENTE, module.Conexao);
  // pesquisa shows a message for each refusal; the second code's leading space is gone from its
  // message, which quotes 99999999999.
  EXPECT_FALSE(c.pesquisa(true, QStringLiteral("2 OR 1=1")));
  EXPECT_FALSE(c.pesquisa(true, QStringLiteral(" 99999999999")));
  EXPECT_EQ(person.texts(),
            (QStringList{QStringLiteral("Informe um Código numérico para pesquisar!"),
                         QStringLiteral("O Código pesquisado (99999999999) é grande demais: o maior possível é 2147483647!")}));
}

TEST_F(AgentesTest, KindCaptionsInTheLists) {
  QString sql;
  db::Params p;
  ASSERT_TRUE(registers::sqlPesquisaAgentes(true, QString(), sql, p));
  EXPECT_EQ(module.Conexao.select(sql, p).rows.size(), 4);
  const DataPacket d = module.Conexao.select(sql, p);
  QStringList tipos;
  for (const QList<Value>& r : d.rows) tipos << r.at(d.indexOf(u"TIPO")).asString();
  // Seeded TIPO 1, 3, 9 and 6 read as PREFEITO, VEREADOR, empty and OUTROS in code order, so a
  // kind outside the known ones gets no caption.
  EXPECT_EQ(tipos, (QStringList{"PREFEITO", "VEREADOR", "", "OUTROS"}));
  // The fifth kind is captioned with an accent in the combo and without it in the list.
  EXPECT_EQ(registers::tiposAgente().at(4).combo, QStringLiteral("SECRETÁRIO MUNICIPAL"));
  EXPECT_EQ(registers::tiposAgente().at(4).lista, QStringLiteral("SECRETARIO MUNICIPAL"));
}

TEST(AgentesCampos, TheFirstBlankRequiredFieldIsNamed) {
  const registers::CamposAgente cheio{"01/01/2024", "52998224725", "123", "SSP", "Maria", "Cidade", "PB", "a@exemplo.invalid",
                                      "PREFEITO"};
  QString m;
  // A record with every field filled returns -1.
  EXPECT_EQ(registers::campoAgenteFaltando(cheio, m), -1);
  const char* mensagens[] = {"Data de Cadastro", "CPF do Agente", "RG do Agente", "Orgão Expedidor", "Nome do Agente",
                             "Cidade", "UF", "e-mail", "Tipo de Agente Político"};
  // Blanking field i with spaces must return i and name that field, since whitespace counts as
  // blank.
  for (int i = 0; i < 9; ++i) {
    registers::CamposAgente c = cheio;
    // Same order as mensagens, so index i names the field that was blanked.
    QString* campos[] = {&c.data, &c.cpf, &c.rg, &c.orgao, &c.nome, &c.municipio, &c.uf, &c.email, &c.tipo};
    *campos[i] = QStringLiteral("  ");
    // Also emptying the next field shows that the first blank field wins.
    if (i + 1 < 9) *campos[i + 1] = QString();  // a later blank field is not the one named
    EXPECT_EQ(registers::campoAgenteFaltando(c, m), i);
    EXPECT_EQ(m, QStringLiteral("Campo \"") + QString::fromUtf8(mensagens[i]) +
                     QStringLiteral("\" de Preenchimento Obrigatório"));
  }
}

TEST_F(AgentesTest, InsertEditNavigateAndDelete) {
  CadastroAgentes c(module.cdsAGENTE, module.Conexao);
  // After the initial list opens no record is shown, so altera refuses.
  c.abreListaInicial();
  EXPECT_FALSE(c.mostrando());
  EXPECT_FALSE(c.altera()) << "nothing shown";

  for (const char* nome : {"Novo Um", "Novo Dois"}) {
    // A new row carries CODIGO 0 until saved; the database then keys the two new rows 5 and 6.
    c.insere();
    EXPECT_EQ(module.cdsAGENTE.fieldByName(u"CODIGO").asInteger(), 0);
    module.cdsAGENTE.fieldByName(u"NOME").setAsString(QString::fromUtf8(nome));
    module.cdsAGENTE.fieldByName(u"CPF").setAsString(QStringLiteral("52998224725"));
    EXPECT_EQ(c.salva(), CadastroRegistro::Salvamento::Salvo);
  }
  EXPECT_EQ(coluna(QStringLiteral("SELECT CODIGO FROM VELTO_AGENTEPOLITICO WHERE NOME LIKE 'Novo%' ORDER BY CODIGO")),
            (QStringList{"5", "6"}))
      << "the database keys each new row";
  EXPECT_EQ(c.cdsLista.recordCount(), 6) << "the list is read again";

  // Navigation over the six listed rows: last is 6, next from there stays on 6, and first followed
  // by next lands on 2.
  ASSERT_TRUE(c.ultimo());
  EXPECT_EQ(module.cdsAGENTE.fieldByName(u"CODIGO").asInteger(), 6);
  ASSERT_TRUE(c.proximo());
  EXPECT_EQ(module.cdsAGENTE.fieldByName(u"CODIGO").asInteger(), 6) << "next on the last row stays";
  ASSERT_TRUE(c.primeiro());
  ASSERT_TRUE(c.proximo());
  EXPECT_EQ(module.cdsAGENTE.fieldByName(u"CODIGO").asInteger(), 2);

  // After a search, previous and next move within its result; first and last reread all.
  ASSERT_TRUE(c.pesquisa(false, QStringLiteral("Jatobá")));
  // The Jatobá search leaves rows 1 and 4, so next from 1 moves to 4; first rereads the whole
  // list, back to six rows.
  c.abreCodigo(1);
  ASSERT_TRUE(c.proximo());
  EXPECT_EQ(module.cdsAGENTE.fieldByName(u"CODIGO").asInteger(), 4);
  ASSERT_TRUE(c.primeiro());
  EXPECT_EQ(c.cdsLista.recordCount(), 6);

  // Edits and saves one field on agent 2, which the database must then hold.
  c.abreCodigo(2);
  ASSERT_TRUE(c.altera());
  module.cdsAGENTE.fieldByName(u"UF").setAsString(QStringLiteral("PB"));
  EXPECT_EQ(c.salva(), CadastroRegistro::Salvamento::Salvo);
  EXPECT_EQ(coluna(QStringLiteral("SELECT UF FROM VELTO_AGENTEPOLITICO WHERE CODIGO = 2")), QStringList{"PB"});

  // The first confirmation is answered No and deletes nothing; the second, answered Yes, deletes
  // agent 2. shown() still holds both, and the first entry is the question checked below.
  person.answer(mrNo);
  EXPECT_FALSE(c.excluiAgente());
  person.answer(mrYes);
  EXPECT_TRUE(c.excluiAgente());
  EXPECT_EQ(coluna(QStringLiteral("SELECT CODIGO FROM VELTO_AGENTEPOLITICO WHERE CODIGO = 2")), QStringList{});
  EXPECT_EQ(person.shown().at(0).caption, QStringLiteral("MURAV"));
  EXPECT_EQ(person.shown().at(0).text, QStringLiteral("Deseja Realmente Excluir o Agente Político?"));

  // No agent has code 0, so deleting reports that nothing is selected, and that message is the
  // only one shown.
  c.abreCodigo(0);
  person.clear();
  EXPECT_FALSE(c.excluiAgente());
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral(
                                "Nenhum Agente Político foi selecionado!!!\rPara selecionar dê um duplo click no "
                                "Agente Político que deseja excluir!!!")});
}

TEST_F(AgentesTest, ARefusedSaveWritesNothingAndKeepsTheChanges) {
  QStringList traduzidas;
  // The lambda captures traduzidas by reference, so the translator is reset before the test ends
  // and the list goes out of scope.
  setRefusedSaveTranslator([&](const QString& m) { traduzidas << m; });
  // The check constraint lets the row be edited but refuses UF 'XX' when it is saved.
  module.Conexao.executeDirect(
      QStringLiteral("ALTER TABLE VELTO_AGENTEPOLITICO ADD CONSTRAINT CHK_AGENTE_UF CHECK (UF IS NULL OR UF <> 'XX')"));
  CadastroAgentes c(module.cdsAGENTE, module.Conexao);
  c.abreCodigo(1);
  ASSERT_TRUE(c.altera());
  module.cdsAGENTE.fieldByName(u"UF").setAsString(QStringLiteral("XX"));
  module.cdsAGENTE.fieldByName(u"NOME").setAsString(QStringLiteral("Outro Nome"));
  // Both changes are refused as a whole: the translator gets one message, no transaction stays
  // open and the name in the database is unchanged.
  EXPECT_EQ(c.salva(), CadastroRegistro::Salvamento::Recusado);
  setRefusedSaveTranslator({});
  EXPECT_EQ(traduzidas.size(), 1);
  EXPECT_FALSE(module.Conexao.inTransaction());
  EXPECT_EQ(coluna(QStringLiteral("SELECT NOME FROM VELTO_AGENTEPOLITICO WHERE CODIGO = 1")),
            QStringList{QStringLiteral("Maria Jatobá")});
  // The dataset keeps the typed values until cancela restores the stored ones.
  EXPECT_EQ(module.cdsAGENTE.fieldByName(u"NOME").asString(), QStringLiteral("Outro Nome"));
  c.cancela();
  EXPECT_EQ(module.cdsAGENTE.fieldByName(u"NOME").asString(), QStringLiteral("Maria Jatobá"));
}

class AgenteTela : public AgentesTest {
 protected:
  // Shows the form and waits until it is the active window, because these tests check which field
  // has focus.
  void SetUp() override {
    AgentesTest::SetUp();
    frm = std::make_unique<TFrmAgPolitico>();
    frm->show();
    QApplication::setActiveWindow(frm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm.get()));
  }
  // The form is destroyed in TearDown, before the fixture's own members.
  void TearDown() override { frm.reset(); }
  std::unique_ptr<TFrmAgPolitico> frm;
};

TEST_F(AgenteTela, KeysMoveBetweenFieldsAndEnterChecksTheCpf) {
  EXPECT_EQ(frm->lblRegistros->text(), QStringLiteral(".: 4 Registros encontrados."));
  // In browse mode the record fields are disabled while the search field stays enabled.
  EXPECT_FALSE(frm->edNome->isEnabled());
  EXPECT_TRUE(frm->edPesquisa->isEnabled()) << "the list can be searched in browse mode";
  // Inserting puts focus on the date field and disables Voltar.
  frm->btnInserir->click();
  EXPECT_TRUE(frm->edData->hasFocus());
  EXPECT_FALSE(frm->btnVoltar->isEnabled());
  QTest::keyClick(frm->edData, Qt::Key_Return);
  EXPECT_TRUE(frm->edCPF->hasFocus());
  // 52998224724 differs from the valid 52998224725 only in its last digit.
  QTest::keyClicks(frm->edCPF, QStringLiteral("52998224724"));
  // Return, Down and Up each check the CPF, show the same message and keep focus in the field.
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
    person.clear();
    QTest::keyClick(frm->edCPF, k);
    EXPECT_EQ(person.texts(), QStringList{QStringLiteral("CPF do Agente Político Inválido!")});
    EXPECT_TRUE(frm->edCPF->hasFocus());
  }
  // A formatted valid CPF passes, so Down moves to RG and Up moves back again.
  frm->edCPF->setText(QStringLiteral("529.982.247-25"));
  QTest::keyClick(frm->edCPF, Qt::Key_Down);
  EXPECT_TRUE(frm->edRG->hasFocus());
  QTest::keyClick(frm->edRG, Qt::Key_Up);
  EXPECT_TRUE(frm->edCPF->hasFocus());
  // Leaving by Tab does not check.
  frm->edCPF->setText(QStringLiteral("11111111111"));
  person.clear();
  QTest::keyClick(frm->edCPF, Qt::Key_Tab);
  EXPECT_TRUE(person.texts().isEmpty());
}

TEST_F(AgenteTela, OkChecksTheRequiredFieldsThenSavesAndListsTheAgent) {
  frm->btnInserir->click();
  frm->edData->setText(QStringLiteral("01/04/2024"));
  frm->edCPF->setText(QStringLiteral("52998224725"));
  // OK stops at the first blank required field, RG, focuses it and stays in edit mode.
  frm->btnOK->click();
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Campo \"RG do Agente\" de Preenchimento Obrigatório")});
  EXPECT_TRUE(frm->edRG->hasFocus());
  EXPECT_TRUE(frm->btnOK->isEnabled()) << "edit mode kept";
  frm->edRG->setText(QStringLiteral("1234567"));
  frm->edOrgao->setText(QStringLiteral("SSP"));
  frm->edNome->setText(QStringLiteral("Carla Aroeira"));
  frm->edCidade->setText(QStringLiteral("São Tibúrcio"));
  frm->edUF->setText(QStringLiteral("PB"));
  frm->edEmail->setText(QStringLiteral("carla@exemplo.invalid"));
  // Index 4 is SECRETÁRIO MUNICIPAL and is stored as TIPO 5; the date typed day first is stored as
  // 2024-04-01.
  frm->cbTipo->setCurrentIndex(4);
  person.clear();
  frm->btnOK->click();
  EXPECT_TRUE(person.texts().isEmpty()) << person.texts().join(u'|').toStdString();
  EXPECT_EQ(frm->cadastro().ultimoErro(), QString());
  EXPECT_EQ(coluna(QStringLiteral("SELECT CODIGO || ' ' || TIPO || ' ' || DATA FROM VELTO_AGENTEPOLITICO WHERE NOME = "
                                  "'Carla Aroeira'")),
            QStringList{QStringLiteral("5 5 2024-04-01")});
  // The list is read again, now counting five, and the form leaves edit mode.
  EXPECT_EQ(frm->lblRegistros->text(), QStringLiteral(".: 5 Registros encontrados."));
  EXPECT_FALSE(frm->btnOK->isEnabled());

  frm->PageControl1->setCurrentIndex(1);
  // A code search on the list tab shows agent 4 alone, with its kind column reading OUTROS.
  frm->rbCodigo->setChecked(true);
  frm->edPesquisa->setText(QStringLiteral("4"));
  frm->btnPesquisar->click();
  ASSERT_EQ(frm->DBGrid1->model()->rowCount(), 1);
  EXPECT_EQ(frm->DBGrid1->model()->index(0, 3).data().toString(), QStringLiteral("OUTROS"));
  const QRect celula = frm->DBGrid1->visualRect(frm->DBGrid1->model()->index(0, 0));
  // A click selects the cell, and a double click opens that agent on the first tab.
  QTest::mouseClick(frm->DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(frm->DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
  EXPECT_EQ(frm->PageControl1->currentIndex(), 0);
  EXPECT_EQ(frm->edNome->text(), QStringLiteral("Pedro Jatobá"));
  EXPECT_EQ(frm->cbTipo->currentText(), QStringLiteral("OUTROS"));
}

TEST_F(AgentesTest, SearchDialogListsNothingUntilItSearches) {
  TFrmPesqAgentePublico d;
  d.show();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Pesquisa de Agentes Políticos"));
  // The dialog's grid stays empty until the first search, with begins-with selected.
  EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0);
  EXPECT_TRUE(d.rbComecaCom->isChecked());
  // A search with empty text lists all four agents, and the status bar counts from the current
  // record.
  d.btnPesquisar->click();
  EXPECT_EQ(d.DBGrid1->model()->rowCount(), 4);
  EXPECT_EQ(d.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("COD"));
  EXPECT_EQ(d.StatusBar1->currentMessage(), QStringLiteral(" Registro 1 de 4"));
  // Ultimo moves to the fourth row, whose kind reads OUTROS in the query.
  d.btnUltimo->click();
  EXPECT_EQ(d.StatusBar1->currentMessage(), QStringLiteral(" Registro 4 de 4"));
  EXPECT_EQ(d.Query1.fieldByName(u"TIPO").asString(), QStringLiteral("OUTROS"));
}

}  // namespace
}  // namespace murav

namespace murav {
namespace {

TEST_F(AgenteTela, TheCalendarButtonFillsTheDateInEditModeOnly) {
  auto* calendario = frm->findChild<QPushButton*>(QStringLiteral("edDataCalendario"));
  ASSERT_NE(calendario, nullptr);
  // The button is found by object name; it is disabled in browse mode and enabled once inserting.
  EXPECT_FALSE(calendario->isEnabled());
  frm->btnInserir->click();
  EXPECT_TRUE(calendario->isEnabled());
  // The handler matches the calendar dialog by object name, selects 2024-04-01 and emits
  // activated, as a double click on a date would.
  testing::onNextModal([](QWidget* w) { return w->objectName() == QStringLiteral("Calendario"); },
                       [](QWidget* w) {
                         auto* c = w->findChild<QCalendarWidget*>();
                         c->setSelectedDate(QDate(2024, 4, 1));
                         Q_EMIT c->activated(QDate(2024, 4, 1));
                       });
  calendario->click();
  // The chosen date lands in edData day first, and no handler is left pending.
  EXPECT_EQ(frm->edData->text(), QStringLiteral("01/04/2024"));
  EXPECT_EQ(testing::dropPendingModals(), 0);
}

}  // namespace
}  // namespace murav
