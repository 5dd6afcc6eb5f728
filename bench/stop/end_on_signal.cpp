// How long the program takes to end once the session's end signal (SIGTERM) comes in the
// middle of each long job, on the large demo books, against its floor.
//
//   end_on_signal --measure <cache folder> [--delay 3] [--passes 3] [--kill] [job...]
//       (jobs: licon cop planilha anuais sagres; all of them when none is named; and
//       licon-conversao, the LICON run with the delay counted from the start of its last
//       step, LibreOffice converting the filled workbooks)
//
// For each job, in interleaved passes: the program's process running the job, sent the
// signal <delay> seconds into it, timed from the signal to the process's exit; and its
// floor, a process of the client library alone (no program code, the same embedded engine
// configuration) attached to the same books and sent the same signal the same time after
// it said it was attached. Ending writes nothing of its own: the output floor is nil. One
// figures line and one RESULT line per job (support/measure.h); the exit codes are said
// when they are not 143 (none, for a killed process). The time runs until the process has
// ended and no process it started (LibreOffice) is left; the processes get a TMPDIR of
// their own, and what they left in it is said.
//
// With --kill the program's process is killed (SIGKILL) instead, as a crash or a person's
// "kill -9" ends it: it ends at once, so its figure is how long what it started (LibreOffice)
// outlives it. The floor stays the bare process ending on SIGTERM.
//
//   end_on_signal <cache folder> <licon|licon-conversao|cop|planilha|anuais|sagres>
//       one job in the program's own process, with its handling of the session's signals
//   end_on_signal --bare <books>
//       the floor's process
//
// The demo installation is built once under <cache folder>/large (as the LICON benchmark
// builds it) and found there later. The job starts once the event loop runs; "murav-job"
// is written to the standard output as it begins (licon-conversao: as its last step
// begins), and "murav-job-done" if it ends by itself; the exit code is the program's (143
// after SIGTERM).

#include "app/application.h"
#include "app/program_process.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "exports/cop/cop_file.h"
#include "exports/licon/dm_licon.h"
#include "exports/spreadsheet/planilha_despesa.h"
#include "platform/db/query.h"
#include "reports/regional/annual/anexo_anuais.h"
#include "reports/regional/annual/planilha_anual.h"
#include "submission/gera_arquivo_txt.h"
#include "submission/sagres_run.h"
#include "support/large_demo.h"
#include "support/measure.h"
#include "support/signal_end.h"
#include "support/year_runs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

using namespace murav;

namespace {

void said(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

// The person reads nothing and lets every job go on (a SAGRES check's "stop?" is answered
// "no", its journal dialog is closed); the program's events still run.
class Quiet : public bench::QuietPerson {
 public:
  void show(const QString&, const QString& text, MessageIcon, bool) override {
    std::fprintf(stderr, "shown: %s\n", text.toLocal8Bit().constData());
  }
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrNo; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return -1; }
  void processEvents() override { QCoreApplication::processEvents(); }
};

class EventsOnly : public exports::cop::AcompanhamentoCOP {
 public:
  bool inicioSecao(int, const exports::cop::SecaoCOP&) override { return events(); }
  bool linhasLidas(int) override { return events(); }
  void fimSecao(int, const exports::cop::SecaoCOP&, int) override {}
  static bool events() {
    person().processEvents();
    return true;
  }
};

class AnnualEvents : public reports::regional::AcompanhamentoAnual {
 public:
  void legenda(const QString&) override { person().processEvents(); }
  void linhas(int) override { person().processEvents(); }
};

class SagresScreen : public submission::RunScreen {
 public:
  explicit SagresScreen(QString folder) : folder_(std::move(folder)) {}
  int mesIndex() const override { return 0; }
  QString mesTexto() const override { return QStringLiteral("01 - Janeiro"); }
  QString empresa() const override { return QStringLiteral("1"); }
  QString unidade() const override { return unidade_; }
  QString caminho() const override { return folder_; }
  bool naoExportarIniciais() const override { return false; }
  bool exportarElenco() const override { return false; }
  bool somentePrefeitura() const override { return false; }
  void foca(const QString&) override {}
  void rotulo(const QString&) override {}
  void etapa(const QString&) override { person().processEvents(); }
  void statusMudou(const QList<submission::StatusRow>&) override {}
  void mostraGradeErros(int) override {}
  void emExecucao(bool) override {}
  void mostraBotaoErros(bool) override {}
  void visualiza(report::Report&) override {}
  void ajudaJaneiro() override {}
  void processaEventos() override { person().processEvents(); }
  QString unidade_;

 private:
  QString folder_;
};

void job(const QString& name, const QString& out) {
  const QString year = TdmLicon::exercicio();
  if (name == u"licon" || name == u"licon-conversao") {
    TdmLicon D;
    D.aoGerar = [](const QString&, int, int, int) { person().processEvents(); };
    if (name == u"licon-conversao")
      D.aoConverter = [told = false](int, int) mutable {
        if (!told) said("murav-job");
        told = true;
      };
    const QString fim = QStringLiteral("31/12/") + year;
    dm->Conexao.execute(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = 'N'"));
    dm->Conexao.execute(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = 'N'"));
    D.TEM_ERRO(fim, QStringLiteral("1"), {}, 0);
    D.GERA_LICON(fim, QStringLiteral("1"), {}, out);
  } else if (name == u"cop") {
    EventsOnly events;
    const int y = year.toInt();
    exports::cop::geraArquivoCOP(dm->Conexao, {1, QDate(y, 1, 1), QDate(y, 12, 31), year},
                                 QDir(out).filePath(QStringLiteral("Lei4320.txt")), &events);
  } else if (name == u"planilha") {
    const int y = year.toInt();
    exports::spreadsheet::geraPlanilhaDespesa(dm->Conexao, {std::nullopt, QDate(y, 1, 1), QDate(y, 12, 31)},
                                              QDir(out).filePath(QStringLiteral("despesas.xlsx")), [](int) {
                                                person().processEvents();
                                                return true;
                                              });
  } else if (name == u"anuais") {
    AnnualEvents events;
    reports::regional::TdmAnexo_ANUAIS m;
    m.preparaDadosPlanilha(reports::regional::kCategoriaIntocada, reports::regional::TodosEmpenhos);
    reports::regional::geraPlanilhaAnual(dm->Conexao, m, QDir(out).filePath(QStringLiteral("anuais.xlsx")),
                                         QStringLiteral("01/01/") + year, QStringLiteral("31/12/") + year, &events);
  } else if (name == u"sagres") {
    submission::TdmGeraArquivoTxt D;
    D.Mexer = submission::TdmGeraArquivoTxt::exercicio();
    SagresScreen screen(out);
    {
      db::Query q(dm->Conexao);
      q.setSql(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1"));
      q.open();
      screen.unidade_ = q.field(0).asString();
      q.close();
    }
    submission::SagresRun run(D, screen);
    run.executa();
  } else {
    throw Error(QStringLiteral("trabalho desconhecido: ") + name);
  }
}

// The measuring mode: each job and its floor in turn, in fresh processes.
int measure(const QStringList& args) {
  QString cache;
  int delayMs = 3000, passes = 3, signal = SIGTERM;
  QStringList jobs;
  for (int i = 2; i < args.size(); ++i) {
    if (args[i] == u"--delay" && i + 1 < args.size()) delayMs = int(args[++i].toDouble() * 1000);
    else if (args[i] == u"--kill") signal = SIGKILL;
    else if (args[i] == u"--passes" && i + 1 < args.size()) passes = std::max(1, args[++i].toInt());
    else if (cache.isEmpty()) cache = args[i];
    else jobs << args[i];
  }
  if (cache.isEmpty()) {
    std::fputs("usage: end_on_signal --measure <cache folder> [--delay 3] [--passes 3] [--kill] [job...]\n", stderr);
    return 2;
  }
  if (jobs.isEmpty()) jobs = QStringList{"licon", "cop", "planilha", "anuais", "sagres"};
  const QString self = QCoreApplication::applicationFilePath();
  const QString books = bench::livrosDoAno(bench::largeDemoInstallation(cache));
  // The processes' own TMPDIR: what a process the job started is known by, and what the
  // job leaves behind is seen in.
  const QString tmpdir = QDir(cache).filePath(QStringLiteral("tmp-end_on_signal"));
  qputenv("TMPDIR", QFile::encodeName(tmpdir));
  const auto nothingStartedLeft = [&tmpdir] {
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
      QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
      if (pid.front().isDigit() && command.open(QIODevice::ReadOnly) && command.readAll().contains(QFile::encodeName(tmpdir)))
        return false;
    }
    return true;
  };
  std::printf("%s %.1f s into each job, %d passes, books %s\n", signal == SIGKILL ? "SIGKILL" : "SIGTERM",
              delayMs / 1000.0, passes, qPrintable(books));
  int code = 0;
  for (const QString& name : jobs) {
    bench::Figures f;
    f.bench = QStringLiteral("end_on_signal");
    f.what = signal == SIGKILL ? name + QStringLiteral("-kill") : name;
    bool byItself = false;
    QStringList codes;
    for (int pass = 0; pass < passes && !byItself; ++pass) {
      QDir(tmpdir).removeRecursively();
      QDir().mkpath(tmpdir);
      const bench::EndOnSignal work =
          bench::endOnSignal(self, {cache, name}, "murav-job", "murav-job-done", delayMs, nothingStartedLeft, signal);
      // Qt's own runtime folder, made for want of XDG_RUNTIME_DIR, is not the job's.
      QStringList left = QDir(tmpdir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      left.removeIf([](const QString& entry) { return entry.startsWith(QLatin1String("runtime-")); });
      if (!left.isEmpty()) std::printf("%s: left in TMPDIR: %s\n", qPrintable(name), qPrintable(left.join(u' ')));
      const bench::EndOnSignal bare = bench::endOnSignal(self, {QStringLiteral("--bare"), books}, "murav-job", {}, delayMs);
      for (const bench::EndOnSignal* r : {&work, &bare}) {
        if (!r->failure.isEmpty()) {
          std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(r->failure));
          return 1;
        }
        // A killed process has no exit code of its own.
        const int expected = r == &work && signal == SIGKILL ? -1 : 143;
        if (r->exitCode != expected) codes << QString::number(r->exitCode);
      }
      byItself = work.endedByItself;
      if (byItself) break;
      f.work.ms.push_back(work.ms);
      f.input.ms.push_back(bare.ms);
    }
    if (byItself) {
      std::printf("%s: ended by itself before the signal (give it a shorter delay)\n", qPrintable(name));
      code = 1;
      continue;
    }
    if (!codes.isEmpty()) std::printf("%s: unexpected exit codes: %s\n", qPrintable(name), qPrintable(codes.join(u' ')));
    bench::printFigures(f);
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--measure") == 0 || std::strcmp(argv[1], "--bare") == 0)) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args[1] == u"--measure") return measure(args);
    if (args.size() != 3) return 2;
    return bench::bareUntilSignal(args[2], "murav-job");
  }
  return executaProcesso(argc, argv, [](MuravApplication& app) {
    const QStringList args = app.arguments();
    if (args.size() != 3) {
      std::fputs("usage: end_on_signal <cache folder> <licon|licon-conversao|cop|planilha|anuais|sagres>\n", stderr);
      return 2;
    }
    program::setFolder(bench::largeDemoInstallation(args[1]));
    Quiet quiet;
    const PersonScope scope(quiet);
    Tdm tdm;
    tdm.DataModuleCreate();
    const QString out = QDir(args[1]).filePath(QStringLiteral("out-") + args[2]);
    QDir().mkpath(out);
    int code = 0;
    QTimer::singleShot(0, &app, [&] {
      if (args[2] != u"licon-conversao") said("murav-job");
      try {
        job(args[2], out);
        if (!program::interrupted()) said("murav-job-done");
      } catch (const exports::spreadsheet::PlanilhaCancelada&) {
        std::fprintf(stderr, "%s\n", "planilha cancelada");
        code = 1;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        code = 1;
      }
      // A job stopped by a cancelled statement ends before the program's loop has seen the
      // signal itself: the loop goes on, as the program's does, until it has.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
      app.quit();
    });
    app.exec();
    return code;
  });
}
