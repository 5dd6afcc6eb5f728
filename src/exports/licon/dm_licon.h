#pragma once

#include "platform/db/dataset/client_dataset.h"
#include "platform/value/value.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace murav {

namespace workbook {
class WorkbookRun;
}

namespace licon {
enum class BidKind;
class BidReads;
}

// The data module of the LICON export: the pre-check and the run that fill one court
// workbook per closed bid and per signed contract not sent yet, the marking of what was
// written as sent, and the lists of sent bids and contracts that can be released again.
// It talks to the person only through person(); the screens hold nothing of this.
class TdmLicon {
 public:
  TdmLicon();
  ~TdmLicon();
  TdmLicon(const TdmLicon&) = delete;
  TdmLicon& operator=(const TdmLicon&) = delete;

  QString CaminhoPlanilha;
  QString CaminhoPlanilhaArq;
  bool ComErro = false;
  QString sDtFim;
  QString MsgErro;
  QString FILTRO_EMPRESA;
  QStringList mErroLista;

  // Sets FILTRO_EMPRESA and fills mErroLista; true when it recorded an error. Mode 1 is
  // "GRUPO DE ENTIDADE". Every template the run uses is opened and parsed here (the binary
  // ones converted, once), so that a damaged one stops the run before anything is written;
  // the run that follows fills what was opened here. The errors are the screen's to show
  // (once, in its tab "Erros"). Also true, with no error recorded, when the program's stop
  // request came during the pre-check: the person is told of the cancel here.
  bool TEM_ERRO(const QString& vdtFim, const QString& vEmpresa, const QString& vGrupo, int vcbGeraLiConPor);
  // The condition on TABEMPRESA for one entity's code or for the members of a group's code
  // (for FILTRO_EMPRESA); empty when the code is not a number or the group has no members.
  static QString condicaoEmpresa(bool porGrupo, const QString& codigo);
  // The run: the five writers in their order; then the workbooks that must be binary are
  // converted together and every workbook is put in place; then the marking of what is in
  // place. Raises on the first failure (nothing is marked then); returns false when
  // stopped (the program's stop request, raised by the screen's "Cancelar" or by the end
  // of the session), also while converting: no workbook of the run is put in place then,
  // and nothing is marked.
  bool GERA_LICON(const QString& vdtFim, const QString& vEmpresa, const QString& vGrupo, const QString& vDir);

  void GeraLicitacaoPorLotes();
  void GeraLicitacaoPorItens();
  void GeraLicitacaoEngenharia();
  void GeraContratoPorLotes();
  void GeraContratoPorItens();
  // Marks as sent the bids and contracts whose workbooks this run wrote, within the
  // conditions of the run, all in one transaction.
  void MarcaEnviados();

  // What the last run wrote, in order: full paths.
  const QStringList& arquivosGerados() const { return arquivos_; }
  const QSet<qint64>& licitacoesGeradas() const { return licitacoes_; }
  const QSet<QString>& contratosGerados() const { return contratos_; }

  // Told before each workbook is written, with its name, the number of workbooks done in
  // the whole run, how many of the current writer's records are done and how many it has;
  // the screen shows progress and lets the person cancel.
  std::function<void(const QString& arquivo, int feitos, int registro, int registros)> aoGerar;
  // Told as the run's workbooks are converted to the binary format, after the last one is
  // filled: how many are converted of how many.
  std::function<void(int convertidas, int total)> aoConverter;

  // ---- what the screen looks up ----
  // The fiscal year of the company row.
  static QString exercicio();
  // "MURAVLICONPARAM.ini" of the fiscal year's data folder.
  static QString arquivoParametros();
  struct Entidade {
    QString nome;
    QString tipo;
  };
  // The entity or the group of a typed code; nothing when there is none (a code that is
  // not a number is none).
  static std::optional<Entidade> buscaEntidade(const QString& codigo);
  static std::optional<QString> buscaGrupo(const QString& codigo);

  // ---- release of sent bids and contracts ----
  db::ClientDataSet cdsLic;
  db::ClientDataSet cdsContratos;
  void AbreTabela_SelecaoLicit();
  void pesquisa_licitacao(const QString& CodTCE, const QString& DtEnvioDe, const QString& DtEnvioAte,
                          const QString& Licitacao, const QString& Ano, const QString& Modalidade,
                          const QString& NroModalidade, const QString& ProcAdm, const QString& ProcAno,
                          const QString& Desc, const QString& Situacao);
  void pesquisa_contrato(const QString& Contrato, const QString& DtEnvioDe, const QString& DtEnvioAte,
                         const QString& Licitacao, const QString& Desc);
  bool desbloqueiaLicitacao();
  // A process field on leaving ("999999/99" as typed): its number as six digits and its
  // year as two, the fiscal year's when none is typed ("12/" in 2024 gives "000012/24");
  // nothing but the slash stays as it is. A part without a digit raises ConvertError.
  static QString formataProcesso(const QString& texto, const QString& exercicio);
  // A contract field on leaving: "0000/00" in the same way ("12" in 2024 gives "0012/24").
  static QString formataContrato(const QString& texto, const QString& exercicio);
  bool desbloqueiaContrato();

 private:
  QDate dtFim_;
  std::unique_ptr<workbook::WorkbookRun> modelos_;  // the run's templates, opened by the pre-check
  std::unique_ptr<licon::BidReads> licitacoesLidas_;  // the run's bids, read once for its three bid writers
  QList<std::function<void()>> marcas_;  // per workbook held for the run, in order: what its placing records
  QStringList arquivos_;
  QSet<QString> nomesDaExecucao_;
  QSet<qint64> licitacoes_;
  QSet<QString> contratos_;
  int feitos_ = 0;

  struct Moldura;
  void geraPlanilhas(const Moldura& moldura);
  void geraLicitacao(licon::BidKind kind);
  const licon::BidReads& licitacoesDaExecucao();
  void geraContrato(bool porLotes);
  // The path of a workbook of this run: the name made safe; a name already written in this
  // run gets the record's code as a suffix.
  QString caminhoDaPlanilha(const QString& nome, const QString& codigo);
  bool cancelado();
  // Opens the five templates for a run; raises naming the one that cannot be used.
  void abreModelos();
};

}  // namespace murav
