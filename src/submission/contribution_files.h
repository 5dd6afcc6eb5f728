#pragma once

#include "submission/writer_frame.h"

// The files of the month's pension contributions, as the contribution register holds them:
// the employer's and the insured's.
namespace murav::submission {

const DescricaoArquivo& arquivoContribuicaoPrevidenciariaPatronal();
const DescricaoArquivo& arquivoContribuicaoPrevidenciariaSegurado();

}  // namespace murav::submission
