#include "checks_fixture.h"
#include "platform/value/errors.h"

namespace murav::submission::testing {
namespace {

using CheckFields = ChecksTest;

TEST_F(CheckFields, RequiredFieldsStopAtTheFirstMissingOneWithItsFocus) {
  struct Case {
    int mesIndex;
    QString mesTexto;
    QString ano;
    QString empresa;
    QString erro;
    QString foco;
  };
  const QString mes = QStringLiteral("03 - Março");
  const Case cases[] = {
      {-1, QStringLiteral(" <Escolha o Mês>"), QStringLiteral("2024"), QStringLiteral("1"),
       QStringLiteral("Escolha o Mês de Referência !"), QStringLiteral("cboMesSAGRES")},
      // The month comes first, whatever else is missing.
      {-1,
       {},
       QStringLiteral("24"),
       {},
       QStringLiteral("Escolha o Mês de Referência !"),
       QStringLiteral("cboMesSAGRES")},
      {2, mes, QStringLiteral("24"), QStringLiteral("1"), QStringLiteral("O Exercício (24) não é Válido!"), {}},
      // The year goes into the period texts that every file's SQL compares its dates with.
      {2, mes, QStringLiteral("2'--"), QStringLiteral("1"), QStringLiteral("O Exercício (2'--) não é Válido!"), {}},
      {2, mes, QStringLiteral("2O24"), QStringLiteral("1"), QStringLiteral("O Exercício (2O24) não é Válido!"), {}},
      {2,
       mes,
       QStringLiteral("2024"),
       {},
       QStringLiteral("Entidade Contábil, Não Pode Ficar Vazio!"),
       QStringLiteral("edEmpresa")},
      {2, mes, QStringLiteral("2024"), QStringLiteral("   "),
       QStringLiteral("Entidade Contábil, Não Pode Ficar Vazio!"), QStringLiteral("edEmpresa")},
      // Codes that would otherwise be pasted into the SQL of every check and writer.
      {2, mes, QStringLiteral("2024"), QStringLiteral("1 OR 1=1"),
       QStringLiteral("O Código da Entidade Contábil (1 OR 1=1) deve ser numérico!"), QStringLiteral("edEmpresa")},
      {2, mes, QStringLiteral("2024"), QStringLiteral("1a"),
       QStringLiteral("O Código da Entidade Contábil (1a) deve ser numérico!"), QStringLiteral("edEmpresa")},
      {2, mes, QStringLiteral("2024"), QStringLiteral("-1"),
       QStringLiteral("O Código da Entidade Contábil (-1) deve ser numérico!"), QStringLiteral("edEmpresa")},
      {2, mes, QStringLiteral("2024"), QStringLiteral("1\t2"),
       QStringLiteral("O Código da Entidade Contábil (1[TAB]2) deve ser numérico!"), QStringLiteral("edEmpresa")},
      {2, mes, QStringLiteral("2024"), QStringLiteral("99999999999"),
       QStringLiteral("O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"),
       QStringLiteral("edEmpresa")},
      // A code of no entity would run every check and file for nothing.
      {2, mes, QStringLiteral("2024"), QStringLiteral("77"),
       QStringLiteral("O Código da Entidade Contábil (77) não está cadastrado!"), QStringLiteral("edEmpresa")},
      {2, QStringLiteral("== Março"), QStringLiteral("2024"), QStringLiteral("1"),
       QStringLiteral("Selecione uma Referência Válida!"), QStringLiteral("cboMesSAGRES")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.erro.toStdString() + " / " + c.empresa.toStdString());
    D().FMsgAux = QStringLiteral("de uma verificação anterior");
    D().camposValidacao.MesSagresIndex = c.mesIndex;
    D().camposValidacao.MesSagres = c.mesTexto;
    D().camposValidacao.Empresa = c.empresa;
    D().Mexer = c.ano;
    EXPECT_FALSE(D().verificaCamposObrigatorios());
    EXPECT_EQ(D().FMsgErro, c.erro);
    EXPECT_EQ(D().FComponenteFocus, c.foco);
    EXPECT_TRUE(D().FMsgAux.isEmpty());
  }
}

TEST_F(CheckFields, RequiredFieldsPassWithAMonthAYearAndAnEntityThatExists) {
  entidade(12, QStringLiteral("2"), QStringLiteral("201012"));
  entidade(2147483647, QStringLiteral("4"), QStringLiteral("201099"));
  for (const QString& empresa : {QStringLiteral("1"), QStringLiteral(" 12 "), QStringLiteral("2147483647")}) {
    D().camposValidacao.Empresa = empresa;
    EXPECT_TRUE(D().verificaCamposObrigatorios()) << empresa.toStdString();
    EXPECT_TRUE(D().FMsgErro.isEmpty());
    EXPECT_TRUE(D().FComponenteFocus.isEmpty());
  }
}

TEST_F(CheckFields, YearEndReferenceNeedsTheClosedJournal) {
  // Months 1 to 12 never look at the journal.
  EXPECT_TRUE(D().verificaCompetencia13());

  D().sDtIni = QStringLiteral("'01.13.2024'");
  EXPECT_FALSE(D().verificaCompetencia13());
  EXPECT_EQ(D().FMsgErro,
            QStringLiteral("Efetue a Finalização do Diário antes de efetuar o envio da Referência 13 (Final Anual)!"));

  sql(QStringLiteral("INSERT INTO CONDIA_TCE (NLANC, UG, IE, DATAE) VALUES (1, 1, 33, '31.12.2024')"));
  EXPECT_TRUE(D().verificaCompetencia13());
  EXPECT_TRUE(D().FMsgErro.isEmpty());
}

TEST_F(CheckFields, EntityKindIsRequiredAndKeptTrimmed) {
  EXPECT_TRUE(D().verificaTipoEntidade());
  EXPECT_EQ(D().TIPOENTIDADE, QStringLiteral("1"));

  sql(QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 1"));
  EXPECT_FALSE(D().verificaTipoEntidade());
  EXPECT_TRUE(D().TIPOENTIDADE.isEmpty());
  EXPECT_EQ(D().FMsgErro, QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu \"Cadastro "
                                         "Auxiliares\" - \"Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));

  // An entity that does not exist has no kind either.
  D().camposValidacao.Empresa = QStringLiteral("77");
  EXPECT_FALSE(D().verificaTipoEntidade());
}

// The entity filter every writer pastes, for the kinds and the "somente prefeitura" option.
TEST_F(CheckFields, EntityFilterCoversTheCourtUnitForKinds1And8) {
  entidade(2, QStringLiteral("8"), QStringLiteral("201001"));
  entidade(3, QStringLiteral("4"), QStringLiteral("201001"));
  entidade(4, QStringLiteral("1"), QStringLiteral("201002"));
  struct Case {
    QString empresa;
    bool somentePrefeitura;
    QString filtro;
  };
  const QString unidadeToda = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2,3) OR TABEMPRESA.EMPRESA IS NULL) ");
  const Case cases[] = {
      {QStringLiteral("1"), false, unidadeToda},
      {QStringLiteral("2"), false, unidadeToda},
      {QStringLiteral("1"), true, QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1)) ")},
      {QStringLiteral("2"), true, QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (2)) ")},
      // Other kinds send their own data only, with or without the option.
      {QStringLiteral("3"), false, QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (3)) ")},
      {QStringLiteral(" 3 "), true, QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (3)) ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.empresa.toStdString());
    D().camposValidacao.Empresa = c.empresa;
    D().camposValidacao.CheckEmpresaAtivado = c.somentePrefeitura;
    ASSERT_TRUE(D().verificaTipoEntidade());
    EXPECT_TRUE(D().verificaPagtoChequeConta());
    EXPECT_EQ(D().FILTRO_EMPRESA, c.filtro);
  }
  EXPECT_EQ(D().FILTRO_EMPRESA_IN, QStringLiteral("(1,2,3)"));
}

TEST_F(CheckFields, CommitmentNumberFormatComesFromTheCompanyRow) {
  ASSERT_TRUE(D().verificaTipoEntidade());
  for (const auto& [formato, esperado] : {std::pair{QStringLiteral("'D'"), QStringLiteral("D")},
                                          std::pair{QStringLiteral("NULL"), QStringLiteral("P")}}) {
    sql(QStringLiteral("UPDATE CADCLI SET FORMATO_EMP = ") + formato);
    ASSERT_TRUE(D().verificaPagtoChequeConta());
    EXPECT_EQ(D().TipoNEMPG, esperado);
  }
}

// A court unit that no entity carries would leave "IN ()" in every query of the run, and a
// unit that is not a number would go into the SQL as typed: both stop the run with a message.
TEST_F(CheckFields, CourtUnitMustBeANumberCarriedByAnEntity) {
  ASSERT_TRUE(D().verificaTipoEntidade());
  const QString antes = D().FILTRO_EMPRESA;

  D().camposValidacao.Unidade = QStringLiteral("999999");
  try {
    D().verificaPagtoChequeConta();
    ADD_FAILURE() << "no error for a unit without entities";
  } catch (const Error& e) {
    EXPECT_EQ(
        e.message(),
        QStringLiteral("Nenhuma Entidade Contábil está Relacionada com a Unidade Gestora (999999)!\rPara Corrigir "
                       "Acesse o Menu \"Relacionamento das Tabelas\" item \"Relacionamento das Entidades "
                       "Contábeis (DORV - SAGRES)\""));
    EXPECT_EQ(D().FMsgErro, e.message());
  }
  EXPECT_EQ(D().FILTRO_EMPRESA, antes);

  for (const QString& unidade : {QStringLiteral("20A001"), QStringLiteral("201001) OR (1=1"), QString()}) {
    D().camposValidacao.Unidade = unidade;
    try {
      D().verificaPagtoChequeConta();
      ADD_FAILURE() << "no error for unit " << unidade.toStdString();
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.message(), QStringLiteral("O Código da Unidade Gestora (") + unidade +
                                 QStringLiteral(") não é Válido!\rInforme o Código da Unidade Gestora do SAGRES "
                                                "somente com números."));
    }
    // The monthly-balance check reads the unit too.
    EXPECT_THROW(D().verificaBalancete(), ConvertError);
  }

  // An entity of another kind does not list the unit's entities, but its unit must still be one.
  sql(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 4"));
  ASSERT_TRUE(D().verificaTipoEntidade());
  D().camposValidacao.Unidade = QStringLiteral("999999");
  EXPECT_TRUE(D().verificaPagtoChequeConta());
  D().camposValidacao.Unidade = QStringLiteral("x");
  EXPECT_THROW(D().verificaPagtoChequeConta(), ConvertError);
}

// Checks that meet an entity code that is not a number refuse it before the database does.
TEST_F(CheckFields, ChecksRefuseAnEntityCodeThatIsNotANumber) {
  D().camposValidacao.Empresa = QStringLiteral("1 OR 1=1");
  EXPECT_THROW(D().verificaOrdemPagamento(), ConvertError);
  EXPECT_THROW(D().verificaTipoEntidade(), ConvertError);
  EXPECT_THROW(D().CONFRONTA_RECEITA_CONTAS_CONDIA_TCE(), ConvertError);
  EXPECT_THROW(D().CONFRONTA_DESPESA_CONTAS_CONDIA_TCE(), ConvertError);
}

}  // namespace
}  // namespace murav::submission::testing
