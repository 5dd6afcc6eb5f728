/*
 * Describes four fixed-width files of the monthly submission as DescricaoArquivo values used by a
 * TdmGeraArquivoTxt run. Each description pairs a query builder with a list of fields, given as
 * start column, width, source and formatting steps. Hooks refine the output: derivados adds
 * computed columns to each row, regras report rows with an error and its solution, and
 * pulaArquivo, pulaLinha, semLinhas and falhaNaLinha handle skips, empty results and failing rows.
 * Each arquivo accessor builds its description once and returns that one object. The dotacao
 * namespace exposes the appropriation layout and rules outside this file.
 */
#include "submission/appropriation_files.h"

#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/util/fixed_width.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/text/formats.h"
#include "submission/gera_arquivo_txt.h"

#include <QStringList>

namespace murav::submission {

namespace {

// ---- Appropriations ---------------------------------------------------------------------

const QString kDotacao = QStringLiteral("DOTAÇÃO");
// This solution text is shown with every appropriation rule, both the element rule and the
// function check.
const QString kSolucaoFichas = QStringLiteral("INFORME NO MODULO CONTAS, DESPESA, MANUTENÇÃO DAS FICHAS");

// January sends every budget ficha; the other months those sent in the month. Extra-budget
// fichas are never sent.
QString filtraDataDotacao(const TdmGeraArquivoTxt& D) {
  // January has no date filter, so every budget ficha of the selected entities is sent whatever
  // its DT_INSERIR.
  if (emJaneiro(D)) return QStringLiteral(" AND (D.EXTRA = 'N') ");
  return QStringLiteral(" AND (D.DT_INSERIR>= ") + D.sDtIni + QStringLiteral(" AND D.DT_INSERIR<= ") + D.sDtFim +
         QStringLiteral(") AND (D.EXTRA = 'N') ");
}

QString sqlDotacao(TdmGeraArquivoTxt& D) {
  // This sets D.FILTRA_DATA as a side effect; sqlFuncoesDasFichas builds the same filter again
  // instead of reading it.
  D.FILTRA_DATA = filtraDataDotacao(D);
  // Rows are grouped by the whole classification plus the source, so fichas that share all of it
  // become one record with DOTAC summed and nulls counted as zero. Any action type other than '1'
  // or '2' is sent as '9'.
  return QStringLiteral(
             "SELECT DISTINCT T.CODLO as UNIDADE, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, "
             "D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.FONRO AS VINCODIGO_TCE, "
             "CASE WHEN A.TIPO = '1' THEN '1' WHEN A.TIPO = '2' THEN '2' ELSE '9' END AS TIPO_ACAO, "
             "SUM(COALESCE(D.DOTAC,0)) AS VALOR "
             "FROM DESDIS D INNER JOIN TABUNIDADE T  ON T.CODLO = D.CODLO "
             "INNER JOIN TABPROJATIV A ON A.PROJATIV = D.PROJATIV "
             "WHERE (NOT D.FUNCAO IS NULL) ") +
         filtroEmpresa(D, QStringLiteral("D")) + D.FILTRA_DATA +
         QStringLiteral(
             " GROUP BY T.CODLO, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, D.CATEGORIA, D.GRUPO, D.MODALIDADE, "
             "D.ELEMENTO, D.FONRO, A.TIPO") +
         ordem(12);
}

// The function codes of the same fichas, each ficha once, checked after the records.
QString sqlFuncoesDasFichas(TdmGeraArquivoTxt& D) {
  // This uses the same entity and date filters as the main query, but returns one row per entity,
  // ficha, function and appropriation, so each error can name its ficha.
  return QStringLiteral("SELECT DISTINCT D.EMPRESA, D.FICHA, D.FUNCAO, D.DOTAC FROM DESDIS D WHERE (NOT D.FUNCAO IS NULL)") +
         filtroEmpresa(D, QStringLiteral("D")) + filtraDataDotacao(D);
}

// The court's table of functions ends at 28; 99 is the contingency reserve.
bool funcaoInvalida(const Linha& l) {
  const QString funcao = l.texto(u"FUNCAO");
  if (funcao.isEmpty()) return false;
  const int codigo = text::strToInt(funcao);
  // For example, 28 and 99 pass, while 29 and 30 fail.
  return codigo > 28 && codigo != 99;
}

DescricaoArquivo descreveDotacao() {
  // camposDaFicha supplies columns 7 to 48 and these fields continue from 49. The last field
  // starts at 71 with width 38, so it ends at 108, the record's length.
  DescricaoArquivo a{5, QStringLiteral("Dotacao.txt"), 108, sqlDotacao,
                     dotacao::camposDaFicha({
                         // The nature as it is typed: a blank category stays blank.
                         {49, 1, fonte::coluna(QStringLiteral("CATEGORIA"))},
                         {50, 1, fonte::coluna(QStringLiteral("GRUPO"))},
                         {51, 2, fonte::coluna(QStringLiteral("MODALIDADE")), {passo::numeroSemPonto(2)}},
                         {53, 2, fonte::coluna(QStringLiteral("ELEMENTO_TCE")), {passo::numeroSemPonto(2)}},
                         {55, 16, fonte::valor(QStringLiteral("VALOR"))},
                         // The record ends in zeros of its own instead of the framing.
                         {71, 38, fonte::constante(QStringLiteral("0")), {passo::numeroSemPonto(38)}},
                     })};
  a.zerosNoFim = false;
  // elemento fills ELEMENTO_TCE and ELEMENTO_VALIDO, which the field at column 53 and the rule
  // below read.
  a.derivados = dotacao::elemento;
  a.regras = {dotacao::elementoInvalido()};
  // Checked even in a month without records: a ficha's function is wrong whether or not
  // its appropriation is sent.
  a.seguintes = {Passagem{
      sqlFuncoesDasFichas,
      {{6, kDotacao,
        [](const Linha& l) {
          return QStringLiteral("\"ENTIDADE \"") + TdmGeraArquivoTxt::textoOuVazio(l.texto(u"EMPRESA")) +
                 QStringLiteral(", \"FICHA. \"") + l.texto(u"FICHA") + QStringLiteral(", \"FUNCAO. \"") +
                 l.texto(u"FUNCAO");
        },
        QStringLiteral("CODIGO DA FUNÇÃO INVÁLIDO-CONFORME TABELA INTERNA 05 DO MURAV"), kSolucaoFichas,
        funcaoInvalida}},
  }};
  return a;
}

// ---- The court's chart of accounts --------------------------------------------------------

// The account's level in the court's chart (x.x.x.x.x.xx.xx) and the account above it, told
// by where its zeros begin; both empty for a code the chart's structure does not explain.
struct Nivel {
  QString nivel;
  QString superior;
};

// Levels are tested from the deepest up. 123456789 ends in 89, so it is level 7 under 123456700.
// 123456700 has 00 at 8-9, no 0000 at 6-9 and nothing past 9, so it is level 6 under 123450000.
// 120000000 is level 2 under 100000000, and 100000000 is level 1 under 0000000000.
Nivel nivelDaConta(const QString& conta) {
  // Characters counted from 1, as the chart's structure is described.
  const auto trecho = [&](int de, int ate) { return conta.mid(de - 1, ate - de + 1).trimmed(); };
  // A code shorter than eight digits also lands here, because its empty slice is not "00".
  if (trecho(8, 9) != QLatin1String("00")) return {QStringLiteral("7"), trecho(1, 7) + QStringLiteral("00")};
  if (conta.mid(1, 8) == QLatin1String("00000000")) return {QStringLiteral("1"), QStringLiteral("0000000000")};
  if (trecho(3, 9) == QLatin1String("0000000")) return {QStringLiteral("2"), conta.mid(0, 1) + QStringLiteral("00000000")};
  if (trecho(4, 9) == QLatin1String("000000")) return {QStringLiteral("3"), conta.mid(0, 2) + QStringLiteral("0000000")};
  if (trecho(5, 9) == QLatin1String("00000")) return {QStringLiteral("4"), conta.mid(0, 3) + QStringLiteral("000000")};
  // This superior has ten characters, like level 1's, while the other levels give nine. The file
  // shows no difference, because the field pads every superior with zeros on the right to 20.
  if (trecho(6, 9) == QLatin1String("0000")) return {QStringLiteral("5"), conta.mid(0, 4) + QStringLiteral("000000")};
  // Characters 8-9 are already "00" here, so the slice equals "00" only when nothing follows
  // position 9. A code with digits past position 9 falls through to the empty result.
  if (trecho(8, 15) == QLatin1String("00")) return {QStringLiteral("6"), conta.mid(0, 5) + QStringLiteral("0000")};
  return {};
}

void contaDoPlano(Linha& l) {
  const QString conta = SoNumeros(RetiraQuebraLinha(LimpaCampoTexto(l.texto(u"BALCO"))));
  const Nivel n = nivelDaConta(conta);
  // A code without a level cannot be sent: the conversion fails and the account is left out.
  static_cast<void>(text::strToInt(n.nivel));
  // The description is cut at 200 characters, the width of the longest field fed from it.
  QString descricao = LimpaCampoTexto(RetiraQuebraLinha(l.texto(u"FUNCAO"))).left(200);
  if (descricao.isEmpty()) descricao = QStringLiteral("SEM DESCRIÇÃO INFORMADA");
  l.define(QStringLiteral("CONTA"), Value(conta));
  l.define(QStringLiteral("NIVEL"), Value(n.nivel));
  l.define(QStringLiteral("SUPERIOR"), Value(n.superior));
  l.define(QStringLiteral("DESCRICAO"), Value(descricao));
}

DescricaoArquivo descreveElencoContas() {
  // One DESCRICAO feeds two fields: 120 characters at column 119 and 200 at column 240.
  const Fonte descricao = fonte::coluna(QStringLiteral("DESCRICAO"));
  // The query does not depend on the run, so the lambda ignores its argument.
  DescricaoArquivo a{
      6, QStringLiteral("ElencoContas.txt"), 472, [](TdmGeraArquivoTxt&) { return TdmGeraArquivoTxt::sqlPlanoTce(); },
      {
          {7, 4, fonte::exercicio()},
          {11, 20, fonte::coluna(QStringLiteral("CONTA")), {passo::completaZerosDireita(20)}},
          {31, 80, fonte::coluna(QStringLiteral("TITCO")), {passo::limpaCampoTexto(), passo::retiraQuebraLinha()}},
          {111, 8, fonte::coluna(QStringLiteral("CONTA")), {passo::primeiros(8)}},
          {119, 120, descricao, {passo::limpaCampoTexto(), passo::retiraQuebraLinha()}},
          {239, 1, fonte::coluna(QStringLiteral("NATUREZA"))},
          {240, 200, descricao, {passo::limpaCampoTexto(), passo::retiraQuebraLinha()}},
          {440, 1, fonte::coluna(QStringLiteral("ESCRITURACAO"))},
          {441, 1, fonte::coluna(QStringLiteral("SISTEMA"))},
          {442, 1, [](const Linha& l) { return TdmGeraArquivoTxt::TipoContabil(l.texto(u"CONTA")); }},
          {443, 20, fonte::coluna(QStringLiteral("SUPERIOR")), {passo::completaZerosDireita(20)}},
          {463, 2, fonte::coluna(QStringLiteral("NIVEL")), {passo::numeroSemPonto(2)}},
          {465, 2, fonte::coluna(QStringLiteral("ESPECIFIC")), {passo::numeroSemPonto(2)}},
      }};
  // Sent only when asked for ("Exportar Elenco Contábil").
  a.pulaArquivo = [](const TdmGeraArquivoTxt& D) -> std::optional<QString> {
    if (D.camposValidacao.CheckElencoAtivado) return std::nullopt;
    return QStringLiteral("3");
  };
  a.semLinhas = [](const TdmGeraArquivoTxt&) { return Vazio{QStringLiteral("1")}; };
  // contaDoPlano runs on each row and supplies CONTA, NIVEL, SUPERIOR and DESCRICAO, which the
  // fields above read.
  a.derivados = contaDoPlano;
  // One account that cannot be written is shown and left out; the others follow.
  a.falhaNaLinha = [](const Linha& l, const std::exception& e) {
    // A code without a level reaches this point when its level conversion in contaDoPlano throws.
    // The message joins the raw BALCO, a carriage return and the exception's text.
    person().show(QStringLiteral("MURAV"),
                  QStringLiteral("Erro na Conta: ") + l.texto(u"BALCO") + u'\r' + QString::fromUtf8(e.what()),
                  MessageIcon::None);
  };
  return a;
}

// ---- Bank accounts ----------------------------------------------------------------------------

const QString kContaBancaria = QStringLiteral("CADASTRO DE CONTA BANCARIA");
const QString kSolucaoContas = QStringLiteral("INFORME NO MODULO CONTAS MENU CONTAS CORRENTES, MANUTENCAO");

// The bank accounts sent in the month, the cash accounts left out. In January the run has
// stamped every account with the first of January before this file.
QString sqlCadastroContas(TdmGeraArquivoTxt& D) {
  // FILTRA_DATA opens the WHERE clause here and filtroEmpresa is appended after it, so the entity
  // filter adds to that clause.
  D.FILTRA_DATA = QStringLiteral(" WHERE DESCON.BALCO_TCE NOT LIKE '111110100%' AND (DESCON.DT_INSERIR >= ") + D.sDtIni +
                  QStringLiteral(" AND DESCON.DT_INSERIR<= ") + D.sDtFim + QStringLiteral(")");
  return QStringLiteral(
             "SELECT  DESCON.CONTA, DESCON.BANCO, DESCON.AGENCIA, DESCON.RECUR,  DESCON.BALCO_TCE, DESCON.EMPRESA, "
             "DESCON.CONTAC, DESCON.CLASSPI,  TABEMPRESA.CODAUDESP FROM DESCON INNER JOIN TABEMPRESA ON "
             "TABEMPRESA.EMPRESA = DESCON.EMPRESA ") +
         D.FILTRA_DATA + filtroEmpresa(D, QStringLiteral("DESCON")) + QStringLiteral(" ORDER BY DESCON.CONTA");
}

// This number is shared by the field at column 7 and the length rule, so both see the same value.
QString numeroDaConta(const Linha& l) { return DigitosMaisUltimo(l.texto(u"CONTA")); }

Regra regraConta(const QString& ERRO, Condicao falha) {
  return {7, kContaBancaria, fonte::textoOuVazio(QStringLiteral("CONTA")), ERRO, kSolucaoContas, std::move(falha)};
}

DescricaoArquivo descreveCadastroContas() {
  DescricaoArquivo a{7, QStringLiteral("CadastroContas.txt"), 100, sqlCadastroContas,
                     {
                         // An account number longer than its field is cut like every other field.
                         {7, 12, numeroDaConta, {passo::numeroSemPonto(12)}},
                         {19, 3, fonte::coluna(QStringLiteral("BANCO")), {passo::completaZerosEsquerda(3)}},
                         {22, 6, [](const Linha& l) { return Codigo4MaisDigito(l.texto(u"AGENCIA")).trimmed(); },
                          {passo::completaZerosEsquerda(6)}},
                         {28, 60, fonte::coluna(QStringLiteral("RECUR")), {passo::limpaCampoTexto()}},
                         {88, 1, fonte::coluna(QStringLiteral("CLASSPI"))},
                         {89, 6, fonte::coluna(QStringLiteral("CODAUDESP")), {passo::numeroSemPonto(6)}},
                     }};
  // The blank-class test is built once and used by both class rules below.
  const Condicao tituloVazio = condicao::vazio(QStringLiteral("RECUR"));
  const Condicao classeVazia = condicao::vazio(QStringLiteral("CLASSPI"));
  // Both title rules report the same message. A title under five characters, such as "BB", fails
  // the second rule, and a blank one fails both conditions.
  a.regras = {
      regraConta(QStringLiteral("NUMERO DO BANCO INVALIDO"),
                 [](const Linha& l) {
                   // "000" gives 0 and fails, while "001" gives 1 and passes. A blank bank, or one
                   // with no digits, leaves nothing after SoNumeros and passes this rule.
                   const QString banco = SoNumeros(l.texto(u"BANCO"));
                   return !banco.isEmpty() && text::strToInt(banco) == 0 &&
                          l.texto(u"BALCO_TCE").left(9) != QLatin1String("111110100");
                 }),
      {7, kContaBancaria,
       [](const Linha& l) {
         // This is the only rule here that also names the entity, and its message carries the
         // number read from the row.
         return TdmGeraArquivoTxt::textoOuVazio(l.texto(u"CONTA")) + QStringLiteral(" ENTIDADE = ") +
                l.texto(u"EMPRESA");
       },
       Texto(QStringLiteral("NÚMERO DA CONTA INVALIDO"),
             [](const Linha& l) {
               // The rule fails on fewer than two characters after DigitosMaisUltimo, so a number
               // reduced to "7" is reported.
               return QStringLiteral("NÚMERO DA CONTA INVALIDO ") + numeroDaConta(l) +
                      QStringLiteral("(MENOR QUE 3 CARACTERES), CONSIDERAR NÚMEROS!");
             }),
       kSolucaoContas, [](const Linha& l) { return numeroDaConta(l).size() < 2; }},
      regraConta(QStringLiteral("NUMERO DA AGENCIA INVALIDO"), condicao::vazio(QStringLiteral("AGENCIA"))),
      regraConta(QStringLiteral("TITULO DA CONTA INVALIDO"), tituloVazio),
      regraConta(QStringLiteral("TITULO DA CONTA INVALIDO"),
                 [](const Linha& l) { return l.texto(u"RECUR").size() < 5; }),
      regraConta(QStringLiteral("CLASSIF. PE NÃO INFORMADA"), classeVazia),
      regraConta(QStringLiteral("CLASSIF. PE INVÁLIDA"),
                 [classeVazia](const Linha& l) {
                   if (classeVazia(l)) return false;
                   // The class is checked only when present, so a blank one gets just "CLASSIF. PE
                   // NÃO INFORMADA". Then 0 or 7 fail, and 1 to 6 pass.
                   const int classe = text::strToInt(l.texto(u"CLASSPI"));
                   return classe < 1 || classe > 6;
                 }),
  };
  return a;
}

// ---- Revenue codes and the court's ------------------------------------------------------------

// The court's origin codes sent with ".0" in place of their last detail. Each "a to b" range
// steps the last digit by one; "7128.xx.x" stands as the court's list has it.
QString origensComDetalheZero() {
  QStringList codigos = {QStringLiteral("1128.02.3"), QStringLiteral("1128.02.9"), QStringLiteral("1216.03.1"),
                         QStringLiteral("1216.03.2"), QStringLiteral("1216.04.1"), QStringLiteral("1216.04.2")};
  const auto faixa = [&](const QString& inicio, int de, int ate) {
    for (int i = de; i <= ate; ++i) codigos << inicio + QString::number(i);
  };
  // Each group adds final digits 1 to 6, for example 1218.01.1 to 1218.01.6, which gives 24 codes
  // for the four groups.
  for (const char* grupo : {"1218.01.", "1218.02.", "1218.03.", "1218.04."}) faixa(QLatin1String(grupo), 1, 6);
  codigos << QStringLiteral("1219.99.1") << QStringLiteral("1219.99.2");
  // This adds 1718.05.5, 1718.05.6, 1718.05.7 and 1718.05.8.
  faixa(QStringLiteral("1718.05."), 5, 8);
  codigos << QStringLiteral("1718.13.1") << QStringLiteral("1748.01.2") << QStringLiteral("1748.01.9")
          << QStringLiteral("1768.01.2") << QStringLiteral("1768.01.9") << QStringLiteral("1778.01.2")
          << QStringLiteral("1778.01.9") << QStringLiteral("1922.13.1") << QStringLiteral("2418.05.1")
          << QStringLiteral("2418.05.2") << QStringLiteral("2418.05.9") << QStringLiteral("2448.01.2")
          << QStringLiteral("2448.01.9") << QStringLiteral("2468.01.2") << QStringLiteral("2468.01.9")
          << QStringLiteral("2478.01.2") << QStringLiteral("7128.02.3") << QStringLiteral("7128.02.9")
          << QStringLiteral("7128.xx.x") << QStringLiteral("7216.03.1") << QStringLiteral("7216.03.2")
          << QStringLiteral("7216.04.1") << QStringLiteral("7216.04.2");
  for (const char* grupo : {"7218.01.", "7218.02.", "7218.03.", "7218.04."}) faixa(QLatin1String(grupo), 1, 6);
  codigos << QStringLiteral("7219.99.1") << QStringLiteral("7219.99.2");
  faixa(QStringLiteral("7718.05."), 5, 8);
  codigos << QStringLiteral("7718.13.1") << QStringLiteral("7748.01.2") << QStringLiteral("7748.01.9")
          << QStringLiteral("7768.01.2") << QStringLiteral("7768.01.9") << QStringLiteral("7778.01.2")
          << QStringLiteral("7778.01.9") << QStringLiteral("7922.13.1") << QStringLiteral("8418.05.1")
          << QStringLiteral("8418.05.2") << QStringLiteral("8418.05.9") << QStringLiteral("8448.01.2")
          << QStringLiteral("8448.01.9") << QStringLiteral("8468.01.2") << QStringLiteral("8468.01.9")
          << QStringLiteral("8478.01.2");
  // The result is a quoted list for SQL IN, such as '1128.02.3', '1128.02.9', …, with no trailing
  // comma.
  return QStringLiteral("'") + codigos.join(QStringLiteral("', '")) + QStringLiteral("'");
}

// The valid analytic revenue codes with their court origin, and the deductions of the
// FUNDEB (9510) under a code of their own; the same whatever the month or entity.
QString sqlRelacionamentoReceita(TdmGeraArquivoTxt&) {
  // The query is built on the first call and reused, and the run argument goes unused. A listed
  // origin has its last detail replaced, so 1218.01.3.5 is sent as 1218.01.3.0. A deduction gets 9
  // in place of its first character and 00 at the end, so 1112.50.0.1.01 becomes 9112.50.0.1.00.
  // UNION drops duplicate rows and ORDER BY 1 sorts by code.
  static const QString sql =
      QStringLiteral(
          "SELECT R.CODRE, R.NOMRE, "
          "CASE WHEN SUBSTRING(R.CODRE_ORIGEM FROM 1 FOR 9) IN (") +
      origensComDetalheZero() +
      QStringLiteral(
          ") AND (SUBSTRING(R.CODRE_ORIGEM FROM 11 FOR 1) <> '0' OR (R.TIPO = 'S' AND "
          "SUBSTRING(R.CODRE_ORIGEM FROM 11 FOR 1) = '0')) "
          "THEN SUBSTRING(R.CODRE_ORIGEM FROM 1 FOR 9) || '.0' "
          "ELSE SUBSTRING(R.CODRE_ORIGEM FROM 1 FOR 11) END AS CODRE_ORIGEM "
          "FROM RECTAB R WHERE R.VALIDO = 'S' AND NOT R.CODRE LIKE '9%'  AND SUBSTRING(R.CODRE FROM 13 FOR 2) = '00'   "
          "AND R.CODRE NOT LIKE '2418.05.1.1%' "
          "UNION "
          "SELECT DISTINCT 9||SUBSTRING(D.CODRE FROM 2 FOR 11)||00, T.NOMRE, D.COD_TCE "
          "FROM RECORC_DEDUCOES D INNER JOIN RECDIS R ON R.FICHA  = D.FICHA INNER JOIN RECTAB T ON T.CODRE  = D.CODRE "
          "WHERE     (R.EXTRA = 'N') AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S') "
          "ORDER BY 1");
  return sql;
}

// A name of four letters or fewer (an acronym such as IPTU) is lengthened with full stops.
void nomeDaReceita(Linha& l) {
  const QString nome = l.texto(u"NOMRE");
  // The length test uses the cleaned name, but seven full stops are appended to the raw name
  // before it is cleaned again. "IPTU" is lengthened, while "TAXAS" is kept as cleaned.
  const QString limpo = LimpaCampoTexto(nome);
  l.define(QStringLiteral("NOME_ARQUIVO"),
           Value(limpo.size() > 4 ? limpo : LimpaCampoTexto(nome + QStringLiteral("......."))));
}

DescricaoArquivo descreveRelacionamentoReceitaOrcamentaria() {
  // CODRE loses everything but its digits and is padded with zeros on the right to 11 characters.
  DescricaoArquivo a{8, QStringLiteral("RelacionamentoReceitaOrcamentaria.txt"), 114, sqlRelacionamentoReceita,
                     {
                         {7, 11, fonte::coluna(QStringLiteral("CODRE")),
                          {passo::soNumeros(), passo::completaZerosDireita(11)}},
                         {18, 80, fonte::coluna(QStringLiteral("NOME_ARQUIVO"))},
                         // Filled with blanks, where the code before it is filled with zeros.
                         {98, 11, fonte::coluna(QStringLiteral("CODRE_ORIGEM")), {passo::soNumeros()}},
                     }};
  // A council does not send how its revenue relates to the court's: the town hall does.
  a.pulaArquivo = [](const TdmGeraArquivoTxt& D) -> std::optional<QString> {
    if (ExisteEmpresaTipo2(D.FILTRO_EMPRESA)) return QStringLiteral("3");
    return std::nullopt;
  };
  a.exporta = Exporta::Nunca;
  // nomeDaReceita supplies NOME_ARQUIVO, which the field at column 18 reads.
  a.derivados = nomeDaReceita;
  a.pulaLinha = [](const Linha& l) {
    // The comparison uses the digits only, so the dots in the stored origin do not matter.
    return SoNumeros(l.texto(u"CODRE_ORIGEM")).trimmed() == QLatin1String("73329900");
  };
  return a;
}

}  // namespace

namespace dotacao {

// The caller's year field comes first. Unit, function, subfunction, program, project or activity
// and action type follow end to end from column 11 (11+10=21, 21+2=23, up to 36+1=37). The
// caller's own fields then come in the order given.
std::vector<Campo> camposDaAcao(Campo ano, std::vector<Campo> seguintes) {
  std::vector<Campo> campos = {
      std::move(ano),
      {11, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
      {21, 2, fonte::coluna(QStringLiteral("FUNCAO")), {passo::numeroSemPonto(2)}},
      {23, 3, fonte::coluna(QStringLiteral("SUBFUNCAO")), {passo::numeroSemPonto(3)}},
      {26, 4, fonte::coluna(QStringLiteral("PROGRAMA")), {passo::numeroSemPonto(4)}},
      {30, 6, fonte::coluna(QStringLiteral("PROJATIV")), {passo::numeroSemPonto(6)}},
      {36, 1, fonte::coluna(QStringLiteral("TIPO_ACAO")), {passo::numeroSemPonto(1)}},
  };
  for (Campo& c : seguintes) campos.push_back(std::move(c));
  return campos;
}

std::vector<Campo> camposDaFicha(std::vector<Campo> seguintes) {
  // The year is at 7, then the action's fields, the source at 37 and six zeros at 43, so the
  // caller's fields start at 49.
  std::vector<Campo> campos =
      camposDaAcao({7, 4, fonte::exercicio()},
                   {
                       {37, 6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE")), {passo::numeroSemPonto(6)}},
                       {43, 6, fonte::zeros()},
                   });
  for (Campo& c : seguintes) campos.push_back(std::move(c));
  return campos;
}

namespace {
// "99" is the court's element "to be defined", for a ficha whose element is blank or "00".
bool semElemento(const QString& codigo) { return codigo.isEmpty() || codigo == QLatin1String("00"); }
}  // namespace

Value elementoTce(const Value& elemento) {
  // The element is tested trimmed but returned untouched: " 30" comes back as " 30", while a blank
  // value or "00" becomes "99".
  return semElemento(elemento.asString().trimmed()) ? Value(QStringLiteral("99")) : elemento;
}

void elemento(Linha& l) {
  const QString codigo = l.texto(u"ELEMENTO").trimmed();
  l.define(QStringLiteral("ELEMENTO_TCE"), elementoTce(l.valor(u"ELEMENTO")));
  // The element is valid when it is sent as 99 or when cdsElemXML has the code. A null lookup
  // means the code is missing, which makes the row invalid.
  l.define(QStringLiteral("ELEMENTO_VALIDO"),
           Value(semElemento(codigo) || !l.D.cdsElemXML.lookup(u"CODIGO", {Value(codigo)}, u"CODIGO").isNull()));
}

// Every appropriation rule locates its row by the nature, CATEGORIA.GRUPO.MODALIDADE.ELEMENTO, and
// the unit, with the shared solution text.
Regra regra(const QString& ERRO, Condicao falha) {
  return {5, kDotacao,
          [](const Linha& l) {
            return QStringLiteral("CATEC: ") + l.texto(u"CATEGORIA") + u'.' + l.texto(u"GRUPO") + u'.' +
                   l.texto(u"MODALIDADE") + u'.' + l.texto(u"ELEMENTO") + QStringLiteral("  - UNIDADE: ") +
                   l.texto(u"UNIDADE");
          },
          ERRO, kSolucaoFichas, std::move(falha)};
}

Regra elementoInvalido() {
  // This reads ELEMENTO_VALIDO, so the rule sees a value only when elemento is the file's
  // derivados.
  return regra(QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"),
               [](const Linha& l) { return !l.valor(u"ELEMENTO_VALIDO").asBoolean(); });
}

}  // namespace dotacao

const DescricaoArquivo& arquivoDotacao() {
  // A function-local static is built on the first call, initialised only once even with several
  // threads, and kept for the program's lifetime, so callers may hold the reference.
  static const DescricaoArquivo a = descreveDotacao();
  return a;
}

const DescricaoArquivo& arquivoElencoContas() {
  static const DescricaoArquivo a = descreveElencoContas();
  return a;
}

const DescricaoArquivo& arquivoCadastroContas() {
  static const DescricaoArquivo a = descreveCadastroContas();
  return a;
}

const DescricaoArquivo& arquivoRelacionamentoReceitaOrcamentaria() {
  static const DescricaoArquivo a = descreveRelacionamentoReceitaOrcamentaria();
  return a;
}

}  // namespace murav::submission
