#pragma once

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QString>

// The installation's company row (table CADCLI), as the modules of the family read it.
// The constructor makes sure four newer columns exist, sets the database context and
// loads the row. Under the newer per-database structure CADCLI holds one row per database
// number; this program always passes -1, so its condition is always empty.
namespace murav {

class TCadCli {
 public:
  TCadCli(db::Connection& _Conexao, int _db);

  void refreshConnection(int _db);
  static void setContextoDB(db::Connection& _Conexao, int db);
  QString FiltraDB(const QString& ALIAS, const QString& TPFILTRO);
  QString GetCampo(const QString& campo);
  // The whole company row, read afresh (the heading lines of reports and check lists),
  // connecting again when a screen let the connection go; no row when the table is empty.
  DataPacket Linha();
  // One column's text of such a row, found without regard to case; "" when the row or the
  // column is missing.
  static QString Campo(const DataPacket& linha, QStringView nome);
  void SetCampo(const QString& campo, const QString& valor);

  const QString& Exercicio() const { return FExercicio; }
  const QString& Estado() const { return FEstado; }
  const QString& CNPJ() const { return FCNPJ; }
  QString Empresa();
  // The company's entity row (TABEMPRESA) joined with the company row, read afresh; empty
  // texts when the company's entity is not registered.
  struct EntidadeDaEmpresa {
    QString tipo;
    QString nome;  // CLNT1
    QString exercicio;  // MEXER
  };
  EntidadeDaEmpresa EntidadeCadastrada();
  QString EmpresaTipo();
  bool SEMXML() const { return FSEMXML; }
  const QString& CLNT1() const { return FCLNT1; }
  int CICLO_PPA() const { return FCicloPPA; }
  bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
  const QString& CIDADE() const { return FCidade; }
  const QString& ENDERECO() const { return FENDERECO; }
  QString CHAVE();
  bool PCASP() const { return FPCASP; }
  const QString& Cidade_IBGE() const { return FCidade_IBGE; }
  bool EstruturaDB();
  int DB();
  QString TRAVA();
  void setTRAVA(const QString& value);
  QString TRAVADIARIO();
  void setTRAVADIARIO(const QString& value);

 private:
  void carrega();
  QString firstValue(const QString& sql);
  QString lockDate(QString& cache, const QString& column);

  int vNROSCRIPT = -1;
  db::Connection& FConexao;
  db::Query FQuery;
  QString FExercicio;
  QString FEstado;
  QString FCNPJ;
  bool FSEMXML = false;
  QString FCLNT1;
  int FCicloPPA = 0;
  bool FCONTROLE_RESERVA = false;
  QString FCidade;
  QString FENDERECO;
  bool FPCASP = false;
  QString FCidade_IBGE;
  bool FEstruturaDB = false;
  int FDB = -1;
  QString FTRAVA;
  QString FTRAVADIARIO;
};

}  // namespace murav
