#include "submission/revenue_files.h"

#include "core/util/fixed_width.h"
#include "platform/db/dataset/client_dataset.h"
#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

const QString kUm = QStringLiteral("1");
const QString kDois = QStringLiteral("2");

// Which way the money went: "1" in (a receipt, a payment made), "2" back (a month whose
// reversals outweigh what came in, a payment given back). A sum of zero counts as back.
QString sentido(const Decimal& valor) { return valor.isZero() || valor.isNegative() ? kDois : kUm; }

Fonte sentidoDe(const QString& coluna) {
  return [coluna](const Linha& l) { return sentido(l.valor(coluna).asDecimal()); };
}

// ---- Budget revenue --------------------------------------------------------------------

// The court unit of the revenue ficha's entity, and the ficha's resource link, which a
// ficha must have to be sent.
const QString kUnidadeEVinculo = QStringLiteral(
    "INNER JOIN TABEMPRESA E ON E.EMPRESA = R.EMPRESA "
    "INNER JOIN VINCODIGO V ON V.VINGRUPO = R.VINGRUPO AND V.VINCODIGO = R.VINCODIGO ");

// What came in during the month per revenue code, court unit and source, leaving out the
// deduction fichas (9510) themselves; then the month's deductions of revenue, per deducted
// code with "9" for its first digit, court unit and source.
// A ficha's code and its month are those the accounting product's revenue-level procedure
// gives: it is the family's definition of a revenue level and of what came in, and a
// customer's may differ from a plain sum of the receipts.
QString sqlReceitaOrcamentaria(TdmGeraArquivoTxt& D) {
  const QString empresas = filtroEmpresa(D, QStringLiteral("E"));
  return QStringLiteral("SELECT A.N7 AS CODRE, E.CODAUDESP, R.FONRO AS VINCODIGO_TCE, SUM(A.MES) AS VAREC "
                        "FROM RECEITA_NIVEL(") +
         D.sDtIni + QStringLiteral(",") + D.sDtFim +
         QStringLiteral(") A "
                        "INNER JOIN RECDIS R ON R.FICHA = A.FICHA ") +
         kUnidadeEVinculo +
         QStringLiteral(
             "WHERE (R.EXTRA = 'N') AND (A.MES <> 0)  AND (SUBSTRING(R.CODRE FROM 1 FOR 4) <> '9510')  "
             "AND (NOT A.N7 IS NULL) ") +
         empresas +
         QStringLiteral(
             " GROUP BY A.N7, E.CODAUDESP, R.FONRO "
             "UNION "
             "SELECT CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)) AS CODRE, E.CODAUDESP, "
             "R.FONRO AS VINCODIGO_TCE, SUM(A.VAREC) AS VAREC "
             "FROM RECEIT A "
             "INNER JOIN RECORC_DEDUCOES D ON D.FICHA = A.FICHADEDUZ "
             "INNER JOIN RECDIS R ON R.FICHA = D.FICHA "
             "INNER JOIN RECTAB T ON T.CODRE = D.CODRE ") +
         kUnidadeEVinculo +
         QStringLiteral(
             "WHERE (R.EXTRA = 'N') AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S') "
             "AND ") +
         periodo(D, QStringLiteral("A.DTLAN")) + QStringLiteral(" ") + empresas +
         QStringLiteral(" GROUP BY CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 12) AS VARCHAR(15)), E.CODAUDESP, R.FONRO") +
         ordem(4);
}

// A deduction of revenue (its code begins with 97 or 95) reduces the revenue by its nature:
// the court takes its amount as a deduction whatever its sign, so it is always sent "1".
Fonte sentidoDaReceita() {
  return [](const Linha& l) {
    const QString codigo = l.texto(u"CODRE");
    if (codigo.startsWith(u"97") || codigo.startsWith(u"95")) return kUm;
    return sentido(l.valor(u"VAREC").asDecimal());
  };
}

DescricaoArquivo descreveReceitaOrcamentaria() {
  return {21, QStringLiteral("ReceitaOrcamentaria.txt"), 52, sqlReceitaOrcamentaria,
          {
              // The code's digits, filled with zeros on the right: 1112.02.0.1.00 is
              // 11120201000; a longer code keeps its first eleven.
              {7, 11, fonte::coluna(QStringLiteral("CODRE")), {passo::soNumeros(), passo::completaZerosDireita(11)}},
              {18, 1, sentidoDaReceita()},
              {19, 16, fonte::valor(QStringLiteral("VAREC"))},
              {35, 6, fonte::coluna(QStringLiteral("CODAUDESP")), {passo::numeroSemPonto(6)}},
              {41, 6, fonte::fonteDorv(QStringLiteral("VINCODIGO_TCE"))},
          }};
}

// ---- Extra-budget receipts and payments ------------------------------------------------

// The month's movements of the extra-budget fichas sent to the court, summed per court code
// and court unit; a ficha whose extra-budget account is missing is not sent, and movements
// that cancel each other out send nothing.
QString sqlExtra(TdmGeraArquivoTxt& D, const QString& valor, const QString& tabelas, const QString& data) {
  return QStringLiteral("SELECT DISTINCT B.COD_TCE, E.CODAUDESP, SUM(A.") + valor + QStringLiteral(") AS ") + valor +
         QStringLiteral(" FROM ") + tabelas +
         QStringLiteral(
             " INNER JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA "
             "INNER JOIN EXTRA X ON X.EXTRA = B.FICHA_EXTRA AND X.EMPRESA = B.EMPRESA "
             "WHERE (B.EXTRA = 'S') AND (B.EXP_TCE = 'S') AND ") +
         periodo(D, data) + QStringLiteral(" ") + filtroEmpresa(D, QStringLiteral("B")) +
         QStringLiteral("  GROUP BY 1,2  HAVING SUM(A.") + valor + QStringLiteral(") <> 0") + ordem(3);
}

// The receipts' record writes the court code as a number of eight digits; the payments'
// writes it as it is stored.
DescricaoArquivo descreveExtra(int numero, const QString& nome, const QString& valor, Campo codigo,
                               std::function<QString(TdmGeraArquivoTxt&)> sql) {
  return {numero, nome, 43, std::move(sql),
          {
              {7, 1, sentidoDe(valor)},
              {8, 16, fonte::valor(valor)},
              {24, 6, fonte::coluna(QStringLiteral("CODAUDESP")), {passo::numeroSemPonto(6)}},
              std::move(codigo),
          }};
}

DescricaoArquivo descreveReceitaExtra() {
  return descreveExtra(22, QStringLiteral("ReceitaExtra.txt"), QStringLiteral("VAREC"),
                       {30, 8, fonte::coluna(QStringLiteral("COD_TCE")), {passo::numeroSemPonto(8)}},
                       [](TdmGeraArquivoTxt& D) {
                         return sqlExtra(D, QStringLiteral("VAREC"),
                                         QStringLiteral("RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA"),
                                         QStringLiteral("A.DTLAN"));
                       });
}

// A payment under a court code the court's table of extra-budget expense codes does not
// have is sent all the same, and logged; the run loads that table with the other court
// tables before any file is written.
DescricaoArquivo descreveDespesaExtra() {
  DescricaoArquivo a = descreveExtra(23, QStringLiteral("DespesaExtra.txt"), QStringLiteral("VAPAG"),
                                     {30, 8, fonte::coluna(QStringLiteral("COD_TCE"))}, [](TdmGeraArquivoTxt& D) {
                                       return sqlExtra(D, QStringLiteral("VAPAG"),
                                                       QStringLiteral("VIEWVAPAG A INNER JOIN DESDIS B ON B.FICHA = A.FICHA"),
                                                       QStringLiteral("A.DTPAG"));
                                     });
  // Its error rows carry SEQ 24, not the file's own 23, as the error log has always numbered them.
  a.regras = {
      {24, QStringLiteral("DESPESA EXTRA"),
       [](const Linha& l) { return QStringLiteral("CÓDIGO TCE: ") + l.texto(u"COD_TCE"); },
       QStringLiteral("CÓDIGO TCE INVÁLIDO"),
       QStringLiteral("INFORME NO MODULO [MURAV] MENU \"Relacionamentos SAGRES\" > \"Relacionamento das Despesas "
                      "Extra\", ALTERE E CORRIJA O CÓDIGO TCE"),
       [](const Linha& l) {
         return l.D.cdsXML_DESDIS.lookup(u"CODIGO", {Value(SoNumeros(l.texto(u"COD_TCE")))}, u"CODIGO").isNull();
       }},
  };
  return a;
}

}  // namespace

const DescricaoArquivo& arquivoReceitaOrcamentaria() {
  static const DescricaoArquivo a = descreveReceitaOrcamentaria();
  return a;
}

const DescricaoArquivo& arquivoReceitaExtra() {
  static const DescricaoArquivo a = descreveReceitaExtra();
  return a;
}

const DescricaoArquivo& arquivoDespesaExtra() {
  static const DescricaoArquivo a = descreveDespesaExtra();
  return a;
}

}  // namespace murav::submission
