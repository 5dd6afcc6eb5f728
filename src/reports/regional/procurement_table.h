#pragma once

#include "platform/db/dataset/client_dataset.h"
#include "reports/regional/regional_tables.h"

#include <memory>

// Regional table III: the entity's procurement processes, kept by hand in a work file of
// the fiscal year's data folder and printed as they stand on the screen.
namespace murav::reports::regional {

// "MURAVLICITPROCESSO.XML" in the fiscal year's data folder.
QString arquivoDeProcessos();

// The list of processes: the six fields of the work file, in the screen's order (by process
// number as text). The file has no key: rows may repeat or be empty.
class ListaDeProcessos {
 public:
  ListaDeProcessos();

  // Loads the file at `caminho`; when there is none, creates the empty list and saves it at
  // once. A file that cannot be read (damaged, or without the six fields) throws
  // murav::Error naming it.
  void abre(const QString& caminho);
  // Saves the whole list over the file, or nothing: a failure throws murav::Error and
  // leaves the file as it was. A row being edited is posted first; an added row left
  // untouched is dropped.
  void salva();
  // The rows as the screen shows them, a row being edited included.
  DataPacket linhas();

  const QString& caminho() const { return caminho_; }

  // Adds an empty row (the grid's Down on its last row), unless one added before is still
  // untouched; true when it added one. An added row nobody typed into is no process: saving
  // and printing drop it.
  bool adicionaLinha();

  db::ClientDataSet cdsDados;

 private:
  void postaEdicao();
  // Whether every field of the row at the 0-based position is empty; how many rows are.
  bool linhaVazia(int posicao) const;
  int linhasVazias() const;
  // Drops the added row when it is still empty.
  void descartaLinhaAdicionada();
  QString caminho_;
  // The empty rows there were before a row was added; -1 when none is pending.
  int vaziasAntesDaAdicionada_ = -1;
};

// The module that prints the list: the template is "Tabela_II.RTM", as the table was
// always printed; the reference "MM/yyyy" of the month in Tag.
class TdmTabela_III : public TdmTabelaRegional {
 public:
  explicit TdmTabela_III(ListaDeProcessos& lista);
  ~TdmTabela_III() override;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;

 private:
  ListaDeProcessos& lista_;
  DataPacket linhas_;
  std::unique_ptr<report::PacketSource> fonte_;
};

}  // namespace murav::reports::regional
