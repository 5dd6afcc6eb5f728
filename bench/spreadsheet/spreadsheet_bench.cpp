// The expense spreadsheet, headless, on demo books, against its floor.
//
//   spreadsheet_bench <installation>... [--passes 5] [--entity N]
//
// Each installation is one murav-demo build (murav-demo install <folder> --scale large).
// Without --entity the spreadsheet takes every entity (the largest one). For each
// installation two configurations are measured, each in a fresh child process so that its
// peak memory is its own: the whole fiscal year, and January alone (a twelfth of the
// movements: a workbook written row after row must not grow with the rows).
//
// A configuration records one run (its reads and their values), then makes <passes>
// interleaved passes of the workbook written, its input floor (the tables its statement
// reads, each once, only the columns it names and the rows its own conditions on indexed
// or dated columns select, by the client library alone), its output floor (libxlsxwriter
// alone writing as many rows of its 32 columns: ten amounts, one date, eighteen texts)
// and the whole-table floor. Printed: the floor's tables, rows, workbook size and the
// figures (support/measure.h).
//
//   spreadsheet_bench --one <database> <passes> <entity or 0> <first month> <last month> [<keep>]
//       one configuration, as the children run it; with <keep>, the last pass's workbook is
//       copied there, to be opened in the spreadsheet program.

#include "support/against_floor.h"
#include "support/output_floor.h"
#include "support/year_runs.h"

#include "exports/spreadsheet/planilha_despesa.h"
#include "platform/db/connection.h"
#include "platform/value/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace murav;
using namespace murav::exports::spreadsheet;

namespace {

void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

int umaConfiguracao(const QString& base, int passes, int empresa, int mesIni, int mesFim, const QString& guardar) {
  db::Connection conexao(bench::conexaoDosLivros(base));
  const int ano = conexao.select(QStringLiteral("SELECT MEXER FROM CADCLI")).rows.value(0).value(0).asString().toInt();
  FiltroPlanilha filtro;
  if (empresa > 0) filtro.empresa = empresa;
  filtro.inicio = QDate(ano, mesIni, 1);
  filtro.fim = QDate(ano, mesFim, QDate(ano, mesFim, 1).daysInMonth());
  QTemporaryDir saida;
  const QString arquivo = saida.filePath(QStringLiteral("despesas.xlsx"));

  int linhas = 0;
  bench::AgainstFloor a;
  a.bench = QStringLiteral("spreadsheet_bench");
  a.what = QStringLiteral("months-%1-%2").arg(mesIni).arg(mesFim);
  a.passes = passes;
  a.database = base;
  a.aim = bench::kAimOfExportsAndReports;
  a.work = [&] { linhas = geraPlanilhaDespesa(conexao, filtro, arquivo); };
  a.output = [&] {
    using bench::CellKind;
    QList<CellKind> colunas(kColunasPlanilha, CellKind::Text);
    for (int c = 0; c < 10; ++c) colunas[c] = CellKind::Number;
    colunas[10] = CellKind::Date;
    for (int c = 11; c < 14; ++c) colunas[c] = CellKind::Empty;  // one date of four is filled
    const QString piso = saida.filePath(QStringLiteral("piso.xlsx"));
    const int n = linhas;
    return std::function<void()>([piso, n, colunas] { bench::writeWorkbook(piso, n, colunas); });
  };
  bench::Figures f = bench::measureAgainstFloor(a);
  if (!guardar.isEmpty()) {
    QFile::remove(guardar);
    if (!QFile::copy(arquivo, guardar)) throw Error(QStringLiteral("não foi possível copiar para ") + guardar);
  }
  print(QStringLiteral("  workbook %1 bytes; rows %2").arg(QFileInfo(arquivo).size()).arg(linhas));
  f.extra = {{QStringLiteral("rows"), double(linhas)}, {QStringLiteral("bytes"), double(QFileInfo(arquivo).size())}};
  bench::printFigures(f);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if ((args.size() == 7 || args.size() == 8) && args.at(1) == u"--one")
      return umaConfiguracao(args.at(2), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt(), args.at(6).toInt(),
                             args.value(7));
    const bench::OpcoesDoAno opcoes = bench::leOpcoesDoAno(args, 5, 0, "usage: spreadsheet_bench <installation>... [--passes 5] [--entity N]\n");
    if (opcoes.instalacoes.isEmpty()) return 2;
    const QStringList& instalacoes = opcoes.instalacoes;
    const int passes = opcoes.passes;
    for (const QString& pasta : instalacoes)
      bench::medeAnoEJaneiro(app.applicationFilePath(), pasta, bench::livrosDoAno(pasta), passes, opcoes.empresa);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
