#pragma once

#include "registers/cadastro_registro.h"

#include <QList>
#include <QString>
#include <QStringList>

// The political agents register: the agents the court asks for, each sent in the month of
// its registration date.
namespace murav::registers {

// The six kinds of agent: the stored digit, the drop-down caption, the lists' caption.
struct TipoAgente {
  QString codigo;
  QString combo;
  QString lista;
};
const QList<TipoAgente>& tiposAgente();

// CODIGO, CPF, NOME and the kind's caption AS TIPO, of every agent, without order.
QString sqlAgentes();

// A people register list's search over its list statement `base`: by code (the whole list
// when the text is empty; false when the text is no whole number) or anywhere in the name,
// as typed; ordered by code.
bool sqlPesquisaLista(const QString& base, bool porCodigo, const QString& texto, QString& sql, db::Params& params);
inline bool sqlPesquisaAgentes(bool porCodigo, const QString& texto, QString& sql, db::Params& params) {
  return sqlPesquisaLista(sqlAgentes(), porCodigo, texto, sql, params);
}

// The search dialog's statement: by code, by the words that begin the name, or by the
// words anywhere in it; every agent when the text is blank; ordered by code.
enum class OpcaoPesquisa { Codigo, ComecaCom, Contem };
bool sqlDialogoAgentes(OpcaoPesquisa opcao, const QString& texto, QString& sql, db::Params& params);

// The texts of the register's fields as the screen holds them, in the checks' order.
struct CamposAgente {
  QString data, cpf, rg, orgao, nome, municipio, uf, email, tipo;
};
// The index (0-8, in the order above) of the first required field left blank, with its
// message; -1 when all are filled.
int campoAgenteFaltando(const CamposAgente& campos, QString& mensagem);

// A people register with a searchable list of code, CPF, name and kind.
class CadastroPessoas : public CadastroRegistro {
 public:
  CadastroPessoas(db::ClientDataSet& registro, db::Connection& conexao, const QString& sqlBase);

  // Searches the list; a code that is no whole number is told to the person (false).
  bool pesquisa(bool porCodigo, const QString& texto);
  // Asks and deletes the row shown (true when deleted).
  virtual bool excluiPergunta() = 0;

 private:
  QString sqlBase_;
};

class CadastroAgentes : public CadastroPessoas {
 public:
  CadastroAgentes(db::ClientDataSet& registro, db::Connection& conexao);

  // Tells the person when no agent is shown; otherwise asks, and tells the error when the
  // deletion failed.
  bool excluiPergunta() override;
  bool excluiAgente() { return excluiPergunta(); }
};

}  // namespace murav::registers
