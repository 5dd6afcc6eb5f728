#pragma once

#include "submission/writer_frame.h"

// The files of the people the court asks for: the political agents registered in the
// month, the expense authorisers and the managers of the budget units whose term starts or
// ends in the month, and the accountant responsible for the submission.
namespace murav::submission {

const DescricaoArquivo& arquivoAgentePolitico();
const DescricaoArquivo& arquivoOrdenador();
const DescricaoArquivo& arquivoGestor();
const DescricaoArquivo& arquivoTecnicoResponsavel();

}  // namespace murav::submission
