#include "demo_run.h"

#include "core/program/person.h"
#include "core/program/program.h"
#include "core/database/main_data_module.h"
#include "platform/db/dataset/client_dataset.h"
#include "submission/check_texts.h"
#include "submission/file_registry.h"
#include "submission/gera_arquivo_txt.h"
#include "submission/outside_run_files.h"

#include <QLocale>

#include <algorithm>

namespace murav::testing {
namespace {

using namespace submission;

// Goes on wherever the run asks: "No" to the questions whether to stop, "Yes" to those
// whether to go on anyway, and closes the journal dialog. Remembers every text.
class PersonWhoGoesOn : public Person {
 public:
  QStringList said;

  void show(const QString&, const QString& text, MessageIcon, bool) override { said << text; }
  int ask(const QString&, const QString& text, MessageIcon, Buttons) override {
    said << text;
    const bool stopQuestion = text == verificacoes::kInterromperPorUnidades ||
                              text == verificacoes::kInterromperExportacao ||
                              text == verificacoes::kInterromperPorRestos;
    return stopQuestion ? mrNo : mrYes;
  }
  int choose(const QString&, const QString& text, MessageIcon, const QStringList&) override {
    said << text;
    return -1;
  }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

// The screen with the month, the entity and its unit chosen, and the options the screen
// sets for the month. It notes how much had been said when the writing began.
class Screen : public RunScreen {
 public:
  Screen(int entity, int unit, int month, QString output, const PersonWhoGoesOn& person)
      : entity_(entity), unit_(unit), month_(month), output_(std::move(output)), person_(person) {}

  int mesIndex() const override { return month_ - 1; }
  QString mesTexto() const override {
    return QStringLiteral("%1 - ").arg(month_, 2, 10, QLatin1Char('0')) +
           QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(month_);
  }
  QString empresa() const override { return QString::number(entity_); }
  QString unidade() const override { return QString::number(unit_); }
  QString caminho() const override { return output_; }
  bool naoExportarIniciais() const override { return month_ != 1; }
  bool exportarElenco() const override { return month_ == 1; }
  bool somentePrefeitura() const override { return false; }
  void foca(const QString&) override {}
  void rotulo(const QString&) override {}
  void statusMudou(const QList<StatusRow>&) override {}
  void mostraGradeErros(int) override {}
  void emExecucao(bool writing) override {
    if (writing && saidBeforeWriting < 0) saidBeforeWriting = int(person_.said.size());
  }
  void mostraBotaoErros(bool) override {}
  void visualiza(report::Report&) override {}
  void ajudaJaneiro() override {}
  void processaEventos() override {}

  int saidBeforeWriting = -1;

 private:
  int entity_, unit_, month_;
  QString output_;
  const PersonWhoGoesOn& person_;
};

// The file whose rule logged an error under `numero` with the kind `tipo`. A rule logs under
// its file's number, or under a number that is no file of the run, after its file's (the
// appropriation file's function check logs under 6): that is the file before it. The
// extra-budget expense file logs under the next file's number, with a kind of its own.
QString fileNumbered(int numero, const QString& tipo) {
  if (tipo == QLatin1String("DESPESA EXTRA")) return QStringLiteral("DespesaExtra.txt");
  QString nome = QString::number(numero);
  for (const ArquivoSagres& a : arquivosSagres()) {
    if (a.numero > numero) break;
    nome = a.nome;
  }
  return nome;
}

// The program on an installation, as a run finds it: its folder, the person at the screen
// and the main data module, for as long as the session lives.
class Session {
 public:
  explicit Session(const QString& installation) : folder_(installation) { tdm_.DataModuleCreate(); }

  PersonWhoGoesOn person;

 private:
  struct Folder {
    explicit Folder(const QString& installation) { program::setFolder(installation); }
    ~Folder() { program::setFolder({}); }
  } folder_;
  PersonScope scope_{person};
  Tdm tdm_;
};

}  // namespace

MonthRun runMonth(const QString& installation, int entity, int unit, int month, const QString& output) {
  Session session(installation);
  TdmGeraArquivoTxt D;
  D.Mexer = TdmGeraArquivoTxt::exercicio();
  Screen screen(entity, unit, month, output, session.person);
  SagresRun run(D, screen);
  session.person.said.clear();
  run.executa();

  MonthRun result;
  result.checks = screen.saidBeforeWriting < 0 ? session.person.said
                                                : session.person.said.mid(0, screen.saidBeforeWriting);
  if (screen.saidBeforeWriting >= 0) result.verdict = session.person.said.mid(screen.saidBeforeWriting);
  db::ClientDataSet& log = run.cdsXML_Erros;
  for (log.first(); !log.eof(); log.next())
    result.errors << fileNumbered(int(log.fieldByName(u"SEQ").asInteger()), log.fieldByName(u"TIPO").asString()) +
                         QStringLiteral(": ") +
                         log.fieldByName(u"ERRO").asString();
  result.status = run.status();
  result.wroteEveryFile = result.status.size() == arquivosSagres().size() &&
                          std::none_of(result.status.begin(), result.status.end(),
                                       [](const StatusRow& s) { return s.estado == 2; });
  // A check that stops the run before the writers' entity filter is built leaves it to be
  // built here, by the check that builds it.
  if (D.FILTRO_EMPRESA.isEmpty()) {
    D.camposValidacao.Unidade = screen.unidade();
    D.verificaTipoEntidade();
    D.verificaPagtoChequeConta();
  }
  result.sDtIni = D.sDtIni;
  result.sDtFim = D.sDtFim;
  result.filtroEmpresa = D.FILTRO_EMPRESA;
  return result;
}

OutsideRun runOutside(const QString& installation, int entity, int unit, int month, const QString& output) {
  Session session(installation);
  TdmGeraArquivoTxt D;
  D.Mexer = TdmGeraArquivoTxt::exercicio();
  const QString mes = QStringLiteral("%1").arg(std::min(month, 12), 2, 10, QLatin1Char('0'));
  D.defineMes(mes);
  D.camposValidacao.MesSagresIndex = std::min(month, 12) - 1;
  D.camposValidacao.MesSagres = QStringLiteral("%1 - ").arg(month, 2, 10, QLatin1Char('0')) +
                                (month == 13 ? QStringLiteral("Encerramento")
                                             : QLocale(QLocale::Portuguese, QLocale::Brazil).standaloneMonthName(month));
  D.camposValidacao.Empresa = QString::number(entity);
  D.camposValidacao.Unidade = QString::number(unit);
  D.camposValidacao.CheckElencoAtivado = month == 1;
  D.verificaTipoEntidade();
  D.verificaPagtoChequeConta();
  D.zeros = QStringLiteral("000000");
  D.PREFIXO = QStringLiteral("%1").arg(unit, 6, 10, QLatin1Char('0')) + mes + D.Mexer;
  D.CaminhoTXT = output + u'/' + D.PREFIXO;
  D.iniciaExecucao();

  OutsideRun result;
  result.prefix = D.CaminhoTXT;
  LogErros log;
  criaLogErros(log);
  for (const ArquivoSagres& a : arquivosForaDaExecucao()) {
    escreveArquivoSagres(D, a, log);
    result.outcomes.append({a.nome, D.*a.status()});
  }
  for (log.first(); !log.eof(); log.next()) {
    const int seq = int(log.fieldByName(u"SEQ").asInteger());
    QString nome = QString::number(seq);
    for (const ArquivoSagres& a : arquivosForaDaExecucao())
      if (a.numero == seq) nome = a.nome;
    result.errors << nome + QStringLiteral(": ") + log.fieldByName(u"ERRO").asString();
  }
  return result;
}

}  // namespace murav::testing
