// One long job in the program's own process, with its handling of the session's signals,
// on the large demo books, for measuring how long the program takes to end once SIGTERM
// comes in the middle of the job.
//
//   end_on_signal <cache folder> <licon|cop|planilha|anuais|sagres>
//
// The demo installation is built once under <cache folder>/large (as the LICON benchmark
// builds it) and found there later. The job starts once the event loop runs; "murav-job"
// and the time are written to the standard output as it begins, and "murav-job-done" if it
// ends by itself. Send the signal from outside (bench/stop/end_on_signal.sh does it and
// measures); the exit code is the program's (143 after SIGTERM).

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

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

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
  if (name == u"licon") {
    TdmLicon D;
    D.aoGerar = [](const QString&, int, int, int) { person().processEvents(); };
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

}  // namespace

int main(int argc, char** argv) {
  return executaProcesso(argc, argv, [](MuravApplication& app) {
    const QStringList args = app.arguments();
    if (args.size() != 3) {
      std::fputs("usage: end_on_signal <cache folder> <licon|cop|planilha|anuais|sagres>\n", stderr);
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
      said("murav-job");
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
