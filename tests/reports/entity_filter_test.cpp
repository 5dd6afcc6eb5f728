#include "reports/annexes/entity_filter.h"
#include "reports_fixture.h"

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
  const Caso casos[] = {
      {ModoEntidade::Consolidado, "3", "7", " ", ""},
      {ModoEntidade::Entidade, "3", "", " WHERE d.EMPRESA = 3 ", " and   d.EMPRESA = 3 "},
      {ModoEntidade::Entidade, " 03 ", "", " WHERE d.EMPRESA = 3 ", " and   d.EMPRESA = 3 "},
      {ModoEntidade::Grupo, "", "7", " WHERE (d.EMPRESA=1 OR d.EMPRESA=4) ", " and   (d.EMPRESA=1 OR d.EMPRESA=4) "},
      {ModoEntidade::Grupo, "", "", " ", ""},  // no group given: all entities
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.retorno);
    FiltroEntidade f = filtro(c.modo, QString::fromUtf8(c.empresa), QString::fromUtf8(c.grupo));
    EXPECT_FALSE(f.confirma().has_value());
    EXPECT_EQ(f.FILTRO_RETORNO, QString::fromUtf8(c.retorno));
    EXPECT_EQ(condicaoAdicional(f.FILTRO_RETORNO), QString::fromUtf8(c.adicional));
  }
}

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

TEST_F(EntityFilterTest, MissingOrNonNumericCodesAreRefusedAndNothingReachesTheClause) {
  struct Caso {
    ModoEntidade modo;
    const char* empresa;
    const char* grupo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {ModoEntidade::Entidade, "", "", "Empresa deve ser informada!"},
      {ModoEntidade::Entidade, "  ", "", "Empresa deve ser informada!"},
      {ModoEntidade::Entidade, "1 OR 1=1", "", "Código de entidade inválido: \"1 OR 1=1\". Informe somente números."},
      {ModoEntidade::Entidade, "-2", "", "Código de entidade inválido: \"-2\". Informe somente números."},
      {ModoEntidade::Grupo, "", "7)", "Código de grupo inválido: \"7)\". Informe somente números."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    FiltroEntidade f = filtro(c.modo, QString::fromUtf8(c.empresa), QString::fromUtf8(c.grupo));
    f.FILTRO_RETORNO = QStringLiteral("antes");
    const auto aviso = f.confirma();
    ASSERT_TRUE(aviso.has_value());
    EXPECT_EQ(aviso->texto, QString::fromUtf8(c.mensagem));
    EXPECT_TRUE(aviso->ficaAberto);
    EXPECT_EQ(f.FILTRO_RETORNO, QStringLiteral("antes"));
  }
}

TEST_F(EntityFilterTest, NamesAreFoundByCodeAndNothingForAnUnknownOrNonNumericCode) {
  EXPECT_EQ(nomeDaEntidade(QStringLiteral("4")), QStringLiteral("FUNDO DE TESTE"));
  EXPECT_EQ(descricaoDoGrupo(QStringLiteral(" 7")), QStringLiteral("EXECUTIVO"));
  EXPECT_FALSE(nomeDaEntidade(QStringLiteral("99")).has_value());
  EXPECT_FALSE(nomeDaEntidade(QStringLiteral("4'")).has_value());
  EXPECT_FALSE(descricaoDoGrupo(QStringLiteral("x")).has_value());
}

}  // namespace
}  // namespace murav::reports
