// The LICON run, headless, on the large demo books, against its floor.
//
//   licon_bench <cache folder> [--passes 3] [--keep <folder>]
//
// The demo installation (murav-demo's large books, with our own templates in its auxiliary
// folder) is built once under <cache folder>/large and found there by later calls; after a
// change of the demo generator or the database scripts, delete the folder.
//
// Before each run every sent mark is cleared (untimed), so that the run exports every bid
// and contract of every entity up to the end of the year. One recording run gives the
// run's reads with their values; then <passes> passes, interleaved:
//   - the run: the pre-check (which opens the templates, converting the binary ones once),
//     the five writers, the one conversion of their workbooks to ".xls" and the marking, as
//     "Gerar Arquivos" does it (licon_route measures the office suite's share on its own);
//   - the input floor: the tables the run's reads touch, each read once by the client
//     library alone, only the columns they name and the rows their own conditions on
//     indexed or dated columns select (the bids and contracts looked up one by one become
//     one list of keys);
//   - the output floor: a plain copy of each workbook the run wrote (its bytes, without the
//     filling of them);
//   - the whole-table floor.
// Printed: the floor's tables, workbooks written, the time per workbook and the figures
// (support/measure.h), the peak memory after the recording run, before the floor attaches.
// The aim: the run within 3x its input + output floor.
// With --keep, the workbooks of the last run are copied into <folder>, to be opened or
// compared with another build's.

#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "exports/licon/dm_licon.h"
#include "exports/licon/licon_statements.h"
#include "exports/licon/licon_workbooks.h"
#include "platform/db/query.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"
#include "support/against_floor.h"
#include "support/large_demo.h"
#include "support/output_floor.h"
#include "testing/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <vector>

using namespace murav;

namespace {

void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }


}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: licon_bench <cache folder> [--passes 3] [--keep <folder>]\n");
    return 2;
  }
  int passes = 3;
  if (const qsizetype i = args.indexOf(QStringLiteral("--passes")); i > 0 && i + 1 < args.size()) passes = args[i + 1].toInt();
  try {
    const QString folder = bench::largeDemoInstallation(args[1]);
    program::setFolder(folder);
    bench::QuietPerson quiet;
    PersonScope scope(quiet);
    Tdm tdm;
    tdm.DataModuleCreate();
    QString filtro;
    {
      db::Query q(dm->Conexao);
      q.setSql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
      QStringList terms;
      for (q.open(); !q.eof(); q.next()) terms << QStringLiteral("TABEMPRESA.EMPRESA=%1").arg(q.field(0).asInteger());
      q.close();
      filtro = QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + u')';
    }
    const QString fim = QStringLiteral("31/12/%1").arg(TdmLicon::exercicio());
    QTemporaryDir out(QDir(args[1]).filePath(QStringLiteral("saida-XXXXXX")));
    QTemporaryDir copias(QDir(args[1]).filePath(QStringLiteral("piso-XXXXXX")));
    QStringList escritos;
    int licitacoes = 0, contratos = 0;
    bench::AgainstFloor a;
    a.bench = QStringLiteral("licon_bench");
    a.what = QStringLiteral("large-to-%1").arg(fim.right(4));
    a.passes = passes;
    a.database = dm->Conexao.params().database;
    a.aim = 3;
    a.before = [&] {
      dm->Conexao.execute(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      dm->Conexao.execute(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      for (const QString& f : QDir(out.path()).entryList(QDir::Files)) QFile::remove(QDir(out.path()).filePath(f));
    };
    a.work = [&] {
      TdmLicon d;
      if (d.TEM_ERRO(fim, QStringLiteral("1"), {}, 0)) throw Error(d.mErroLista.join(u'\n'));
      d.FILTRO_EMPRESA = filtro;
      d.GERA_LICON(fim, {}, {}, out.path());
      escritos = d.arquivosGerados();
      licitacoes = int(d.licitacoesGeradas().size());
      contratos = int(d.contratosGerados().size());
    };
    a.output = [&] {
      const QStringList de = escritos;
      const QString para = copias.path();
      // What the run wrote is kept aside, since the next run clears its folder first.
      QStringList guardados;
      for (const QString& f : de) {
        const QString g = para + QStringLiteral("/modelo-") + QFileInfo(f).fileName();
        bench::copyFile(files::joinPath(out.path(), QFileInfo(f).fileName()), g);
        guardados << g;
      }
      return std::function<void()>([guardados, para] {
        int n = 0;
        for (const QString& g : guardados) bench::copyFile(g, QStringLiteral("%1/copia-%2").arg(para).arg(++n));
      });
    };
    bench::Figures f = bench::measureAgainstFloor(a);
    if (const qsizetype i = args.indexOf(QStringLiteral("--keep")); i > 0 && i + 1 < args.size()) {
      QDir().mkpath(args[i + 1]);
      for (const QString& e : escritos)
        bench::copyFile(files::joinPath(out.path(), QFileInfo(e).fileName()),
                        QDir(args[i + 1]).filePath(QFileInfo(e).fileName()));
    }
    const int workbooks = int(escritos.size());
    print(QStringLiteral("LICON, large demo: %1 workbooks (%2 bids, %3 contracts marked), %4 ms a workbook")
              .arg(workbooks)
              .arg(licitacoes)
              .arg(contratos)
              .arg(workbooks ? f.work.median() / workbooks : 0, 0, 'f', 1));
    f.extra = {{QStringLiteral("workbooks"), double(workbooks)}};
    bench::printFigures(f);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "licon_bench: %s\n", e.what());
    return 1;
  }
}
