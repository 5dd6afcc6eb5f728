#include "submission/budget_update_files.h"

#include "submission/appropriation_files.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// ---- The revenue forecast -------------------------------------------------------------

// The initial forecast of every revenue code per court unit, leaving out the deduction
// fichas ("9510") and the codes forecast at zero; code 2418.05.1.1.0 is sent as
// 2418.05.1.0.0. January adds, per deducted code (its first digit made "9") and court unit,
// the sum of the deductions that reduce it.
// The code and the initial forecast are those the accounting product's revenue-level
// procedure gives each ficha: it is the family's definition of a revenue level, and a
// customer's may differ from the register's own columns.
QString sqlPrevisaoReceita(TdmGeraArquivoTxt& D) {
  const QString empresas = filtroEmpresa(D, QStringLiteral("E"));
  QString sql =
      QStringLiteral(
          "SELECT DISTINCT  CASE WHEN (SUBSTRING(COALESCE(A.N7,'') FROM 1 FOR 13) = '2418.05.1.1.0') THEN "
          "'2418.05.1.0.0'   ELSE SUBSTRING(COALESCE(A.N7,'') FROM 1 FOR 13) END AS CODRE,  E.CODAUDESP, "
          "SUM(COALESCE(A.ORCADA_INICIAL, 0)) AS TOTOR FROM RECEITA_NIVEL(") +
      D.sDtIni + QStringLiteral(",") + D.sDtFim +
      QStringLiteral(
          ") A "
          "   INNER JOIN RECDIS R ON R.FICHA = A.FICHA "
          "   INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
          "WHERE "
          "     (COALESCE(A.N7,'') <> '') ") +
      empresas +
      QStringLiteral(
          " AND (COALESCE(A.ORCADA_INICIAL, 0) <> 0) "
          " AND (SUBSTRING(R.CODRE FROM 1 FOR 4) <> '9510') "
          "GROUP BY 1,2 ");
  if (emJaneiro(D))
    sql += QStringLiteral(
               "UNION "
               "SELECT CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)) AS CODRE,  E.CODAUDESP, "
               "SUM(COALESCE(D.VALOR, 0)) AS TOTOR "
               "FROM  RECORC_DEDUCOES D "
               "   INNER JOIN RECDIS R ON R.FICHA  = D.FICHA "
               "   INNER JOIN RECTAB T ON T.CODRE  = D.CODRE "
               "   INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
               "WHERE "
               "    (R.EXTRA = 'N') "
               "AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') "
               "AND (T.VALIDO = 'S') ") +
           empresas +
           QStringLiteral("GROUP BY CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)), E.CODAUDESP");
  return sql + ordem(3);
}

// An initial file: with "Não Exportar Arquivos Iniciais" it stays empty, and its outcome
// stays "1", not "3" as for the other initial files.
DescricaoArquivo descrevePrevisaoReceita() {
  DescricaoArquivo a{11, QStringLiteral("PrevisaoReceita.txt"), 49, sqlPrevisaoReceita,
                     {
                         {7, 4, fonte::exercicio()},
                         {11, 11, fonte::coluna(QStringLiteral("CODRE")),
                          {passo::soNumeros(), passo::completaZerosDireita(11)}},
                         {22, 16, fonte::valor(QStringLiteral("TOTOR"))},
                         {38, 6, fonte::coluna(QStringLiteral("CODAUDESP")), {passo::numeroSemPonto(6)}},
                     }};
  a.pulaArquivo = pulo::iniciaisNaoExportados(QStringLiteral("1"));
  return a;
}

// ---- The budget updates ---------------------------------------------------------------

// The updates of the month summed per ficha group, decree and kind of update (IE), with the
// initial appropriation of the group (DOTAC), which tells a new credit from a change of an
// existing one.
QString sqlAtualizacaoOrcamentaria(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DISTINCT C.CODLO as UNIDADE, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CREDITO, "
             "B.DECRETO, '1' AS TIPO_DECRETO, B.IE, C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, "
             "C.FONRO AS VINCODIGO_TCE, "
             "CASE WHEN A.TIPO = '1' THEN '1' WHEN A.TIPO = '2' THEN '2' WHEN A.TIPO IN ('3','4') THEN '9' END "
             "AS TIPO_ACAO, "
             "SUM(COALESCE(B.VALOR,0)) AS VALOR, SUM(COALESCE(C.DOTAC,0)) AS DOTAC "
             "FROM DESDIS C "
             "INNER JOIN DESALD B ON B.FICHA = C.FICHA "
             "INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO "
             "INNER JOIN TABPROJATIV A ON A.PROJATIV = C.PROJATIV "
             "WHERE ") +
         periodo(D, QStringLiteral("B.DTLAN")) + QStringLiteral(" ") + filtroEmpresa(D, QStringLiteral("C")) +
         QStringLiteral(
             " GROUP BY C.CODLO, C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, C.PROJATIV, C.CREDITO, B.DECRETO, B.IE, "
             "C.CATEGORIA, C.GRUPO, C.MODALIDADE, C.ELEMENTO, C.FONRO, A.TIPO "
             "HAVING (SUM(B.VALOR) <> 0)") +
         ordem(17);
}

// The court's code for the kind of an update, from the accounting product's kind (IE), whether
// the ficha group had an initial appropriation and the sign of the update. A kind the court
// has no code for gives none (written "00"), whatever the row before it was.
QString tipoAtualizacao(const QString& ie, bool comDotacao, const Decimal& valor) {
  const bool positivo = !valor.isZero() && !valor.isNegative();
  if (ie == u"1") return positivo ? (comDotacao ? QStringLiteral("4") : QStringLiteral("8")) : QStringLiteral("11");
  if (ie == u"2") return comDotacao ? QStringLiteral("3") : QStringLiteral("9");
  if (ie == u"3") return comDotacao ? QStringLiteral("2") : QStringLiteral("7");
  if (ie == u"4") return comDotacao ? QStringLiteral("1") : QStringLiteral("6");
  if (ie == u"5") return QStringLiteral("2");
  if (ie == u"8" || ie == u"9") {
    if (positivo) return QStringLiteral("13");
    if (valor.isNegative()) return QStringLiteral("12");
  }
  return {};
}

// The kind of update; the element as the court reads it ("99" for none) and whether the
// court's element table has it.
void derivaAtualizacao(Linha& l) {
  l.define(QStringLiteral("TIPO_ATUALIZACAO"),
           Value(tipoAtualizacao(l.texto(u"IE"), !l.valor(u"DOTAC").asDecimal().isZero(), l.valor(u"VALOR").asDecimal())));
  dotacao::elemento(l);
}

// The errors carry the appropriation file's SEQ and TIPO: an appropriation already reported
// there is not reported again.
DescricaoArquivo descreveAtualizacaoOrcamentaria() {
  DescricaoArquivo a{12, QStringLiteral("AtualizacaoOrcamentaria.txt"), 88, sqlAtualizacaoOrcamentaria,
                     dotacao::camposDaFicha({
                         {49, 1, fonte::coluna(QStringLiteral("TIPO_DECRETO")), {passo::numeroSemPonto(1)}},
                         {50, 9, fonte::numeroComExercicio(QStringLiteral("DECRETO"))},
                         {59, 2, fonte::coluna(QStringLiteral("TIPO_ATUALIZACAO")), {passo::numeroSemPonto(2)}},
                         // The nature as a number: a blank category is written "0".
                         {61, 1, fonte::coluna(QStringLiteral("CATEGORIA")), {passo::numeroSemPonto(1)}},
                         {62, 1, fonte::coluna(QStringLiteral("GRUPO")), {passo::numeroSemPonto(1)}},
                         {63, 2, fonte::coluna(QStringLiteral("MODALIDADE")), {passo::numeroSemPonto(2)}},
                         {65, 2, fonte::coluna(QStringLiteral("ELEMENTO_TCE")), {passo::numeroSemPonto(2)}},
                         {67, 16, fonte::valor(QStringLiteral("VALOR"))},
                     })};
  a.derivados = derivaAtualizacao;
  a.regras = {
      dotacao::elementoInvalido(),
      dotacao::regra(QStringLiteral("FONTE DE RECURSO DE DESPESA INVÁLIDO"),
                     [](const Linha& l) { return l.texto(u"VINCODIGO_TCE").trimmed().isEmpty(); }),
  };
  return a;
}

// ---- The decrees ----------------------------------------------------------------------

// A decree without a law of its own is authorised by the budget law.
QString sqlNormaAtualizacao(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DECRETO, '1' AS TIPO_DECRETO, COALESCE(LEI, (SELECT FIRST 1 PARAMORC.LEI FROM PARAMORC)) AS LEI, "
             "DTLAN FROM CADDECRETO WHERE ") +
         periodo(D, QStringLiteral("DTLAN")) + QStringLiteral(" ORDER BY DECRETO");
}

DescricaoArquivo descreveNormaAtualizacao() {
  DescricaoArquivo a{13, QStringLiteral("NormaAtualizacao.txt"), 43, sqlNormaAtualizacao,
                     {
                         {7, 4, fonte::exercicio()},
                         {11, 9, fonte::numeroComExercicio(QStringLiteral("DECRETO"))},
                         {20, 9, fonte::numeroComExercicio(QStringLiteral("LEI"))},
                         {29, 8, fonte::dataDDMMAAAA(QStringLiteral("DTLAN"))},
                         {37, 1, fonte::coluna(QStringLiteral("TIPO_DECRETO")), {passo::numeroSemPonto(1)}},
                     }};
  a.regras = {
      {13, QStringLiteral("DECRETOS"), fonte::textoOuVazio(QStringLiteral("DECRETO")),
       QStringLiteral("NUMERO DA LEI INVALIDO"),
       QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA, 6-MONUTENCAO DE DOTACAO, 1-SUPLEMENTACAO"),
       condicao::vazio(QStringLiteral("LEI"))},
  };
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoPrevisaoReceita() {
  static const DescricaoArquivo a = descrevePrevisaoReceita();
  return a;
}

const DescricaoArquivo& arquivoAtualizacaoOrcamentaria() {
  static const DescricaoArquivo a = descreveAtualizacaoOrcamentaria();
  return a;
}

const DescricaoArquivo& arquivoNormaAtualizacao() {
  static const DescricaoArquivo a = descreveNormaAtualizacao();
  return a;
}

}  // namespace murav::submission
