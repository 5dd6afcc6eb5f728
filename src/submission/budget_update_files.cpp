#include "submission/budget_update_files.h"

#include "submission/gera_arquivo_txt.h"

namespace murav::submission {

namespace {

// A decree without a law of its own is authorised by the budget law.
QString sqlNormaAtualizacao(TdmGeraArquivoTxt& D) {
  return QStringLiteral(
             "SELECT DECRETO, '1' AS TIPO_DECRETO, COALESCE(LEI, (SELECT FIRST 1 PARAMORC.LEI FROM PARAMORC)) AS LEI, "
             "DTLAN FROM CADDECRETO WHERE ") +
         periodo(D, QStringLiteral("DTLAN"));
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

const DescricaoArquivo& arquivoNormaAtualizacao() {
  static const DescricaoArquivo a = descreveNormaAtualizacao();
  return a;
}

}  // namespace murav::submission
