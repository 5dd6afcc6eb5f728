// The monthly annexes printed to PDF on the demo books, against the floor of their data.
//
//   bench_reports <cache folder> [--scale large] [--month 12] [--passes 3] [--page-ms 4.0]
//       builds (once) the demo installation of the scale under the cache folder, then runs
//       each annex in a fresh child process and prints one line per annex.
//   bench_reports --one <installation> <annex> <month> <passes>
//       one annex, as the children run it.
//
// For each annex: the best and the median time to print it to PDF, its pages, the floor
// (the statements the module runs to read its data, the company row, its measures and
// totals and its main rows, as recorded with their values once, replayed on the client
// library alone, each text prepared once, every row fetched and nothing else done with it;
// for the LC 101 reports, the client library alone reading the rows they depend on, see
// PisoLC101; best of the passes), the
// aim (floor + pages x the report layer's cost per page, which bench_report measures:
// give it with --page-ms) and the ratio of the time to the aim, and the child's peak memory
// after its first print (before the floor's attachments exist).
// The aim is a time within 1.5x the aim; memory should not grow with the rows.

#include "platform/text/formats.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "platform/db/connection.h"
#include "platform/db/statement_observer.h"
#include "platform/report/output.h"
#include "platform/value/errors.h"
#include "reports/annexes/annex_chooser.h"
#include "reports/lc101/net_current_revenue.h"
#include "reports/lc101/personnel_expense.h"
#include "support/bare_read.h"
#include "support/process_stats.h"
#include "testing/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace murav;
using namespace murav::reports;
using murav::bench::median;
using murav::bench::peakKb;

namespace {

void say(const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); }

// The net current revenue, printed from the other chooser.
constexpr int kLinhaRCL = -1;
// The personnel expense, from the same chooser.
constexpr int kLinhaDTP = -2;

// The chooser's rows of the annexes this benchmark prints.
const QList<std::pair<const char*, int>> kAnexos{{"TC-01", 0}, {"TC-02", 1}, {"TC-03", 2},  {"TC-05", 4},  {"TC-06", 5},
                                                 {"TC-08", 7}, {"TC-09", 8},  {"TC-10", 9},  {"TC-11", 10},
                                                 {"TC-14", 13},
                                                 // the cash side and the credits
                                                 {"TC-04", 3}, {"TC-07", 6}, {"TC-12", 11}, {"TC-13", 12},
                                                 {"TC-15", 14}, {"TC-16", 15}, {"TC-17", 16},
                                                 {"FunPrev-I", 18}, {"FunPrev-II", 19}, {"V-A-147", 22}, {"V-B-147", 23}, {"V-C-147", 24}, {"V-D-147", 25},
                                                 {"VI-A-147", 26}, {"VI-B-147", 27},
                                                 {"XVII-147", 28}, {"XVIII-147", 29},
                                                 {"RCL", kLinhaRCL}, {"DTP", kLinhaDTP}};

// What the chooser passes for the month of the fiscal year.
PedidoAnexo pedido(int linha, int mes, int ano) {
  PedidoAnexo p;
  p.linha = linha;
  const QDate inicio(ano, mes, 1);
  p.DTAINICIO = mes == 1 ? QStringLiteral("02.01.%1").arg(ano) : textoDoPeriodo(inicio);
  p.DTAFIM = textoDoPeriodo(QDate(ano, mes, inicio.daysInMonth()));
  p.FormTag = linha == 2 ? (mes + 1) / 2 : mes;
  p.mes = text::nomeDoMes(mes);
  p.empresa = QStringLiteral("00");  // every entity, for the bank-account detail
  return p;
}

// The chooser's module of the row (the financial trial balance in its budget way).
std::unique_ptr<TdmRelatorio> modulo(int linha, int mes, int ano) {
  if (linha == kLinhaRCL) {
    auto m = std::make_unique<lc101::Tdm_RCL>();
    m->MesRef = text::mesesNumerados()[mes - 1];
    m->Exercicio = QString::number(ano);
    return m;
  }
  if (linha == kLinhaDTP) {
    auto m = std::make_unique<lc101::Tdm_Anexo10>();
    m->COMBOMES = text::mesesNumerados()[mes - 1];
    return m;
  }
  return criaModuloAnexo(pedido(linha, mes, ano));
}

// The floors of the LC 101 reports: the client library alone having the engine read, once,
// the rows each report's figures depend on, each year's books through an attachment made
// outside the timing. Only a count and a sum cross back, so nothing is fetched that the
// report could avoid fetching (a floor that fetched the rows would be slower than a report
// that sums them in the engine); the rows are the rows read.
class PisoLC101 {
 public:
  PisoLC101(const QString& instalacao, int ano, bool pessoal) : pessoal_(pessoal) {
    for (const int a : {ano, ano - 1}) {
      const QString livros = QStringLiteral("%1/ARQ%2/DORV%2.FDB").arg(instalacao).arg(a);
      if (QFile::exists(livros)) anos_.push_back(std::make_unique<bench::BareAttachment>(livros));
    }
  }

  // The floor's time in ms; `linhas` the rows read.
  double le(qint64& linhas) {
    linhas = 0;
    double ms = 0;
    for (const auto& livros : anos_) ms += pessoal_ ? despesaComPessoal(*livros, linhas) : receitaCorrenteLiquida(*livros, linhas);
    return ms;
  }

 private:
  static double cronometra(const std::function<void()>& leitura) {
    QElapsedTimer t;
    t.start();
    leitura();
    return double(t.nsecsElapsed()) / 1e6;
  }

  // Personnel expense: every commitment, since no index bounds the classification its
  // conditions read and every month of the year is summed (the cheaper of reading the
  // whole table and reading, through the ficha key, only the fichas a town hall's report
  // keeps); the fichas' power and kind; the receipts of the revenue fichas the contribution
  // row names, through the ficha key.
  static double despesaComPessoal(bench::BareAttachment& livros, qint64& linhas) {
    qint64 empenhos = 0;
    const double todos =
        cronometra([&] { empenhos = livros.fetchFirstInteger("select count(*), sum(vadem) from despes"); });
    const double porFicha = cronometra([&] {
      livros.fetchFirstInteger(
          "select count(*), sum(h.vadem) from desdis d join despes h on h.ficha = d.ficha where d.poder <> '01'");
    });
    linhas += empenhos;
    return std::min(todos, porFicha) + cronometra([&] {
             linhas += livros.fetchFirstInteger("select count(*), count(tipo), count(poder) from desdis");
             for (const lc101::LinhaAnexo10& l : lc101::linhasAnexo10())
               if (l.titulo == QStringLiteral("VC"))
                 linhas += livros.fetchFirstInteger(
                     "select count(*), sum(varec) from receit inner join recdis on recdis.ficha = receit.ficha "
                     "where 1=1 " + l.filtro.toLatin1());
           });
  }

  // Net current revenue: the receipts of the revenue fichas that any of its rows or the
  // fund's rule names (the union of their conditions on the ficha and its link code), each
  // receipt once though several rows read it, through the ficha key. The fichas are chosen
  // first and named to the engine, which otherwise joins every receipt before it tests a
  // condition on the link code.
  static double receitaCorrenteLiquida(bench::BareAttachment& livros, qint64& linhas) {
    return cronometra([&] {
      const QList<qint64> fichas = livros.fetchIntegers(
          "select f.ficha from recdis f left join vincodigo v on v.vingrupo = f.vingrupo and v.vincodigo = "
          "f.vincodigo where (f.codre like '1%' and ((v.classe <> 'A' and v.classe <> 'L') or (v.classe = 'A' and "
          "v.tipo in ('A', 'F', 'E')))) or (f.codre like '171%' and f.tipo = 'TI') or substring(f.codre from 1 for "
          "10) in ('1210.29.07', '1210.29.08', '1210.29.09', '1210.29.10', '1210.29.11', '1210.29.12') or (f.codre "
          "like '12%' and f.tipo in ('CS', 'CF')) or f.codre like '1210.46%' or f.codre like '1724%' or f.tipo in "
          "('RP', 'OD') or f.codre like '97%' or f.codre like '95%'");
      // The engine takes at most 1500 values in a list.
      for (qsizetype i = 0; i < fichas.size(); i += 1000) {
        QByteArray lista;
        for (const qint64 f : fichas.mid(i, 1000)) lista += (lista.isEmpty() ? "" : ", ") + QByteArray::number(f);
        linhas += livros.fetchFirstInteger("select count(*), sum(varec) from receit where ficha in (" + lista + ")");
      }
    });
  }

  bool pessoal_;
  std::vector<std::unique_ptr<bench::BareAttachment>> anos_;
};

class Silenciosa : public Person {
 public:
  void show(const QString& c, const QString& t, MessageIcon, bool) override { say(QStringLiteral("[%1] %2").arg(c, t)); }
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrNo; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return -1; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

// The reads a module ran, each with its database and the text of its values, to replay on
// the client library alone. Only reads: what a module writes is its work, not its input.
class Leituras : public db::StatementObserver {
 public:
  struct Leitura {
    QString banco;
    QString sql;
    QList<std::optional<QByteArray>> valores;
  };
  void started(const db::Connection&, const QString&) override {}
  void ended(const db::Connection&, const QString&, qint64) override {}
  void bound(const db::Connection& c, const QString& sql, const QList<Value>& valores) override {
    const QString t = sql.trimmed();
    if (!t.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) &&
        !t.startsWith(QStringLiteral("WITH"), Qt::CaseInsensitive))
      return;
    Leitura l{c.params().database, sql, {}};
    for (const Value& v : valores) l.valores << bench::textForEngine(v);
    lidas.append(std::move(l));
  }
  QList<Leitura> lidas;

};

// The recorded reads replayed on the client library alone, one transaction per database,
// undone at the end (a selectable procedure may write); returns the milliseconds.
double repete(const QList<Leituras::Leitura>& lidas, std::map<QString, std::unique_ptr<bench::BareAttachment>>& nuas) {
  for (const Leituras::Leitura& l : lidas)
    if (!nuas[l.banco]) nuas[l.banco] = std::make_unique<bench::BareAttachment>(l.banco);
  QElapsedTimer t;
  t.start();
  {
    std::map<std::pair<QString, QString>, std::unique_ptr<bench::BareRecordedStatement>> preparadas;
    for (auto& [banco, nua] : nuas) nua->begin(true);
    for (const Leituras::Leitura& l : lidas) {
      auto& p = preparadas[{l.banco, l.sql}];
      if (!p) p = std::make_unique<bench::BareRecordedStatement>(*nuas[l.banco], l.sql);
      p->run(l.valores);
    }
  }
  for (auto& [banco, nua] : nuas) nua->rollback();
  return double(t.nsecsElapsed()) / 1e6;
}

int umAnexo(const QString& instalacao, int linha, int mes, int passes) {
  program::setFolder(instalacao);
  Silenciosa pessoa;
  const PersonScope escopo(pessoa);
  Tdm tdm;
  tdm.DataModuleCreate();
  const int ano = 2024;
  std::vector<double> tempos, pisos;
  int paginas = 0;
  qint64 linhas = 0;
  QTemporaryDir saida;
  const bool lc101 = linha == kLinhaRCL || linha == kLinhaDTP;
  std::unique_ptr<PisoLC101> pisoLC101;
  // The module's reads, recorded once (untimed) for the other annexes' floor.
  Leituras leituras;
  std::map<QString, std::unique_ptr<bench::BareAttachment>> nuas;
  if (!lc101) {
    std::unique_ptr<TdmRelatorio> m = modulo(linha, mes, ano);
    db::StatementObserver* antes = db::setStatementObserver(&leituras);
    linhas = m->leDados();
    db::setStatementObserver(antes);
  }
  // The peak memory is the report's: read after the first print, before the floor's
  // attachments exist (each brings its own page cache).
  long pico = 0;
  for (int i = 0; i < passes; ++i) {
    {
      std::unique_ptr<TdmRelatorio> m = modulo(linha, mes, ano);
      // A module that shows more than one report (the bank-account detail and its
      // statement) counts the pages of all of them.
      paginas = 0;
      m->visualiza = [&](report::Report& r) { paginas += report::printToPdf({&r}, saida.filePath(QStringLiteral("a.pdf"))); };
      QElapsedTimer t;
      t.start();
      m->imprime();
      tempos.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (i == 0) {
      pico = peakKb();
      if (lc101) pisoLC101 = std::make_unique<PisoLC101>(instalacao, ano, linha == kLinhaDTP);
    }
    if (pisoLC101) pisos.push_back(pisoLC101->le(linhas));
    else pisos.push_back(repete(leituras.lidas, nuas));
  }
  // MURAV_BENCH_PDF names a folder that keeps the last PDF of each annex, to be looked at.
  const QString guarda = qEnvironmentVariable("MURAV_BENCH_PDF");
  if (!guarda.isEmpty())
    QFile::copy(saida.filePath(QStringLiteral("a.pdf")), QStringLiteral("%1/linha%2-mes%3.pdf").arg(guarda).arg(linha).arg(mes));
  std::printf("%.3f %.3f %.3f %d %lld %ld\n", *std::min_element(tempos.begin(), tempos.end()), median(tempos),
              *std::min_element(pisos.begin(), pisos.end()), paginas, linhas, pico);
  return 0;
}

QString instalacaoEm(const QString& cache, const QString& escala) {
  const QString pasta = QDir(cache).absoluteFilePath(escala);
  if (QFile::exists(pasta + QStringLiteral("/.bench_reports"))) return pasta;
  say(QStringLiteral("building the %1 demo installation in %2...").arg(escala, pasta));
  QDir(pasta).removeRecursively();
  testdb::DemoOptions opcoes;
  opcoes.scale = escala == QStringLiteral("large")   ? demo::Scale::Large
                 : escala == QStringLiteral("small") ? demo::Scale::Small
                 : escala == QStringLiteral("huge")  ? demo::Scale::Huge
                                                     : demo::Scale::Test;
  testdb::buildDemoInstallation(pasta, opcoes);
  QFile marca(pasta + QStringLiteral("/.bench_reports"));
  if (!marca.open(QIODevice::WriteOnly)) throw Error(QStringLiteral("não foi possível marcar ") + pasta);
  return pasta;
}

}  // namespace

int main(int argc, char** argv) {
  // Headless: the reports print to PDF only.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if (args.value(1) == QStringLiteral("--one") && args.size() >= 6)
      return umAnexo(args[2], args[3].toInt(), args[4].toInt(), args[5].toInt());
    if (args.size() < 2 || args[1].startsWith(QStringLiteral("--"))) {
      say(QStringLiteral("usage: bench_reports <cache folder> [--scale large] [--month 12] [--passes 3] [--page-ms 4.0]"));
      return 2;
    }
    const auto opcao = [&args](const char* nome, const QString& padrao) {
      const qsizetype i = args.indexOf(QString::fromLatin1(nome));
      return i > 0 && i + 1 < args.size() ? args[i + 1] : padrao;
    };
    const QString escala = opcao("--scale", QStringLiteral("large"));
    const int mes = opcao("--month", QStringLiteral("12")).toInt();
    const int passes = opcao("--passes", QStringLiteral("3")).toInt();
    const double custoPagina = opcao("--page-ms", QStringLiteral("4.0")).toDouble();
    QDir().mkpath(args[1]);
    const QString pasta = instalacaoEm(args[1], escala);
    std::printf("%s books, month %d, %d passes, report layer %.2f ms/page\n", escala.toUtf8().constData(), mes, passes,
                custoPagina);
    std::printf("annex   best ms  median ms  pages    rows  floor ms   aim ms  ratio  peak MB\n");
    for (const auto& [nome, linha] : kAnexos) {
      QProcess filho;
      filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      filho.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--one"), pasta, QString::number(linha), QString::number(mes), QString::number(passes)});
      filho.waitForFinished(-1);
      const QStringList v = QString::fromUtf8(filho.readAllStandardOutput()).trimmed().split(u' ');
      if (filho.exitCode() != 0 || v.size() < 6) {
        std::printf("%-6s  failed\n", nome);
        continue;
      }
      const double melhor = v[0].toDouble(), mediana = v[1].toDouble(), piso = v[2].toDouble();
      const int paginas = v[3].toInt();
      const double alvo = piso + paginas * custoPagina;
      std::printf("%-6s %9.1f %10.1f %6d %7lld %9.1f %8.1f %6.2f %8.1f\n", nome, melhor, mediana, paginas,
                  v[4].toLongLong(), piso, alvo, melhor / alvo, v[5].toDouble() / 1024.0);
    }
  } catch (const std::exception& e) {
    say(QString::fromUtf8(e.what()));
    return 1;
  }
  return 0;
}
