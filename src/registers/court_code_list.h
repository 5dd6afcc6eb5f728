#pragma once

#include "core/database/court_tables.h"

#include <QString>

namespace murav::db {
class ClientDataSet;
}

// The court-code pick list without its window: which table a list code reads, what its
// search shows, and which rows may be chosen. The registers open it when the person relates
// an accounting code to one of the court's codes.
namespace murav::registers {

// The court's message when a table it supplies is missing; the program shows it with the
// caption "ATENÇÃO" and the information icon.
extern const QString kMsgXmlNaoEncontrado;
extern const QString kMsgContaSintetica;

class ListaTce {
 public:
  // `LISTA` is the register's list code: "15" and "11" (budget revenue, synthetic rows
  // refused), "08" (extra-budget revenue), "03" (extra-budget expense), "01" (funding
  // sources). Any other code raises murav::Error: it is a programming mistake.
  ListaTce(const QString& LISTA, db::ClientDataSet& dados);

  TabelaTce tabela() const { return tabela_; }
  // Whether rows marked TIPO "S" (synthetic codes) are shaded and refused.
  bool recusaSinteticas() const { return recusaSinteticas_; }

  // One search: the list read again from its file (a missing file of a table the program
  // carries is written from its built-in list first), then filtered by what was typed in the
  // code and description fields. A missing budget revenue table shows the court's message
  // once and leaves an empty list, so the pick ends without a choice.
  void pesquisa(const QString& codigo, const QString& descricao);

  // Whether the current row may be chosen; when it may not, the person is told why.
  bool podeEscolher();
  // CODIGO of the current row; empty when the list is empty.
  QString codigoAtual() const;
  // Whether the row at a 0-based position of the list is shaded as synthetic.
  bool sinteticaNa(int posicao) const;

 private:
  void carrega();
  void listaVazia();

  db::ClientDataSet& dados_;
  TabelaTce tabela_;
  bool recusaSinteticas_ = false;
  bool avisou_ = false;
};

// A pick list's grid shows the code and the description, titled " Código" and
// " Descrição"; every other field of the table file is hidden.
void preparaColunasLista(db::ClientDataSet& dados);

// The search filter of the code and description fields: the codes beginning with "9" for a
// code of exactly "9" and no description; otherwise, with a description, the descriptions
// containing it (without regard to case), the codes also beginning with the code typed;
// empty (the whole list) otherwise. What was typed stays a literal: its quotes are doubled.
QString filtroLista(const QString& codigo, const QString& descricao);

}  // namespace murav::registers
