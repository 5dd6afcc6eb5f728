// The monthly annexes and the fiscal-responsibility reports printed to PDF on the demo
// books, against their floor.
//
//   bench_reports <cache folder> [--scale large] [--month 12] [--passes 3]
//       builds (once) the demo installation of the scale under the cache folder, then runs
//       each report in a fresh child process and prints its figures, then a table of all.
//   bench_reports --one <installation> <annex> <month> <passes>
//       one report, as the children run it.
//
// For each report: one recording print (its reads and their values), then <passes>
// interleaved passes of the report printed to PDF, its input floor (the tables its reads
// touch, each once, only the columns they name and the rows their own conditions on
// indexed or dated columns select, by the client library alone), its output floor (Qt's
// painter alone drawing, page by page, as many texts of as many glyphs in each face and the
// same images as the report's pages hold, one PDF per document the report writes,
// support/output_pages.h: the cost of those pages measured on this machine in the same run)
// and the whole-table floor. After them, the plain listing of earlier runs
// (92 texts a page, whatever the report's pages hold) is timed too and its ratio printed
// as ratio_listing_floor, to compare with figures taken against it.
// The peak memory is the child's after the recording print, before the floor attaches.
// Aim: within 2x of input + output floor; memory should not grow with the rows.
// MURAV_BENCH_PDF=<folder> keeps the last PDF of each report there (-2, -3... for a module's
// later reports).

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
#include "support/against_floor.h"
#include "support/output_pages.h"
#include "testing/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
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

class Silenciosa : public Person {
 public:
  void show(const QString& c, const QString& t, MessageIcon, bool) override { say(QStringLiteral("[%1] %2").arg(c, t)); }
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrNo; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return -1; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

int umAnexo(const QString& instalacao, int linha, int mes, int passes, const QString& nome) {
  program::setFolder(instalacao);
  Silenciosa pessoa;
  const PersonScope escopo(pessoa);
  Tdm tdm;
  tdm.DataModuleCreate();
  const int ano = 2024;
  int paginas = 0;
  int relatorios = 0;
  QTemporaryDir saida;
  bench::AgainstFloor a;
  a.bench = QStringLiteral("bench_reports");
  a.what = QStringLiteral("%1-month-%2").arg(nome).arg(mes);
  a.passes = passes;
  a.database = tdm.Conexao.params().database;
  a.aim = bench::kAimOfExportsAndReports;
  a.work = [&] {
    std::unique_ptr<TdmRelatorio> m = modulo(linha, mes, ano);
    // A module that shows more than one report (the bank-account detail and its
    // statement) counts the pages of all of them.
    paginas = 0;
    relatorios = 0;
    m->visualiza = [&](report::Report& r) {
      ++relatorios;
      paginas += report::printToPdf({&r}, saida.filePath(QStringLiteral("a%1.pdf").arg(relatorios)));
    };
    m->imprime();
  };
  // What the recording print's documents draw, read back from their PDFs; and whether the
  // floor's PDFs embed the same faces and images.
  QList<bench::DocumentOutput> documentos;
  bool mesmoConteudo = true;
  a.output = [&] {
    // Each document's pages, as many texts of as many glyphs in each face and the same
    // images, into a PDF of its own as the work writes one per document.
    documentos.clear();
    for (int i = 1; i <= relatorios; ++i) {
      documentos.append(bench::documentOutput(saida.filePath(QStringLiteral("a%1.pdf").arg(i))));
      mesmoConteudo = bench::floorEmbedsTheSame(documentos.last(), saida.filePath(QStringLiteral("piso%1.pdf").arg(i))) &&
                      mesmoConteudo;
    }
    const QString pasta = saida.path();
    return std::function<void()>([docs = documentos, pasta] {
      for (qsizetype i = 0; i < docs.size(); ++i)
        bench::paintDocument(QStringLiteral("%1/piso%2.pdf").arg(pasta).arg(i + 1), docs[i]);
    });
  };
  bench::Figures f = bench::measureAgainstFloor(a);
  // The plain listing of earlier runs (92 texts a page), for comparing with their figures.
  const bench::Series lista = bench::interleave(passes, {[&] {
                                bench::paintPages(saida.filePath(QStringLiteral("lista.pdf")), paginas);
                              }})[0];
  // MURAV_BENCH_PDF names a folder that keeps the PDF of each annex's last print, to be looked
  // at: linha<row>-mes<month>.pdf, and -2, -3... for the reports a module shows after its
  // first (the bank-account detail's statement).
  const QString guarda = qEnvironmentVariable("MURAV_BENCH_PDF");
  for (int i = 1; !guarda.isEmpty() && i <= relatorios; ++i) {
    const QString destino = QStringLiteral("%1/linha%2-mes%3%4.pdf")
                                .arg(guarda)
                                .arg(linha)
                                .arg(mes)
                                .arg(i == 1 ? QString() : QStringLiteral("-%1").arg(i));
    QFile::remove(destino);
    QFile::copy(saida.filePath(QStringLiteral("a%1.pdf").arg(i)), destino);
  }
  int textos = 0, glifos = 0, faces = 0, imagens = 0;
  for (const bench::DocumentOutput& d : documentos) {
    faces += int(d.faces.size());
    imagens += int(d.images.size());
    for (const bench::PageTexts& t : d.pages) {
      textos += t.texts;
      glifos += t.glyphs;
    }
  }
  const double porDocumento = std::max<double>(double(documentos.size()), 1);
  f.extra = {{QStringLiteral("pages"), double(paginas)},
             {QStringLiteral("page_ms"), paginas > 0 ? f.output.median() / paginas : 0},
             {QStringLiteral("texts_per_page"), paginas > 0 ? double(textos) / paginas : 0},
             {QStringLiteral("glyphs_per_page"), paginas > 0 ? double(glifos) / paginas : 0},
             {QStringLiteral("documents"), double(documentos.size())},
             {QStringLiteral("faces_per_document"), faces / porDocumento},
             {QStringLiteral("images_per_document"), imagens / porDocumento},
             {QStringLiteral("floor_embeds_the_same"), mesmoConteudo ? 1.0 : 0.0},
             {QStringLiteral("listing_floor_ms"), lista.median()},
             {QStringLiteral("ratio_listing_floor"), f.work.median() / (f.input.median() + lista.median())}};
  bench::printFigures(f);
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
    if (args.value(1) == QStringLiteral("--one") && args.size() >= 7)
      return umAnexo(args[2], args[3].toInt(), args[4].toInt(), args[5].toInt(), args[6]);
    if (args.size() < 2 || args[1].startsWith(QStringLiteral("--"))) {
      say(QStringLiteral("usage: bench_reports <cache folder> [--scale large] [--month 12] [--passes 3]"));
      return 2;
    }
    const auto opcao = [&args](const char* nome, const QString& padrao) {
      const qsizetype i = args.indexOf(QString::fromLatin1(nome));
      return i > 0 && i + 1 < args.size() ? args[i + 1] : padrao;
    };
    const QString escala = opcao("--scale", QStringLiteral("large"));
    const int mes = opcao("--month", QStringLiteral("12")).toInt();
    const int passes = opcao("--passes", QStringLiteral("3")).toInt();
    QDir().mkpath(args[1]);
    const QString pasta = instalacaoEm(args[1], escala);
    QStringList tabela;
    for (const auto& [nome, linha] : kAnexos) {
      QProcess filho;
      filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), pasta, QString::number(linha),
                                                            QString::number(mes), QString::number(passes),
                                                            QString::fromLatin1(nome)});
      filho.waitForFinished(-1);
      const QString saida = QString::fromUtf8(filho.readAllStandardOutput());
      std::printf("%s", saida.toUtf8().constData());
      QHash<QString, QString> v;
      for (const QString& l : saida.split(u'\n'))
        for (const auto& [chave, valor] : bench::parseResult(l)) v.insert(chave, valor);
      if (filho.exitCode() != 0 || v.isEmpty()) {
        tabela << QStringLiteral("%1 failed").arg(QString::fromLatin1(nome), -10);
        continue;
      }
      tabela << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                    .arg(QString::fromLatin1(nome), -10)
                    .arg(v.value("work_median").toDouble(), 9, 'f', 1)
                    .arg(v.value("pages").toDouble(), 6, 'f', 0)
                    .arg(v.value("input_floor_median").toDouble(), 9, 'f', 1)
                    .arg(v.value("output_floor_median").toDouble(), 9, 'f', 1)
                    .arg(v.value("ratio").toDouble(), 6, 'f', 2)
                    .arg(v.value("whole_floor_median").toDouble(), 9, 'f', 1)
                    .arg(v.value("records_per_floor_row").toDouble(), 8, 'f', 2)
                    .arg(v.value("peak_kb").toDouble() / 1024.0, 8, 'f', 1);
    }
    std::printf("\n%s books, month %d, medians of %d passes (ms); aim: within %.1fx of input + output floor\n",
                escala.toUtf8().constData(), mes, passes, bench::kAimOfExportsAndReports);
    std::printf("report       median  pages     input    output  ratio     whole  rec/row  peak MB\n");
    for (const QString& l : tabela) std::printf("%s\n", l.toUtf8().constData());
  } catch (const std::exception& e) {
    say(QString::fromUtf8(e.what()));
    return 1;
  }
  return 0;
}
