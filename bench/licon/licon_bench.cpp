// The LICON run, headless, on the large demo books, against its floor.
//
//   licon_bench <cache folder> [--passes 3] [--keep <folder>] [--reads] [--items <n>]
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
// (support/measure.h), the peak memory after the recording run, before the floor attaches,
// and the office suite's share of the run (medians of the passes): the pre-check, which
// converts the templates, and the conversion of the filled workbooks with their placing.
// The aim: the run within 3x its input + output floor.
// With --reads, the work is the run's reads alone, as its five writers make them (the bids
// read once for their records and lists, the contract statements), without
// templates, workbooks or the office suite; against the same input floor, no output floor.
// The aim: within 2x.
// With --keep, the workbooks of the last run are copied into <folder>, to be opened or
// compared with another build's.
// With --items, three bids of <n> items each are added to the books first (once: the books
// keep them; see bigBids), to show how the lists grow with a bid's lines.

#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "exports/licon/dm_licon.h"
#include "exports/licon/licon_reads.h"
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

// Three bids of entity 1 closed on 1 March of the year, of `itens` items each, every item
// with its own product, winning quotation and price: one awarded by item, one awarded as a
// whole by lots of ten items, one works contract awarded by item. A bid of thousands of
// items is rare but real (a city's yearly medicines or school meals), and it is what shows
// a cost that grows faster than a bid's lines. Added to the books once (numbers 900001-3).
void bigBids(db::Connection& c, const QString& year, int itens) {
  db::Query q(c);
  q.setSql(QStringLiteral("SELECT COUNT(*) FROM CADLIC WHERE NUMLIC = 900001"));
  q.open();
  const bool present = q.field(0).asInteger() > 0;
  q.close();
  if (present) return;
  c.executeDirect(QStringLiteral(
      "EXECUTE BLOCK AS\n"
      "DECLARE B INTEGER = 0;\n"
      "DECLARE I INTEGER;\n"
      "DECLARE N INTEGER;\n"
      "DECLARE F INTEGER;\n"
      "DECLARE MODALIDADE VARCHAR(4);\n"
      "DECLARE UN VARCHAR(6);\n"
      "BEGIN\n"
      "  SELECT MIN(CODIF) FROM DESFOR INTO :F;\n"
      "  SELECT FIRST 1 CODMOD FROM MODLICANO WHERE ANOMOD = %2 ORDER BY CODMOD INTO :MODALIDADE;\n"
      "  SELECT FIRST 1 SIGLA FROM CADUNIMEDIDA ORDER BY SIGLA INTO :UN;\n"
      "  I = 0;\n"
      "  WHILE (I < %1) DO BEGIN\n"
      "    I = I + 1;\n"
      "    INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('GB' || LPAD(:I, 6, '0'), 'PRODUTO DE TESTE ' || :I, :UN);\n"
      "  END\n"
      "  WHILE (B < 3) DO BEGIN\n"
      "    B = B + 1;\n"
      "    N = 900000 + B;\n"
      "    INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ANOMOD, CODMOD, MODLIC, DATAE, DISCR, DISCR7, COMP,\n"
      "                        ESPECIETCE, EMPRESA, LIBERACOMPRA)\n"
      "    VALUES (:N, 9000 + :B, %2, '09000' || :B || '/' || SUBSTRING('%2' FROM 3 FOR 2), %2, :MODALIDADE, 'PP01',\n"
      "            DATE '%2-03-01', 'Licitacao de teste ' || :B,\n"
      "            CASE :B WHEN 2 THEN 'MENOR PRECO GLOBAL' ELSE 'MENOR PRECO POR ITEM' END, '3',\n"
      "            CASE :B WHEN 3 THEN '5' ELSE '1' END, 1, 'S');\n"
      "    INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA) VALUES (:N, :N, 1);\n"
      "    INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (:N, 1);\n"
      "    INSERT INTO PROLICS (NUMLIC, CODIF, SESSAO, STATUS) VALUES (:N, :F, 1, 'A');\n"
      "    INSERT INTO CADORC (ID_CADORC, NUMLIC, LIBERADO_TELA) VALUES (:N, :N, 'L');\n"
      "    I = 0;\n"
      "    WHILE (I < %1) DO BEGIN\n"
      "      I = I + 1;\n"
      "      INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, PERC_BDI)\n"
      "      VALUES (:N, :I, CASE :B WHEN 2 THEN (:I - 1) / 10 + 1 END, 'GB' || LPAD(:I, 6, '0'), 10 + MOD(:I, 7),\n"
      "              5 + MOD(:I, 13) * 1.25, 0);\n"
      "      INSERT INTO CADPROLIC_DETALHE (NUMLIC, ITEM_CADPROLIC, ID_CADORC, ITEMORC) VALUES (:N, :I, :N, :I);\n"
      "      INSERT INTO VCADORC (ID_CADORC, ITEM, CODIF, VLRUNI, GANHOU) VALUES (:N, :I, :F, 5 + MOD(:I, 13) * 1.25, :F);\n"
      "      IF (B <> 2) THEN BEGIN\n"
      "        INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (:N, 1, NULL, :I, :I);\n"
      "        INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, ITEMP, SUBEM, VAUNF, PERC_BDI, CODIF)\n"
      "        VALUES (:N, 1, :I, 1, 4 + MOD(:I, 13) * 1.25, 0, :F);\n"
      "      END ELSE IF (MOD(:I, 10) = 1) THEN BEGIN\n"
      "        INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (:N, 1, (:I - 1) / 10 + 1, NULL, (:I - 1) / 10 + 1);\n"
      "        INSERT INTO CADPRO_FINAL (NUMLIC, ULT_SESSAO, ITEMP, SUBEM, VAUNF, PERC_BDI, CODIF)\n"
      "        VALUES (:N, 1, (:I - 1) / 10 + 1, 1, 40 + MOD(:I, 13), 0, :F);\n"
      "      END\n"
      "    END\n"
      "  END\n"
      "END")
                      .arg(itens)
                      .arg(year));
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: licon_bench <cache folder> [--passes 3] [--keep <folder>] [--reads] [--items <n>]\n");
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
    if (const qsizetype i = args.indexOf(QStringLiteral("--items")); i > 0 && i + 1 < args.size())
      bigBids(dm->Conexao, TdmLicon::exercicio(), args[i + 1].toInt());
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
    std::vector<double> precheck, conversion;
    a.before = [&] {
      dm->Conexao.execute(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      dm->Conexao.execute(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL"));
      for (const QString& f : QDir(out.path()).entryList(QDir::Files)) QFile::remove(QDir(out.path()).filePath(f));
    };
    const bool reads = args.contains(QStringLiteral("--reads"));
    if (reads) {
      const QDate end = QDate::fromString(fim, QStringLiteral("dd/MM/yyyy"));
      a.what = QStringLiteral("reads-large-to-%1").arg(fim.right(4));
      a.aim = 2;
      // The reads mark nothing: the marks are cleared once, and only where set, so that no
      // old record versions are left for the engine's garbage collection to read (and
      // count) while the reads are measured.
      dm->Conexao.execute(QStringLiteral(
          "UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL WHERE ENVIOU_TCE IS NOT NULL OR DTENVIO_TCE IS NOT NULL"));
      dm->Conexao.execute(QStringLiteral(
          "UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL WHERE ENVIOU_TCE IS NOT NULL OR DTENVIO_TCE IS NOT NULL"));
      a.before = {};
      a.work = [&] {
        db::Connection& c = dm->Conexao;
        licon::BidReads bids;
        bids.read(c, end, filtro);
        for (const licon::BidKind kind : {licon::BidKind::Lots, licon::BidKind::Items, licon::BidKind::Engineering})
          bids.headers(kind);
        for (const licon::BidList list : {licon::BidList::Lots, licon::BidList::LotItems, licon::BidList::Items,
                                          licon::BidList::EngineeringLots, licon::BidList::Budget})
          bids.lines(list);
        for (int writer = 0; writer < 2; ++writer) licon::readRows(c, licon::contractHeaderSql(filtro), end);
        for (const licon::ContractList list : {licon::ContractList::Lots, licon::ContractList::LotItems, licon::ContractList::Items})
          licon::contractLines(c, list, filtro, end);
      };
      bench::Figures f = bench::measureAgainstFloor(a);
      bench::printFigures(f);
      return 0;
    }
    a.work = [&] {
      TdmLicon d;
      QElapsedTimer clock;
      clock.start();
      if (d.TEM_ERRO(fim, QStringLiteral("1"), {}, 0)) throw Error(d.mErroLista.join(u'\n'));
      precheck.push_back(double(clock.nsecsElapsed()) / 1e6);
      qint64 converting = -1;
      d.aoConverter = [&](int done, int) {
        if (done == 0 && converting < 0) converting = clock.nsecsElapsed();
      };
      d.FILTRO_EMPRESA = filtro;
      d.GERA_LICON(fim, {}, {}, out.path());
      if (converting >= 0) conversion.push_back(double(clock.nsecsElapsed() - converting) / 1e6);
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
    // The recording run is left out: the passes only.
    // (A run that wrote no workbook converted nothing and timed no conversion.)
    if (precheck.size() > 1) precheck.erase(precheck.begin());
    if (conversion.size() > 1) conversion.erase(conversion.begin());
    const double office = median(precheck) + median(conversion);
    print(QStringLiteral("office suite: templates opened in the pre-check %1 ms, workbooks converted and put in place %2 ms: "
                         "%3 ms, %4 % of the run; the rest (reads, filling, marking) %5 ms")
              .arg(median(precheck), 0, 'f', 0)
              .arg(median(conversion), 0, 'f', 0)
              .arg(office, 0, 'f', 0)
              .arg(f.work.median() > 0 ? 100 * office / f.work.median() : 0, 0, 'f', 1)
              .arg(f.work.median() - office, 0, 'f', 0));
    f.extra = {{QStringLiteral("workbooks"), double(workbooks)}, {QStringLiteral("office_ms"), office}};
    bench::printFigures(f);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "licon_bench: %s\n", e.what());
    return 1;
  }
}
