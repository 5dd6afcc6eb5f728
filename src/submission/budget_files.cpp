#include "submission/budget_files.h"

#include "core/util/fixed_width.h"
#include "platform/db/query.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// An approval date is wrong when it is missing or older than the year before the fiscal
// year.
Condicao dataInvalida(const QString& coluna) {
  return [coluna](const Linha& l) {
    const QDate d = l.data(coluna);
    return !DataValida(d) || d.year() <= l.D.Mexer.toInt() - 2;
  };
}

Regra regraOrcamento(const QString& TIPO, const QString& ERRO, const QString& SOLUCAO,
                     Condicao falha) {
  return {1, TIPO, fonte::constante(TdmGeraArquivoTxt::kVazio), ERRO, SOLUCAO, std::move(falha)};
}

const QString kPpaLdo = QStringLiteral("PPA/LDO");
const QString kSolucaoLdo = QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LDO");
const QString kSolucaoPpa = QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DO PPA, LEI DO PPA");

// The budget law's own date (PARAMORC.DTLEI) stands beside its number; the multi-year plan's
// and the directives law's dates come from their NV rows.
QString sqlOrcamento(TdmGeraArquivoTxt&) {
  return QStringLiteral(
      "SELECT P.LEI AS LEI_PPA, P.DTAPROV AS DTVIGENCIA_PPA, "
      "(SELECT C.LEI FROM PARAMORC C) AS LEI_ORC, "
      "(SELECT C.DTLEI FROM PARAMORC C) AS DTVIGENCIA_LOA, "
      "(SELECT L.LEI FROM PPA_CADASTRO L WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS LEI_LDO, "
      "(SELECT L.DTAPROV FROM PPA_CADASTRO L WHERE L.TIPO_LANC = 'NV' AND L.MODULO = 'LDO') AS DTVIGENCIA_LDO "
      "FROM PPA_CADASTRO P WHERE P.TIPO_LANC = 'NV' AND P.MODULO = 'PPA' ORDER BY P.ID");
}

DescricaoArquivo descreveOrcamento() {
  DescricaoArquivo a{1, QStringLiteral("Orcamento.txt"), 67, sqlOrcamento,
                     {
                         {7, 4, fonte::exercicio()},
                         {11, 8, fonte::dataDDMMAAAA(QStringLiteral("DTVIGENCIA_LOA"))},
                         {19, 9, fonte::numeroComExercicio(QStringLiteral("LEI_ORC"))},
                         {28, 8, fonte::dataDDMMAAAA(QStringLiteral("DTVIGENCIA_LDO"))},
                         {36, 9, fonte::numeroComExercicio(QStringLiteral("LEI_LDO"))},
                         {45, 8, fonte::dataDDMMAAAA(QStringLiteral("DTVIGENCIA_PPA"))},
                         {53, 9, fonte::numeroComExercicio(QStringLiteral("LEI_PPA"))},
                     }};
  a.regras = {
      regraOrcamento(kPpaLdo, QStringLiteral("DATA DA APROVAÇÃO DO PPA INVALIDA"), kSolucaoPpa,
                     dataInvalida(QStringLiteral("DTVIGENCIA_PPA"))),
      regraOrcamento(kPpaLdo, QStringLiteral("DATA DA APROVAÇÃO DA LDO INVALIDA"), kSolucaoLdo,
                     dataInvalida(QStringLiteral("DTVIGENCIA_LDO"))),
      regraOrcamento(kPpaLdo, QStringLiteral("DATA DA APROVAÇÃO DA LOA INVALIDA"),
                     QStringLiteral("INFORME NO MODULO PPA/LDO MENU PROGRAMAS DA LDO, LEI DA LOA"),
                     dataInvalida(QStringLiteral("DTVIGENCIA_LOA"))),
      regraOrcamento(kPpaLdo, QStringLiteral("NUMERO DA LEI ORCAMENTARIA INVALIDO"), kSolucaoPpa,
                     condicao::vazio(QStringLiteral("LEI_PPA"))),
      regraOrcamento(kPpaLdo, QStringLiteral("NUMERO DA LEI LDO INVALIDO"), kSolucaoLdo,
                     condicao::vazio(QStringLiteral("LEI_LDO"))),
      regraOrcamento(QStringLiteral("ORÇAMENTO"), QStringLiteral("NUMERO DA LEI ORÇAMENTARIA INVALIDO"),
                     QStringLiteral("INFORME NO MODULO ORÇAMENTO, MENU PARÂMETROS, ITEM ORÇAMENTÁRIO, CAMPO Nº DA LEI"),
                     condicao::vazio(QStringLiteral("LEI_ORC"))),
  };
  a.quebraDeLinha = false;
  a.somentePrimeiraLinha = true;
  a.pulaArquivo = pulo::iniciaisNaoExportados(QStringLiteral("3"));
  a.semLinhas = [](const TdmGeraArquivoTxt&) {
    return Vazio{QStringLiteral("3"), regraOrcamento(kPpaLdo, QStringLiteral("CADASTRO NÃO ENCONTRADO"), kSolucaoLdo,
                                                     [](const Linha&) { return true; })};
  };
  return a;
}

// Units come from three places: the budget fichas of the run's entities, the units that
// commitments carried over from last year, and the units of what is still payable; each
// unit is sent once per court unit code of the entities that use it.
//
// Out of January only the units registered in the month are sent (FILTRA_DATA, on every
// place). The third place works out the balance of every commitment of the year through the
// unpaid-commitments procedure; in a month in which no unit was registered it can give no
// row, and is not asked.
QString sqlUnidadeOrcamentaria(TdmGeraArquivoTxt& D) {
  D.FILTRA_DATA = filtroDataInserir(D, QStringLiteral(" AND "), QStringLiteral("T.DT_INSERIR"));
  const QString colunas = QStringLiteral(
      "CAST(SUBSTRING(COALESCE(T.NOME,'') FROM 1 FOR 60) AS VARCHAR(60)) AS NOME, "
      "CAST(COALESCE(E.CODAUDESP,'0') AS INTEGER) AS CODAUDESP ");
  const QString fim = filtroEmpresa(D, QStringLiteral("D")) + D.FILTRA_DATA;
  const QString duasPrimeiras = QStringLiteral("SELECT DISTINCT T.CODLO AS UNIDADE, ") + colunas +
         QStringLiteral(
             "FROM TABUNIDADE T "
             "INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
             "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
             "WHERE (D.EXTRA = 'N') AND (T.CODLO IS NOT NULL) AND (T.CODLO <> '') ") +
         fim + QStringLiteral(" UNION SELECT DISTINCT P.CODLO_ANT AS UNIDADE, ") + colunas +
         QStringLiteral(
             "FROM DESPES P "
             "INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
             "LEFT JOIN DESDIS D ON D.FICHA = P.FICHA "
             "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
             "WHERE (NOT E.EMPRESA IS NULL) AND (P.CODLO_ANT IS NOT NULL) AND (P.CODLO_ANT <> '') ") +
         fim;
  if (!D.FILTRA_DATA.isEmpty() &&
      D.conexao()
          .select(QStringLiteral("SELECT FIRST 1 1 FROM TABUNIDADE T WHERE ") +
                  filtroDataInserir(D, QString(), QStringLiteral("T.DT_INSERIR")))
          .rows.isEmpty())
    return duasPrimeiras + ordem(3);
  return duasPrimeiras + QStringLiteral(" UNION SELECT DISTINCT P.CODLO_ANT AS UNIDADE, ") + colunas +
         QStringLiteral("FROM CALCULA_APAGAR(") + D.sDtIni +
         QStringLiteral(
             ") C "
             "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
             "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
             "LEFT JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
             "LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA "
             "WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND (P.CODLO_ANT IS NOT NULL) AND (P.CODLO_ANT <> '') ") +
         fim + ordem(3);
}

// Whether this year's unit register has the row's unit. The code is compared as the
// register's own pattern, bound rather than pasted. A code without the pattern's wildcards
// is looked up by the register's key instead of a pass over the register; the pattern
// comparison still decides there, since it alone tells codes apart by trailing blanks.
void unidadeCadastrada(Linha& l) {
  const QString unidade = l.texto(u"UNIDADE");
  bool existe = false;
  if (!unidade.isEmpty()) {
    const bool padrao = unidade.contains(u'%') || unidade.contains(u'_');
    db::Query& q = l.consulta(
        padrao ? QStringLiteral("SELECT FIRST 1 1 FROM TABUNIDADE WHERE COALESCE(CODLO,'') LIKE :UNIDADE")
               : QStringLiteral("SELECT FIRST 1 1 FROM TABUNIDADE WHERE CODLO = :UNIDADE AND CODLO LIKE :UNIDADE"));
    q.setParam(u"UNIDADE", Value(unidade));
    q.open();
    existe = !q.eof();
    q.close();
  }
  l.define(QStringLiteral("UNIDADE_CADASTRADA"), Value(existe));
}

DescricaoArquivo descreveUnidadeOrcamentaria() {
  const QString tipo = QStringLiteral("UNIDADE ORCAMENTARIA");
  DescricaoArquivo a{2, QStringLiteral("UnidadeOrcamentaria.txt"), 78, sqlUnidadeOrcamentaria,
                     {
                         {7, 10, fonte::coluna(QStringLiteral("UNIDADE")), {passo::completaZerosEsquerda(10)}},
                         {17, 50, fonte::coluna(QStringLiteral("NOME")), {passo::limpaCampoTexto()}},
                         {67, 6, fonte::coluna(QStringLiteral("CODAUDESP")), {passo::numeroSemPonto(6)}},
                     }};
  a.derivados = unidadeCadastrada;
  a.regras = {
      {2, tipo, fonte::constante(TdmGeraArquivoTxt::kVazio), QStringLiteral("CODIGO DA UNIDADE ORCAMENTARIA INVALIDO"),
       QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"),
       condicao::vazio(QStringLiteral("UNIDADE"))},
      {2, tipo, fonte::constante(TdmGeraArquivoTxt::kVazio),
       QStringLiteral("CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL"),
       QStringLiteral("ALTERE OS EMPENHOS DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE"),
       [](const Linha& l) { return !l.texto(u"UNIDADE").isEmpty() && !l.valor(u"UNIDADE_CADASTRADA").asBoolean(); }},
      {2, tipo,
       [](const Linha& l) {
         return QStringLiteral("(") + TdmGeraArquivoTxt::textoOuVazio(l.texto(u"UNIDADE")) + QStringLiteral(")");
       },
       QStringLiteral("DENOMINACAO DA UNIDADE ORCAMENTARIA INVALIDO"),
       QStringLiteral("INFORME OU CADASTRE-A NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA"),
       [](const Linha& l) {
         return !l.texto(u"UNIDADE").isEmpty() && l.valor(u"UNIDADE_CADASTRADA").asBoolean() &&
                l.texto(u"NOME").isEmpty();
       }},
  };
  return a;
}

QString sqlProgramas(TdmGeraArquivoTxt& D) {
  D.FILTRA_DATA = filtroDataInserir(D, QStringLiteral(" WHERE "), QStringLiteral("A.DT_INSERIR"));
  return QStringLiteral(
             "SELECT DISTINCT A.PROGRAMA, A.NOME, B.OBJETIVOS FROM TABPROGRAMA A "
             "LEFT JOIN PPATABPROGRAMAS B ON B.PROGRAMA = A.PROGRAMA ") +
         D.FILTRA_DATA + ordem(3);
}

// The name is cut to 69 and the objectives to 149 characters, so the last position of
// each field is always blank.
DescricaoArquivo descreveProgramas() {
  DescricaoArquivo a{3, QStringLiteral("Programas.txt"), 236, sqlProgramas,
                     {
                         {7, 4, fonte::coluna(QStringLiteral("PROGRAMA")), {passo::numeroSemPonto(4)}},
                         {11, 70, fonte::coluna(QStringLiteral("NOME")),
                          {passo::limpaCampoTexto(), passo::retiraQuebraLinha(), passo::primeiros(69)}},
                         {81, 150, fonte::colunaOu(QStringLiteral("OBJETIVOS"), QStringLiteral("NADA INFORMADO")),
                          {passo::limpaCampoTexto(), passo::limpaCampoTexto(), passo::primeiros(149)}},
                     }};
  a.regras = {
      {3, QStringLiteral("PROGRAMAS"), fonte::constante(TdmGeraArquivoTxt::kVazio),
       QStringLiteral("DENOMINACAO DO PROGRAMA INVALIDO"),
       QStringLiteral("INFORME NO MODULO PPA/LDO MENU CADASTRO, TABELA DE PROGRAMAS"), condicao::vazio(QStringLiteral("NOME"))},
  };
  return a;
}

QString sqlAcao(TdmGeraArquivoTxt& D) {
  D.FILTRA_DATA = filtroDataInserir(D, QStringLiteral(" WHERE "), QStringLiteral("TABPROJATIV.DT_INSERIR"));
  return QStringLiteral(
             "SELECT DISTINCT TABPROJATIV.PROJATIV, TABPROJATIV.NOME, "
             "CASE TABPROJATIV.TIPO WHEN '1' THEN '1' WHEN '2' THEN '2' WHEN '3' THEN '9' WHEN '4' THEN '9' "
             "ELSE '9' END AS TIPO_ACAO "
             "FROM TABPROJATIV  LEFT JOIN DESORC ON DESORC.PROJATIV = TABPROJATIV.PROJATIV ") +
         D.FILTRA_DATA + ordem(3);
}

// Line breaks are removed before the name is cleaned, so the words on either side of one
// are joined.
DescricaoArquivo descreveAcao() {
  DescricaoArquivo a{4, QStringLiteral("Acao.txt"), 89, sqlAcao,
                     {
                         {7, 6, fonte::coluna(QStringLiteral("PROJATIV")), {passo::numeroSemPonto(6)}},
                         {13, 70, fonte::coluna(QStringLiteral("NOME")),
                          {passo::retiraQuebraLinha(), passo::limpaCampoTexto()}},
                         {83, 1, fonte::coluna(QStringLiteral("TIPO_ACAO"))},
                     }};
  a.regras = {
      {4, QStringLiteral("ACAO"), fonte::textoOuVazio(QStringLiteral("PROJATIV")),
       QStringLiteral("DENOMINACAO DA ACAO INVALIDA"),
       QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTRO AUXILIARES, TABELA DA DESPESA, PROJETO"),
       condicao::vazio(QStringLiteral("NOME"))},
  };
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoOrcamento() {
  static const DescricaoArquivo a = descreveOrcamento();
  return a;
}

const DescricaoArquivo& arquivoUnidadeOrcamentaria() {
  static const DescricaoArquivo a = descreveUnidadeOrcamentaria();
  return a;
}

const DescricaoArquivo& arquivoProgramas() {
  static const DescricaoArquivo a = descreveProgramas();
  return a;
}

const DescricaoArquivo& arquivoAcao() {
  static const DescricaoArquivo a = descreveAcao();
  return a;
}

}  // namespace murav::submission
