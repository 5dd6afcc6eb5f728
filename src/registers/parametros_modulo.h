#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"

#include <QString>

// The module's own settings, without windows: the text editor that shows a generated file,
// the transferring entity and the transfer codes of the fiscal year, and the accounting
// code of the court's general cash account.
namespace murav::registers {

extern const QString kMsgParametroSalvo;

// [MURAV_2014] BLOCO_NOTAS of the located "DORV.INI": the editor's full path, "" when unset.
QString caminhoEditor();
// Writes the path as typed and says so; a file that cannot be written is told, and keeps
// what it held. True when written.
bool gravaCaminhoEditor(const QString& caminho);

// [MURAV_2014] of the year's "MURAVPARAM.INI".
struct ParametrosEnte {
  QString ente;     // ENTE_TRANS: the SAGRES code of the entity that transfers to the town hall
  QString receita;  // CAM_REC_EXTRA: extra-budget revenue code of transfers to the council
  QString despesa;  // CAM_DEP_EXTRA: extra-budget expense code of transfers to the council
  bool licitacao = false;  // LICITACAO "1": the sibling module's bid register is used
};
ParametrosEnte leParametrosEnte();
// Writes the four keys and says so; a failure is told and leaves the file as it was.
bool gravaParametrosEnte(const ParametrosEnte& p);

// The company row's VELTOCAIXA: the accounting code related to the court's cash account.
class ParametroCaixa {
 public:
  explicit ParametroCaixa(db::Connection& conexao);

  db::ClientDataSet cdsCadCli;  // the company row, in edit once opened

  void abre();
  // Saves in a transaction of its own and says so; a change the database refuses is rolled
  // back, explained by the error translator, and waits for correction.
  bool salva();

 private:
  db::Connection& conexao_;
};

}  // namespace murav::registers
