#pragma once

#include "submission/writer_frame.h"

// The files of the money in the bank and cash accounts: what was withheld from the month's
// payments of earlier years' commitments, the bank reconciliation items of the month, the
// accounts' opening balances and their balances at the month's end.
namespace murav::submission {

const DescricaoArquivo& arquivoRetencaoRestos();
const DescricaoArquivo& arquivoConciliacaoBancaria();
const DescricaoArquivo& arquivoSaldoInicial();
const DescricaoArquivo& arquivoSaldoMensal();

}  // namespace murav::submission
