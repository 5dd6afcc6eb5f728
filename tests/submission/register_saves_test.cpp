/*
 * Drives the people and contribution registers through their own save methods against the test
 * database, then writes the month's submission files and checks that each one carries what was
 * saved. SetUp seeds a unit and an expense ficha and selects month 03. Each step saves through a
 * register, then calls escreve, which writes one file into the fixture's log and returns its
 * records. The steps must run in order, because the agent's stored CODIGO is what links the later
 * manager role to that agent.
 */
#include "registers/agente_politico.h"
#include "registers/contribuicao.h"
#include "registers/gestor_unidade.h"
#include "registers/responsavel.h"
#include "submission/contribution_files.h"
#include "submission/people_files.h"
#include "submission_fixture.h"

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

// What the people and contribution registers save is what the month's files send.
class RegisterSavesTest : public SubmissionTest {
 protected:
  // Unit 01001 is the unit that buscaUnidade looks up below, and month 03 is the month that every
  // saved date falls in.
  void SetUp() override {
    SubmissionTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, PODER, NOME) VALUES ('01001', '01', 'GABINETE')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (1, 1, '01001', 'N', '333903')"));
    mes(QStringLiteral("03"));
  }
  // Writing into the fixture's log makes any problem found while writing show up in erros(); the
  // written bytes are then split into records.
  QList<QByteArray> escreve(const DescricaoArquivo& arquivo) {
    D().escreveArquivo(arquivo, &log);
    return registros(bytes(arquivo.nome));
  }
};

TEST_F(RegisterSavesTest, AgentManagerAccountantAndContributionsReachTheirFiles) {
  registers::CadastroAgentes agentes(dm->cdsAGENTE, dm->Conexao);
  agentes.insere();
  db::ClientDataSet& a = dm->cdsAGENTE;
  for (auto [campo, valor] : {std::pair{u"CPF", "99000000483"}, {u"RG", "1234567"}, {u"ORGAO", "SSP"},
                              {u"NOME", "ANA JATOBA"}, {u"MUNICIPIO", "SAO TIBURCIO"}, {u"UF", "PB"},
                              {u"EMAIL", "ana@exemplo.invalid"}, {u"TIPO", "1"}})
    a.fieldByName(campo).setAsString(QString::fromLatin1(valor));
  a.fieldByName(u"DATA").setAsDate(QDate(2024, 3, 5));
  ASSERT_EQ(agentes.salva(), registers::CadastroRegistro::Salvamento::Salvo);
  const QList<QByteArray> agentesTxt = escreve(arquivoAgentePolitico());
  ASSERT_EQ(agentesTxt.size(), 1);
  EXPECT_TRUE(agentesTxt.at(0).contains("99000000483"));
  // The agent's key is read back from the table, because the manager role below is linked to the
  // agent by that key.
  const QString codigo = dm->Conexao.select(QStringLiteral("SELECT CODIGO FROM VELTO_AGENTEPOLITICO")).rows[0][0].asString();

  registers::CadastroPapel gestores(registers::PapelUnidade::Gestor, dm->cdsGESTOR, dm->Conexao);
  gestores.insere();
  gestores.buscaAgente(codigo);
  gestores.buscaUnidade(QStringLiteral("01001"));
  dm->cdsGESTOR.fieldByName(u"DTINI").setAsDate(QDate(2024, 3, 1));
  ASSERT_EQ(gestores.salvaPapel(), registers::CadastroRegistro::Salvamento::Salvo);
  // The manager record holds the agent's CPF, the start date 01.03.2024 written as DDMMYYYY, and
  // unit 01001 filled with zeros to ten characters.
  EXPECT_EQ(escreve(arquivoGestor()),
            QList<QByteArray>{"000000" "99000000483" "01032024" "1" "0000001001" "000000"});

  registers::CadastroResponsaveis responsaveis(dm->cdsRESPO, dm->Conexao);
  responsaveis.insere();
  for (auto [campo, valor] : {std::pair{u"CPF", "99052718482"}, {u"NOME", "CARLA AROEIRA"}, {u"TIPO", "1"},
                              {u"EMAIL", "carla@exemplo.invalid"}, {u"MUNICIPIO", "SAO TIBURCIO"},
                              {u"ESTADO", "PB"}})
    dm->cdsRESPO.fieldByName(campo).setAsString(QString::fromLatin1(valor));
  ASSERT_EQ(responsaveis.salva(), registers::CadastroRegistro::Salvamento::Salvo);
  const QList<QByteArray> tecnico = escreve(arquivoTecnicoResponsavel());
  ASSERT_EQ(tecnico.size(), 1);
  EXPECT_TRUE(tecnico.at(0).contains("99052718482"));

  registers::ContribuicaoPrevidencia contribuicao(dm->cdsMURAV_CPP, dm->cdsMURAV_CPS, dm->Conexao);
  // This queues a yes for the question that filtra asks, so the filter can reach Editando.
  person_.answer(mrYes);
  ASSERT_EQ(contribuicao.filtra(QStringLiteral("03 - Março"), QStringLiteral("1"), QStringLiteral("PREFEITURA")),
            registers::ContribuicaoPrevidencia::Filtro::Editando);
  dm->cdsMURAV_CPP.fieldByName(u"VLBASECALC").setAsFloat(1234.5);
  ASSERT_TRUE(contribuicao.salva());
  const QList<QByteArray> patronal = escreve(arquivoContribuicaoPrevidenciariaPatronal());
  ASSERT_EQ(patronal.size(), 4);
  // For example, 1234.5 is sent as 1234,50 with a comma and two decimals, filled with zeros to
  // sixteen characters (nine zeros then 1234,50), after the six-zero prefix and 11.
  EXPECT_TRUE(patronal.at(0).startsWith("000000" "11" + QByteArray("1234,50").rightJustified(16, '0')))
      << patronal.at(0).constData();
  EXPECT_EQ(escreve(arquivoContribuicaoPrevidenciariaSegurado()).size(), 4);
  // None of the saves or writes above may have logged anything.
  EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

}  // namespace
