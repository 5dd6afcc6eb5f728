#pragma once

#include "submission/writer_frame.h"

// The files of the changes made to the budget during the year: the decrees of the month and
// the laws that authorise them.
namespace murav::submission {

const DescricaoArquivo& arquivoNormaAtualizacao();

}  // namespace murav::submission
