// The monthly SAGRES run, headless, on the demo books, against an honest floor.
//
//   sagres_run <cache folder> [--months 1,3,7,12] [--scales small,large,huge]
//              [--size-month 12] [--passes 5] [--unit 201001] [--entity 1]
//
// ("--months none" or "--scales none" leaves a curve out.)
//
// The demo installations it needs (murav-demo's books and the previous year's: the large
// ones for the month curve, one per scale for the size curve) are built once under
// <cache folder>/<scale> and found there by later calls. A change of the database scripts
// is noticed and rebuilds them; after a change of the demo generator, delete the folder.
//
// Each configuration (a scale and a month) is measured in a fresh child process, on a
// copy of its installation, so that what a run writes never reaches the cache and the
// peak memory is the configuration's own:
//   1. a recording run: every read the run makes, with its values (seen through the
//      database layer's statement observer), the rows each returned, the records the
//      engine read in each step (from its monitoring tables), and the files it wrote;
//   2. the floor, made from those reads (support/input_floor.h): each table they touch,
//      read once by the client library alone, only the columns they name and only the
//      rows their own conditions on indexed or dated columns select (the month, the year
//      to date); and the output floor, the bytes of the files written as plain text;
//   3. <passes> timed passes, interleaved: the whole run (as "Gerar Arquivos" does it,
//      every question answered so that the run goes on), the input floor, the output
//      floor, and the whole-table floor kept beside them (every column of every row of
//      the same tables, the floor of earlier versions).
// A configuration prints its steps (each consistency check, data fix and file: median
// time, rows its reads returned, the rows the floor reads for its reads alone, records the
// engine read), its slowest statements with the engine's plan of the slowest, and the
// floor's tables with the columns and conditions each is read by. Its peak memory is taken
// after the recording run, before the floor attaches. At the end come the month curve (the
// large books in January, March, July and December) and the size curve (small, large and
// huge books in one month), with the aims: the whole run within 2x its input + output
// floor; January cheaper than December; time growing no faster than 1.5x the rows read;
// peak memory flat.
//
//   sagres_run --one <installation> <month> <passes> <unit> <entity>
//       one configuration, as the children run it (on the installation itself).

#include "support/bare_read.h"
#include "support/input_floor.h"
#include "support/measure.h"
#include "support/output_floor.h"
#include "support/process_stats.h"

#include "core/database/database_login.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "core/database/main_data_module.h"
#include "platform/db/embedded_engine.h"
#include "platform/db/query.h"
#include "platform/db/statement_observer.h"
#include "platform/ini/ini_file.h"
#include "platform/text/cp1252.h"
#include "platform/value/errors.h"
#include "submission/sagres_run.h"
#include "testing/installation.h"
#include "testing/testdb.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace murav;
using namespace murav::submission;
using murav::bench::median;
using murav::bench::peakKb;

namespace {

void say(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

// The process's own peak resident memory is read from /proc (peakKb): getrusage's maximum
// would carry over the parent's, which builds the demo books, into a child started by fork
// and exec.

// ---------------------------------------------------------------- the run, headless

// Says "go on" wherever the run asks: No where the question is whether to stop, Yes
// elsewhere, and closes the journal dialog. Shows the texts only when told to.
class PessoaQueSegue : public Person {
 public:
  bool mostra = false;
  void show(const QString& caption, const QString& text, MessageIcon, bool) override {
    if (mostra) say(QStringLiteral("  [%1] %2").arg(caption, QString(text).replace(u'\r', u' ')));
  }
  int ask(const QString& caption, const QString& text, MessageIcon icon, Buttons) override {
    show(caption, text, icon, true);
    return text.contains(QStringLiteral("nterromper")) ? mrNo : mrYes;
  }
  int choose(const QString& caption, const QString& text, MessageIcon icon, const QStringList&) override {
    show(caption, text, icon, true);
    return -1;
  }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

// One step of a run: a consistency check, a data fix, a file, or what comes before and
// after them.
struct Passo {
  QString nome;
  double ms = 0;
  qint64 linhas = 0;     // rows its statements returned
  qint64 leituras = -1;  // records the engine read, where measured
};

// The screen: the person's choices, and the clock of each step.
class Tela : public RunScreen {
 public:
  Tela(int mes, QString unidade, QString empresa, QString caminho)
      : mes_(mes), unidade_(std::move(unidade)), empresa_(std::move(empresa)), caminho_(std::move(caminho)) {
    relogio_.start();
  }

  int mesIndex() const override { return mes_ - 1; }
  QString mesTexto() const override { return QStringLiteral("%1 - mês").arg(mes_, 2, 10, QLatin1Char('0')); }
  QString empresa() const override { return empresa_; }
  QString unidade() const override { return unidade_; }
  QString caminho() const override { return caminho_; }
  bool naoExportarIniciais() const override { return false; }
  bool exportarElenco() const override { return false; }
  bool somentePrefeitura() const override { return false; }
  void foca(const QString&) override {}
  void rotulo(const QString& texto) override {
    if (!texto.isEmpty()) comeca(QStringLiteral("arquivo ") + texto);
  }
  void etapa(const QString& nome) override { comeca(nome); }
  // A file's step ends when its status row leaves "being written".
  void statusMudou(const QList<StatusRow>& linhas) override {
    if (!linhas.isEmpty() && linhas.last().estado != 2 && aberto_ && passos.last().nome.startsWith(u"arquivo "))
      fecha();
  }
  void mostraGradeErros(int) override {}
  void emExecucao(bool) override {}
  void mostraBotaoErros(bool) override {}
  void visualiza(report::Report&) override {}
  void ajudaJaneiro() override {}
  void processaEventos() override {}

  void comeca(const QString& nome) {
    fecha();
    if (gravacao) gravacao->label = nome;
    passos.append({nome});
    inicio_ = relogio_.nsecsElapsed();
    aberto_ = true;
  }
  void fecha() {
    if (!aberto_) return;
    aberto_ = false;
    passos.last().ms = (relogio_.nsecsElapsed() - inicio_) / 1e6;
    if (aoFechar) aoFechar(passos.last());
  }
  void linhasLidas(qint64 n) { (aberto_ ? passos.last().linhas : linhasFora) += n; }

  QList<Passo> passos;
  qint64 linhasFora = 0;  // read between the steps
  bench::ReadRecorder* gravacao = nullptr;  // labels its reads with the step
  std::function<void(Passo&)> aoFechar;

 private:
  int mes_;
  QString unidade_, empresa_, caminho_;
  QElapsedTimer relogio_;
  qint64 inicio_ = 0;
  bool aberto_ = false;
};

// Every statement the run starts, by database, with its calls, rows and time.
class Gravador : public db::StatementObserver {
 public:
  struct Comando {
    QString banco;
    QString sql;
    int vezes = 0;
    qint64 linhas = 0;
    double ms = 0;
  };

  Gravador() { relogio_.start(); }
  void started(const db::Connection& c, const QString& sql) override {
    if (&c == ignorada) return;
    const QString chave = c.params().database + u'\n' + sql;
    Comando& cmd = comandos[chave];
    cmd.banco = c.params().database;
    cmd.sql = sql;
    abertos_[chave].append(relogio_.nsecsElapsed());
  }
  void bound(const db::Connection& c, const QString& sql, const QList<Value>& valores) override {
    if (leituras) leituras->bound(c, sql, valores);
  }
  void ended(const db::Connection& c, const QString& sql, qint64 linhas) override {
    if (leituras) leituras->ended(c, sql, linhas);
    if (&c == ignorada) return;
    const QString chave = c.params().database + u'\n' + sql;
    QList<qint64>& pilha = abertos_[chave];
    if (pilha.isEmpty()) return;
    Comando& cmd = comandos[chave];
    cmd.ms += (relogio_.nsecsElapsed() - pilha.takeLast()) / 1e6;
    ++cmd.vezes;
    cmd.linhas += linhas;
    if (tela) tela->linhasLidas(linhas);
  }

  const db::Connection* ignorada = nullptr;
  Tela* tela = nullptr;
  bench::ReadRecorder* leituras = nullptr;  // the reads with their values, for the floor
  QHash<QString, Comando> comandos;

 private:
  QElapsedTimer relogio_;
  QHash<QString, QList<qint64>> abertos_;
};

// The records the engine has read for every attachment of the program's user but the
// asking one.
qint64 leiturasDoMotor(db::Connection& monitor) {
  return monitor
      .select(QStringLiteral(
          "SELECT COALESCE(SUM(R.MON$RECORD_SEQ_READS + R.MON$RECORD_IDX_READS), 0) FROM MON$ATTACHMENTS A "
          "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
          "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$SYSTEM_FLAG = 0"))
      .rows.at(0)
      .at(0)
      .asInteger();
}

struct Execucao {
  double ms = 0;
  QList<Passo> passos;
};

struct Escolhas {
  int mes;
  QString unidade;
  QString empresa;
  QString saida;
};

// One whole run as "Gerar Arquivos" makes it. A run that stops before writing its files
// measures nothing, so it ends the benchmark.
Execucao executa(const Escolhas& e, const std::function<void(Tela&)>& prepara = {}) {
  TdmGeraArquivoTxt D;
  D.Mexer = TdmGeraArquivoTxt::exercicio();
  Tela tela(e.mes, e.unidade, e.empresa, e.saida);
  if (prepara) prepara(tela);
  SagresRun run(D, tela);
  QElapsedTimer t;
  t.start();
  tela.comeca(QStringLiteral("preparação (escolhas, parâmetros, tabelas do tribunal)"));
  run.executa();
  Execucao r;
  r.ms = t.nsecsElapsed() / 1e6;
  tela.fecha();
  if (run.status().isEmpty() || std::any_of(run.status().begin(), run.status().end(),
                                            [](const StatusRow& s) { return s.estado == 2; }))
    throw Error(QStringLiteral("a execução parou antes de escrever os arquivos (veja as mensagens acima)"));
  // What lies between the steps: the status list, the error log's reset, the verdict.
  Passo resto{QStringLiteral("between the steps (status list, error log, verdict)"), r.ms, tela.linhasFora, -1};
  for (const Passo& p : tela.passos) resto.ms -= p.ms;
  r.passos = tela.passos;
  r.passos.append(resto);
  return r;
}

// ---------------------------------------------------------------- one configuration

// The files a run wrote under a folder, with their sizes.
QList<qint64> tamanhos(const QString& pasta) {
  QList<qint64> r;
  QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    r << it.fileInfo().size();
  }
  return r;
}

QString curto(QString sql, int n) {
  sql = sql.simplified();
  return sql.size() > n ? sql.left(n - 3) + QStringLiteral("...") : sql;
}

int umaConfiguracao(const QStringList& args) {
  const QString pasta = QDir(args.at(2)).absolutePath();
  const Escolhas escolhas{args.at(3).toInt(), args.at(5), args.at(6), pasta + QStringLiteral("/saida/")};
  const int passes = std::max(1, args.at(4).toInt());
  db::prepareEmbeddedEngine();
  program::setFolder(pasta);
  PessoaQueSegue pessoa;
  PersonScope escopo(pessoa);
  Tdm tdm;
  tdm.DataModuleCreate();
  QDir().mkpath(escolhas.saida);

  // 1. The recording run.
  say(QStringLiteral("recording run..."));
  Gravador gravador;
  db::Connection monitor(programLogin(tdm.Conexao.params().database));
  gravador.ignorada = &monitor;
  qint64 leituras = leiturasDoMotor(monitor);
  const qint64 leiturasAntes = leituras;
  pessoa.mostra = true;
  bench::ReadRecorder gravacao;
  gravacao.ignored = &monitor;
  gravador.leituras = &gravacao;
  db::setStatementObserver(&gravador);
  Execucao gravada;
  try {
    gravada = executa(escolhas, [&](Tela& tela) {
      gravador.tela = &tela;
      tela.gravacao = &gravacao;
      tela.aoFechar = [&](Passo& p) {
        const qint64 agora = leiturasDoMotor(monitor);
        p.leituras = agora - leituras;
        leituras = agora;
      };
    });
  } catch (...) {
    db::setStatementObserver(nullptr);
    throw;
  }
  db::setStatementObserver(nullptr);
  gravacao.stop();
  gravador.tela = nullptr;
  pessoa.mostra = false;
  const long memoriaDaExecucao = peakKb();
  // The records read between the steps: after the last step's reading, the run's end.
  const qint64 leiturasNoFim = leiturasDoMotor(monitor);
  gravada.passos.last().leituras = leiturasNoFim - leituras;
  const qint64 leiturasDaExecucao = leiturasNoFim - leiturasAntes;
  qint64 linhasDaExecucao = 0;
  for (const Gravador::Comando& c : gravador.comandos) linhasDaExecucao += c.linhas;
  monitor.disconnect();
  const QList<qint64> arquivos = tamanhos(escolhas.saida);
  qint64 bytes = 0;
  for (const qint64 n : arquivos) bytes += n;

  // 2. The floors.
  bench::InputFloor piso(gravacao.reads);
  QTemporaryDir saidaDoPiso(pasta + QStringLiteral("/piso-XXXXXX"));

  // 3. Run, input floor, output floor, whole-table floor, run...
  QList<Execucao> medidas;
  bench::Figures f;
  f.bench = QStringLiteral("sagres_run");
  f.what = QStringLiteral("month-%1").arg(escolhas.mes, 2, 10, QLatin1Char('0'));
  std::vector<bench::Series> series = bench::interleave(
      passes, {[&] { medidas.append(executa(escolhas)); }, [&] { f.inputRows = piso.read(); },
               [&] { bench::writeTextFiles(saidaDoPiso.path(), arquivos); },
               [&] { f.wholeRows = piso.readWhole(); }});
  f.work = series[0];
  f.input = series[1];
  f.output = series[2];
  f.whole = series[3];
  f.records = leiturasDaExecucao;
  f.peakKb = memoriaDaExecucao;
  f.aim = 2;
  for (int i = 0; i < passes; ++i)
    say(QStringLiteral("pass %1/%2: run %3 ms, input floor %4 ms, output floor %5 ms, whole-table floor %6 ms")
            .arg(i + 1)
            .arg(passes)
            .arg(f.work.ms[std::size_t(i)], 0, 'f', 0)
            .arg(f.input.ms[std::size_t(i)], 0, 'f', 0)
            .arg(f.output.ms[std::size_t(i)], 0, 'f', 1)
            .arg(f.whole.ms[std::size_t(i)], 0, 'f', 0));
  say(QStringLiteral("peak memory: %1 MB after the recording run, %2 MB after the passes with the floor")
          .arg(memoriaDaExecucao / 1024.0, 0, 'f', 1)
          .arg(peakKb() / 1024.0, 0, 'f', 1));

  // The steps: the median of each over the timed passes, with the recording run's rows,
  // the rows the floor reads for the step's own reads, and the records the engine read.
  print(QStringLiteral("%1 %2 %3 %4 %5")
            .arg(QStringLiteral("step"), -58)
            .arg(QStringLiteral("ms"), 9)
            .arg(QStringLiteral("rows"), 9)
            .arg(QStringLiteral("floor rows"), 11)
            .arg(QStringLiteral("records read"), 13));
  for (int p = 0; p < gravada.passos.size(); ++p) {
    std::vector<double> ms;
    for (const Execucao& m : medidas)
      if (p < m.passos.size() && m.passos[p].nome == gravada.passos[p].nome) ms.push_back(m.passos[p].ms);
    const Passo& g = gravada.passos[p];
    if (g.nome.startsWith(QStringLiteral("arquivo ")) && g.linhas == 0 && g.leituras == 0 && median(ms) < 0.5)
      continue;  // a file this version does not write
    print(QStringLiteral("%1 %2 %3 %4 %5")
              .arg(curto(g.nome, 58), -58)
              .arg(median(ms), 9, 'f', 1)
              .arg(g.linhas, 9)
              .arg(piso.rowsOf(g.nome), 11)
              .arg(g.leituras, 13));
  }
  QList<Gravador::Comando> comandos = gravador.comandos.values();
  std::sort(comandos.begin(), comandos.end(), [](const auto& a, const auto& b) { return a.ms > b.ms; });
  print(QStringLiteral("\nslowest statements (recording run): ms, calls, rows, statement"));
  for (int i = 0; i < std::min<int>(8, comandos.size()); ++i)
    print(QStringLiteral("%1 %2 %3  %4")
              .arg(comandos[i].ms, 9, 'f', 1)
              .arg(comandos[i].vezes, 6)
              .arg(comandos[i].linhas, 8)
              .arg(curto(comandos[i].sql, 150)));
  if (!comandos.isEmpty()) {
    bench::BareAttachment nua(comandos.first().banco);
    print(QStringLiteral("\nthe slowest statement and the engine's plan of it:\n%1\n%2")
              .arg(comandos.first().sql, nua.plan(text::toCp1252(comandos.first().sql))));
  }
  print(QStringLiteral("\ninput floor: %1 rows of %2 tables (the whole-table floor %3 rows); output floor: %4 files, "
                       "%5 bytes")
            .arg(f.inputRows)
            .arg(piso.tables().size())
            .arg(f.wholeRows)
            .arg(arquivos.size())
            .arg(bytes));
  for (const QString& linha : piso.describe()) print(QStringLiteral("  ") + linha);
  print(QString());
  f.extra = {{QStringLiteral("rows"), double(linhasDaExecucao)},
             {QStringLiteral("statements"), double(gravador.comandos.size())},
             {QStringLiteral("bytes"), double(bytes)}};
  bench::printFigures(f);
  return 0;
}

// ---------------------------------------------------------------- the curves

demo::Scale escalaDe(const QString& nome) {
  static const QHash<QString, demo::Scale> escalas = {{QStringLiteral("test"), demo::Scale::Test},
                                                      {QStringLiteral("small"), demo::Scale::Small},
                                                      {QStringLiteral("large"), demo::Scale::Large},
                                                      {QStringLiteral("huge"), demo::Scale::Huge}};
  if (!escalas.contains(nome)) throw Error(QStringLiteral("escala desconhecida: ") + nome);
  return escalas.value(nome);
}

// What the cached books were built from: the scale and the database scripts (through the
// template databases the build makes of them).
QByteArray marcaDasBases(const QString& escala) {
  QCryptographicHash h(QCryptographicHash::Sha1);
  h.addData(escala.toUtf8());
  for (const char* t : {"accounting.fdb", "rules.fdb"}) {
    QFile f(testdb::templateFolder() + u'/' + QLatin1String(t));
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("modelo não encontrado: ") + f.fileName());
    h.addData(&f);
  }
  return h.result().toHex();
}

// The demo installation of a scale under the cache folder, built when missing or made
// from other scripts.
QString instalacao(const QString& cache, const QString& escala) {
  const QString pasta = QDir(cache).absoluteFilePath(escala);
  const QString marca = pasta + QStringLiteral("/.sagres_run");
  const QByteArray esperada = marcaDasBases(escala);
  QFile lida(marca);
  if (lida.open(QIODevice::ReadOnly) && lida.readAll() == esperada) return pasta;
  say(QStringLiteral("building the %1 demo installation in %2...").arg(escala, pasta));
  QDir(pasta).removeRecursively();
  testdb::DemoOptions opcoes;
  opcoes.scale = escalaDe(escala);
  QElapsedTimer t;
  t.start();
  testdb::buildDemoInstallation(pasta, opcoes);
  QFile escrita(marca);
  if (!escrita.open(QIODevice::WriteOnly) || escrita.write(esperada) != esperada.size())
    throw Error(QStringLiteral("não foi possível gravar ") + marca);
  say(QStringLiteral("  built in %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1));
  return pasta;
}

void copiaPasta(const QString& de, const QString& para) {
  QDirIterator it(de, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString origem = it.next();
    const QString destino = para + origem.mid(de.size());
    QDir().mkpath(QFileInfo(destino).path());
    if (!QFile::copy(origem, destino)) throw Error(QStringLiteral("não foi possível copiar ") + origem);
  }
}

struct Medida {
  QString escala;
  int mes = 0;
  QHash<QString, double> v;
};

// One configuration in a child process, on a copy of the cached installation.
Medida mede(const QString& cache, const QString& escala, int mes, int passes, const QString& unidade,
            const QString& empresa) {
  const QString origem = instalacao(cache, escala);
  QTemporaryDir copia(QDir(cache).absoluteFilePath(QStringLiteral("run-XXXXXX")));
  if (!copia.isValid()) throw Error(QStringLiteral("não foi possível criar a pasta de trabalho em ") + cache);
  copiaPasta(origem, copia.path());
  ini::writeString(copia.path() + QStringLiteral("/DORV.INI"), QStringLiteral("DORV"),
                   QStringLiteral("Caminho_Base_Dados"), copia.path() + u'/');

  print(QStringLiteral("\n==== %1 books, month %2 ====").arg(escala).arg(mes, 2, 10, QLatin1Char('0')));
  std::fflush(stdout);
  QProcess filho;
  filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  filho.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--one"), copia.path(), QString::number(mes), QString::number(passes), unidade, empresa});
  filho.waitForFinished(-1);
  const QString saida = QString::fromLocal8Bit(filho.readAllStandardOutput());
  Medida m{escala, mes, {}};
  for (const QString& linha : saida.split(u'\n')) {
    if (!linha.startsWith(QStringLiteral("RESULT "))) {
      if (!linha.isEmpty()) print(linha);
      continue;
    }
    for (const QString& par : linha.mid(7).split(u' ', Qt::SkipEmptyParts))
      m.v.insert(par.section(u'=', 0, 0), par.section(u'=', 1).toDouble());
  }
  if (filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0 || m.v.isEmpty())
    throw Error(QStringLiteral("a configuração %1, mês %2 falhou").arg(escala).arg(mes));
  return m;
}

void tabela(const QString& titulo, const QString& coluna, const QList<Medida>& medidas,
            const std::function<QString(const Medida&)>& rotulo) {
  print(QStringLiteral("\n%1").arg(titulo));
  const QStringList cabecalho = {coluna, QStringLiteral("run best"), QStringLiteral("median"), QStringLiteral("input"),
                                 QStringLiteral("output"), QStringLiteral("floor"), QStringLiteral("ratio"),
                                 QStringLiteral("whole"), QStringLiteral("ratio"), QStringLiteral("floor rows"),
                                 QStringLiteral("rows"), QStringLiteral("records read"), QStringLiteral("per row"),
                                 QStringLiteral("peak MB")};
  const QList<int> largura = {-6, 9, 9, 8, 7, 8, 6, 8, 6, 11, 9, 13, 8, 8};
  QString linha;
  for (int i = 0; i < cabecalho.size(); ++i) linha += QStringLiteral("%1 ").arg(cabecalho[i], largura[i]);
  print(linha);
  print(QStringLiteral("(ms, medians; floor = input + output floor; ratio = run over it; whole = the whole-table "
                       "floor and the run over it; per row = records read per floor row)"));
  for (const Medida& m : medidas) {
    const auto v = [&m](const char* chave) { return m.v.value(QLatin1String(chave)); };
    const double whole = v("whole_floor_median");
    print(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13 %14")
              .arg(rotulo(m), -6)
              .arg(v("work_best"), 9, 'f', 0)
              .arg(v("work_median"), 9, 'f', 0)
              .arg(v("input_floor_median"), 8, 'f', 0)
              .arg(v("output_floor_median"), 7, 'f', 1)
              .arg(v("floor_median"), 8, 'f', 0)
              .arg(v("ratio"), 6, 'f', 2)
              .arg(whole, 8, 'f', 0)
              .arg(whole > 0 ? v("work_median") / whole : 0, 6, 'f', 2)
              .arg(qint64(v("input_rows")), 11)
              .arg(qint64(v("rows")), 9)
              .arg(qint64(v("records")), 13)
              .arg(v("records_per_floor_row"), 8, 'f', 2)
              .arg(v("peak_kb") / 1024, 8, 'f', 1));
  }
}

// How the time grew from one configuration to another beside how the rows read grew.
void crescimento(const Medida& de, const Medida& para, const QString& nome) {
  const auto r = [&](const char* chave) {
    return para.v.value(QLatin1String(chave)) / std::max(1.0, de.v.value(QLatin1String(chave)));
  };
  const double tempo = r("work_median");
  const double linhas = r("rows");
  const double piso = r("input_rows");
  const double limite = 1.5 * std::max(linhas, piso);
  print(QStringLiteral("  %1: time x%2, rows x%3, floor rows x%4, records read x%5 -> %6")
            .arg(nome, -14)
            .arg(tempo, 0, 'f', 2)
            .arg(linhas, 0, 'f', 2)
            .arg(piso, 0, 'f', 2)
            .arg(r("records"), 0, 'f', 2)
            .arg(tempo <= limite ? QStringLiteral("within 1.5x of the rows")
                                 : QStringLiteral("MISSED: faster than 1.5x the rows")));
}

void dentroDoPiso(const Medida& m) {
  const double razao = m.v.value(QStringLiteral("ratio"));
  print(QStringLiteral("  %1 books, month %2: run %3x its input + output floor -> %4")
            .arg(m.escala)
            .arg(m.mes, 2, 10, QLatin1Char('0'))
            .arg(razao, 0, 'f', 2)
            .arg(razao <= 2 ? QStringLiteral("within 2x") : QStringLiteral("MISSED")));
}

QList<int> inteiros(const QString& lista) {
  QList<int> r;
  for (const QString& s : lista.split(u',', Qt::SkipEmptyParts))
    if (s != u"none") r << s.toInt();
  return r;
}

int curvas(const QStringList& args) {
  const QString cache = QDir(args.at(1)).absolutePath();
  QList<int> meses = {1, 3, 7, 12};
  QStringList escalas = {QStringLiteral("small"), QStringLiteral("large"), QStringLiteral("huge")};
  int mesDoTamanho = 12, passes = 5;
  QString unidade = QStringLiteral("201001"), empresa = QStringLiteral("1");
  for (int i = 2; i + 1 < args.size(); i += 2) {
    const QString& o = args[i];
    const QString& v = args[i + 1];
    if (o == u"--months") meses = inteiros(v);
    else if (o == u"--scales") escalas = v == u"none" ? QStringList() : v.split(u',', Qt::SkipEmptyParts);
    else if (o == u"--size-month") mesDoTamanho = v.toInt();
    else if (o == u"--passes") passes = v.toInt();
    else if (o == u"--unit") unidade = v;
    else if (o == u"--entity") empresa = v;
    else throw Error(QStringLiteral("opção desconhecida: ") + o);
  }
  if ((args.size() - 2) % 2) throw Error(QStringLiteral("opção sem valor: ") + args.last());
  QDir().mkpath(cache);

  // The large books serve both curves; a configuration is measured once.
  std::map<std::pair<QString, int>, Medida> medidas;
  const auto medida = [&](const QString& escala, int mes) -> const Medida& {
    const auto chave = std::make_pair(escala, mes);
    if (!medidas.count(chave)) medidas.emplace(chave, mede(cache, escala, mes, passes, unidade, empresa));
    return medidas.at(chave);
  };
  QList<Medida> doMes, doTamanho;
  for (int mes : meses) doMes << medida(QStringLiteral("large"), mes);
  for (const QString& escala : escalas) doTamanho << medida(escala, mesDoTamanho);

  const QString comum = QStringLiteral("unit %1, entity %2; best and median of %3 passes, ms")
                            .arg(unidade, empresa)
                            .arg(passes);
  if (!doMes.isEmpty())
    tabela(QStringLiteral("month curve, large books (%1)").arg(comum), QStringLiteral("month"), doMes,
           [](const Medida& m) { return QStringLiteral("%1").arg(m.mes, 2, 10, QLatin1Char('0')); });
  if (!doTamanho.isEmpty())
    tabela(QStringLiteral("size curve, month %1 (%2)").arg(mesDoTamanho, 2, 10, QLatin1Char('0')).arg(comum),
           QStringLiteral("books"), doTamanho, [](const Medida& m) { return m.escala; });

  print(QStringLiteral("\naims: the run within 2x its input + output floor; January cheaper than December; time "
                       "growing within 1.5x of the rows read (the larger of the rows returned and the floor's "
                       "rows); peak memory flat"));
  for (const auto& [chave, m] : medidas) dentroDoPiso(m);
  const auto acha = [](const QList<Medida>& l, const std::function<bool(const Medida&)>& f) -> const Medida* {
    for (const Medida& m : l)
      if (f(m)) return &m;
    return nullptr;
  };
  const Medida* marco = acha(doMes, [](const Medida& m) { return m.mes == 3; });
  const Medida* dezembro = acha(doMes, [](const Medida& m) { return m.mes == 12; });
  if (marco && dezembro) crescimento(*marco, *dezembro, QStringLiteral("December/March"));
  const Medida* janeiro = acha(doMes, [](const Medida& m) { return m.mes == 1; });
  if (janeiro && dezembro) {
    const double jan = janeiro->v.value(QStringLiteral("work_median")),
                 dez = dezembro->v.value(QStringLiteral("work_median"));
    print(QStringLiteral("  January %1 ms, December %2 ms -> %3")
              .arg(jan, 0, 'f', 0)
              .arg(dez, 0, 'f', 0)
              .arg(jan < dez ? QStringLiteral("January cheaper") : QStringLiteral("MISSED: January not cheaper")));
  }
  for (int i = 1; i < doTamanho.size(); ++i)
    crescimento(doTamanho[i - 1], doTamanho[i], doTamanho[i].escala + u'/' + doTamanho[i - 1].escala);
  double menor = 1e300, maior = 0;
  for (const auto& [chave, m] : medidas) {
    menor = std::min(menor, m.v.value(QStringLiteral("peak_kb")) / 1024);
    maior = std::max(maior, m.v.value(QStringLiteral("peak_kb")) / 1024);
  }
  print(QStringLiteral("  peak memory from %1 to %2 MB").arg(menor, 0, 'f', 1).arg(maior, 0, 'f', 1));
  return 0;
}

int uso() {
  say(QStringLiteral("usage: sagres_run <cache folder> [--months 1,3,7,12] [--scales small,large,huge] "
                     "[--size-month 12] [--passes 5] [--unit 201001] [--entity 1]\n"
                     "       sagres_run --one <installation> <month> <passes> <unit> <entity>"));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if (args.size() == 7 && args.at(1) == u"--one") return umaConfiguracao(args);
    if (args.size() >= 2 && !args.at(1).startsWith(u'-')) return curvas(args);
  } catch (const Firebird::FbException& e) {
    say(bench::failureText(e.getStatus()));
    return 1;
  } catch (const std::exception& e) {
    say(QString::fromUtf8(e.what()));
    return 1;
  }
  return uso();
}
