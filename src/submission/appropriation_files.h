#pragma once

#include "submission/writer_frame.h"

// The files of the budget's appropriations and of the entity's accounts: the initial
// appropriation of each classification, the court's chart of accounts (a file no run
// writes), the bank accounts, and how the entity's revenue codes relate to the court's.
namespace murav::submission {

const DescricaoArquivo& arquivoDotacao();
const DescricaoArquivo& arquivoElencoContas();
const DescricaoArquivo& arquivoCadastroContas();
const DescricaoArquivo& arquivoRelacionamentoReceitaOrcamentaria();

}  // namespace murav::submission
