// How long a people register takes to list and search a large table.
//
//   bench_registers [agents]   (default 50,000)
//
// Builds a scratch accounting database with that many political agents, then times:
//   (a) the floor: the client library reading every row of the agents' table once, on an
//       attachment made before the timing;
//   (b) the register's list as the screen opens it (code, CPF, name and the kind's caption
//       of every agent, into the list dataset);
//   (c) a search by a part of the name, as typed in the list's search line;
//   (d) a search by code.
// Each is timed the same number of times, the best pass counting. Aim: (b) within 4x of (a);
// (c) and (d) below (b).

#include "support/process_stats.h"

#include "core/database/database_login.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "registers/agente_politico.h"
#include "support/bare_read.h"
#include "testing/testdb.h"

#include <QElapsedTimer>
#include <QTemporaryDir>


#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace murav;

namespace {

constexpr int kPasses = 5;

using bench::peakKb;

double best(const std::function<qint64()>& work, qint64 expected) {
  double fastest = 1e300;
  for (int r = 0; r < kPasses; ++r) {
    QElapsedTimer t;
    t.start();
    const qint64 rows = work();
    fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    if (expected >= 0 && rows != expected) {
      std::fprintf(stderr, "read %lld rows, expected %lld\n", rows, expected);
      std::exit(1);
    }
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  const int agentes = argc > 1 ? std::atoi(argv[1]) : 50000;
  QTemporaryDir pasta;
  const QString banco = testdb::freshAccounting(pasta.path());
  db::Connection c(programLogin(banco));
  c.executeDirect(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                                 "  WHILE (I < %1) DO BEGIN\n"
                                 "    INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO, DATA, UF) VALUES (0,\n"
                                 "      LPAD(:I, 11, '0'), 'Agente ' || :I || ' da Silva Jatobá', MOD(:I, 7) + 1,\n"
                                 "      DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'), 'PB');\n"
                                 "    I = I + 1;\n"
                                 "  END\n"
                                 "END")
                      .arg(agentes));

  bench::BareAttachment bare(banco);
  const double piso = best([&] { return bare.readAll({QStringLiteral("VELTO_AGENTEPOLITICO")}); }, agentes);

  db::ClientDataSet registro;
  registers::CadastroAgentes cadastro(registro, c);
  const double lista = best(
      [&] {
        cadastro.abreListaInicial();
        return qint64(cadastro.cdsLista.recordCount());
      },
      agentes);
  const double nome = best(
      [&] {
        cadastro.pesquisa(false, QStringLiteral("123 da"));
        return qint64(cadastro.cdsLista.recordCount());
      },
      -1);
  const double codigo = best(
      [&] {
        cadastro.pesquisa(true, QString::number(agentes / 2));
        return qint64(cadastro.cdsLista.recordCount());
      },
      1);

  std::printf("agents: %d\n", agentes);
  std::printf("(a) floor, the table read once:   %9.1f ms\n", piso);
  std::printf("(b) the register's list opened:   %9.1f ms  (%.2fx the floor)\n", lista, lista / piso);
  std::printf("(c) search by part of the name:   %9.1f ms\n", nome);
  std::printf("(d) search by code:               %9.1f ms\n", codigo);
  std::printf("peak memory: %ld KiB\n", peakKb());
  return 0;
}
