#include "submission/sagres_run.h"

#include "core/database/court_tables.h"

#include "core/program/person.h"
#include "core/program/program.h"
#include "core/database/location_codes.h"
#include "core/util/fixed_width.h"
#include "core/util/text_routines.h"
#include "platform/db/connection.h"
#include "platform/files/file_set.h"
#include "platform/files/file_writing.h"
#include "platform/files/folder_lock.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"
#include "platform/value/errors.h"
#include "submission/error_log.h"
#include "submission/file_registry.h"
#include "submission/status_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace murav::submission {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kInterrompido = QStringLiteral("Lançamento interrompido!!!");
// The run's error log could not be saved: what that means for the person, then why.
const QString kLogNaoGuardado = QStringLiteral(
    "Os erros encontrados continuam na grade, mas não foram guardados para a próxima vez que esta tela for "
    "aberta.\r\r");

// The kinds of dialog the run uses, with the captions the program gives each kind.
void informa(const QString& titulo, const QString& texto) { person().show(titulo, texto, MessageIcon::Information); }
void avisa(const QString& titulo, const QString& texto) { person().show(titulo, texto, MessageIcon::Warning); }
void mensagem(const QString& texto) { person().show(QStringLiteral("MURAV"), texto, MessageIcon::None); }
bool confirma(const QString& pergunta) {
  return person().ask(QStringLiteral("Confirmação"), pergunta, MessageIcon::Question, Buttons::YesNo) == mrYes;
}
bool simNao(const QString& pergunta) {
  return person().ask(kAtencao, pergunta, MessageIcon::Question, Buttons::YesNo) == mrYes;
}

// The lock file a run holds in its output folder: one run per folder at a time.
const QString kTravaDaPasta = QStringLiteral(".murav-sagres.lock");
// The folder's lock file held open by a program that is no run (runs lock it for writing).
const QString kTravaAbertaPorOutroPrograma = QStringLiteral(
    "O arquivo de trava [ %1 ] da pasta está aberto em outro programa, que o mantém travado para leitura. Não é uma "
    "geração dos arquivos do SAGRES em andamento, mas enquanto esse programa o mantiver assim nenhuma geração pode "
    "usar a pasta.\rFeche o programa que está com o arquivo aberto (ele pode ser de outro usuário ou de outra "
    "máquina) e gere os arquivos novamente, ou escolha outra pasta.");
// A placing of another run into the folder that may still be under way.
const QString kColocacaoEmAndamento = QStringLiteral(
    "Uma geração dos arquivos do SAGRES iniciada na máquina [ %2 ] começou a colocar os arquivos na pasta [ %1 ] e "
    "não terminou: ela pode ainda estar em andamento.\rAguarde que ela termine e gere os arquivos novamente.");
const QString kEmOutraMaquina = QStringLiteral(
    "\rSe ela foi interrompida, gerar os arquivos novamente naquela máquina devolve à pasta os arquivos anteriores; "
    "uma hora depois do início dela, isso também é feito aqui.");
// A placing a killed run left, which could not be undone.
const QString kNaoDesfeita = QStringLiteral(
    "Uma geração anterior foi interrompida enquanto colocava os arquivos na pasta [ %1 ], e não foi possível devolver "
    "à pasta os arquivos anteriores:\r%2\rEles continuam guardados em [ %3 ]. Nada foi gerado; resolva o problema e "
    "gere os arquivos novamente.");

// The folder as typed, without its last separator.
QString semSeparadorFinal(QString pasta) {
  if (pasta.endsWith(u'\\') || pasta.endsWith(u'/')) pasta.chop(1);
  return pasta;
}

}  // namespace

// The folder a run writes its files in, beside the output folder (so on the same file
// system), until the last one is written: an interrupted run (a cancel, a signal, a
// failure, a crash) leaves the output folder as the earlier run left it. When the folder's
// parent takes no new entries (a folder at the root of a mounted disk), the staging folder
// is a hidden one inside it. The files are then put in place as one set
// (files::FileSetPlacement): a run killed while it moves them leaves a journal, by which the
// next run of the folder puts the earlier set back before anything else (recupera). What a
// run that ended without cleaning up left is removed as the next run begins, except a
// staging folder that still holds a journal: it holds the earlier files until its placing is
// undone. This run's is removed however it ends, unless it holds a placing that could not
// be undone.
class SagresRun::PastaDeEscrita {
 public:
  explicit PastaDeEscrita(const QString& pasta) : pasta_(pasta), destino_(destinoDe(pasta)) {
    int erro = 0;
    for (const QString& onde : lugares(destino_)) {
      files::removeStaleTemporaries(onde, QFileInfo(destino_).fileName(), &files::FileSetPlacement::pending);
      const QString caminho = files::temporaryBeside(onde, QFileInfo(destino_).fileName());
      erro = files::FileSetPlacement::makeStaging(caminho, destino_, feita_);
      if (!erro) {
        caminho_ = caminho;
        return;
      }
    }
    throw Error(QStringLiteral("Não foi possível criar a pasta de trabalho ao lado de \"%1\": %2.")
                    .arg(pasta, files::systemReason(erro)));
  }
  // The staging folder is this run's own, and so is what its placing moved into it, the
  // earlier files whoever owns them: it goes whole.
  ~PastaDeEscrita() {
    if (!caminho_.isEmpty() && !files::FileSetPlacement::pending(caminho_))
      files::removeMadeFolder(caminho_, feita_);
  }
  PastaDeEscrita(const PastaDeEscrita&) = delete;
  PastaDeEscrita& operator=(const PastaDeEscrita&) = delete;

  const QString& caminho() const { return caminho_; }

  // A text that names files being written, naming them where the person will look for them.
  QString comoNoDestino(QString texto) const {
    return texto.replace(files::folderPath(caminho_), files::folderPath(pasta_));
  }

  // Puts the run's files in place in the output folder as one set, each replacing its
  // earlier one in whatever letter case that was spelled, and removes the earlier run's
  // files of the same prefix that this run did not write: the folder then holds this run's
  // set alone. When a file cannot be moved, the earlier set is put back.
  void publica(const QString& prefixo) {
    QStringList nomes;
    for (const ArquivoSagres& arquivo : arquivosSagres()) nomes << prefixo + arquivo.nome;
    files::FileSetPlacement(caminho_, destino_, nomes).place();
  }

  // Puts back the earlier set of the output folder `pasta` where a run of it was killed
  // while it put its files in place, or could not undo a placing that failed, whichever
  // path reached the folder then. `travada`: this run holds the folder's lock. A placing
  // that may still be under way (another machine's, or, without the lock, one of a process
  // that still runs) is left as it is and returned (Running, with its machine): the run must
  // not place over it, since undoing it later would bring the earlier set back over the new
  // one. What has a run's name there and is no placing of the folder (another folder's, or
  // one made by someone who may not write the folder) is passed by. Raises murav::Error, in
  // the person's words, when a placing cannot be undone.
  static files::FileSetPlacement::Recovery recupera(const QString& pasta, bool travada) {
    const QString destino = destinoDe(pasta);
    files::FileSetPlacement::Recovery emAndamento;
    for (const QString& onde : lugares(destino)) {
      for (const QString& restos : files::temporaries(onde, QFileInfo(destino).fileName())) {
        files::FileSetPlacement::Recovery achada;
        try {
          achada = files::FileSetPlacement::recover(restos, destino, travada);
        } catch (const Error& e) {
          throw Error(kNaoDesfeita.arg(pasta, e.message(), restos));
        }
        if (achada.state == files::FileSetPlacement::Recovery::Undone) files::removeOwnEntry(restos);
        if (achada.state == files::FileSetPlacement::Recovery::Running) emAndamento = achada;
      }
    }
    return emAndamento;
  }

 private:
  static QString destinoDe(const QString& pasta) {
    const QFileInfo info(pasta);
    return info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
  }
  // Where the staging folder may be: beside the folder, unless that is another file system
  // (a folder that is the root of a mounted disk), then inside it.
  static QStringList lugares(const QString& destino) {
    const QString pai = QFileInfo(destino).path();
    if (pai == destino || dispositivo(pai) != dispositivo(destino)) return {destino};
    return {pai, destino};
  }
  static dev_t dispositivo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_dev : dev_t(-1);
  }

  QString pasta_;
  QString destino_;
  QString caminho_;
  struct stat feita_ {};  // the staging folder as this run made it
};

SagresRun::SagresRun(TdmGeraArquivoTxt& D, RunScreen& tela)
    : cdsXML_Erros(QStringLiteral("cdsXML_Erros")), D(D), tela_(tela), status_(std::make_unique<ListaStatus>()) {
  // Empty but with its fields, so that the error grid has its columns before the first run.
  criaLogErros(cdsXML_Erros);
  cdsXML_Erros.afterInsert = [this](db::ClientDataSet&) { tela_.mostraGradeErros(posicaoGradeErros()); };
}

SagresRun::~SagresRun() {
  // The last run's errors stay in their file for the next showing of the screen.
  try {
    if (cdsXML_Erros.active() && !cdsXML_Erros.fileName().isEmpty()) cdsXML_Erros.close();
  } catch (...) {
  }
}

const QList<StatusRow>& SagresRun::status() const { return status_->linhas(); }

void SagresRun::executa() {
  if (emExecucao_) return;
  emExecucao_ = true;
  struct Fecho {
    SagresRun& run;
    ~Fecho() { run.encerra(); }
  } fecho{*this};
  tela_.ocupada(true);

  D.iniciaExecucao();
  D.ANO = TdmGeraArquivoTxt::exercicio();
  D.camposValidacao.MesSagresIndex = tela_.mesIndex();
  D.camposValidacao.MesSagres = tela_.mesTexto();
  D.camposValidacao.Empresa = tela_.empresa();
  if (!validaEscolhas()) return;
  D.defineMes(tela_.mesTexto().left(2));

  const QString pasta = semSeparadorFinal(tela_.caminho());
  D.CaminhoTXT = pasta;
  if (!preparaPasta(pasta)) return;
  // One run per folder at a time, from here to the run's end.
  const std::unique_ptr<files::FolderLock> trava = tomaPasta(pasta);
  if (!trava) return;
  salvaParametros();
  if (!carregaTabelas()) return;
  if (!verificacoes()) return;
  // The session ended during the checks (a dialog closed unanswered may have said "go on"):
  // the run stops before it changes anything.
  if (program::interrupted()) return;
  // The registers are brought up to date in one transaction before any file is written: a
  // row another user is editing stops the run here, with nothing changed and nothing written.
  bool atualizados = false;
  tela_.etapa(QStringLiteral("atualizaCadastros"));
  try {
    atualizados = D.atualizaCadastros();
  } catch (const DatabaseError& e) {
    // Its statement was cancelled because the program is ending; the fixes were undone.
    if (db::isCancellation(e)) return;
    throw;
  }
  if (!atualizados) {
    avisa(kInterrompido, D.FMsgErro);
    return;
  }
  tela_.etapa(QStringLiteral("iniciaEscrita"));
  PastaDeEscrita escrita(pasta);
  iniciaEscrita(pasta, escrita.caminho());
  D.zeros = QStringLiteral("000000");
  // The unit's digits as checked: a blank typed around them never reaches the file names.
  D.PREFIXO = ZerosEsquerda(tela_.unidade().trimmed(), 6) +
              RetiraPontos(QStringView(D.sDtFim).mid(4, 7));
  D.CaminhoTXT = files::joinPath(escrita.caminho(), D.PREFIXO);

  tela_.processaEventos();
  if (cancelada()) {
    informa(kAtencao, QStringLiteral("Operação Cancelada!!"));
    return;
  }
  D.camposValidacao.CheckEmpresaAtivado = tela_.somentePrefeitura();
  D.camposValidacao.CheckInicialAtivado = tela_.naoExportarIniciais();
  D.camposValidacao.CheckElencoAtivado = tela_.exportarElenco();
  try {
    escreveArquivos();
    escrita.publica(D.PREFIXO);
  } catch (const FalhaEscrita& e) {
    // The person knows the files by their place in the output folder.
    D.FMsgErro = escrita.comoNoDestino(D.FMsgErro);
    throw FalhaEscrita(escrita.comoNoDestino(e.message()));
  } catch (const Cancelado&) {
    person().show(QStringLiteral("Gerando Arquivo"), QStringLiteral("Operação Cancelada pelo Usuário!"),
                  MessageIcon::Error);
    return;
  }
  veredito();
}

// The output folder's lock, after what a run killed while it placed its files there left is
// undone; null, the person told why, when the run must stop: another run holds the folder,
// the lock's file cannot be used or another program holds it open, a placing may still be
// under way there (this run would place over it, and undoing it later would bring the
// earlier set back over this run's), or a killed one cannot be undone.
std::unique_ptr<files::FolderLock> SagresRun::tomaPasta(const QString& pasta) {
  std::unique_ptr<files::FolderLock> trava;
  QString recusa;
  try {
    trava = files::FolderLock::tryLock(pasta, kTravaDaPasta);
    if (!trava) {
      recusa = QStringLiteral("Já há uma geração dos arquivos do SAGRES em andamento na pasta [ ") + pasta +
               QStringLiteral(" ].\rAguarde que ela termine e gere os arquivos novamente.");
    } else if (const auto emAndamento = PastaDeEscrita::recupera(pasta, trava->holds());
               emAndamento.state == files::FileSetPlacement::Recovery::Running) {
      recusa = kColocacaoEmAndamento.arg(pasta, emAndamento.machine) +
               (emAndamento.machine == QSysInfo::machineHostName() ? QString() : kEmOutraMaquina);
    }
  } catch (const files::LockFileHeldOpen& e) {
    recusa = kTravaAbertaPorOutroPrograma.arg(e.path());
  } catch (const Error& e) {
    recusa = e.message();
  }
  if (recusa.isEmpty()) return trava;
  informa(kAtencao, recusa);
  tela_.foca(QStringLiteral("edCaminho"));
  return nullptr;
}

// The required fields; the output folder is one of them.
bool SagresRun::validaEscolhas() {
  if (!D.verificaCamposObrigatorios() || !D.verificaCompetencia13() || !D.verificaUnidadeGestora(tela_.unidade())) {
    informa(kAtencao, D.FMsgErro);
    if (!D.FComponenteFocus.isEmpty()) tela_.foca(D.FComponenteFocus);
    return false;
  }
  if (EstaEmBranco(tela_.caminho())) {
    informa(kAtencao, QStringLiteral("Pasta dos Arquivos, Não Pode Ficar Vazia!"));
    tela_.foca(QStringLiteral("edCaminho"));
    return false;
  }
  if (const QString problema = files::pathProblem(tela_.caminho()); !problema.isEmpty()) {
    informa(kAtencao, problema);
    tela_.foca(QStringLiteral("edCaminho"));
    return false;
  }
  return true;
}

bool SagresRun::preparaPasta(const QString& pasta) {
  if (QFileInfo(pasta).isDir()) return true;
  if (!confirma(QStringLiteral("Caminho : [ ") + pasta + QStringLiteral(" ] \r") +
                QStringLiteral("onde serão salvos o(s) arquivo(s) não existe, q") + QStringLiteral("deseja criá-lo ?"))) {
    tela_.foca(QStringLiteral("edCaminho"));
    return false;
  }
  std::error_code erro;
  std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(pasta).toStdString()), erro);
  if (erro || !QFileInfo(pasta).isDir()) {
    informa(kAtencao, QStringLiteral("Caminho : [ ") + pasta +
                          QStringLiteral(" ] não foi criado, verifique suas permissões de acesso ") +
                          QStringLiteral(", Erro : ") + QString::number(erro.value()));
    tela_.foca(QStringLiteral("edCaminho"));
    return false;
  }
  informa(QStringLiteral("Sucesso"), QStringLiteral("Caminho : [ ") + pasta + QStringLiteral(" ] ") +
                                         QStringLiteral("\r") + QStringLiteral("criado com sucesso"));
  return true;
}

void SagresRun::salvaParametros() {
  const QString ini = arquivoParametros();
  ini::writePath(ini, QStringLiteral("MURAV_2014"), QStringLiteral("CAMINHO"), tela_.caminho());
  ini::writeString(ini, QStringLiteral("MURAV_2014"), QStringLiteral("UNIDADE"), tela_.unidade());
}

// The court tables the writers need; the extra-budget expense table is loaded here too, so
// that a run never stops halfway for want of it and its file reads this run's table.
bool SagresRun::carregaTabelas() {
  if (!tabelaExiste(TabelaTce::ElementoDespesa) || !tabelaExiste(TabelaTce::FonteRecurso) ||
      !tabelaExiste(TabelaTce::DespesaExtra)) {
    person().show(QStringLiteral("ATENÇÃO"),
                  QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                                 "(Tabdef)\r\rInstale a Atualização "),
                  MessageIcon::Information, true);
    return false;
  }
  carregaTabela(TabelaTce::ElementoDespesa, D.cdsElemXML);
  carregaTabela(TabelaTce::FonteRecurso, D.cdsXML_FONTE);
  carregaTabela(TabelaTce::DespesaExtra, D.cdsXML_DESDIS);
  return true;
}

// The journal dialog of the payment checks. "&Vou efetuar!" always stops; "&Já efetuei!"
// shows the detail and stops or goes on as the check asks; closing the dialog goes on.
bool SagresRun::diarioTce(bool paraComJaEfetuei) {
  const int escolha = person().choose(QStringLiteral("DIARIO TCE"), D.FMsgErro, MessageIcon::Information,
                                      {QStringLiteral("&Vou efetuar!"), QStringLiteral("&Já efetuei!")});
  if (escolha == 0) return false;
  if (escolha == 1) {
    avisa(kAtencao, D.FMsgAux);
    return !paraComJaEfetuei;
  }
  return true;
}

// The consistency checks in their order; false stops the run.
bool SagresRun::verificacoes() {
  if (!verifica("verificaUnidadeOrcamentaria", &TdmGeraArquivoTxt::verificaUnidadeOrcamentaria)) {
    informa(kAtencao, D.FMsgErro);
    tela_.visualiza(D.RelErro());
    if (confirma(D.FMsgPergunta)) return false;
  }
  if (!verifica("verificaTabelasVazias", &TdmGeraArquivoTxt::verificaTabelasVazias)) {
    avisa(kInterrompido, D.FMsgErro);
    return false;
  }
  if (!verifica("verificaOrdemPagamento", &TdmGeraArquivoTxt::verificaOrdemPagamento) && !diarioTce(true)) return false;
  if (!verifica("verificaRateioPagamento", &TdmGeraArquivoTxt::verificaRateioPagamento) && !diarioTce(false))
    return false;
  if (!verifica("verificaTipoEntidade", &TdmGeraArquivoTxt::verificaTipoEntidade)) {
    avisa(kInterrompido, D.FMsgErro);
    return false;
  }
  D.camposValidacao.Unidade = tela_.unidade();
  D.camposValidacao.CheckEmpresaAtivado = tela_.somentePrefeitura();
  if (!verifica("verificaPagtoChequeConta", &TdmGeraArquivoTxt::verificaPagtoChequeConta)) {
    mensagem(D.FMsgErro);
    tela_.visualiza(D.ppReport());
    if (simNao(D.FMsgPergunta)) return false;
  }
  if (!verifica("verificaLancamentosDiario", &TdmGeraArquivoTxt::verificaLancamentosDiario) &&
      !confirma(D.FMsgPergunta))
    return false;
  if (!verifica("verificaDataFinal", &TdmGeraArquivoTxt::verificaDataFinal) && !confirma(D.FMsgPergunta)) return false;
  if (!verifica("verificaRelacionamentoEntidades", &TdmGeraArquivoTxt::verificaRelacionamentoEntidades)) {
    mensagem(D.FMsgErro);
    return false;
  }
  if (!verifica("verificaOrdenadores", &TdmGeraArquivoTxt::verificaOrdenadores)) {
    mensagem(D.FMsgErro);
    return false;
  }
  if (!verifica("verificaRestos", &TdmGeraArquivoTxt::verificaRestos)) {
    mensagem(D.FMsgErro);
    tela_.visualiza(D.RelRestos());
    if (confirma(D.FMsgPergunta)) return false;
  }
  if (!verifica("CONFRONTA_RECEITA_CONTAS_CONDIA_TCE", &TdmGeraArquivoTxt::CONFRONTA_RECEITA_CONTAS_CONDIA_TCE))
    avisa(kAtencao, D.FMsgErro);
  if (!verifica("CONFRONTA_DESPESA_CONTAS_CONDIA_TCE", &TdmGeraArquivoTxt::CONFRONTA_DESPESA_CONTAS_CONDIA_TCE))
    avisa(kAtencao, D.FMsgErro);
  if (!verifica("verificaBalancete", &TdmGeraArquivoTxt::verificaBalancete)) {
    person().show(QStringLiteral("Erro"), D.FMsgErro, MessageIcon::Error);
    return false;
  }
  if (!verifica("verificaContas", &TdmGeraArquivoTxt::verificaContas)) {
    mensagem(D.FMsgErro);
    tela_.visualiza(D.RelContas());
    if (simNao(D.FMsgPergunta)) return false;
  }
  return true;
}

bool SagresRun::verifica(const char* nome, bool (TdmGeraArquivoTxt::*verificacao)()) {
  tela_.etapa(QLatin1String(nome));
  return (D.*verificacao)();
}

void SagresRun::iniciaEscrita(const QString& pasta, const QString& escrita) {
  reiniciaLogErros(cdsXML_Erros);
  tela_.mostraGradeErros(100);
  D.ARQUIVOEXPORTAR = false;
  status_->inicia(pasta, escrita);
  tela_.statusMudou(status_->linhas());
  tela_.rotulo(QString());
  tela_.processaEventos();
  tela_.mostraBotaoErros(false);
  D.ComErro = false;
  program::clearStopRequest();
  tela_.emExecucao(true);
}

// One file after the other, each with its status row; "Cancelar" is honoured after each.
// A file that writes in the database (the supplier snapshot) does it in one transaction of
// its own, committed once the file is whole: no transaction stays open between the files,
// where the screen lets other windows work on the same connection (their saves would join
// it and be undone or held with the run's).
void SagresRun::escreveArquivos() {
  const QList<ArquivoSagres>& arquivos = arquivosSagres();
  int feitos = 0;
  for (const ArquivoSagres& arquivo : arquivos) {
    const QString nome = D.PREFIXO + arquivo.nome;
    status_->ESCREVE_ESTATUS(nome, QStringLiteral("2"));
    tela_.statusMudou(status_->linhas());
    tela_.rotulo(arquivo.rotulo);
    tela_.processaEventos();
    QString resultado;
    try {
      resultado = escreveArquivoSagres(D, arquivo, cdsXML_Erros, [this](const QString& texto) { tela_.rotulo(texto); });
    } catch (const DatabaseError& e) {
      // Its statement was cancelled because the program is ending; the writer removed the
      // file it had begun.
      if (db::isCancellation(e)) throw Cancelado{};
      throw;
    }
    status_->ESCREVE_ESTATUS(nome, resultado);
    tela_.statusMudou(status_->linhas());
    tela_.progresso(++feitos, int(arquivos.size()));
    tela_.processaEventos();
    if (cancelada()) throw Cancelado{};
  }
}

// "Cancelar", or the end of the session, which cancels the run as "Cancelar" does.
bool SagresRun::cancelada() const { return program::stopRequested(); }

void SagresRun::veredito() {
  if (D.GerouArquivos()) {
    informa(QStringLiteral("Resultado..."), D.FMsgSucesso);
    if (!D.FMsgAux.isEmpty()) informa(kAtencao, D.FMsgAux);
    tela_.mostraBotaoErros(false);
  } else {
    avisa(QStringLiteral("Resultado..."), D.FMsgErro);
    if (D.ComErro) tela_.mostraBotaoErros(true);
  }
  if (D.vMES == QLatin1String("01")) {
    informa(QStringLiteral("Instruções"),
            QStringLiteral("Não Esqueça de Relacionar a Conta Caixa no Sagres \r\ncomo Mostra a Figura a Seguir!"));
    tela_.ajudaJaneiro();
  }
}

// The closing step of every way out of a run. The log is saved as it stands, so its file
// holds the errors of the last run however it ended; when it cannot be, the person is
// told (the errors are still in the grid).
void SagresRun::encerra() {
  try {
    if (cdsXML_Erros.active() && !cdsXML_Erros.fileName().isEmpty())
      cdsXML_Erros.saveToFile(cdsXML_Erros.fileName());
  } catch (const std::exception& e) {
    try {
      avisa(kAtencao, kLogNaoGuardado + QString::fromUtf8(e.what()));
    } catch (...) {
    }
  } catch (...) {
  }
  try {
    tela_.rotulo(QString());
    tela_.emExecucao(false);
    tela_.ocupada(false);
  } catch (...) {
  }
  emExecucao_ = false;
}

}  // namespace murav::submission
