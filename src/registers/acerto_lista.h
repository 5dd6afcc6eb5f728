#pragma once

#include "platform/db/dataset/client_dataset.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace murav::db {
class Connection;
}

// The lists that set, for many rows at once, the month in which rows are sent to the
// court: the bank and cash accounts (DESCON.DT_INSERIR), the supplier snapshot
// (SAGRES_FORNECEDOR.REF, "MM.YYYY") and the chart rows of each entity
// (CONPLA_DORV.DT_INSERIR). Only the reference column can change; rows are neither added
// nor removed. Changes stay in the list until saved, and a save is all or nothing.
namespace murav::registers {

enum class ListaReferencia { ContasCorrentes, Fornecedores, ContasContabeis };

class AcertoLista {
 public:
  AcertoLista(ListaReferencia tipo, db::Connection& conexao);
  ~AcertoLista();
  AcertoLista(const AcertoLista&) = delete;
  AcertoLista& operator=(const AcertoLista&) = delete;

  ListaReferencia tipo() const { return tipo_; }
  // The list: cdsConta (accounts, chart) or cdsFOR (suppliers).
  db::ClientDataSet cds;
  // The reference column: DT_INSERIR, or REF for the suppliers.
  QString campoReferencia() const;

  // Opens the list with every row.
  void abre();

  // Accounts: "00 - CONSOLIDADO" and one item per entity ("03 - NAME").
  QStringList itensEntidade();
  // Accounts: lists the chosen entity's accounts ("00" every entity's). An empty choice is
  // told to the person and changes nothing (false).
  bool aplicaEntidade(const QString& item);

  // Suppliers: those with a reference whose CPF/CNPJ contains the digits typed and whose
  // name contains the text as typed; blank fields do not restrict.
  void filtraFornecedores(const QString& cpfcnpj, const QString& nome);

  // Chart rows, in the loaded list: those whose CONTA begins with `conta` (when not blank)
  // and whose DT_INSERIR is after `dataMaior` (when valid); neither removes the filter.
  void filtraContas(const QString& conta, const QDate& dataMaior);
  // Chart rows: every row dated on or before 31 January of the fiscal year moves to
  // 1 January, committed at once; the list is read again without filter.
  void corrigeDatas();

  // Sets the reference of every listed row (a date, or the reference text for the
  // suppliers). An empty or invalid reference is told to the person (false); nothing is
  // saved yet.
  bool alteraTodas(const QDate& data);
  bool alteraTodas(const QString& referencia);

  // Whether the row at `posicao` (0-based, in the list's order) lacks a reference.
  bool semReferencia(int posicao) const;

  // Applies the changes in one transaction. Refused: everything is rolled back, the
  // changes stay in the list and no success message shows (false). Nothing to apply: the
  // person is told so, not that it was saved (false).
  bool salva();
  // Drops the row being edited and every unsaved change, and closes the list.
  void volta();

 private:
  void defineCampos();
  QString sqlBase(const QString& condicao) const;

  ListaReferencia tipo_;
  db::Connection& conexao_;
};

}  // namespace murav::registers
