#pragma once

#include "submission/writer_frame.h"

// The files of the money passed between entities of different court units (received and
// made by the run's court unit) and the list of the resource sources with the codes the
// submission uses for them.
namespace murav::submission {

const DescricaoArquivo& arquivoTransferenciaRecebida();
const DescricaoArquivo& arquivoTransferenciaConcedida();
const DescricaoArquivo& arquivoRelacionamentoFonteRecurso();

}  // namespace murav::submission
