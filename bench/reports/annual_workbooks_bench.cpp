// The three annual workbooks (commitment events, revenue entries, expense events) written
// headless on demo books, against their floor.
//
//   annual_workbooks_bench <installation>... [--passes 3]
//
// Each installation is one murav-demo build (murav-demo install <folder> --scale large).
// Each workbook is measured over the whole fiscal year and over January alone (a workbook
// streamed row after row must not grow with the rows), each in a fresh child process so
// that its peak memory is its own.
//
// A configuration records one run (its reads and their values), then makes <passes>
// interleaved passes of the workbook written, its input floor (the tables its statements
// read, each once, only the columns they name and the rows their own conditions on indexed
// or dated columns select, by the client library alone), its output floor (libxlsxwriter
// alone writing a workbook of the same rows and columns, each cell of its column's kind,
// texts of 12 characters, in the same streaming mode) and the whole-table floor. Printed:
// the floor's tables, rows, workbook size and the figures (support/measure.h).
// MURAV_BENCH_KEEP=<folder> keeps each configuration's last workbook there.
//
//   annual_workbooks_bench --one <database> <passes> <workbook 1-3> <first month> <last month>
//       one configuration, as the children run it.

#include "support/against_floor.h"
#include "support/bare_read.h"
#include "support/output_floor.h"
#include "support/year_runs.h"

#include "core/program/person.h"
#include "platform/db/connection.h"
#include "platform/value/errors.h"
#include "reports/regional/annual/anexo_anuais.h"
#include "reports/regional/annual/anexo_anuais_ii.h"
#include "reports/regional/annual/anexo_anuais_iii.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <firebird/Interface.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace murav;
using namespace murav::reports::regional;

namespace {

void print(const QString& text) {
  std::printf("%s\n", text.toLocal8Bit().constData());
  std::fflush(stdout);
}

class Calada : public Person {
 public:
  void show(const QString&, const QString&, MessageIcon, bool) override {}
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrNo; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return -1; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

const char* const kNomes[] = {"", "ANUAIS (empenhos)", "ANUAIS II (receita)", "ANUAIS III (despesa)"};

std::unique_ptr<PlanilhaAnual> planilha(int qual) {
  if (qual == 1) {
    auto p = std::make_unique<TdmAnexo_ANUAIS>();
    // What the screen runs when it opens: every kind, the category field untouched.
    p->preparaDadosPlanilha(kCategoriaIntocada, TodosEmpenhos);
    return p;
  }
  if (qual == 2) return std::make_unique<Tdm_Anexo_anuais_II>();
  return std::make_unique<Tdm_Anexo_anuais_III>();
}

QList<bench::CellKind> tipos(const QList<ColunaAnual>& colunas) {
  QList<bench::CellKind> r;
  for (const ColunaAnual& c : colunas)
    r << (c.tipo == TipoCelula::Texto ? bench::CellKind::Text
          : c.tipo == TipoCelula::Data ? bench::CellKind::Date
                                       : bench::CellKind::Number);
  return r;
}

int umaConfiguracao(const QString& base, int qual, int passes, int mesIni, int mesFim) {
  Calada calada;
  const PersonScope escopo(calada);
  db::Connection conexao(bench::conexaoDosLivros(base));
  const int ano = conexao.select(QStringLiteral("SELECT MEXER FROM CADCLI")).rows.value(0).value(0).asString().toInt();
  const QDate inicio(ano, mesIni, 1);
  const QDate fim(ano, mesFim, QDate(ano, mesFim, 1).daysInMonth());
  const QString dataFormato = QStringLiteral("dd/MM/yyyy");
  QTemporaryDir saida;
  const QString arquivo = saida.filePath(QStringLiteral("anuais.xlsx"));
  const QString arquivoPiso = saida.filePath(QStringLiteral("piso.xlsx"));

  int linhas = 0;
  bench::AgainstFloor a;
  a.bench = QStringLiteral("annual_workbooks_bench");
  a.what = QStringLiteral("workbook-%1-months-%2-%3").arg(qual).arg(mesIni).arg(mesFim);
  a.passes = passes;
  a.database = base;
  a.aim = bench::kAimOfExportsAndReports;
  a.work = [&] {
    std::unique_ptr<PlanilhaAnual> p = planilha(qual);
    linhas = geraPlanilhaAnual(conexao, *p, arquivo, inicio.toString(dataFormato), fim.toString(dataFormato)).linhas;
  };
  a.output = [&] {
    const QList<bench::CellKind> colunas = tipos(planilha(qual)->colunas());
    const int n = linhas;
    return std::function<void()>([&arquivoPiso, n, colunas] { bench::writeWorkbook(arquivoPiso, n, colunas); });
  };
  bench::Figures f = bench::measureAgainstFloor(a);
  // MURAV_BENCH_KEEP names a folder that keeps the last workbook of each configuration.
  const QString guarda = qEnvironmentVariable("MURAV_BENCH_KEEP");
  if (!guarda.isEmpty())
    QFile::copy(arquivo, QStringLiteral("%1/anuais%2-meses%3-%4.xlsx").arg(guarda).arg(qual).arg(mesIni).arg(mesFim));
  print(QStringLiteral("  %1, months %2-%3: rows %4, workbook %5 KB")
            .arg(QString::fromLatin1(kNomes[qual]))
            .arg(mesIni)
            .arg(mesFim)
            .arg(linhas)
            .arg(QFileInfo(arquivo).size() / 1024));
  f.extra = {{QStringLiteral("rows"), double(linhas)}};
  bench::printFigures(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if (args.size() == 7 && args.at(1) == u"--one")
      return umaConfiguracao(args.at(2), args.at(4).toInt(), args.at(3).toInt(), args.at(5).toInt(), args.at(6).toInt());
    const bench::OpcoesDoAno opcoes = bench::leOpcoesDoAno(args, 3, 0, "usage: annual_workbooks_bench <installation>... [--passes 3]\n");
    if (opcoes.instalacoes.isEmpty()) return 2;
    const QStringList& instalacoes = opcoes.instalacoes;
    const int passes = opcoes.passes;
    for (const QString& pasta : instalacoes)
      for (int qual = 1; qual <= 3; ++qual) {
        print(QStringLiteral("---- %1 ----").arg(QString::fromLatin1(kNomes[qual])));
        bench::medeAnoEJaneiro(app.applicationFilePath(), pasta, bench::livrosDoAno(pasta), passes, qual);
      }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const Firebird::FbException& e) {
    std::fprintf(stderr, "%s\n", bench::failureText(e.getStatus()).toLocal8Bit().constData());
    return 1;
  }
}
