#pragma once

#include "submission/writer_frame.h"

// The execution of the commitments: this year's liquidations, their payments (by the bank and
// cash accounts and by compensation), the items of those payments and the withholdings; and
// the month's payments of commitments carried from earlier years, with their items.
namespace murav::submission {

const DescricaoArquivo& arquivoLiquidacao();
const DescricaoArquivo& arquivoPagamentos();
const DescricaoArquivo& arquivoItemPagamento();
const DescricaoArquivo& arquivoRetencao();
const DescricaoArquivo& arquivoPagamentosRestos();
// Also leaves every row of its query in cdsValida (open, in the query's order, empty in a
// month without payments) for the withholdings on those payments, written after it.
const DescricaoArquivo& arquivoItemPagamentosRestos();

}  // namespace murav::submission
