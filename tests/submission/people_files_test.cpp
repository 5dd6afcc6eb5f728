#include "submission/people_files.h"
#include "submission_fixture.h"

#include <algorithm>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::pad;
using murav::submission::testing::SubmissionTest;

namespace {

// Tax ids of the demo's own range, which are nobody's.
const QString kCpf1 = QStringLiteral("990.000.004-83");
const QString kCpf2 = QStringLiteral("990.527.184-82");
const QString kCpf3 = QStringLiteral("999.999.994-84");
const QString kCnpj = QStringLiteral("12.784.309/0000-18");

// A value for the fixture's SQL: null as NULL.
QString texto(const QString& valor) {
  return valor.isNull() ? QStringLiteral("NULL")
                        : QLatin1Char('\'') + QString(valor).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
}
QString texto(const char* valor) {
  return valor ? QLatin1Char('\'') + QString::fromUtf8(valor) + QLatin1Char('\'') : QStringLiteral("NULL");
}

class PeopleTest : public SubmissionTest {
 protected:
  struct Agente {
    QString cpf = kCpf1, rg = QStringLiteral("1234567"), orgao = QStringLiteral("SSP/PB"), nome = QStringLiteral("ANA"),
            municipio = QStringLiteral("SAO TIBURCIO"), uf = QStringLiteral("PB"),
            email = QStringLiteral("ana@prefeitura.example"), tipo = QStringLiteral("1"),
            data = QStringLiteral("01.03.2024");
  };
  // The agent's code.
  int agente(const Agente& a) {
    sql(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA) "
                       "VALUES (0, %1, %2, %3, %4, %5, %6, %7, %8, %9)")
            .arg(texto(a.cpf), texto(a.rg), texto(a.orgao), texto(a.nome), texto(a.municipio), texto(a.uf),
                 texto(a.email), texto(a.tipo), texto(a.data)));
    return dm->Conexao.select(QStringLiteral("SELECT MAX(CODIGO) FROM VELTO_AGENTEPOLITICO")).rows[0][0].asInteger();
  }

  struct Responsavel {
    QString cpf = kCpf2, crc = QStringLiteral("PB-12345/O"), nome = QStringLiteral("Maria das Graças D'Ávila"),
            tipo = QStringLiteral("1"), razao = QStringLiteral("D'Ávila Contabilidade Pública Ltda."), cnpj = kCnpj,
            ddd = QStringLiteral("83"), fone = QStringLiteral("3321-4567"), celular = QStringLiteral("98877665"),
            email = QStringLiteral("contabil@davila.example"), endereco = QStringLiteral("Rua Coronel Amâncio"),
            numero = QStringLiteral("210"), complemento = QStringLiteral("Sala 305"), bairro = QStringLiteral("Centro"),
            municipio = QStringLiteral("São Tibúrcio do Sertão"), estado = QStringLiteral("PB"),
            cep = QStringLiteral("58400100"),
            ativo;
  };
  void responsavel(const Responsavel& r) {
    sql(QStringLiteral("INSERT INTO VELTO_RESPOSANVEL (CODIGO, CPF, CRC, NOME, TIPO, RAZAO, CNPJ, DDDFONE, FONE, CELULAR, "
                       "EMAIL, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP, ATIVO) VALUES (0, %1, %2, "
                       "%3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17, %18)")
            .arg(texto(QString(r.cpf).remove(u'.').remove(u'-')), texto(r.crc), texto(r.nome), texto(r.tipo),
                 texto(r.razao), texto(QString(r.cnpj).remove(u'.').remove(u'/').remove(u'-')), texto(r.ddd),
                 texto(QString(r.fone).remove(u'-')), texto(r.celular))
            .arg(texto(r.email), texto(r.endereco), texto(r.numero), texto(r.complemento), texto(r.bairro),
                 texto(r.municipio), texto(r.estado), texto(r.cep), texto(r.ativo)));
  }

  void escreve(const DescricaoArquivo& arquivo) {
    D().ARQUIVOEXPORTAR = false;
    log.emptyDataSet();
    D().escreveArquivo(arquivo, &log);
  }
};

}  // namespace

// An agent is sent in the month of registration, of whatever year; every text is cleaned,
// the CPF written as its digits and the RG as a number that keeps its letter.
TEST_F(PeopleTest, AgentsRegisteredInTheMonthOfAnyYear) {
  Agente a;
  a.rg = QStringLiteral("1.234.567x");
  a.nome = QStringLiteral("José D'Ávila-Neto");
  a.orgao = QStringLiteral("ssp/pb");
  a.municipio = QStringLiteral("São Tibúrcio do Sertão");
  a.email = QStringLiteral("jose.neto@camara-sao-tiburcio.example");
  a.data = QStringLiteral("10.03.2023");
  agente(a);
  // An empty e-mail, a CPF with wrong check digits and no RG: only the first is logged.
  Agente b;
  b.cpf = QStringLiteral("990.000.004-38");
  b.rg = QString();
  b.email = QString();
  b.tipo = QStringLiteral("5");
  b.data = QStringLiteral("31.03.2024");
  agente(b);
  Agente fevereiro;
  fevereiro.cpf = kCpf3;
  fevereiro.data = QStringLiteral("29.02.2024");
  agente(fevereiro);

  escreve(arquivoAgentePolitico());
  const QList<QByteArray> esperado = {
      "000000" "99000000438" "00000000000" + pad("SSP PB", 10) + pad("ANA", 60) + pad("SAO TIBURCIO", 60) + "PB" +
          pad("", 50) + "5" "000000\r",
      "000000" "99000000483" "0001234567X" + pad("SSP PB", 10) + pad("JOSE D AVILANETO", 60) +
          pad("SAO TIBURCIO DO SERTAO", 60) + "PB" + pad("JOSE.NETO@CAMARASAOTIBURCIO.EXAMPLE", 50) + "1" "000000\r",
  };
  EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("AgentePolitico.txt"))), esperado);
  EXPECT_EQ(esperado[0].size(), 217 + 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(erros(), QStringList{QStringLiteral("36|AGENTE POLITICO|990.000.004-38|EMAIL NO CADASTRO INVALIDA")});

  // February sends the agent of February alone.
  mes(QStringLiteral("02"));
  escreve(arquivoAgentePolitico());
  EXPECT_EQ(bytes(QStringLiteral("AgentePolitico.txt")).mid(6, 11), QByteArray("99999999484"));
  EXPECT_EQ(bytes(QStringLiteral("AgentePolitico.txt")).count('\n'), 1);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

// Each check of an agent, alone, logs its error under the CPF as typed; a text of blanks is
// not empty, and an empty CPF passes the check digits.
TEST_F(PeopleTest, EachAgentCheckLogsItsError) {
  const struct {
    const char* coluna;
    const char* valor;  // nullptr: null
    const char* erro;   // "" for none
  } casos[] = {
      {"", "", ""},
      {"TIPO", nullptr, "TIPO INVÁLIDO OU NÃO INFORMADO"},
      {"TIPO", "", "TIPO INVÁLIDO OU NÃO INFORMADO"},
      {"EMAIL", "", "EMAIL NO CADASTRO INVALIDA"},
      {"EMAIL", " ", ""},
      {"CPF", "990.000.004-84", "CPF AGENTE POLITICO INVALIDO"},
      {"CPF", "111.111.111-11", "CPF AGENTE POLITICO INVALIDO"},
      {"CPF", " 99000000483 ", ""},
      {"CPF", "", ""},
      {"RG", "", "RG NO CADASTRO INVALIDA"},
      {"ORGAO", nullptr, "ORGAO EXPEDITOR NO CADASTRO INVALIDA"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.coluna) + " " + (c.valor ? c.valor : "null"));
    sql(QStringLiteral("DELETE FROM VELTO_AGENTEPOLITICO"));
    const int codigo = agente(Agente{});
    if (*c.coluna)
      sql(QStringLiteral("UPDATE VELTO_AGENTEPOLITICO SET %1 = %2 WHERE CODIGO = %3")
              .arg(QLatin1String(c.coluna), texto(c.valor))
              .arg(codigo));
    escreve(arquivoAgentePolitico());
    const QString cpf = QLatin1String(c.coluna) == u"CPF" ? QString::fromUtf8(c.valor) : kCpf1;
    const QString erro = QString::fromUtf8(c.erro);
    EXPECT_EQ(erros(), erro.isEmpty() ? QStringList() : QStringList{QStringLiteral("36|AGENTE POLITICO|") + cpf + u'|' + erro});
    EXPECT_EQ(D().STATUS_TXT, erro.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    // The record is written all the same.
    EXPECT_EQ(bytes(QStringLiteral("AgentePolitico.txt")).size(), 217 + 2);
  }
}

// A register with nothing to send: in January, when the court must receive it whole, it is
// an error and the file counts as nothing found; in another month the file is simply empty.
TEST_F(PeopleTest, AnEmptyRegisterIsAnErrorInJanuaryOnly) {
  const QString agentes = QStringLiteral("36|AGENTE POLITICO|VÁZIO|NENHUM AGENTE POLITICO CADASTRADO OU DATA NÃO INFORMADA!");
  const QString tecnicos = QStringLiteral("39|TÉCNICO RESPONSÁVEL|VÁZIO|NENHUM TÉCNICO RESPONSÁVEL CADASTRADO!");
  // An agent of another month and one without a registration date, and a deactivated
  // responsible: nothing for either file.
  Agente marco;
  agente(marco);
  Agente semData;
  semData.cpf = kCpf3;
  semData.data = QString();
  agente(semData);
  Responsavel r;
  r.ativo = QStringLiteral("N");
  responsavel(r);
  const struct {
    const DescricaoArquivo& arquivo;
    const char* mes;
    QString status;
    QString erro;
  } casos[] = {
      {arquivoAgentePolitico(), "01", QStringLiteral("3"), agentes},
      {arquivoAgentePolitico(), "04", QStringLiteral("1"), QString()},
      {arquivoTecnicoResponsavel(), "01", QStringLiteral("3"), tecnicos},
      {arquivoTecnicoResponsavel(), "04", QStringLiteral("1"), QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.arquivo.nome.toStdString() + " " + c.mes);
    mes(QString::fromLatin1(c.mes));
    escreve(c.arquivo);
    EXPECT_EQ(bytes(c.arquivo.nome), QByteArray());
    EXPECT_EQ(D().STATUS_TXT, c.status);
    EXPECT_EQ(erros(), c.erro.isNull() ? QStringList() : QStringList{c.erro});
    EXPECT_FALSE(D().ARQUIVOEXPORTAR);
  }
}

// The responsibles not deactivated, the same in every month, each with the software's
// supplier line; a kind "6" is written as it is and logged.
TEST_F(PeopleTest, ActiveResponsiblesWithTheSuppliersLine) {
  responsavel(Responsavel{});
  Responsavel reativado;
  reativado.cpf = kCpf1;
  reativado.nome = QStringLiteral("JOÃO");
  reativado.tipo = QStringLiteral("6");
  reativado.ativo = QStringLiteral("S");
  reativado.razao = QString();
  reativado.cnpj = QString();
  reativado.numero = QStringLiteral("S/N");
  responsavel(reativado);
  Responsavel desativado;
  desativado.cpf = kCpf3;
  desativado.ativo = QStringLiteral("N");
  responsavel(desativado);

  const QByteArray fornecedor = pad("TALMERIC SISTEMAS", 70);
  const QByteArray endereco = pad("CONTABIL@DAVILA.EXAMPLE", 50) + pad("RUA CORONEL AMANCIO", 50);
  const QByteArray lugar = pad("SALA 305", 50) + pad("CENTRO", 30) + pad("SAO TIBURCIO DO SERTAO", 60) + "PB" + "58400100" +
                           "83" + "33214567" + "098877665";
  const QList<QByteArray> esperado = {
      "000000" "99000000483" + pad("JOAO", 60) + pad("", 70) + fornecedor + endereco + pad("S N", 4) + lugar +
          "00000000000000" "00PB12345O" "6" "000000\r",
      "000000" "99052718482" + pad("MARIA DAS GRACAS D AVILA", 60) + pad("D AVILA CONTABILIDADE PUBLICA LTDA.", 70) +
          fornecedor + endereco + pad("210", 4) + lugar + "12784309000018" "00PB12345O" "1" "000000\r",
  };
  EXPECT_EQ(esperado[0].size(), 521 + 1);
  for (const char* m : {"01", "07"}) {
    SCOPED_TRACE(m);
    mes(QString::fromLatin1(m));
    escreve(arquivoTecnicoResponsavel());
    EXPECT_EQ(linhasOrdenadas(bytes(QStringLiteral("TecnicoResponsavel.txt"))), esperado);
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
    EXPECT_TRUE(D().ARQUIVOEXPORTAR);
    EXPECT_EQ(erros(), QStringList{QStringLiteral("39|TÉCNICO RESPONSÁVEL|99000000483|TIPO INVÁLIDO OU NÃO INFORMADO")});
  }
}

TEST_F(PeopleTest, EachResponsibleCheckLogsItsError) {
  const struct {
    const char* coluna;
    const char* valor;
    const char* erro;  // "" for none
  } casos[] = {
      {"", "", ""},
      {"CPF", "99000000438", "CPF DO TÉCNICO INVALIDO"},
      {"TIPO", "", "TIPO INVÁLIDO OU NÃO INFORMADO"},
      {"TIPO", "2", ""},
      {"EMAIL", "", "EMAIL NO CADASTRO INVALIDA"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.coluna) + " " + c.valor);
    sql(QStringLiteral("DELETE FROM VELTO_RESPOSANVEL"));
    responsavel(Responsavel{});
    if (*c.coluna)
      sql(QStringLiteral("UPDATE VELTO_RESPOSANVEL SET %1 = %2").arg(QLatin1String(c.coluna), texto(c.valor)));
    escreve(arquivoTecnicoResponsavel());
    const QString cpf = QLatin1String(c.coluna) == u"CPF" ? QString::fromUtf8(c.valor) : QStringLiteral("99052718482");
    const QString erro = QString::fromUtf8(c.erro);
    EXPECT_EQ(erros(),
              erro.isEmpty() ? QStringList() : QStringList{QStringLiteral("39|TÉCNICO RESPONSÁVEL|") + cpf + u'|' + erro});
    EXPECT_EQ(D().STATUS_TXT, erro.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
  }
}

namespace {

// Units of the town hall (entity 1) and of another entity, with the terms of their expense
// authorisers and managers.
class TermsTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, 201002)"));
    for (const char* u : {"01001", "02001", "03001", "09001"})
      sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('%1', 'UNIDADE')").arg(QLatin1String(u)));
    insere(FichaDespesa{.ficha = 1, .empresa = 1, .codlo = QStringLiteral("01001"), .balco = QStringLiteral("333903")});
    insere(FichaDespesa{.ficha = 2, .empresa = 1, .codlo = QStringLiteral("02001"), .balco = QStringLiteral("333903")});
    insere(FichaDespesa{.ficha = 3, .empresa = 2, .codlo = QStringLiteral("03001"), .balco = QStringLiteral("333903")});
    // Unit 09001 is reached only by a commitment carried from last year, still payable.
    insere(FichaDespesa{.ficha = 4, .empresa = 1, .codlo = QStringLiteral("02001"), .extra = QStringLiteral("S"), .balco = QStringLiteral("321101")});
    sql(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (1, 4, '10.10.2023', 500, '09001')"));
    secretario_ = agente(Agente{});
    Agente sucessor;
    sucessor.cpf = kCpf2;
    sucessor_ = agente(sucessor);
  }
  void mandato(int agente, const QString& unidade, const QString& de, const QString& ate) {
    for (const char* t : {"VELTO_ORDENADOR", "VELTO_GESTOR"})
      sql(QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, %2, '%3', '%4', '%5')")
              .arg(QLatin1String(t))
              .arg(agente)
              .arg(unidade, de, ate));
  }
  // The authorisers' records (CPF, unit, date, kind), sorted, once the managers' file,
  // written from the same terms, is found to hold the same fields in its own order (CPF,
  // date, kind, unit) with the same outcome.
  QList<QByteArray> termos() {
    escreve(arquivoOrdenador());
    const QString statusOrdenador = D().STATUS_TXT;
    const QList<QByteArray> ordenador = linhasOrdenadas(bytes(QStringLiteral("Ordenador.txt")));
    escreve(arquivoGestor());
    EXPECT_EQ(D().STATUS_TXT, statusOrdenador);
    QList<QByteArray> gestor;
    for (const QByteArray& l : linhasOrdenadas(bytes(QStringLiteral("Gestor.txt"))))
      gestor << l.left(17) + l.mid(26, 10) + l.mid(17, 9) + l.mid(36);
    std::sort(gestor.begin(), gestor.end());
    EXPECT_EQ(gestor, ordenador);
    for (const QByteArray& l : ordenador) EXPECT_EQ(l.size(), 42 + 1);
    return ordenador;
  }

  int secretario_ = 0;
  int sucessor_ = 0;
};

}  // namespace

// A term is sent in the month it starts (kind 1) and in the month it ends (kind 2), both
// times with its start date; one that starts and ends in the same month once, as a start;
// the year is not compared. Only the units of the run's entities.
TEST_F(TermsTest, TermsThatStartOrEndInTheMonth) {
  mandato(secretario_, QStringLiteral("01001"), QStringLiteral("01.01.2021"), QStringLiteral("14.06.2024"));
  mandato(sucessor_, QStringLiteral("01001"), QStringLiteral("15.06.2024"), QStringLiteral("31.12.2024"));
  mandato(sucessor_, QStringLiteral("02001"), QStringLiteral("03.03.2024"), QStringLiteral("28.06.2024"));
  mandato(secretario_, QStringLiteral("09001"), QStringLiteral("01.03.2022"), QStringLiteral("31.03.2024"));
  // The other entity's unit.
  mandato(secretario_, QStringLiteral("03001"), QStringLiteral("01.03.2024"), QStringLiteral("30.06.2024"));

  mes(QStringLiteral("03"));
  EXPECT_EQ(termos(), (QList<QByteArray>{
                          "000000" "99000000483" "0000009001" "01032022" "1" "000000\r",
                          "000000" "99052718482" "0000002001" "03032024" "1" "000000\r",
                      }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);

  mes(QStringLiteral("06"));
  EXPECT_EQ(termos(), (QList<QByteArray>{
                          "000000" "99000000483" "0000001001" "01012021" "2" "000000\r",
                          "000000" "99052718482" "0000001001" "15062024" "1" "000000\r",
                          "000000" "99052718482" "0000002001" "03032024" "2" "000000\r",
                      }));

  // With every entity of the court unit the other entity's unit is sent too.
  D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL) ");
  EXPECT_TRUE(termos().contains("000000" "99000000483" "0000003001" "01032024" "2" "000000\r"));

  mes(QStringLiteral("04"));
  EXPECT_EQ(termos(), QList<QByteArray>());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_TRUE(erros().isEmpty());
}

// The managers' file reads the managers' register, not the authorisers'.
TEST_F(TermsTest, EachFileReadsItsOwnRegister) {
  sql(QStringLiteral("INSERT INTO VELTO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, %1, '01001', "
                     "'05.05.2024', '31.12.2024')")
          .arg(sucessor_));
  mes(QStringLiteral("05"));
  escreve(arquivoOrdenador());
  EXPECT_EQ(bytes(QStringLiteral("Ordenador.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  escreve(arquivoGestor());
  EXPECT_EQ(bytes(QStringLiteral("Gestor.txt")), QByteArray("000000" "99052718482" "05052024" "1" "0000001001" "000000\r\n"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

// What is still payable is what the accounting product's procedure says. Here a customer's
// procedure files commitment 2, carried from last year for unit 05001, under this year's
// ficha that carries it (ficha 4, of the town hall), while the commitment's own ficha is
// another entity's; and it is paid by the end of May. The unit's authoriser and manager,
// whose terms start in March and end in June, are sent in March from the procedure's row
// alone, and not in June, when it gives none.
TEST_F(TermsTest, TheUnitsOfWhatIsStillPayableAreTheProceduresOwn) {
  sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('05001', 'UNIDADE')"));
  sql(QStringLiteral(
      "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (2, 3, '10.10.2023', 300, '05001')"));
  comoDono(QStringLiteral(
      "CREATE OR ALTER PROCEDURE CALCULA_APAGAR (DATA DATE) "
      "RETURNS (FICHA INTEGER, PKEMP INTEGER, CODIF INTEGER, VADEM NUMERIC(15,2), PROCESSADO NUMERIC(15,2), "
      "NPROCESSADO NUMERIC(15,2)) AS "
      "BEGIN "
      "  FICHA = 4; PKEMP = 2; CODIF = 1; VADEM = 300; PROCESSADO = 0; NPROCESSADO = 300; "
      "  IF (DATA < '01.06.2024') THEN SUSPEND; "
      "END"));
  mandato(sucessor_, QStringLiteral("05001"), QStringLiteral("04.03.2024"), QStringLiteral("30.06.2024"));

  mes(QStringLiteral("03"));
  EXPECT_EQ(termos(), QList<QByteArray>{"000000" "99052718482" "0000005001" "04032024" "1" "000000\r"});
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  mes(QStringLiteral("06"));
  EXPECT_EQ(termos(), QList<QByteArray>());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// A unit of what is still payable whose code has a quote in it is sent as it is.
TEST_F(TermsTest, AUnitOfWhatIsStillPayableWithAQuoteInItsCodeIsSentAsItIs) {
  sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME) VALUES ('05''01', 'UNIDADE')"));
  sql(QStringLiteral(
      "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (2, 4, '10.10.2023', 300, '05''01')"));
  mandato(sucessor_, QStringLiteral("05''01"), QStringLiteral("04.03.2024"), QStringLiteral("30.06.2024"));

  mes(QStringLiteral("03"));
  EXPECT_EQ(termos(), QList<QByteArray>{"000000" "99052718482" "0000005'01" "04032024" "1" "000000\r"});
}
