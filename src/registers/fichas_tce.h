#pragma once

#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "core/database/court_tables.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The court codes of the fichas, without windows: the extra-budget revenue and expense
// fichas with their court code and export flag, the revenue deductions with their court
// code, the budget revenue fichas with their classification, and the commitments of works
// with the work they belong to. The mapping screen shows one list per tab; this module
// reads, changes in memory and saves them.
namespace murav::registers {

// The lists of the mapping screen, one per tab.
enum class AbaFicha {
  Obras,         // "EMPENHOS RELACIONADOS A OBRAS"
  Receita,       // "FICHA DE RECEITA": extra-budget revenue fichas
  Despesa,       // "FICHA DE DESPESA": extra-budget expense fichas
  Orcamentaria,  // "RECEITA ORÇAMENTÁRIA": budget revenue fichas
  Deducao,       // "RECEITA DE DEDUÇÃO": revenue deductions
};

// The texts the person reads.
extern const QString kMsgInformacoesSalvas;
extern const QString kMsgSelecioneEntidade;
extern const QString kMsgObraNaoEncontrada;

// How the court-code picker is set up for a row of a tab.
struct PedidoCodigo {
  QString lista;            // the picker's list code
  QString titulo;           // its title panel
  QString status;           // the row being related: code " - " name
  QString codigoInicial;    // preset code field; empty: untouched
  bool codigoFixo = false;  // the code field cannot be changed
};

// An entity of the entity chooser: "00 - CONSOLIDADO" (number 0) and then each entity.
struct EntidadeItem {
  int numero = 0;
  QString texto;
};

class FichasTce {
 public:
  // Works on the accounting connection (the program's dm.Conexao); the save begins and ends
  // the connection's explicit transaction.
  explicit FichasTce(db::Connection& conexao);

  db::ClientDataSet QRRECDIS;  // revenue fichas: extra-budget, or budget on the budget tab
  db::ClientDataSet QRDESDIS;  // extra-budget expense fichas
  db::ClientDataSet QRDEDUS;   // revenue deductions
  db::ClientDataSet cdsEmpr;   // commitments of works

  db::ClientDataSet& lista(AbaFicha aba);

  // "00 - CONSOLIDADO" and every entity, "NN - name".
  QList<EntidadeItem> entidades();

  // Opens the lists of the visible tabs, in the screen's order, with the court tables they
  // are judged by; the extra-budget tabs then save at once when any extra-budget ficha of
  // any entity lacks a court code (the person sees the success message), and the budget
  // revenue tab normalises its codes and saves them.
  void mostra(const QList<AbaFicha>& visiveis);
  // Reopens the visible lists for one entity (0: every entity); nullopt is an empty choice,
  // refused with a message. What was not saved is dropped.
  void filtra(std::optional<int> entidade, const QList<AbaFicha>& visiveis);

  // Saves the visible lists, each in one transaction of its own: a list the database
  // refuses is rolled back whole and keeps its changes for correction, and no success
  // message follows. True when every list was saved; with nothing to save the person is
  // told so (no success) and the result is false.
  bool salva(const QList<AbaFicha>& visiveis);
  // Leaving: the works list drops its pending changes, an open transaction is rolled back.
  void volta();

  // Every row of the list exported ("S") or not ("N"), in memory.
  void marcaTodos(AbaFicha aba, bool exporta);
  // The export flag of the current row flips: "S" becomes "N", anything else "S".
  void alternaExportacao(AbaFicha aba);

  // The picker for the current row; nullopt when the tab has no picker or no row.
  std::optional<PedidoCodigo> pedidoCodigo(AbaFicha aba);
  // After a pick: the tab's court table is read again, and the current row takes the code.
  void aplicaCodigo(AbaFicha aba, const QString& codigo);

  // Whether a court code is one of the tab's court table (its digits only are compared);
  // false for an empty code or a missing table.
  bool codigoValido(AbaFicha aba, const QString& codigo) const;
  // CODIGO and DESCRICAO of the court table for the current row's code, or empty.
  QString descricaoCodigo(AbaFicha aba, const QString& codigo) const;

  // Gives every budget revenue ficha without a court code the first court code (in code
  // order) that begins with its revenue code's first ten characters without dots. False,
  // with nothing changed, when the budget revenue table is missing or the list is empty.
  bool classificaAutomaticamente();

  // The screen's caption after the last showing or filter.
  const QString& titulo() const { return titulo_; }
  // Whether the showing rewrote dotted budget revenue codes (the notice asks for a save).
  bool receitasCorrigidas() const { return corrigidas_; }

 private:
  struct TabelaCopia {
    bool carregada = false;
    QSet<QString> codigos;
    QStringList ordenados;         // in code order, for the classification
    QHash<QString, QString> nomes;  // code -> description
  };

  void defineListas();
  void carregaCopia(TabelaTce tabela);
  const TabelaCopia& copiaDe(AbaFicha aba) const;
  TabelaTce tabelaDe(AbaFicha aba) const;

  void abreReceita(const QString& condicaoEntidade, bool filtrada);
  void abreDespesa(const QString& condicaoEntidade, bool filtrada);
  void abreDeducoes(const QString& condicaoEntidade);
  void abreOrcamentaria(const QString& condicaoEntidade, bool filtrada);
  void abreObras();
  void normalizaOrcamentaria(bool filtrada);
  void salvaSePendente(AbaFicha aba);
  bool salvaLista(db::ClientDataSet& lista);
  void mostraSucessoSe(bool ok);

  db::Connection& conexao_;
  QHash<int, TabelaCopia> copias_;
  QString titulo_;
  bool corrigidas_ = false;
};

}  // namespace murav::registers
