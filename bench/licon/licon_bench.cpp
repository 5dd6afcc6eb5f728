// The LICON run, headless, on the large demo books.
//
//   licon_run <cache folder> [--passes 3]
//
// The demo installation (murav-demo's large books, with our own templates in its auxiliary
// folder) is built once under <cache folder>/large and found there by later calls; after a
// change of the demo generator or the database scripts, delete the folder.
//
// Each pass first clears every sent mark, so that the run exports every bid and contract of
// every entity up to the end of the year, and then times, interleaved:
//   - the run: the pre-check (which opens the templates, converting the binary ones once),
//     the five writers, the one batch conversion to ".xls" and the marking, as "Gerar
//     Arquivos" does it;
//   - the floor: for each workbook the run wrote, a copy of its template to the output
//     folder, plus every statement the writers run (each header query once, each list
//     query once per record) on the bare client library, each prepared once and run with
//     the record's values, all its rows fetched and nothing else done with them.
// Printed: workbooks written, the median run and floor, their ratio, the time per workbook,
// and the process's peak memory after the first run (before the floor's attachment exists)
// and at the end. The aim: the run within 3x its floor. The floor has no office suite in
// it, while the run starts the suite twice; licon_route measures that route on its own.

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
#include "support/bare_read.h"
#include "support/process_stats.h"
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

using bench::median;
using bench::peakKb;

class Quiet : public Person {
 public:
  void show(const QString&, const QString&, MessageIcon, bool) override {}
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrYes; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return 0; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

// The statements of the run on the bare client, in one transaction, every row fetched, and
// a copy of each template per workbook.
void floor(bench::BareAttachment& bare, const QString& filtro, const QDate& fim, const QString& pasta,
           const QString& modelos) {
  using namespace licon;
  bare.begin();
  const auto bids = [&](BidKind kind, QList<BidList> lists, const QString& modelo) {
    bench::BareStatement header(bare, bidHeaderSql(kind, filtro));
    header.set(QStringLiteral("DTFIM"), fim);
    QStringList ids;
    header.run(&ids, QStringLiteral("NLICITACAO"));
    std::vector<std::unique_ptr<bench::BareStatement>> qs;
    for (BidList l : lists) qs.push_back(std::make_unique<bench::BareStatement>(bare, bidLinesSql(l, filtro)));
    for (const QString& id : ids) {
      for (auto& q : qs) {
        q->set(QStringLiteral("DTFIM"), fim);
        q->set(QStringLiteral("NLICITACAO"), id.toLongLong());
        q->run();
      }
      const QString copia = files::joinPath(pasta, QStringLiteral("copia_%1_%2").arg(id, modelo));
      QFile::remove(copia);
      QFile::copy(files::joinPath(modelos, modelo), copia);
    }
  };
  bids(BidKind::Lots, {BidList::Lots, BidList::LotItems}, kLotesBidTemplate);
  bids(BidKind::Items, {BidList::Items}, kItensBidTemplate);
  bids(BidKind::Engineering, {BidList::EngineeringLots, BidList::Budget}, kEngenhariaBidTemplate);
  const auto contracts = [&](QList<ContractList> lists, const QString& modelo) {
    bench::BareStatement header(bare, contractHeaderSql(filtro));
    header.set(QStringLiteral("DTFIM"), fim);
    QStringList codes;
    header.run(&codes, QStringLiteral("CODIGO"));
    std::vector<std::unique_ptr<bench::BareStatement>> qs;
    for (ContractList l : lists)
      qs.push_back(std::make_unique<bench::BareStatement>(bare, contractLinesSql(l, filtro)));
    int n = 0;
    for (const QString& code : codes) {
      for (auto& q : qs) {
        q->set(QStringLiteral("DTFIM"), fim);
        q->set(QStringLiteral("CONTRATO"), code.trimmed().toLatin1());
        q->run();
      }
      const QString copia = files::joinPath(pasta, QStringLiteral("copia_c%1_%2").arg(++n).arg(modelo));
      QFile::remove(copia);
      QFile::copy(files::joinPath(modelos, modelo), copia);
    }
  };
  contracts({ContractList::Lots, ContractList::LotItems}, kLotesContractTemplate);
  contracts({ContractList::Items}, kItensContractTemplate);
  bare.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: licon_run <cache folder> [--passes 3]\n");
    return 2;
  }
  int passes = 3;
  if (const qsizetype i = args.indexOf(QStringLiteral("--passes")); i > 0 && i + 1 < args.size()) passes = args[i + 1].toInt();
  const QString folder = QDir(args[1]).filePath(QStringLiteral("large"));
  try {
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("DORV.INI")))) {
      std::fprintf(stderr, "building the large demo in %s\n", folder.toLocal8Bit().constData());
      testdb::DemoOptions options;
      options.scale = demo::Scale::Large;
      testdb::buildDemoInstallation(folder, options);
    }
    program::setFolder(folder);
    Quiet quiet;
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
    const QString modelos = CaminhoSistema(QStringLiteral("TD"));
    // The floor's attachment is made after the first run, so that the peak memory read
    // then is the run's own: a second attachment brings its own page cache and locks.
    std::optional<bench::BareAttachment> client;
    long runPeak = 0;
    std::vector<double> runs, floors;
    int workbooks = 0;
    for (int pass = 0; pass < passes; ++pass) {
      dm->Conexao.execute(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      dm->Conexao.execute(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      QTemporaryDir out(QDir(args[1]).filePath(QStringLiteral("saida-XXXXXX")));
      QTemporaryDir bare(QDir(args[1]).filePath(QStringLiteral("piso-XXXXXX")));
      TdmLicon d;
      QElapsedTimer clock;
      clock.start();
      if (d.TEM_ERRO(fim, QStringLiteral("1"), {}, 0)) throw Error(d.mErroLista.join(u'\n'));
      d.FILTRO_EMPRESA = filtro;
      d.GERA_LICON(fim, {}, {}, out.path());
      runs.push_back(clock.nsecsElapsed() / 1e6);
      workbooks = int(d.arquivosGerados().size());
      if (!client) {
        runPeak = peakKb();
        client.emplace(dm->Conexao.params().database);
      }
      // The run marked every record as sent: clear the marks again, so that the floor's
      // header statements select what the run's did.
      dm->Conexao.execute(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      dm->Conexao.execute(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      clock.restart();
      floor(*client, filtro, QDate::fromString(fim, QStringLiteral("dd/MM/yyyy")), bare.path(), modelos);
      floors.push_back(clock.nsecsElapsed() / 1e6);
      print(QStringLiteral("pass %1: run %2 ms, floor %3 ms, %4 workbooks (%5 bids, %6 contracts marked)")
                .arg(pass + 1)
                .arg(runs.back(), 0, 'f', 0)
                .arg(floors.back(), 0, 'f', 0)
                .arg(workbooks)
                .arg(d.licitacoesGeradas().size())
                .arg(d.contratosGerados().size()));
    }
    const double run = median(runs), base = median(floors);
    print(QStringLiteral("LICON, large demo: %1 workbooks; run %2 ms (%3 ms a workbook), floor %4 ms, ratio %5 (aim <= 3); "
                         "peak memory %6 MB (%7 MB with the floor's attachment)")
              .arg(workbooks)
              .arg(run, 0, 'f', 0)
              .arg(workbooks ? run / workbooks : 0, 0, 'f', 1)
              .arg(base, 0, 'f', 0)
              .arg(base > 0 ? run / base : 0, 0, 'f', 2)
              .arg(runPeak / 1024.0, 0, 'f', 1)
              .arg(peakKb() / 1024.0, 0, 'f', 1));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "licon_run: %s\n", e.what());
    return 1;
  }
}
