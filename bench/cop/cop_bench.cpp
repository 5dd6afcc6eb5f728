// The COP file, headless, on demo books, against its floor.
//
//   cop_bench <installation>... [--passes 5] [--entity 1]
//
// Each installation is one murav-demo build (murav-demo install <folder> --scale large).
// For each, two configurations are measured, each in a fresh child process so that its
// peak memory is its own: the whole fiscal year, and January alone (a twelfth of the
// movements: the memory of a streaming writer must not follow the rows).
//
// A configuration records one run of the file (its reads and their values), then makes
// <passes> interleaved passes of the file written, its input floor (the tables its
// fourteen statements read, each once, only the columns they name and the rows their own
// conditions on indexed or dated columns select, by the client library alone), its
// output floor (the file's bytes written as plain text) and the whole-table floor.
// Printed: the rows of each section, its time in the recording run (which also records
// every row its reads return) and its median over the timed passes, the floor's tables,
// and the figures (support/measure.h). Aim: within 2x of input + output floor, memory
// flat.
//
//   cop_bench --one <database> <passes> <entity> <first month> <last month> [<keep>]
//       one configuration, as the children run it; with <keep>, the last pass's file is
//       copied there (to compare the files of two builds).

#include "support/against_floor.h"
#include "support/output_floor.h"
#include "support/year_runs.h"

#include "exports/cop/cop_file.h"
#include "platform/db/connection.h"
#include "platform/value/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace murav;
using namespace murav::exports::cop;

namespace {

void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

// The rows and the time of each section.
class Relogio : public AcompanhamentoCOP {
 public:
  struct Secao {
    QString nome;
    int linhas = 0;
    double ms = 0;
  };
  std::vector<Secao> secoes;
  Relogio() { t_.start(); }
  bool inicioSecao(int, const SecaoCOP&) override {
    inicio_ = t_.nsecsElapsed();
    return true;
  }
  bool linhasLidas(int) override { return true; }
  void fimSecao(int, const SecaoCOP& s, int linhas) override {
    secoes.push_back({s.status, linhas, (t_.nsecsElapsed() - inicio_) / 1e6});
  }

 private:
  QElapsedTimer t_;
  qint64 inicio_ = 0;
};

int umaConfiguracao(const QString& base, int passes, int empresa, int mesIni, int mesFim, const QString& guarda) {
  db::Connection conexao(bench::conexaoDosLivros(base));
  const QString exercicio = conexao.select(QStringLiteral("SELECT MEXER FROM CADCLI")).rows.value(0).value(0).asString();
  const int ano = exercicio.toInt();
  const PeriodoCOP periodo{empresa, QDate(ano, mesIni, 1), QDate(ano, mesFim, UltimoDiaMesCOP(mesFim, ano)), exercicio};
  QTemporaryDir saida;
  const QString arquivo = saida.filePath(QStringLiteral("Lei4320.txt"));

  // The sections of every run: the first is the recording run, whose reads cost more.
  std::vector<std::vector<Relogio::Secao>> corridas;
  bench::AgainstFloor a;
  a.bench = QStringLiteral("cop_bench");
  a.what = QStringLiteral("months-%1-%2").arg(mesIni).arg(mesFim);
  a.passes = passes;
  a.database = base;
  a.aim = bench::kAimOfExportsAndReports;
  a.work = [&] {
    Relogio relogio;
    geraArquivoCOP(conexao, periodo, arquivo, &relogio);
    corridas.push_back(relogio.secoes);
  };
  a.output = [&] {
    const QList<qint64> bytes{QFileInfo(arquivo).size()};
    return std::function<void()>([&saida, bytes] { bench::writeTextFiles(saida.filePath(QStringLiteral("piso")), bytes); });
  };
  QDir().mkpath(saida.filePath(QStringLiteral("piso")));
  bench::Figures f = bench::measureAgainstFloor(a);
  qint64 linhas = 0;
  print(QStringLiteral("  sections: rows, ms of the recording run, median ms of the timed passes"));
  for (size_t i = 0; i < corridas.front().size(); ++i) {
    const auto& s = corridas.front()[i];
    std::vector<double> ms;
    for (size_t c = 1; c < corridas.size(); ++c) ms.push_back(corridas[c].at(i).ms);
    std::sort(ms.begin(), ms.end());
    const double mediana = ms.empty() ? 0 : ms[ms.size() / 2];
    print(QStringLiteral("  %1 %2 rows %3 ms %4 ms")
              .arg(s.nome.left(40), -40)
              .arg(s.linhas, 8)
              .arg(s.ms, 9, 'f', 1)
              .arg(mediana, 9, 'f', 1));
    linhas += s.linhas;
  }
  print(QStringLiteral("  file %1 bytes; rows written %2").arg(QFileInfo(arquivo).size()).arg(linhas));
  f.extra = {{QStringLiteral("rows"), double(linhas)}, {QStringLiteral("bytes"), double(QFileInfo(arquivo).size())}};
  bench::printFigures(f);
  if (!guarda.isEmpty()) {
    QFile::remove(guarda);
    if (!QFile::copy(arquivo, guarda)) throw Error(QStringLiteral("cannot keep the file at %1").arg(guarda));
  }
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
    const bench::OpcoesDoAno opcoes = bench::leOpcoesDoAno(args, 5, 1, "usage: cop_bench <installation>... [--passes 5] [--entity 1]\n");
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
