#pragma once

#include "platform/value/value.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The chart-of-accounts rules engine: for one entity's state and fiscal year, whose
// standard governs revenue, expense and the chart, whether the national chart is in use,
// and how deep the revenue code goes. All data comes through the host's data access.
namespace murav::pcasp {

// What the engine needs of the host: run a statement on the rules database or on the
// accounting database and hand back the whole result. A statement without rows still
// returns its columns; errors propagate as exceptions. The engine never writes.
class IPCASPDataAccess {
 public:
  virtual ~IPCASPDataAccess() = default;
  virtual DataPacket ConsultaBasePCASP(const QString& sql) = 0;
  virtual DataPacket ConsultaBasePrincipal(const QString& sql) = 0;
};

// The accounts and posting filters the rules attach to an expense classification: the
// debit side (the variation account) and the credit side (the accrual account). The filters
// are SQL conditions on BALCO.
struct DespesaResult {
  QString ContaDebito, FiltroDebito, ContaCredito, FiltroCredito;
};

// The same for a revenue code: the variation (V) and accrual (C) accounts and their
// conditions on BALCO.
struct ReceitaResult {
  QString CONTA_BALCO_PATRIM_V, FILTRO_BALCO_PATRIM_V, CONTA_BALCO_PATRIM_C, FILTRO_BALCO_PATRIM_C;
};

// A list a screen shows and the engine fills with choices: the captions and, in the same
// order, the codes a control that keeps values stores (a combo box with values, a grid
// column's pick list, which keeps only the captions). Adapters for the program's controls
// implement it; the engine stays free of widgets.
class ListaDeEscolhas {
 public:
  virtual ~ListaDeEscolhas() = default;
  // Replaces whatever the list held.
  virtual void preenche(const QStringList& legendas, const QStringList& codigos) = 0;
  // The same from the operation that also fills a grid's column of the complement's
  // description ("DESC_COMPFR_STN") when the grid has no code column; other lists fill
  // themselves as `preenche` does.
  virtual void preencheComDescricao(const QStringList& legendas, const QStringList& codigos) {
    preenche(legendas, codigos);
  }
};

// A picker of resource groups a screen shows: the engine lists the groups' captions (a
// group's number is its position) and reads back the numbers of the groups the person
// ticked. Adapters for a checkable list implement it; `GruposEscolhidos` stands for a
// list of numbers chosen elsewhere.
class ListaDeGrupos {
 public:
  virtual ~ListaDeGrupos() = default;
  virtual void preenche(const QStringList& legendas) = 0;
  virtual QList<int> marcados() const = 0;
};

class GruposEscolhidos final : public ListaDeGrupos {
 public:
  explicit GruposEscolhidos(QList<int> grupos = {}) : grupos_(std::move(grupos)) {}
  void preenche(const QStringList&) override {}
  QList<int> marcados() const override { return grupos_; }

 private:
  QList<int> grupos_;
};

// The caption of a group of the detailed resource filter (0 to 15); empty for any other.
QString DescricaoFonteRecurso(int grupo);

// The complements a resource source admits: captions ("1001-...") and their codes, and
// whether a group of them that marks the source was found.
struct ComplementosDaFonte {
  QStringList legendas, codigos;
  bool marcado = false;
};

// The engine's interface, in the order the family's hosts call it.
class IPCASP {
 public:
  virtual ~IPCASP() = default;
  virtual bool UtilizaPcasp() = 0;
  virtual bool UtilizaPcaspEstado() = 0;
  virtual bool UtilizaPlanoPadrao() = 0;
  virtual QString UFReceita() = 0;
  virtual QString UFDespesa() = 0;
  virtual QString UFPlano() = 0;
  virtual bool NovaEstruturaReceita() = 0;
  virtual int NivelCodigoReceita() = 0;

  // The columns of the current account of a class of the balance matrix, for the state
  // whose chart standard applies. `Modo` "A": the column names (a QStringList); "S": the
  // select-list text; "G": the grouping text (a list, or for some states one expression
  // that runs the parts together into one code); state MG also answers "TCES" and "TCEG",
  // the select and grouping lists in the court's codes. The texts are SQL over CONDIA_TCE
  // joined to CONPLA_TCE (and whatever else a state's texts name); the caller supplies the
  // joins. A class or a mode the state does not answer gives an invalid QVariant: the
  // caller's result stays as it was. A fiscal year that is not a number fails
  // (ConvertError) where a state's rule depends on the year.
  virtual QVariant CamposContaCorrente(int Classe, const QString& Modo) = 0;

  // The account the opening-balance event pairs with a liability account: the credit leg
  // of the entry whose debit leg is `Conta`, in the rules' events of the previous year;
  // empty when `Conta` is not a debit leg of the event or its entry has no credit leg.
  virtual QString ContaContrapartida(const QString& Conta) = 0;
  // Whether an entity (all entities when `Empresa` is blank) has movement: `Tipo` 0 an open
  // journal on 1 January of the year; 1 to 12 a cash posting, commitment, liquidation,
  // expense movement or revenue collection in that month; any other value false.
  virtual bool EntidadeComMovimento(int Tipo, const QString& Empresa) = 0;
  // The contents of an auxiliary file kept in the rules database under its name (in upper
  // case); a null Value when there is none.
  virtual Value DadosArquivoAuxiliar(const QString& NomeArquivo) = 0;

  // The rules of an expense classification (dotted, 3.3.90.30.01) under the expense
  // standard; for an entity of state RS, the accounting database's own classifications
  // when the rules have none. Empty strings when nothing is found.
  virtual DespesaResult BuscaDespesa(const QString& Catec) = 0;
  // The rules of a revenue code (dotted) under the revenue standard, the code cut to the
  // length the entity's state keeps in the year. Empty strings when nothing is found.
  virtual ReceitaResult BuscaReceita(const QString& Codre) = 0;
  // Whether the national classification list of the year holds the classification (its
  // category, group, modality, element and breakdown): an analytic row when
  // `SomenteAnalitica`, else a synthetic or an analytic one.
  virtual bool ExisteCatecNacional(const QString& Catec, bool SomenteAnalitica) = 0;
  // A condition on TABCATEC.CATEC that selects the most specific level of the
  // classification the national list holds (one that matches nothing when it holds none);
  // empty when the list is empty.
  virtual QString FiltroCatecNacional(const QString& Catec, const QString& Desdobro) = 0;
  // The national classification list of the year: CATEC, DESCRICAO and TIPO.
  virtual DataPacket ListaCatecNacional() = 0;
  // Whether the classification's element is one whose postings the rules test: 30 (and
  // from 2020, for state MT, 32) outside modality 71.
  virtual bool TestaElementoCatec(const QString& Catec) = 0;

  // Edit masks: of a revenue code, by the revenue structure and the code's depth; of a
  // resource source (9.999.9999 from 2019 to 2021, 9.999 otherwise).
  virtual QString MascaraCodigoReceita() = 0;
  virtual QString MascaraFonteRecurso() = 0;
  // Digits of the resource-source detail of a state (2, 4, 6 or 8).
  virtual int TamanhoDetalheFonte(const QString& UF) = 0;
  // Whether the resource sources of 2022 on apply: from 2022, for the chart standards that
  // adopted them.
  virtual bool UtilizaFonteRecurso2022() = 0;
  // The complements of a resource source (dotted, 1.500.0000) for a posting: `TipoRD` "R"
  // revenue (`S3` its code) or "D" expense (`S2` its function code); `N` 8 is the kind of
  // entity whose sources 500 and 501 admit the pension complements. The list, when given,
  // receives them; an empty source leaves it untouched. True when a group that marks the
  // source was added.
  virtual bool ComplementosFonte(ListaDeEscolhas* Controle, const QString& Fonte, const QString& TipoRD,
                                 const QString& S2, const QString& S3, int N) = 0;
  // The same by the source alone, in the structure of 2022 on (before 2022: no complements).
  virtual bool ComplementosFonte2022(ListaDeEscolhas* Controle, const QString& Fonte, int N) = 0;

  // The information fields of a balance-matrix row of an information type (0 to 9), as
  // pieces of the caller's balance query over the journal A and the chart row X of its
  // account (type 8: also B, the chart row of the matrix account): `Modo` "S" the select
  // text (ending in a comma), "L" the joins, "G" the grouping text (starting with a comma).
  // A type, mode or year without an answer gives an invalid QVariant.
  virtual QVariant CamposInformacaoMSC(int Tipo, const QString& Modo) = 0;
  // The same from 2022, the chart row of the posting's account being B, and "A" also
  // answered: the names of the current-account columns.
  virtual QVariant CamposInformacaoMSC2022(int Tipo, const QString& Modo) = 0;

  // The condition (on the postings aliased `Alias`) of the resources the entity's state
  // does not link to any purpose; empty for the states that have none.
  virtual QString FiltroRecursoLivre(const QString& Alias) = 0;
  // Conditions of groups of resources on the postings aliased `Alias` (and, for the
  // detailed filter, on the previous year's postings aliased `AliasAnterior`). `Tipo` is
  // a group's number (its condition), or asks to list the groups in `Lista` (4, 9, 17) or
  // to read the ticked ones (3, 8, 16: the OR of their conditions). Empty when there is
  // nothing to select.
  virtual QString FiltroGrupoRecursoCovidEmendas(const QString& Alias, int Tipo, ListaDeGrupos* Lista) = 0;
  virtual QString FiltroGrupoRecursoEnsinoSaude(const QString& Alias, int Tipo, ListaDeGrupos* Lista) = 0;
  virtual QString FiltroGrupoRecursoDetalhado(const QString& Alias, const QString& AliasAnterior, int Tipo,
                                              ListaDeGrupos* Lista) = 0;
};

// The 27 states, in the order every per-state table of the engine is indexed by.
enum class TPCASPUF {
  UfAC, UfAL, UfAM, UfAP, UfBA, UfCE, UfDF, UfES, UfGO, UfMA, UfMG, UfMS, UfMT, UfPA,
  UfPB, UfPE, UfPI, UfPR, UfRJ, UfRN, UfRO, UfRR, UfRS, UfSC, UfSE, UfSP, UfTO,
};

// Position of a two-letter state code (any letter case) in the state list, or -1.
int IndiceUF(const QString& uf);

class TPCASP final : public IPCASP {
 public:
  // Reads the company row and the rules database; throws when the accounting database
  // holds several entities and no entity number is given, and when the fiscal year is not
  // a number.
  TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB);

  bool UtilizaPcasp() override;
  bool UtilizaPcaspEstado() override;
  bool UtilizaPlanoPadrao() override { return FUtilizaPlanoPadrao; }
  QString UFReceita() override { return F_UF_RECEITA; }
  QString UFDespesa() override { return F_UF_DESPESA; }
  QString UFPlano() override { return F_UF_PLANO; }
  bool NovaEstruturaReceita() override;
  int NivelCodigoReceita() override;
  QVariant CamposContaCorrente(int Classe, const QString& Modo) override;
  QString ContaContrapartida(const QString& Conta) override;
  bool EntidadeComMovimento(int Tipo, const QString& Empresa) override;
  Value DadosArquivoAuxiliar(const QString& NomeArquivo) override;
  DespesaResult BuscaDespesa(const QString& Catec) override;
  ReceitaResult BuscaReceita(const QString& Codre) override;
  bool ExisteCatecNacional(const QString& Catec, bool SomenteAnalitica) override;
  QString FiltroCatecNacional(const QString& Catec, const QString& Desdobro) override;
  DataPacket ListaCatecNacional() override;
  bool TestaElementoCatec(const QString& Catec) override;
  QString MascaraCodigoReceita() override;
  QString MascaraFonteRecurso() override;
  int TamanhoDetalheFonte(const QString& UF) override;
  bool UtilizaFonteRecurso2022() override;
  bool ComplementosFonte(ListaDeEscolhas* Controle, const QString& Fonte, const QString& TipoRD, const QString& S2,
                         const QString& S3, int N) override;
  bool ComplementosFonte2022(ListaDeEscolhas* Controle, const QString& Fonte, int N) override;
  QVariant CamposInformacaoMSC(int Tipo, const QString& Modo) override;
  QVariant CamposInformacaoMSC2022(int Tipo, const QString& Modo) override;
  QString FiltroRecursoLivre(const QString& Alias) override;
  QString FiltroGrupoRecursoCovidEmendas(const QString& Alias, int Tipo, ListaDeGrupos* Lista) override;
  QString FiltroGrupoRecursoEnsinoSaude(const QString& Alias, int Tipo, ListaDeGrupos* Lista) override;
  QString FiltroGrupoRecursoDetalhado(const QString& Alias, const QString& AliasAnterior, int Tipo, ListaDeGrupos* Lista) override;

  // The resource-source expression of a journal row; only state MG has one.
  const QString& FiltroFonte() const { return FFiltroFonte; }

  // The tax id of the one entity of state MG that keeps the older resource-source
  // expression up to 2017; empty (the default) means no entity does.
  static void setCnpjFonteAntigaMG(const QString& cnpj);

 private:
  void EscolhePadroesUF();
  QString FiltroDB(const QString& Alias, const QString& Prefixo) const;
  int ano() const;

  std::shared_ptr<IPCASPDataAccess> FDataAccess;
  bool FPCASPAtivo = false;
  QString FExercicio;
  int FDB = -1;
  QString FEstado;
  QString FFiltroFonte;
  bool FUtilizaPcasp = false;
  bool FUtilizaPlanoPadrao = false;
  bool FCunsultaUtilizaPcasp = true;
  QString F_UF_RECEITA;
  QString F_UF_DESPESA;
  QString F_UF_PLANO;
  // The national classification list of the year, read on first use.
  std::optional<DataPacket> FListaNacional;
  const DataPacket& listaNacional();
};

// The complements of a resource source, as the two operations of the engine give them for
// a fiscal year (the entity's state matters only before 2022, for RS). Exposed for the
// engine and its tests.
ComplementosDaFonte complementosFonte(const QString& fonte, const QString& tipoRD, const QString& s2, const QString& s3,
                                      int n, int ano, const QString& estado);
ComplementosDaFonte complementosFonte2022(const QString& fonte, int n, int ano);

// Creates the engine behind its interface, as the host keeps it.
std::shared_ptr<IPCASP> criaPCASP(const QString& Estado, const QString& Exercicio,
                                  std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB);

}  // namespace murav::pcasp
