#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"

#include <QString>

// The entities' SAGRES unit codes (TABEMPRESA.CODAUDESP), without windows. The court names
// the submission files after the code and sends under one code every entity that shares it.
namespace murav::registers {

extern const QString kMsgNaoSalvouRelacionamento;

class EntidadesSagres {
 public:
  // Works on the accounting connection (the program's dm.Conexao), in transactions of its own.
  explicit EntidadesSagres(db::Connection& conexao);

  // EMPRESA, NOME and CODAUDESP of every entity; only the code changes. A posted row is
  // saved at once.
  db::ClientDataSet cdsEntidade;

  // Reopens the list on its first row.
  void abre();

  // Saves the current row's code. The entity's lock dates (TRAVA, TRAVADIARIO) are lifted
  // while the code is written and put back as they were, all in one transaction: a save the
  // database refuses leaves the entity, lock dates included, exactly as it was, keeps the
  // typed code for correction and tells the person why. True when saved.
  bool salva();

 private:
  db::Connection& conexao_;
  bool salvando_ = false;
};

}  // namespace murav::registers
