/*
 * Holds the chooser's fixed list of rows and the decision a click makes, which the screen then
 * carries out.
 */
#include "reports/regional/regional_choice.h"

namespace murav::reports::regional {

const QList<LinhaRegional>& linhasRegionais() {
  static const QList<LinhaRegional> linhas{
      {QStringLiteral("TABELA I"), QStringLiteral("Informações Gerais"), true},
      {QStringLiteral("TABELA II"), QStringLiteral("Relatório de Empenhos"), true},
      {QStringLiteral("TABELA III"), QStringLiteral("Processo Licitatório"), true},
      {QStringLiteral("ANEXO "), QStringLiteral("Empenhos/Liquidações/Pagamentos"), true},
      {QStringLiteral("ANUAIS"), QStringLiteral("Empenhos/Liquidações/Pagamentos"), false},
      {QStringLiteral("ANUAIS II"), QStringLiteral("Relação da Receita"), false},
      {QStringLiteral("ANUAIS III"), QStringLiteral("Relação da Despesa"), false},
  };
  return linhas;
}

CliqueRegional cliqueRegional(int linha, int mes) {
  CliqueRegional c;
  // Examples: row 0 with no month gives the check mark and the message. Row 4 (annual) with no
  // month gives the mark, abre 4 and tag 99. Row -1 with no month gives only the message. With a
  // month chosen, no mark is set.
  const bool valida = linha >= 0 && linha < linhasRegionais().size();
  const bool anual = valida && !linhasRegionais()[linha].precisaMes;
  if (mes <= 0) {
    // The row is checked before the month is asked for, as the list always did.
    c.marca = valida;
    if (!anual) {
      c.mensagem = QStringLiteral("Escolha o Mês de Referência !");
      return c;
    }
  }
  if (!valida) return c;
  c.abre = linha;
  c.tag = anual ? kTagAnual : mes;
  return c;
}

}  // namespace murav::reports::regional
