/*
 * Tests the report of commitments made in a budget unit under entities whose court code differs
 * from the unit's. SetUp loads entities, units, fichas, commitments and one manager. The tests
 * then cover, in turn: codigoSagresDaUnidade, which picks the code; linhasRelUnidade, which
 * selects the rows; RelUnidade::prepara, which refuses bad input through the scripted person; the
 * printed page; and the screen that opens a modal preview.
 */
#include "../platform/report/report_test_support.h"
#include "core/database/main_data_module.h"
#include "platform/report/ui/print_preview.h"
#include "registers/rel_unidade.h"
#include "registers/ui/frm_rel_unidade.h"
#include "support/installation.h"
#include "support/modal.h"
#include "support/scripted_person.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace murav {
namespace {

// Unit 0201001 carries fichas of the town hall (court code 201001) and of the council
// (201002); unit 0305001 only fichas of the health fund, which has no court code; unit
// 0401001 has no commitments. Commitments of each entity were made in 0201001, one of the
// council in 0305001; the manager of 0201001 is a registered agent.
class RelUnidadeTest : public ::testing::Test {
 protected:
  // The data module is created before the inserts because they run on its connection,
  // module.Conexao.
  void SetUp() override {
    module.DataModuleCreate();
    // Commitment 505 is inserted first and 201 after 202, so insertion order gives no hint of the
    // order the report lists them in.
    for (const char16_t* s : {
             u"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA MUNICIPAL', 2, 201002)",
             u"INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'FUNDO MUNICIPAL DE SAUDE', 3)",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0201001', '02', 'GABINETE DO PREFEITO')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0305001', '03', 'FUNDO DE SAUDE')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (10, 1, '0201001', 'N', '322000')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (20, 2, '0201001', 'N', '322000')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (30, 3, '0305001', 'N', '322000')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (40, 3, '0305001', 'N', '322000')",
             u"INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('0401001', '04', 'OBRAS')",
             u"INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (50, 1, '0401001', 'N', '322000')",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (5, 505, 20, '0305001', '2024-02-05', 90)",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (1, 101, 10, '0201001', '2024-02-01', 50)",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (2, 202, 20, '0201001', '2024-02-02', 60)",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (3, 303, 30, '0201001', '2024-02-03', 70)",
             u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODLO_ANT, DATAE, VADEM) VALUES (4, 201, 20, '0201001', '2024-02-04', 80)",
             u"INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (0, '52998224725', 'JOANA D''ARC', '1')",
             u"INSERT INTO VELTO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) SELECT 0, CODIGO, '20100', '2024-01-01' "
             u"FROM VELTO_AGENTEPOLITICO",
         })
      module.Conexao.execute(QString::fromUtf16(s));
  }

  // Members are built in declaration order: the installation, then the person and its scope, then
  // the module. The module is destroyed first.
  testing::Installation inst;
  testing::ScriptedPerson person;
  PersonScope scope{person};
  Tdm module;
};

TEST_F(RelUnidadeTest, ListsTheUnitsCommitmentsUnderEntitiesCodedOtherwise) {
  // The first code found decides: the town hall's, so the council's commitments are listed.
  EXPECT_EQ(registers::codigoSagresDaUnidade(module.Conexao, QStringLiteral("0201001")), 201001);
  // An entity without a code gives 0: every coded entity's commitments are listed, its own not.
  EXPECT_EQ(registers::codigoSagresDaUnidade(module.Conexao, QStringLiteral("0305001")), 0);
  // A leading space finds no unit, so the result has no value at all, not 0.
  EXPECT_FALSE(registers::codigoSagresDaUnidade(module.Conexao, QStringLiteral(" 0201001")).has_value())
      << "no trimming";
  // A code carrying quote characters matches no unit and likewise gives no value.
  EXPECT_FALSE(registers::codigoSagresDaUnidade(module.Conexao, QStringLiteral("0201001' OR ''='")).has_value());

  // Collects column 1, the commitment number, of each row for the given unit and code.
  const auto empenhos = [&](const char16_t* unidade, int codigo) {
    QStringList e;
    for (const QList<Value>& r : registers::linhasRelUnidade(module.Conexao, QString::fromUtf16(unidade), codigo).rows)
      e << r.at(1).asString();
    return e;
  };
  // The only commitment with CODLO_ANT 0305001 is 505. Its ficha 20 belongs to entity 2, coded
  // 201002, which differs from 0, so it is listed.
  EXPECT_EQ(empenhos(u"0305001", 0), QStringList{"505"});
  // With code 201002, commitment 101 (ficha 10) is listed. 201 and 202 (ficha 20) share the code
  // and drop out. 303 (ficha 30, entity 3) has no court code and is left out too.
  EXPECT_EQ(empenhos(u"0201001", 201002), (QStringList{"101"})) << "the health fund's commitment 303 never shows";

  const DataPacket p = registers::linhasRelUnidade(module.Conexao, QStringLiteral("0201001"), 201001);
  // With code 201001, commitments 201 and 202 of ficha 20 remain, while 101 and 303 drop out,
  // giving two rows.
  ASSERT_EQ(p.rows.size(), 2);
  const QStringList colunas{"ENTIDADE", "EMPENHO", "PODER", "UNI_ORC", "SAGRES", "NOME", "CPF"};
  for (int i = 0; i < colunas.size(); ++i) EXPECT_GE(p.indexOf(colunas[i]), 0) << colunas[i].toStdString();
  // Cells are looked up by column name, so the columns' order is not what is checked.
  const auto celula = [&](int r, const char16_t* c) { return p.rows.at(r).at(p.indexOf(c)).asString(); };
  // 201 comes before 202 even though its PKEMP is 4 against 2, so the rows follow the commitment
  // number.
  EXPECT_EQ(celula(0, u"EMPENHO"), QStringLiteral("201"));
  EXPECT_EQ(celula(1, u"EMPENHO"), QStringLiteral("202"));
  EXPECT_EQ(celula(0, u"ENTIDADE"), QStringLiteral("2"));
  EXPECT_EQ(celula(0, u"PODER"), QStringLiteral("02"));
  // UNI_ORC and CPF come from the manager row for unit 20100 and its registered agent. NOME is the
  // unit's name, not the entity's.
  EXPECT_EQ(celula(0, u"UNI_ORC"), QStringLiteral("20100"));
  EXPECT_EQ(celula(0, u"SAGRES"), QStringLiteral("201002"));
  EXPECT_EQ(celula(0, u"NOME"), QStringLiteral("GABINETE DO PREFEITO"));
  EXPECT_EQ(celula(0, u"CPF"), QStringLiteral("52998224725"));
}

// Each refusal returns false and adds one message, and the three messages arrive in call order.
TEST_F(RelUnidadeTest, RefusesAnEmptyFieldAndAUnitNoEntityUses) {
  registers::RelUnidade rel;
  EXPECT_FALSE(rel.prepara(module.Conexao, QString()));
  EXPECT_FALSE(rel.prepara(module.Conexao, QStringLiteral("0999001")));
  // The line feed in the code is shown as [LF] in the recorded message.
  EXPECT_FALSE(rel.prepara(module.Conexao, QStringLiteral("0201\n001")));
  EXPECT_EQ(person.texts(), (QStringList{QStringLiteral("Informe o Código da Unidade Orçamentária Conforme SAGRES!"),
                                         QStringLiteral("Nenhuma Entidade Localizada para o Código ( 0999001 )"),
                                         QStringLiteral("Nenhuma Entidade Localizada para o Código ( 0201[LF]001 )")}));
}

TEST_F(RelUnidadeTest, PrintsOneLinePerCommitmentUnderTheTitles) {
  registers::RelUnidade rel;
  ASSERT_TRUE(rel.prepara(module.Conexao, QStringLiteral("0201001")));
  // The report is printed to text pages, one string per page, and split into lines for the checks.
  const QStringList paginas = report::test::printedPages({&rel.relatorio()});
  ASSERT_EQ(paginas.size(), 1);
  const QStringList linhas = report::test::lines(paginas.at(0));
  ASSERT_GE(linhas.size(), 4);
  EXPECT_TRUE(linhas.at(0).contains(QStringLiteral("Empenhos Com Unidade Orçamentária Diferente no Exercício Atual")));
  EXPECT_TRUE(linhas.at(0).contains(QStringLiteral("1 de 1")));
  EXPECT_EQ(linhas.at(1), QStringLiteral(" Entidadae Empenho Poder Unidade Orc. SAGRES Descrição CPF Agente").trimmed())
      << linhas.at(1).toStdString();
  // simplified() collapses the spacing between columns, so only the values and their order are
  // compared.
  EXPECT_EQ(linhas.at(2).simplified(), QStringLiteral("2 201 02 20100 201002 GABINETE DO PREFEITO 52998224725"))
      << linhas.join(u'\n').toStdString();
  EXPECT_EQ(linhas.at(3).simplified(), QStringLiteral("2 202 02 20100 201002 GABINETE DO PREFEITO 52998224725"));

  // A unit without such commitments prints the header alone.
  ASSERT_TRUE(rel.prepara(module.Conexao, QStringLiteral("0401001")));
  // Unit 0401001 is accepted because ficha 50 ties it to an entity, but no commitment names it.
  // Only the title and column header lines print.
  const QStringList vazia = report::test::lines(report::test::printedPages({&rel.relatorio()}).at(0));
  EXPECT_EQ(vazia.size(), 2);
}

// The first click, with the field empty, only records the message. The second, with a code, opens
// the preview, which the hook rejects so click() returns.
TEST_F(RelUnidadeTest, ScreenPreviewsTheReportOrSaysWhy) {
  TfrmRelUnidade frm;
  frm.show();
  frm.btnImprimir->click();
  EXPECT_EQ(person.texts(), QStringList{QStringLiteral("Informe o Código da Unidade Orçamentária Conforme SAGRES!")});
  frm.edUO->setText(QStringLiteral("0201001"));
  bool previa = false;
  testing::onNextModal<report::ui::ReportPreview>([&](report::ui::ReportPreview* p) {
    previa = true;
    p->reject();
  });
  frm.btnImprimir->click();
  EXPECT_TRUE(previa);
  // After the preview closes, the screen still holds the report's two rows for unit 0201001.
  EXPECT_EQ(frm.relatorio().linhas().rows.size(), 2);
  EXPECT_EQ(testing::dropPendingModals(), 0);
}

}  // namespace
}  // namespace murav
