#pragma once

#include "submission/writer_frame.h"

// The month's budget revenue per revenue code, court unit and resource source, with the
// deductions of revenue; and the month's extra-budget receipts and payments per court code
// and court unit. Their records carry no date: each amount is written without its sign,
// and a one-character flag beside it tells the direction.
namespace murav::submission {

const DescricaoArquivo& arquivoReceitaOrcamentaria();
const DescricaoArquivo& arquivoReceitaExtra();
const DescricaoArquivo& arquivoDespesaExtra();

}  // namespace murav::submission
