#pragma once

#include "submission/writer_frame.h"

// The suppliers the month's accounting refers to. The court receives each supplier once a
// year: the table SAGRES_FORNECEDOR (the supplier snapshot) keeps every supplier sent, once,
// under the month ("MM.YYYY") of the run that first found it, and the file of a month holds
// exactly the snapshot's rows of that month.
namespace murav::submission {

const DescricaoArquivo& arquivoFornecedores();

}  // namespace murav::submission
