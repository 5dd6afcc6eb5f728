// The expense spreadsheet, headless, on demo books, against the floor of its statement.
//
//   spreadsheet_bench <installation>... [--passes 5] [--entity N]
//
// Each installation is one murav-demo build (murav-demo install <folder> --scale large).
// Without --entity the spreadsheet takes every entity (the largest one). For each
// installation two configurations are measured, each in a fresh child process so that its
// peak memory is its own: the whole fiscal year, and January alone (a twelfth of the
// movements: a workbook written row after row must not grow with the rows).
//
// A configuration makes <passes> passes, each the whole workbook written (time) and then
// the floor: the spreadsheet's statement, with the period and the entity pasted in as
// literals, fetched to its last row by the client library alone and nothing else done with
// the rows (what no writer can beat, since it must at least read what it writes). Printed:
// median time, median floor, their ratio, rows, workbook size and peak resident memory
// (also as it stood after the first floor, before anything was written).
//
//   spreadsheet_bench --one <database> <passes> <entity or 0> <first month> <last month> [<keep>]
//       one configuration, as the children run it; with <keep>, the last pass's workbook is
//       copied there, to be opened in the spreadsheet program.

#include "support/bare_read.h"
#include "support/process_stats.h"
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

using bench::median;
using bench::peakKb;

// The statement as the floor runs it: the values pasted in as literals.
QByteArray comLiterais(const FiltroPlanilha& f) {
  QString sql = preparaDadosPlanilha(f);
  if (f.empresa) sql.replace(QStringLiteral(":EMPRESA"), QString::number(*f.empresa));
  sql.replace(QStringLiteral(":DTINI"), f.inicio.toString(QStringLiteral("''dd.MM.yyyy''")));
  sql.replace(QStringLiteral(":DTFIM"), f.fim.toString(QStringLiteral("''dd.MM.yyyy''")));
  return sql.toLatin1();
}

int umaConfiguracao(const QString& base, int passes, int empresa, int mesIni, int mesFim, const QString& guardar) {
  db::ConnectionParams params;
  params.database = base;
  params.user = QStringLiteral("SYSDBA");
  params.password = QStringLiteral("masterkey");
  params.charset = QStringLiteral("NONE");
  db::Connection conexao(params);
  const int ano = conexao.select(QStringLiteral("SELECT MEXER FROM CADCLI")).rows.value(0).value(0).asString().toInt();
  FiltroPlanilha filtro;
  if (empresa > 0) filtro.empresa = empresa;
  filtro.inicio = QDate(ano, mesIni, 1);
  filtro.fim = QDate(ano, mesFim, QDate(ano, mesFim, 1).daysInMonth());
  bench::BareAttachment bare(base);
  QTemporaryDir saida;
  const QString arquivo = saida.filePath(QStringLiteral("despesas.xlsx"));

  std::vector<double> tempos, pisos;
  int linhas = 0;
  qint64 linhasPiso = 0;
  long picoPiso = 0;
  for (int i = 0; i < passes; ++i) {
    // The floor goes first, so that the memory it takes (the engine's cache and the sort
    // of the union, in this process) is known apart from the writer's.
    QElapsedTimer t;
    t.start();
    linhasPiso = bare.fetchAll(comLiterais(filtro));
    pisos.push_back(t.nsecsElapsed() / 1e6);
    if (i == 0) picoPiso = peakKb();
    t.restart();
    linhas = geraPlanilhaDespesa(conexao, filtro, arquivo);
    tempos.push_back(t.nsecsElapsed() / 1e6);
  }
  const long pico = peakKb();
  if (!guardar.isEmpty()) {
    QFile::remove(guardar);
    if (!QFile::copy(arquivo, guardar)) throw Error(QStringLiteral("não foi possível copiar para ") + guardar);
  }
  const double tempo = median(tempos), piso = median(pisos);
  print(QStringLiteral("  workbook %1 bytes; rows %2 (floor fetched %3)")
            .arg(QFileInfo(arquivo).size())
            .arg(linhas)
            .arg(linhasPiso));
  print(QStringLiteral("  RESULT months %1-%2: time %3 ms, floor %4 ms, ratio %5, peak %6 MB (the floor alone %7 MB)")
            .arg(mesIni)
            .arg(mesFim)
            .arg(tempo, 0, 'f', 1)
            .arg(piso, 0, 'f', 1)
            .arg(piso > 0 ? tempo / piso : 0, 0, 'f', 2)
            .arg(pico / 1024.0, 0, 'f', 1)
            .arg(picoPiso / 1024.0, 0, 'f', 1));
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
