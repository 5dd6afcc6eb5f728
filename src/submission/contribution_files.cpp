/*
 * Builds the descriptions of the two pension contribution files from one shape: a query on a
 * register table, filtered by the run's month and entities, and fixed-width fields for the regime,
 * the payroll and one sixteen-character amount per value column. Each description is built on
 * first call and kept in a function-local static.
 */
#include "submission/contribution_files.h"

#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// One record per register row of the month of the run's entities, ordered by regime and
// payroll (the entities' rows interleaved), with the regime, the payroll and the table's
// amounts in order, an amount never typed written as zero.
DescricaoArquivo descreveContribuicoes(int numero, const QString& nome, const QString& tabela,
                                       const QStringList& valores) {
  // Collects the query's amount columns, one per value, each cast to numeric(14,2) with a null
  // read as 0.
  QString colunas;
  std::vector<Campo> campos = {
      {7, 1, fonte::coluna(QStringLiteral("TPREGIME")), {passo::completaZerosDireita(1)}},
      {8, 1, fonte::coluna(QStringLiteral("TPFOLHA")), {passo::completaZerosDireita(1)}},
  };
  for (const QString& v : valores) {
    colunas += QStringLiteral(", cast(coalesce(a.%1, 0) as numeric(14,2)) as %1").arg(v);
    // Each amount starts where the previous field ends. Regime is at 7 and payroll at 8, so the
    // first amount is at 9, the second at 25, and so on.
    campos.push_back({campos.back().pos + campos.back().largura, 16, fonte::valor(v)});
  }
  const QString select = QStringLiteral(" SELECT    a.TPREGIME, a.DESCREGIME, a.TPFOLHA, a.DESCFOLHA") + colunas +
                         QStringLiteral("  FROM ") + tabela + QStringLiteral(" a  WHERE a.MES = '");
  // Record width is six characters before position 7, two for regime and payroll, sixteen per
  // amount, and six more. That gives 126 for the seven employer amounts and 94 for the insured's
  // five.
  return {numero, nome, 6 + 2 + 16 * int(valores.size()) + 6,
          [select](TdmGeraArquivoTxt& D) {
            return select + mesDoPeriodo(D) + QStringLiteral("' ") + filtroEmpresaColuna(D, QStringLiteral("a.EMPRESA")) +
                   QStringLiteral(" ORDER BY a.TPREGIME, a.TPFOLHA");
          },
          std::move(campos)};
}

}  // namespace

const DescricaoArquivo& arquivoContribuicaoPrevidenciariaPatronal() {
  static const DescricaoArquivo a = descreveContribuicoes(
      51, QStringLiteral("ContribuicaoPrevidenciariaPatronal.txt"), QStringLiteral("MURAV_CPP"),
      {QStringLiteral("VLBASECALC"), QStringLiteral("VLREMUN"), QStringLiteral("VLDEVIDO"), QStringLiteral("VLCONTAB"),
       QStringLiteral("VLBENEFICIO"), QStringLiteral("VLRECOLHIDO"), QStringLiteral("VLRECOLHIDO_MULTAS")});
  return a;
}

const DescricaoArquivo& arquivoContribuicaoPrevidenciariaSegurado() {
  static const DescricaoArquivo a = descreveContribuicoes(
      52, QStringLiteral("ContribuicaoPrevidenciariaSegurado.txt"), QStringLiteral("MURAV_CPS"),
      {QStringLiteral("VLBASECALC"), QStringLiteral("VLRETIDO"), QStringLiteral("VLCONTAB"), QStringLiteral("VLRECOPRIN"),
       QStringLiteral("VLRECOMTJUROS")});
  return a;
}

}  // namespace murav::submission
