#pragma once

#include "core/base/base_data_module.h"
#include "core/util/tax_id_check.h"
#include "submission/authorisers.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/db/query.h"
#include "platform/value/errors.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace murav::report {
class Report;
}

namespace murav::db {
class Connection;
}

namespace murav::pcasp {
class IPCASP;
}

// The SAGRES generator's data module: the state of one monthly run, the consistency
// checks, the verdict and the writers of the court's files. One per generation screen.
namespace murav::submission {

// The screen's choices for one run.
struct TCamposValidacao {
  int MesSagresIndex = -1;  // the month combo's item index, -1 when none
  QString MesSagres;        // the combo's text, as "03 - Março"
  QString Empresa;          // the entity code typed or chosen
  QString Unidade;          // the court unit code of the screen
  bool CheckEmpresaAtivado = false;  // "Exportar Somente Dados da Prefeitura"
  bool CheckInicialAtivado = false;  // "Não Exportar Arquivos Iniciais"
  bool CheckElencoAtivado = false;   // "Exportar Elenco Contábil"
};

struct DescricaoArquivo;
class LogErros;

// A writer failed and the run ends: the message is the run's "Erro gerando arquivos" text
// with every cause so far.
class FalhaEscrita : public Error {
 public:
  using Error::Error;
};

// An entity as TABEMPRESA holds it.
struct Entidade {
  QString empresa, nome, codaudesp, tipo;
};

class TdmGeraArquivoTxt : public TdmBase {
 public:
  // Works on the main data module's current-year connection, which must exist.
  TdmGeraArquivoTxt();
  ~TdmGeraArquivoTxt() override;
  TdmGeraArquivoTxt(const TdmGeraArquivoTxt&) = delete;
  TdmGeraArquivoTxt& operator=(const TdmGeraArquivoTxt&) = delete;

  // ---- Messages for the screen: the base module's fields under the names the checks and
  // the screen use, and the module's own extra text.
  QString& FMsgSucesso = MsgSucesso;
  QString& FMsgErro = MsgErro;
  QString& FMsgPergunta = MsgPergunta;
  QString& FComponenteFocus = ComponenteFocus;
  QString FMsgAux;
  // FMsgAux and the base module's messages emptied.
  void limpaMensagens();

  // ---- Run state ----
  QString TipoNEMPG;          // commitment-number format (CADCLI.FORMATO_EMP, "P" when null)
  QString FILTRO_EMPRESA;     // the entity condition every writer pastes, with its own alias
  QString FILTRO_EMPRESA_IN;  // "(codes)" of every entity of the court unit
  QString FILTRA_DATA;        // a register file's reference-month condition
  QDate DtIni;
  QDate DtFim;
  QString TIPOENTIDADE;
  QString sDtIni;  // '01.mm.yyyy', quoted for SQL
  QString sDtFim;  // 'dd.mm.yyyy', the month's last day
  TCamposValidacao camposValidacao;
  QString vMES;
  QString ANO;
  QString PREFIXO;     // court unit code (6) + month (2) + year (4)
  QString CaminhoTXT;  // the folder the run writes in (beside the output folder) + "/" + PREFIXO
  QString STATUS_TXT;
  QString STATUS_TXT_FORNECEDOR;
  QString zeros = QStringLiteral("000000");
  QString Mexer;
  bool ARQUIVOEXPORTAR = false;
  bool ComErro = false;
  // The causes of the writer failures of this run, each on its own line; emptied when a
  // run starts.
  QString ErrosAcumulados;

  // Sets the period for the month "mm" of the fiscal year `Mexer`.
  void defineMes(const QString& mes);
  // The fiscal year of the company row (CADCLI.MEXER), read afresh.
  static QString exercicio();
  // The connection every query of the run uses.
  db::Connection& conexao() const;
  // The entity with the code typed on the screen; nothing when no entity has it (a code
  // that is not a number the column holds runs no statement).
  std::optional<Entidade> buscaEntidade(const QString& codigo) const;
  // The scratch dataset of the checks, on the run's connection.
  db::ClientDataSet cdsAux;

  // ---- Helpers ----
  // The run's writes touch rows other users may be editing; a run waits for such a row a
  // few seconds at most, never for as long as the other user keeps it.
  static inline const db::TransactionOptions kEsperaCurta{5};
  // What the error log shows for a key the row leaves empty.
  static inline const QString kVazio = QStringLiteral("VÁZIO");
  static QString textoOuVazio(const QString& texto);
  static QString DEVOLVE_NEMPG(const QString& EMPENHO, const QString& Tipo);
  QString devolveFonteDorv(const QString& fonte);
  QString devolveCaminho(const QString& codigo) const;
  // Records one data error unless the log holds one with the same TIPO and ID.
  void registraErro(LogErros& log, int SEQ, const QString& TIPO, const QString& ID, const QString& ERRO,
                    const QString& SOLUCAO);
  static int QuantasLin(const QString& nomeDoArquivo);
  // A writer failed: its cause joins the run's causes and the run ends with all of them
  // (FalhaEscrita).
  [[noreturn]] void falhaEscrita(const std::exception& causa);
  // Forgets what the last run left: the causes of its failures, what it cached (the
  // resource-source mapping) and what its files handed each other (cdsValida, cdsAux2);
  // called when a run starts.
  void iniciaExecucao();
  // The rules engine the main data module holds, or null when it has none. Only a writer
  // outside the run uses it, for the current-account columns of each class, which the
  // engine's interface does not offer yet.
  std::shared_ptr<pcasp::IPCASP> devolvePCASP() const;
  // The account kind of a chart code: its first character.
  static QString TipoContabil(const QString& campo);
  // The court's chart rows in the court's terms, in code order: BALCO, TITCO, NATUREZA,
  // ESCRITURACAO, FUNCAO, SISTEMA and ESPECIFIC (its second character, "99" where it has
  // none). The chart-of-accounts file reads the same rows.
  static QString sqlPlanoTce();

  // ---- Writers: each writes its file under CaminhoTXT and leaves its outcome in
  // STATUS_TXT; the data errors go to the error log.
  void Orcamento(LogErros& cdsXML_Erros);
  void UnidadeOrcamentaria(LogErros& cdsXML_Erros);
  void Programas(LogErros& cdsXML_Erros);
  void Acao(LogErros& cdsXML_Erros);
  void Dotacao(LogErros& cdsXML_Erros);
  // The court's chart of accounts: no run calls it; written only when
  // camposValidacao.CheckElencoAtivado is set. Records no errors: an account it cannot write
  // is shown and left out.
  void ElencoContas();
  void CadastroContas(LogErros& cdsXML_Erros);
  // Records no errors.
  void RelacionamentoReceitaOrcamentaria();
  // Records no errors.
  void PrevisaoReceita();
  void AtualizacaoOrcamentaria(LogErros& cdsXML_Erros);
  void NormaAtualizacao(LogErros& cdsXML_Erros);
  // ---- Writers that no run calls (outside_run_files.cpp): whoever calls one first gives the
  // module what a run gives it (folder and prefix, period, entity filter, fiscal year, court
  // unit and the month's text). Each leaves its outcome in STATUS_TXT and fails as a writer
  // of the run fails.
  void SaldosContasContabeis(LogErros& cdsXML_Erros);
  // Also replaces the court unit's stored balances of the month (MURAV_SALDO_CC).
  void SaldosContasCorrentes();
  void RemuneracaoAgentesEletivos();
  void ContribuicaoPrevidenciaria();
  void DividaFundada();
  void DividaFundadaOutraOperacao();
  // Any described file; `cdsXML_Erros` may be null for a file that records no errors;
  // `lblStatus` shows a text in the screen's status label, when the file has one to show. A
  // writer that fails keeps what it wrote and throws its cause through falhaEscrita; one
  // whose statement was cancelled (db::cancelRunningStatements) removes its file and lets
  // the cancellation through.
  void escreveArquivo(const DescricaoArquivo& arquivo, LogErros* cdsXML_Erros,
                      const std::function<void(const QString&)>& lblStatus = {});

  // ---- The court tables the run loads ----
  db::ClientDataSet cdsElemXML;
  db::ClientDataSet cdsXML_FONTE;
  db::ClientDataSet cdsXML_DESDIS;
  db::ClientDataSet cdsSUB;

  // ---- What the writers share, on the run's connection ----
  // The authorisers of the units, read by the commitments file before its rows.
  Ordenadores ordenadores;
  // The prior-year payment items of the month, as the items file read them, for the
  // withholdings file after it (DescricaoArquivo::guardaLinhas); emptied when a run starts.
  db::ClientDataSet cdsValida{QStringLiteral("cdsValida")};
  // A second scratch dataset, for a file's look-ups beside cdsAux.
  db::ClientDataSet cdsAux2{QStringLiteral("cdsAux2")};
  // The supplier snapshot, the whole table of the year; written back by CPFCNPJ alone.
  db::ClientDataSet cdsFORNECEDOR{QStringLiteral("cdsFORNECEDOR")};
  // The balances of the current accounts before the month (BALCO, CONTACORRENTE, TIPO, D_C,
  // SALDO); the writer that fills it gives its statement.
  db::ClientDataSet cdsSaldo{QStringLiteral("cdsSaldo")};
  // The stored current-account balances, opened empty to insert into; written back by
  // EMPRESA, EXERCICIO, MES, BALCO and CONTACORRENTE.
  db::ClientDataSet cdsCC{QStringLiteral("cdsCC")};
  // The check digits of the people's and the companies' tax ids.
  TEvCheckCPF EvCheckCPF1;
  TEvCheckCNPJ EvCheckCNPJ1;

  // ---- Consistency checks (true: passed) ----
  bool verificaCamposObrigatorios();
  bool verificaCompetencia13();
  // The court unit code typed on the screen: a whole number, since it goes into the SQL of
  // the checks and names the files. Leaves the message and the focus when it is not.
  bool verificaUnidadeGestora(const QString& unidade);
  // The run's court unit (camposValidacao.Unidade) as the whole number a check or a file
  // pastes into its SQL; murav::ConvertError, with the message of the check above, when
  // the code is not one.
  QString unidadeGestora() const;
  bool verificaUnidadeOrcamentaria();
  bool verificaTabelasVazias();
  bool verificaOrdemPagamento();
  bool verificaRateioPagamento();
  bool verificaTipoEntidade();
  bool verificaPagtoChequeConta();
  bool verificaLancamentosDiario();
  bool verificaDataFinal();
  bool verificaRelacionamentoEntidades();
  bool verificaOrdenadores();
  bool verificaRestos();
  bool CONFRONTA_RECEITA_CONTAS_CONDIA_TCE();
  bool CONFRONTA_DESPESA_CONTAS_CONDIA_TCE();
  bool verificaBalancete();
  bool verificaContas();
  bool verificaInconsistenciaUnidadeOrcamentaria();
  // True when a budget unit is filed under more than one entity, manager or court code.
  bool verificaUnidOrcDuplicada();
  // The checks that paste the entity or the court unit into their SQL take them as whole
  // numbers only: a code that is not one, or a court unit that no entity carries, stops the
  // run with a clear message (murav::ConvertError / murav::Error), whatever check meets it.

  // What the checks found, as their reports print it.
  db::ClientDataSet cdsErro{QStringLiteral("cdsErro")};          // budget-unit problems
  db::ClientDataSet cdsCheques{QStringLiteral("cdsCheques")};    // instalments paid in parts
  db::ClientDataSet cdsRESTOS{QStringLiteral("cdsRESTOS")};      // outstanding commitments dated this year
  db::ClientDataSet cdsXMLConta{QStringLiteral("cdsXMLConta")};  // bank accounts by court key
  db::ClientDataSet cdsXMLContaErro{QStringLiteral("cdsXMLContaErro")};  // the repeated keys
  db::ClientDataSet cdsUNIDADE{QStringLiteral("cdsUNIDADE")};            // units and their entities
  db::ClientDataSet cdsUNIDADE_REL{QStringLiteral("cdsUNIDADE_REL")};    // commitments of duplicated units

  // The reports of the checks, filled by the check that fails.
  report::Report& RelErro();
  report::Report& ppReport();
  report::Report& RelRestos();
  report::Report& RelContas();
  report::Report& RelUNIDADE();

 private:
  class CheckReports;
  // Made on first use, together with the fields of the check datasets.
  std::shared_ptr<CheckReports> relatorios_;
  CheckReports& relatorios();

 public:
  // ---- Outcome and data fixes. Each write is one transaction (or joins the one already
  // open) whose statements wait a few seconds at most for a row another user is changing;
  // a row held longer, or changed by the other user meanwhile, refuses the whole write with
  // nothing changed (murav::DatabaseError, db::isLockConflict).
  // January: every register row is marked as sent in January.
  void atualizaTabelasDataInserir();
  // Bank accounts without a class get class 1.
  void atualizaDesconCLASSPI();
  // Both fixes above, in one transaction, before any file is written. False, with nothing
  // changed and the message in FMsgErro, when another user holds one of the rows.
  bool atualizaCadastros();
  // The verdict of a run; a clean run moves the entity's journal lock. When another user
  // holds the entity's row the lock stays, and the verdict is false with its message.
  bool GerouArquivos();
  // The court's chart rows with their nature, bookkeeping, system and ESPECIFIC codes in
  // the court's terms (ESPECIFIC is its second character, "99" where it has none), left in
  // cdsAux on the first row.
  void buscaConplaTce();

 private:
  // FONRO code -> the accounting product's own code ("" where it has none), for one run.
  std::optional<QHash<QString, QString>> fontesDorv_;
};

// The module's settings file, "MURAVPARAM.INI" in the fiscal year's folder (found in any
// letter case when read or written).
QString arquivoParametros();

}  // namespace murav::submission
