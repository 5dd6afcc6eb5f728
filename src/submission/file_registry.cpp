/*
 * Lists the submission's files as records. Each record pairs a number, a file name, a status label
 * and whether errors are logged, with either a description for the shared writer or a writer of
 * its own. escreveArquivoSagres takes one record, sends it down the matching path, then reads the
 * outcome from the member the record names. Both lists are built once in function-local statics.
 * Numbers are not contiguous: 6 and 45 to 50 sit in the second list, and 9 and 10 appear in
 * neither.
 */
#include "submission/file_registry.h"

#include "platform/value/errors.h"
#include "submission/appropriation_files.h"
#include "submission/bank_files.h"
#include "submission/budget_files.h"
#include "submission/budget_update_files.h"
#include "submission/commitment_files.h"
#include "submission/contribution_files.h"
#include "submission/payment_files.h"
#include "submission/outside_run_files.h"
#include "submission/people_files.h"
#include "submission/revenue_files.h"
#include "submission/reversal_files.h"
#include "submission/supplier_files.h"
#include "submission/transfer_files.h"

namespace murav::submission {

const QList<ArquivoSagres>& arquivosSagres() {
  // The fourth member decides whether the writer gets the run's error log. For example,
  // Empenhos.txt (14) gets it and EmpenhoEstorno.txt (15) does not. Labels are shown as written,
  // some with a trailing space, as "14. EMPENHOS ".
  static const QList<ArquivoSagres> arquivos = {
      {1, QStringLiteral("Orcamento.txt"), QStringLiteral("1. ORCAMENTO"), true, arquivoOrcamento},
      {2, QStringLiteral("UnidadeOrcamentaria.txt"), QStringLiteral("2. UNIDADE ORCAMENTARIA"), true, arquivoUnidadeOrcamentaria},
      {3, QStringLiteral("Programas.txt"), QStringLiteral("3. PROGRAMAS"), true, arquivoProgramas},
      {4, QStringLiteral("Acao.txt"), QStringLiteral("4. AÇÃO"), true, arquivoAcao},
      {5, QStringLiteral("Dotacao.txt"), QStringLiteral("5. DOTAÇÃO"), true, arquivoDotacao},
      {7, QStringLiteral("CadastroContas.txt"), QStringLiteral("7. CADASTRO DE CONTA BANCÁRIA"), true, arquivoCadastroContas},
      {8, QStringLiteral("RelacionamentoReceitaOrcamentaria.txt"), QStringLiteral("8. RELACIONAMENTO RECEITA ORÇAMENTÁRIA"), false,
       arquivoRelacionamentoReceitaOrcamentaria},
      {11, QStringLiteral("PrevisaoReceita.txt"), QStringLiteral("11. RECEITA PREVISTA "), false, arquivoPrevisaoReceita},
      {12, QStringLiteral("AtualizacaoOrcamentaria.txt"), QStringLiteral("12. ATUALIZACAO ORCAMENTARIA "), true, arquivoAtualizacaoOrcamentaria},
      {13, QStringLiteral("NormaAtualizacao.txt"), QStringLiteral("13. NORMA ATUALIZAÇÃO "), true, arquivoNormaAtualizacao},
      {14, QStringLiteral("Empenhos.txt"), QStringLiteral("14. EMPENHOS "), true, arquivoEmpenhos},
      {15, QStringLiteral("EmpenhoEstorno.txt"), QStringLiteral("15. EMPENHO ESTORNO "), false, arquivoEmpenhoEstorno},
      {16, QStringLiteral("EmpenhoReforco.txt"), QStringLiteral("16. EMPENHO REFORÇO"), false, arquivoEmpenhoReforco},
      {17, QStringLiteral("Liquidacao.txt"), QStringLiteral("17. LIQUIDACAO "), false, arquivoLiquidacao},
      {18, QStringLiteral("Pagamentos.txt"), QStringLiteral("18. PAGAMENTOS "), false, arquivoPagamentos},
      {19, QStringLiteral("ItemPagamento.txt"), QStringLiteral("19. ITENS DOS PAGAMENTOS "), false, arquivoItemPagamento},
      {20, QStringLiteral("Retencao.txt"), QStringLiteral("20. RETENCAO "), false, arquivoRetencao},
      {21, QStringLiteral("ReceitaOrcamentaria.txt"), QStringLiteral("21. RECEITAORCAMENTARIA"), false, arquivoReceitaOrcamentaria},
      {22, QStringLiteral("ReceitaExtra.txt"), QStringLiteral("22. RECEITAEXTRA"), false, arquivoReceitaExtra},
      {23, QStringLiteral("DespesaExtra.txt"), QStringLiteral("23. DESPESAEXTRA"), true, arquivoDespesaExtra},
      {24, QStringLiteral("RestosInscritos.txt"), QStringLiteral("24. RESTOSINSCRITOS"), true, arquivoRestosInscritos},
      {25, QStringLiteral("EstornoRestos.txt"), QStringLiteral("25. ESTORNO DE RESTOS"), false, arquivoEstornoRestos},
      {26, QStringLiteral("PagamentosRestos.txt"), QStringLiteral("26. PAGAMENTOSRESTOS"), true, arquivoPagamentosRestos},
      {27, QStringLiteral("ItemPagamentosRestos.txt"), QStringLiteral("27. ITEM PAGAMENTOS RESTOS"), true,
       arquivoItemPagamentosRestos},
      {28, QStringLiteral("RetencaoRestos.txt"), QStringLiteral("28. RETENCAORESTOS"), false, arquivoRetencaoRestos},
      {29, QStringLiteral("ConciliacaoBancaria.txt"), QStringLiteral("29. CONCILIACAOBANCARIA"), false, arquivoConciliacaoBancaria},
      {30, QStringLiteral("SaldoInicial.txt"), QStringLiteral("30. SALDOINICIAL"), false, arquivoSaldoInicial},
      {31, QStringLiteral("SaldoMensal.txt"), QStringLiteral("31. SALDOMENSAL"), false, arquivoSaldoMensal},
      {32, QStringLiteral("Fornecedores.txt"), QStringLiteral("32. FORNECEDORES"), true, arquivoFornecedores},
      {33, QStringLiteral("PagamentoEstorno.txt"), QStringLiteral("33. PAGAMENTO ESTORNO"), false, arquivoPagamentoEstorno},
      {34, QStringLiteral("LiquidacaoEstorno.txt"), QStringLiteral("34. LIQUIDACAO ESTORNO"), false, arquivoLiquidacaoEstorno},
      {35, QStringLiteral("PagamentoRestoEstorno.txt"), QStringLiteral("35. PAGAMENTOS RESTO ESTORNO"), true,
       arquivoPagamentoRestoEstorno},
      {36, QStringLiteral("AgentePolitico.txt"), QStringLiteral("36. AGENTE POLITICO"), true, arquivoAgentePolitico},
      {37, QStringLiteral("Ordenador.txt"), QStringLiteral("37. ORDENADOR"), false, arquivoOrdenador},
      {38, QStringLiteral("Gestor.txt"), QStringLiteral("38. GESTOR"), false, arquivoGestor},
      {39, QStringLiteral("TecnicoResponsavel.txt"), QStringLiteral("39. TÉCNICO RESPONSÁVEL"), true, arquivoTecnicoResponsavel},
      {40, QStringLiteral("TransferenciaRecebida.txt"), QStringLiteral("40. TRANSFERENCIAS RECEBIDAS"), false, arquivoTransferenciaRecebida},
      {41, QStringLiteral("TransferenciaConcedida.txt"), QStringLiteral("41. TRANSFERENCIAS CONCEDIDAS"), false, arquivoTransferenciaConcedida},
      {42, QStringLiteral("RelacionamentoFonteRecurso.txt"), QStringLiteral("42. RELACIONAMENTO DAS FONTES DE RECURSO"), true, arquivoRelacionamentoFonteRecurso},
      {43, QStringLiteral("LiquidacaoRestos.txt"), QStringLiteral("43. LIQUIDACAO DE RESTOS "), false, arquivoLiquidacaoRestos},
      {44, QStringLiteral("LiquidacaoRestosEstorno.txt"), QStringLiteral("44. LIQUIDACAO ESTORNO"), false,
       arquivoLiquidacaoRestosEstorno},
      {51, QStringLiteral("ContribuicaoPrevidenciariaPatronal.txt"), QStringLiteral("51. CONTRIBUIÇÃO PREVIDÊNCIARIA PATRONAL"), false,
       arquivoContribuicaoPrevidenciariaPatronal},
      {52, QStringLiteral("ContribuicaoPrevidenciariaSegurado.txt"), QStringLiteral("52. CONTRIBUIÇÃO PREVIDÊNCIARIA SEGURADO"), false,
       arquivoContribuicaoPrevidenciariaSegurado},
  };
  return arquivos;
}

const QList<ArquivoSagres>& arquivosForaDaExecucao() {
  // These records have empty labels. Only 46 uses a writer of its own, with a null description and
  // escreveSaldosContasCorrentesDoMotor. Only 45 has its errors logged.
  static const QList<ArquivoSagres> arquivos = {
      {6, QStringLiteral("ElencoContas.txt"), QString(), false, arquivoElencoContas},
      // The balance and debt files take the numbers the run's labels leave free (45 to 50);
      // the account balances' error is logged under 45.
      {45, QStringLiteral("SaldosContasContabeis.txt"), QString(), true, arquivoSaldosContasContabeis},
      {46, QStringLiteral("SaldosContasCorrentes.txt"), QString(), false, nullptr, escreveSaldosContasCorrentesDoMotor},
      {47, QStringLiteral("RemuneracaoAgentesEletivos.txt"), QString(), false, arquivoRemuneracaoAgentesEletivos},
      {48, QStringLiteral("ContribuicaoPrevidenciaria.txt"), QString(), false, arquivoContribuicaoPrevidenciaria},
      {49, QStringLiteral("DividaFundada.txt"), QString(), false, arquivoDividaFundada},
      {50, QStringLiteral("DividaFundadaOutraOperacao.txt"), QString(), false, arquivoDividaFundadaOutraOperacao},
  };
  return arquivos;
}

QString escreveArquivoSagres(TdmGeraArquivoTxt& D, const ArquivoSagres& arquivo, LogErros& cdsXML_Erros,
                             const std::function<void(const QString&)>& rotulo) {
  // The log is handed over only when the record asks for it; otherwise the writer receives a null
  // log.
  LogErros* log = arquivo.log ? &cdsXML_Erros : nullptr;
  // A description takes precedence: a record holding both is written through the frame's
  // escreveArquivo.
  if (arquivo.descricao) {
    D.escreveArquivo(arquivo.descricao(), log, rotulo);
  } else if (arquivo.escritor) {
    // The writer of its own receives the same log and label callback that the description path
    // receives.
    executaEscritor(D, arquivo.nome, arquivo.escritor, ArgumentosEscritor{log, rotulo});
  } else {
    // Reached only by a record for which gerado() is false; it raises an Error naming the file.
    throw Error(QStringLiteral("O arquivo %1 não é gerado por esta versão").arg(arquivo.nome));
  }
  // status() picks the member that holds the outcome. That is the description's own status member,
  // or statusEscritor, which is STATUS_TXT unless the record sets another. Its value on D after
  // the write is returned. For Empenhos.txt it is the member named by arquivoEmpenhos().status.
  return D.*arquivo.status();
}

}  // namespace murav::submission
