#pragma once

#include "core/database/cadcli.h"
#include "pcasp/pcasp.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/db/query.h"

#include <QString>

#include <functional>
#include <memory>

// The program's one shared database module: the connections to the current year's and
// the previous year's accounting databases and to the chart-of-accounts rules database,
// the company row, the scratch queries, the register datasets of the people registers,
// the company record and the rules engine.
namespace murav {

class Tdm;

// The rules engine's view of the databases: the rules database is connected for each
// query and let go right after it.
class TPCASPDataDORV final : public pcasp::IPCASPDataAccess {
 public:
  explicit TPCASPDataDORV(Tdm& dm) : dm_(dm) {}
  DataPacket ConsultaBasePCASP(const QString& sql) override;
  DataPacket ConsultaBasePrincipal(const QString& sql) override;

 private:
  Tdm& dm_;
};

class Tdm {
 public:
  // Sets the connections, datasets and hooks up without touching a database; then
  // DataModuleCreate connects and loads.
  Tdm();
  ~Tdm();
  Tdm(const Tdm&) = delete;
  Tdm& operator=(const Tdm&) = delete;

  // Connects the current year's database, loads the company record, opens the company
  // row and creates the rules engine. A failure stops at its step and propagates.
  void DataModuleCreate();

  QString getDORV_Empresa() const { return {}; }
  QString getDORV_Usuario() const { return {}; }
  QString getDORV_Login() const { return {}; }
  QString getDORV_Codigo() const { return {}; }

  // Runs a query on a connection of its own to the current year's database, as the
  // configuration names it now, and lets the connection go (for the error handler, when
  // the module's own connection may be the one that failed).
  DataPacket selectOnFreshConnection(const QString& sql) const;

  db::Connection Conexao;
  db::Connection ConexaoAnt;
  db::Connection ConexaoPCASP;

  db::Query qrAux;
  db::Query qrAtualiza;

  db::ClientDataSet cdsAux;
  db::ClientDataSet CdsEntidade;
  db::ClientDataSet cdsAGENTE;
  db::ClientDataSet cdsORDENADOR;
  db::ClientDataSet cdsGESTOR;
  db::ClientDataSet cdsRESPO;
  db::ClientDataSet cdsMURAV_CPP;
  db::ClientDataSet cdsMURAV_CPS;
  db::ClientDataSet cdsPCASP;

  std::unique_ptr<TCadCli> Cadcli;
  std::shared_ptr<pcasp::IPCASP> PCASP_OBJ;

 private:
  void ConexaoBeforeConnect(db::Connection& c);
  void ConexaoAntBeforeConnect(db::Connection& c);
  void ConexaoPCASPBeforeConnect(db::Connection& c);
  void defineRegisterChains();
};

// The program's instance, set while it exists.
extern Tdm* dm;

// What the register datasets do with the database's error when it refuses a save: the
// program hands down the database-error translator (TrataErro, in core/base, which sits
// above this folder). Until then a refused save only fails. An empty function removes it.
void setRefusedSaveTranslator(std::function<void(const QString&)> translate);

// The name of the running program file, upper-cased, without extension; set by the screens
// just before they name their grid-layout files.
extern QString NomeExecutavel;

// The fiscal year of the company row (MEXER), read afresh through the company record.
QString ExercicioDaEmpresa();

// The SQL condition, in parentheses, that selects every entity of an entity group; empty
// for a group without members.
QString FiltroGrupoEmpresa(const QString& prefixo, const QString& grupo);
// The number of the last day of a month.
int UltimoDiaMes(int mes, int ano);
// Whether an entity of kind 2 exists under an extra condition.
bool ExisteEmpresaTipo2(const QString& condicao);

}  // namespace murav
