#include "submission/people_files.h"

#include "core/program/program.h"
#include "platform/db/connection.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// The line that names the software's supplier in every responsible's record: the same in
// every record and every run, the company the main window names, in the file's capitals.
const QString kLinhaDoFornecedor = program::kFabricante.toUpper();

const QString kAgente = QStringLiteral("AGENTE POLITICO");
const QString kSolucaoAgente = QStringLiteral("INFORME NESSE MODULO CADASTRO AUXILIARES MENU AGENTES POLITICOS");
const QString kTecnico = QStringLiteral("TÉCNICO RESPONSÁVEL");
const QString kSolucaoTecnico =
    QStringLiteral("INFORME NESSE MODULO CADASTRO AUXILIARES MENU CADASTRO DO TÉCNICO RESPONSÁVEL");

// A person's CPF as the files write it: its digits, eleven of them.
Campo campoCpf() {
  return {7, 11, fonte::coluna(QStringLiteral("CPF")), {passo::soNumeros(), passo::numeroSemPonto(11)}};
}

// A text of the register as the files write it.
Campo campoTexto(int pos, int largura, const QString& coluna) {
  return {pos, largura, fonte::coluna(coluna), {passo::limpaCampoTexto()}};
}

// A number typed with points, dashes or letters (an RG, a postcode, a phone).
Campo campoNumero(int pos, int largura, const QString& coluna) {
  return {pos, largura, fonte::coluna(coluna), {passo::numeroSemPonto(largura)}};
}

// A person's errors are known by the CPF exactly as it was typed, so one row is logged per
// person (the first check that fails) and two people with one CPF share it.
Regra regraDaPessoa(int SEQ, const QString& TIPO, const QString& ERRO, const QString& SOLUCAO, Condicao falha) {
  return {SEQ, TIPO, fonte::coluna(QStringLiteral("CPF")), ERRO, SOLUCAO, std::move(falha)};
}

// A register the court must receive whole in January: empty then, it is an error and the
// file counts as nothing found; empty in another month, there is simply nothing new to send.
std::function<Vazio(const TdmGeraArquivoTxt&)> vazioEmJaneiro(int SEQ, const QString& TIPO, const QString& ERRO,
                                                                const QString& SOLUCAO) {
  const Regra erro{SEQ, TIPO, fonte::constante(TdmGeraArquivoTxt::kVazio), ERRO, SOLUCAO, [](const Linha&) { return true; }};
  return [erro](const TdmGeraArquivoTxt& D) {
    if (emJaneiro(D)) return Vazio{QStringLiteral("3"), erro};
    return Vazio{QStringLiteral("1")};
  };
}

// The agents whose registration date falls in the run's month, of any year: an agent is
// sent in the month of registration.
QString sqlAgentePolitico(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO, DATA FROM VELTO_AGENTEPOLITICO  WHERE  "
             "((EXTRACT (MONTH FROM DATA)) = ") +
         mesDoPeriodo(D) + QStringLiteral(") ORDER BY CODIGO");
}

DescricaoArquivo descreveAgentePolitico() {
  DescricaoArquivo a{36, QStringLiteral("AgentePolitico.txt"), 217, sqlAgentePolitico,
                     {
                         campoCpf(),
                         campoNumero(18, 11, QStringLiteral("RG")),
                         campoTexto(29, 10, QStringLiteral("ORGAO")),
                         campoTexto(39, 60, QStringLiteral("NOME")),
                         campoTexto(99, 60, QStringLiteral("MUNICIPIO")),
                         campoTexto(159, 2, QStringLiteral("UF")),
                         campoTexto(161, 50, QStringLiteral("EMAIL")),
                         {211, 1, fonte::coluna(QStringLiteral("TIPO"))},
                     }};
  const auto regra = [](const QString& ERRO, Condicao falha) {
    return regraDaPessoa(36, kAgente, ERRO, kSolucaoAgente, std::move(falha));
  };
  // The query selects agents by their registration date, so one without a date never reaches
  // its rule; in January, a month without any agent of the month says so instead.
  a.regras = {
      regra(QStringLiteral("TIPO INVÁLIDO OU NÃO INFORMADO"), condicao::vazio(QStringLiteral("TIPO"))),
      regra(QStringLiteral("DATA DE CADASTRO INVALIDA"), condicao::vazio(QStringLiteral("DATA"))),
      regra(QStringLiteral("EMAIL NO CADASTRO INVALIDA"), condicao::vazio(QStringLiteral("EMAIL"))),
      regra(QStringLiteral("CPF AGENTE POLITICO INVALIDO"), condicao::cpfInvalido(QStringLiteral("CPF"))),
      regra(QStringLiteral("RG NO CADASTRO INVALIDA"), condicao::vazio(QStringLiteral("RG"))),
      regra(QStringLiteral("ORGAO EXPEDITOR NO CADASTRO INVALIDA"), condicao::vazio(QStringLiteral("ORGAO"))),
  };
  a.semLinhas = vazioEmJaneiro(36, kAgente, QStringLiteral("NENHUM AGENTE POLITICO CADASTRADO OU DATA NÃO INFORMADA!"),
                               kSolucaoAgente);
  return a;
}

// The expense authorisers or the managers (`registro`) of the budget units the run sends
// (the units of its budget fichas, of last year's commitments and of what is still payable,
// as the unit file finds them), whose term starts (TIPO '1') or ends (TIPO '2') in the
// run's month of whatever year; a term that starts and ends in it is sent once, as a start.
// `unidadeDoEmpenho` is the unit the register is joined on for commitments.
//
// What is still payable is what the accounting product's unpaid-commitments procedure says
// it is, for the family's programs; it works out the balance of every commitment of the
// year. Every place keeps only the register's terms that start or end in the month, so in a
// month in which no term does the procedure can give no row, and is not asked.
QString sqlResponsaveisDaUnidade(TdmGeraArquivoTxt& D, const QString& registro, const QString& colunas,
                                 const QString& unidadeDoEmpenho) {
  const QString mm = mesDoPeriodo(D);
  const QString select = QStringLiteral("SELECT DISTINCT ") + colunas +
                         QStringLiteral(", CASE WHEN EXTRACT(MONTH FROM R.DTINI) = ") + mm +
                         QStringLiteral(" THEN '1' WHEN EXTRACT(MONTH FROM R.DTFIM) = ") + mm +
                         QStringLiteral(" THEN '2' END AS TIPO ");
  const QString pessoa = QStringLiteral(" INNER JOIN VELTO_AGENTEPOLITICO A ON A.CODIGO = R.CODIGO_AG ");
  const QString noMes = QStringLiteral("((EXTRACT(MONTH FROM R.DTINI) = ") + mm +
                        QStringLiteral(") OR (EXTRACT(MONTH FROM R.DTFIM) = ") + mm + QStringLiteral("))");
  const QString fim = filtroEmpresa(D, QStringLiteral("D")) + QStringLiteral(" AND ") + noMes;
  const QString duasPrimeiras =
      select +
      QStringLiteral(
          "FROM TABUNIDADE T "
          "INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
          "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
          "INNER JOIN ") +
      registro + QStringLiteral(" R ON R.UNIDADE = T.CODLO") + pessoa +
      QStringLiteral("WHERE (D.EXTRA = 'N') AND (NOT T.CODLO IS NULL) AND (T.CODLO <> '') ") + fim +
      QStringLiteral(" UNION ") + select +
      QStringLiteral(
          "FROM DESPES P "
          "INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
          "INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
          "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
          "INNER JOIN ") +
      registro + QStringLiteral(" R ON R.UNIDADE = ") + unidadeDoEmpenho + pessoa +
      QStringLiteral("WHERE (NOT E.EMPRESA IS NULL) AND (NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '') ") + fim;
  if (D.conexao()
          .select(QStringLiteral("SELECT FIRST 1 1 FROM ") + registro + QStringLiteral(" R WHERE ") + noMes)
          .rows.isEmpty())
    return duasPrimeiras + ordem(4);
  return duasPrimeiras + QStringLiteral(" UNION ") + select + QStringLiteral("FROM CALCULA_APAGAR(") + D.sDtIni +
         QStringLiteral(
             ") C "
             "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
             "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
             "INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
             "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
             "INNER JOIN ") +
         registro + QStringLiteral(" R ON R.UNIDADE = ") + unidadeDoEmpenho + pessoa +
         QStringLiteral(
             "WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND (NOT P.CODLO_ANT IS NULL) AND (P.CODLO_ANT <> '') ") +
         fim + ordem(4);
}

// The date written is always the term's start, for an ending term too.
DescricaoArquivo descreveOrdenador() {
  return {37, QStringLiteral("Ordenador.txt"), 42,
          [](TdmGeraArquivoTxt& D) {
            return sqlResponsaveisDaUnidade(D, QStringLiteral("VELTO_ORDENADOR"),
                                            QStringLiteral("R.UNIDADE, A.CPF, R.DTINI AS DATA"), QStringLiteral("T.CODLO"));
          },
          {
              campoCpf(),
              {18, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
              {28, 8, fonte::dataDDMMAAAA(QStringLiteral("DATA"))},
              {36, 1, fonte::coluna(QStringLiteral("TIPO"))},
          }};
}

DescricaoArquivo descreveGestor() {
  return {38, QStringLiteral("Gestor.txt"), 42,
          [](TdmGeraArquivoTxt& D) {
            return sqlResponsaveisDaUnidade(D, QStringLiteral("VELTO_GESTOR"),
                                            QStringLiteral("A.CPF, R.DTINI AS DATA, R.UNIDADE"),
                                            QStringLiteral("P.CODLO_ANT"));
          },
          {
              campoCpf(),
              {18, 8, fonte::dataDDMMAAAA(QStringLiteral("DATA"))},
              {26, 1, fonte::coluna(QStringLiteral("TIPO"))},
              {27, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
          }};
}

// Every month sends the same responsibles: those not deactivated in the register (never
// marked, or whose deactivation was cleared).
QString sqlTecnicoResponsavel(TdmGeraArquivoTxt&) {
  return QStringLiteral(
      "SELECT     CPF, CRC, NOME, TIPO, RAZAO, CNPJ, DDDFONE, FONE, CELULAR, EMAIL,     ENDERECO, NUMERO, "
      "COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP FROM VELTO_RESPOSANVEL WHERE (ATIVO IS NULL OR ATIVO <> 'N') "
      "ORDER BY CODIGO");
}

DescricaoArquivo descreveTecnicoResponsavel() {
  DescricaoArquivo a{39, QStringLiteral("TecnicoResponsavel.txt"), 521, sqlTecnicoResponsavel,
                     {
                         campoCpf(),
                         campoTexto(18, 60, QStringLiteral("NOME")),
                         campoTexto(78, 70, QStringLiteral("RAZAO")),
                         {148, 70, fonte::constante(kLinhaDoFornecedor)},
                         campoTexto(218, 50, QStringLiteral("EMAIL")),
                         campoTexto(268, 50, QStringLiteral("ENDERECO")),
                         campoTexto(318, 4, QStringLiteral("NUMERO")),
                         campoTexto(322, 50, QStringLiteral("COMPLEMENTO")),
                         campoTexto(372, 30, QStringLiteral("BAIRRO")),
                         campoTexto(402, 60, QStringLiteral("MUNICIPIO")),
                         campoTexto(462, 2, QStringLiteral("ESTADO")),
                         campoNumero(464, 8, QStringLiteral("CEP")),
                         campoNumero(472, 2, QStringLiteral("DDDFONE")),
                         campoNumero(474, 8, QStringLiteral("FONE")),
                         campoNumero(482, 9, QStringLiteral("CELULAR")),
                         campoNumero(491, 14, QStringLiteral("CNPJ")),
                         campoNumero(505, 10, QStringLiteral("CRC")),
                         {515, 1, fonte::coluna(QStringLiteral("TIPO"))},
                     }};
  const auto regra = [](const QString& ERRO, Condicao falha) {
    return regraDaPessoa(39, kTecnico, ERRO, kSolucaoTecnico, std::move(falha));
  };
  a.regras = {
      regra(QStringLiteral("CPF DO TÉCNICO INVALIDO"), condicao::cpfInvalido(QStringLiteral("CPF"))),
      regra(QStringLiteral("TIPO INVÁLIDO OU NÃO INFORMADO"),
            [](const Linha& l) {
              const QString tipo = l.texto(u"TIPO");
              return tipo.isEmpty() || tipo == QLatin1String("6");
            }),
      regra(QStringLiteral("EMAIL NO CADASTRO INVALIDA"), condicao::vazio(QStringLiteral("EMAIL"))),
  };
  a.semLinhas =
      vazioEmJaneiro(39, kTecnico, QStringLiteral("NENHUM TÉCNICO RESPONSÁVEL CADASTRADO!"), kSolucaoTecnico);
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoAgentePolitico() {
  static const DescricaoArquivo a = descreveAgentePolitico();
  return a;
}

const DescricaoArquivo& arquivoOrdenador() {
  static const DescricaoArquivo a = descreveOrdenador();
  return a;
}

const DescricaoArquivo& arquivoGestor() {
  static const DescricaoArquivo a = descreveGestor();
  return a;
}

const DescricaoArquivo& arquivoTecnicoResponsavel() {
  static const DescricaoArquivo a = descreveTecnicoResponsavel();
  return a;
}

}  // namespace murav::submission
