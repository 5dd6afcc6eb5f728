#pragma once

#include "submission/writer_frame.h"

// The files of the month's reversals (of payments and liquidations of the year's budget
// commitments, of payments of earlier years' commitments) and of the liquidations of
// earlier years' commitments and their reversals.
namespace murav::submission {

const DescricaoArquivo& arquivoPagamentoEstorno();
const DescricaoArquivo& arquivoLiquidacaoEstorno();
const DescricaoArquivo& arquivoPagamentoRestoEstorno();
const DescricaoArquivo& arquivoLiquidacaoRestos();
const DescricaoArquivo& arquivoLiquidacaoRestosEstorno();

}  // namespace murav::submission
