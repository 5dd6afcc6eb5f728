#pragma once

#include "submission/writer_frame.h"

// The revenue forecast and the changes made to the budget during the year: the initial
// forecast per revenue code (with January's deductions), the budget updates of the month
// and the decrees of the month with the laws that authorise them.
namespace murav::submission {

const DescricaoArquivo& arquivoPrevisaoReceita();
const DescricaoArquivo& arquivoAtualizacaoOrcamentaria();
const DescricaoArquivo& arquivoNormaAtualizacao();

}  // namespace murav::submission
