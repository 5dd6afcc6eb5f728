// The COP file, headless, on demo books, against the floor of its statements.
//
//   cop_bench <installation>... [--passes 5] [--entity 1]
//
// Each installation is one murav-demo build (murav-demo install <folder> --scale large).
// For each, two configurations are measured, each in a fresh child process so that its
// peak memory is its own: the whole fiscal year, and January alone (a twelfth of the
// movements: the memory of a streaming writer must not follow the rows).
//
// A configuration makes <passes> passes, each the whole file written (time) and then the
// floor: the fourteen statements of the file, with the period and the entity pasted in as
// literals, each fetched to its last row by the client library alone and nothing else done
// with the rows (what no writer can beat, since it must at least read what it writes).
// Printed: median time, median floor, their ratio, the rows and time of each section in the
// first pass, and the peak resident memory. Aim: ratio at most 1.3, memory flat.
//
//   cop_bench --one <database> <passes> <entity> <first month> <last month>
//       one configuration, as the children run it.

#include "support/bare_read.h"
#include "support/process_stats.h"
#include "support/year_runs.h"

#include "exports/cop/cop_file.h"
#include "platform/db/connection.h"
#include "platform/value/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace murav;
using namespace murav::exports::cop;

namespace {

void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

using bench::median;
using bench::peakKb;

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

// The statement as the floor runs it: the values pasted in as literals.
QByteArray comLiterais(const SecaoCOP& s, const PeriodoCOP& p) {
  QString sql = s.sql(p);
  sql.replace(QStringLiteral(":EMPRESA"), QString::number(p.empresa));
  sql.replace(QStringLiteral(":DTINI"), p.inicio.toString(QStringLiteral("''dd.MM.yyyy''")));
  sql.replace(QStringLiteral(":DTFIM"), p.fim.toString(QStringLiteral("''dd.MM.yyyy''")));
  return sql.toLatin1();
}

int umaConfiguracao(const QString& base, int passes, int empresa, int mesIni, int mesFim) {
  db::ConnectionParams params;
  params.database = base;
  params.user = QStringLiteral("SYSDBA");
  params.password = QStringLiteral("masterkey");
  params.charset = QStringLiteral("NONE");
  db::Connection conexao(params);
  const QString exercicio = conexao.select(QStringLiteral("SELECT MEXER FROM CADCLI")).rows.value(0).value(0).asString();
  const int ano = exercicio.toInt();
  const PeriodoCOP periodo{empresa, QDate(ano, mesIni, 1), QDate(ano, mesFim, UltimoDiaMesCOP(mesFim, ano)), exercicio};
  bench::BareAttachment bare(base);
  QTemporaryDir saida;
  const QString arquivo = saida.filePath(QStringLiteral("Lei4320.txt"));

  std::vector<double> tempos, pisos;
  std::vector<Relogio::Secao> primeira;
  qint64 linhasPiso = 0;
  for (int i = 0; i < passes; ++i) {
    Relogio relogio;
    QElapsedTimer t;
    t.start();
    geraArquivoCOP(conexao, periodo, arquivo, &relogio);
    tempos.push_back(t.nsecsElapsed() / 1e6);
    if (i == 0) primeira = relogio.secoes;
    t.restart();
    linhasPiso = 0;
    for (const SecaoCOP& s : secoesCOP()) linhasPiso += bare.fetchAll(comLiterais(s, periodo));
    pisos.push_back(t.nsecsElapsed() / 1e6);
  }
  const long pico = peakKb();
  qint64 linhas = 0;
  for (const auto& s : primeira) {
    print(QStringLiteral("  %1 %2 rows %3 ms").arg(s.nome.left(40), -40).arg(s.linhas, 8).arg(s.ms, 9, 'f', 1));
    linhas += s.linhas;
  }
  const double tempo = median(tempos), piso = median(pisos);
  print(QStringLiteral("  file %1 bytes; rows read %2 (floor fetched %3)")
            .arg(QFileInfo(arquivo).size())
            .arg(linhas)
            .arg(linhasPiso));
  print(QStringLiteral("  RESULT months %1-%2: time %3 ms, floor %4 ms, ratio %5, peak %6 MB")
            .arg(mesIni)
            .arg(mesFim)
            .arg(tempo, 0, 'f', 1)
            .arg(piso, 0, 'f', 1)
            .arg(piso > 0 ? tempo / piso : 0, 0, 'f', 2)
            .arg(pico / 1024.0, 0, 'f', 1));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if (args.size() == 7 && args.at(1) == u"--one")
      return umaConfiguracao(args.at(2), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt(), args.at(6).toInt());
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
