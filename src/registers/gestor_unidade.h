#pragma once

#include "registers/agente_politico.h"
#include "registers/cadastro_registro.h"

#include <QDate>
#include <QString>

// The twin registers that name, for each budget unit and period, the agent who manages the
// unit (VELTO_GESTOR) and the one who authorises its expenses (VELTO_ORDENADOR).
namespace murav::registers {

enum class PapelUnidade { Gestor, Ordenador };

struct TextosPapel {
  QString tabela;
  QString tela;          // the window caption
  QString titulo;        // the title bar
  QString aviso;         // the red warning
  QString cabecalhoLista;
  QString botaoTodas;
  QString perguntaTodas;
  QString feitoTodas;
  QString perguntaExcluirTodos;
  QString ajuda;
};
const TextosPapel& textosPapel(PapelUnidade papel);

// The screen's list: every row whose agent exists, with the agent's CPF and name and the
// name of the unit whose whole code is the row's.
QString sqlListaPapel(PapelUnidade papel);

// The budget units of the year: those of budget expense fichas, the units of origin of
// commitments and those of the commitments still unpaid on 1 January. The search dialog
// keeps unpaid commitments of units the table lacks (`semUnidadeNaTabela`); the bulk
// registration does not. `condicao` restricts each part ("" for none).
QString sqlUnidadesOrcamentarias(const QString& condicao, bool semUnidadeNaTabela);
// The search dialog's statement, with the fiscal year's 1 January bound; false when a code
// search is given no code.
bool sqlDialogoUnidades(OpcaoPesquisa opcao, const QString& texto, const QDate& inicio, QString& sql,
                        db::Params& params);

class CadastroPapel : public CadastroRegistro {
 public:
  CadastroPapel(PapelUnidade papel, db::ClientDataSet& registro, db::Connection& conexao);

  PapelUnidade papel() const { return papel_; }

  // Fills the agent of the row being edited from its code; an unknown code (or one that is
  // no whole number) empties it and tells the person. Nothing happens for a blank code.
  void buscaAgente(const QString& codigo);
  // Fills the unit of the row being edited from its code; an unknown unit (or one of power
  // 99) empties it and tells the person. Nothing happens for a blank code.
  void buscaUnidade(const QString& codigo);

  // Saves, refusing a row without a unit (told, false without touching the database).
  Salvamento salvaPapel();
  // Deletes every row of the register after asking.
  bool excluiTodos();
  // Registers the edited row's agent and period for every budget unit of the year: the
  // edited row takes the first unit (an existing row keeps its code), a new row each
  // further unit, each committed on its own. Told and false when the agent or start date is
  // missing, the person says no, there are no units, or a unit fails (the earlier stay).
  bool cadastraTodas(const QString& agente, const QDate& dtini, const QDate& dtfim, int fiscal);

 private:
  PapelUnidade papel_;
  db::Connection& conexao_;
};

}  // namespace murav::registers
