/*
 * Tests the entity filter, which turns a mode (consolidated, one entity or a group) and the typed
 * codes into the clause FILTRO_RETORNO over the table alias it is given, along with the helpers
 * around it. confirma validates the codes, reads the entity or the group's members, and then
 * either fills the clause or returns a warning describing the refusal. condicaoAdicional turns a
 * finished clause into a condition to append. The fixture adds entity 4, group 7 holding entities
 * 1 and 4, and an empty group 8.
 */
#include "reports/annexes/entity_filter.h"
#include "reports_fixture.h"
#include "support/statement_log.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

class EntityFilterTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (4, 'FUNDO DE TESTE', 4)"));
    sql(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (7, 'EXECUTIVO')"));
    sql(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (8, 'VAZIO')"));
    sql(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (7, 1)"));
    sql(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (7, 4)"));
  }
  // Every filter uses the alias d, so clauses read d.EMPRESA; codes are passed untouched, blanks
  // and leading zeros included.
  static FiltroEntidade filtro(ModoEntidade modo, const QString& empresa = {}, const QString& grupo = {}) {
    FiltroEntidade f;
    f.TABELA_ENT = QStringLiteral("d");
    f.modo = modo;
    f.empresa = empresa;
    f.grupo = grupo;
    return f;
  }
};

TEST_F(EntityFilterTest, EachModeGivesItsClause) {
  struct Caso {
    ModoEntidade modo;
    const char* empresa;
    const char* grupo;
    const char* retorno;
    const char* adicional;  // what the report appends to its own conditions
  };
  // Consolidated ignores both codes. An entity code is trimmed and read as a number, so " 04 "
  // gives 4. A group becomes an OR of its members. condicaoAdicional swaps the leading WHERE for
  // and, and turns a blank clause into nothing.
  const Caso casos[] = {
      {ModoEntidade::Consolidado, "3", "7", " ", ""},
      {ModoEntidade::Entidade, "4", "", " WHERE d.EMPRESA = 4 ", " and   d.EMPRESA = 4 "},
      {ModoEntidade::Entidade, " 04 ", "", " WHERE d.EMPRESA = 4 ", " and   d.EMPRESA = 4 "},
      {ModoEntidade::Grupo, "", "7", " WHERE (d.EMPRESA=1 OR d.EMPRESA=4) ", " and   (d.EMPRESA=1 OR d.EMPRESA=4) "},
      {ModoEntidade::Grupo, "", "", " ", ""},  // no group given: all entities
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.retorno);
    FiltroEntidade f = filtro(c.modo, QString::fromUtf8(c.empresa), QString::fromUtf8(c.grupo));
    // No warning means the codes were accepted and the clause was written.
    EXPECT_FALSE(f.confirma().has_value());
    EXPECT_EQ(f.FILTRO_RETORNO, QString::fromUtf8(c.retorno));
    EXPECT_EQ(condicaoAdicional(f.FILTRO_RETORNO), QString::fromUtf8(c.adicional));
  }
}

// Group 8 has no members: confirma warns with an informational message and still sets the blank
// clause, so the report covers all entities.
TEST_F(EntityFilterTest, AGroupWithoutMembersWarnsAndCoversAllEntities) {
  FiltroEntidade f = filtro(ModoEntidade::Grupo, {}, QStringLiteral("8"));
  const auto aviso = f.confirma();
  ASSERT_TRUE(aviso.has_value());
  EXPECT_EQ(aviso->texto, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"));
  EXPECT_EQ(aviso->titulo, QStringLiteral("Atenção"));
  EXPECT_EQ(aviso->icone, MessageIcon::Information);
  EXPECT_FALSE(aviso->ficaAberto);
  EXPECT_EQ(f.FILTRO_RETORNO, QStringLiteral(" "));
}

// A group's members are read once, whether it has any or not.
TEST_F(EntityFilterTest, AGroupsMembersAreReadOnce) {
  for (const char* grupo : {"7", "8"}) {
    SCOPED_TRACE(grupo);
    FiltroEntidade f = filtro(ModoEntidade::Grupo, {}, QString::fromUtf8(grupo));
    murav::testing::StatementLog log;
    f.confirma();
    // Exactly one statement names TABEMPREL, for the group with members and for the empty one
    // alike.
    EXPECT_EQ(log.naming(QStringLiteral("TABEMPREL")).size(), 1) << log.statements.join(u'\n').toStdString();
  }
}

TEST_F(EntityFilterTest, MissingOrImpossibleCodesAreRefusedAndNothingReachesTheClause) {
  struct Caso {
    ModoEntidade modo;
    const char* empresa;
    const char* grupo;
    const char* mensagem;
  };
  // Blank codes fall under the missing message. Signs, letters, SQL text and line breaks are
  // non-numeric, and a line feed shows as [LF]. Anything above 2147483647, the largest 32-bit
  // signed integer, is too large. A well-formed code with no row is unregistered.
  const Caso casos[] = {
      {ModoEntidade::Entidade, "", "", "Empresa deve ser informada!"},
      {ModoEntidade::Entidade, "  ", "", "Empresa deve ser informada!"},
      {ModoEntidade::Entidade, "1 OR 1=1", "", "O Código da Entidade Contábil (1 OR 1=1) deve ser numérico!"},
      {ModoEntidade::Entidade, "-2", "", "O Código da Entidade Contábil (-2) deve ser numérico!"},
      {ModoEntidade::Entidade, "x1", "", "O Código da Entidade Contábil (x1) deve ser numérico!"},
      {ModoEntidade::Entidade, "1\n2", "", "O Código da Entidade Contábil (1[LF]2) deve ser numérico!"},
      {ModoEntidade::Entidade, "99999999999", "",
       "O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"},
      {ModoEntidade::Entidade, "2147483648", "",
       "O Código da Entidade Contábil (2147483648) é grande demais: o maior possível é 2147483647!"},
      // A code of no entity would print the report of nobody.
      {ModoEntidade::Entidade, "77", "", "O Código da Entidade Contábil (77) não está cadastrado!"},
      {ModoEntidade::Entidade, "2147483647", "", "O Código da Entidade Contábil (2147483647) não está cadastrado!"},
      {ModoEntidade::Grupo, "", "7)", "O Código do Grupo de Entidade Contábil (7)) deve ser numérico!"},
      {ModoEntidade::Grupo, "", "99999999999",
       "O Código do Grupo de Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    FiltroEntidade f = filtro(c.modo, QString::fromUtf8(c.empresa), QString::fromUtf8(c.grupo));
    // A preset value shows that a refused code leaves the clause as it was.
    f.FILTRO_RETORNO = QStringLiteral("antes");
    murav::testing::StatementLog log;
    const auto aviso = f.confirma();
    ASSERT_TRUE(aviso.has_value());
    EXPECT_EQ(aviso->texto, QString::fromUtf8(c.mensagem));
    const bool faltando = QString::fromUtf8(c.mensagem) == u"Empresa deve ser informada!";
    // Only the missing-code message comes without an icon, and every refusal sets ficaAberto.
    EXPECT_EQ(aviso->icone, faltando ? MessageIcon::None : MessageIcon::Warning);
    EXPECT_TRUE(aviso->ficaAberto);
    EXPECT_EQ(f.FILTRO_RETORNO, QStringLiteral("antes"));
    // At most the entity was looked up.
    EXPECT_LE(log.statements.size(), 1);
    // Every logged statement names TABEMPRESA, so at most the entity lookup ran and no group or
    // report query did.
    EXPECT_EQ(log.naming(QStringLiteral("TABEMPRESA")), log.statements);
  }
}

// Lookups trim the code and give nothing for an unknown, non-numeric, quoted or oversized code.
// recusaDoCodigo checks only a code's form and size, so the unregistered 77 passes it even though
// confirma refuses it.
TEST_F(EntityFilterTest, NamesAreFoundByCodeAndNothingForAnUnknownOrNonNumericCode) {
  EXPECT_EQ(nomeDaEntidade(QStringLiteral("4")), QStringLiteral("FUNDO DE TESTE"));
  EXPECT_EQ(descricaoDoGrupo(QStringLiteral(" 7")), QStringLiteral("EXECUTIVO"));
  EXPECT_FALSE(nomeDaEntidade(QStringLiteral("99")).has_value());
  EXPECT_FALSE(nomeDaEntidade(QStringLiteral("4'")).has_value());
  EXPECT_FALSE(descricaoDoGrupo(QStringLiteral("x")).has_value());
  // A code the column cannot hold is no code: nothing, and no engine error.
  EXPECT_FALSE(nomeDaEntidade(QStringLiteral("99999999999")).has_value());
  EXPECT_FALSE(descricaoDoGrupo(QStringLiteral("99999999999")).has_value());
  EXPECT_EQ(recusaDoCodigo(ModoEntidade::Grupo, QStringLiteral("99999999999"))->texto,
            QStringLiteral("O Código do Grupo de Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"));
  EXPECT_FALSE(recusaDoCodigo(ModoEntidade::Entidade, QStringLiteral("77")).has_value());
}

}  // namespace
}  // namespace murav::reports
