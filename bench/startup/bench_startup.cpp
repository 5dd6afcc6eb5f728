// How long the program takes from its process start to its main window shown.
//
//   bench_startup [runs] [test|small|large|installation folder]   (default: 10 runs, test)
//
// A scale makes a demo installation of that size in a temporary folder; a folder names
// one murav-demo made (its program folder is the folder in it that holds "DORV.INI"). The
// program is copied into the program folder (it finds "DORV.INI" beside itself) and
// started as the family's main module starts it, offscreen, with MURAV_STARTUP_PROBE set:
// it prints the moment its window was shown and ends. One warm-up run is not counted.
// Its floor, run in turn with it: a bare process of the client library with the same
// embedded engine configuration, started the same way, attaching the same database (the
// fiscal year's books) and saying so at once (bench_startup --bare <database>).
// Aims: the median under one second, and within 3x of the floor.

#include "platform/db/embedded_engine.h"
#include "support/bare_read.h"
#include "support/measure.h"
#include "support/year_runs.h"
#include "testing/installation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <vector>

namespace {

struct Run {
  qint64 shownMs;  // process start to the window shown
  qint64 totalMs;  // process start to the process gone
};

QString programFolderIn(const QString& installation) {
  QDirIterator it(installation, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (it.fileName().compare(QStringLiteral("DORV.INI"), Qt::CaseInsensitive) == 0) return it.fileInfo().path();
  }
  return {};
}

QString makeDemo(const QString& scale, const QString& folder) {
  murav::testdb::DemoOptions options;
  if (scale == u"small") options.scale = murav::demo::Scale::Small;
  else if (scale == u"large") options.scale = murav::demo::Scale::Large;
  try {
    return murav::testdb::buildDemoInstallation(folder, options).folder;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the demo installation could not be made: %s\n", e.what());
    return {};
  }
}

bool copyProgram(const QString& folder) {
  const QString target = folder + QStringLiteral("/murav");
  QFile::remove(target);
  return QFile::copy(QStringLiteral(MURAV_EXECUTABLE), target);
}

std::optional<Run> runOnce(const QString& program, const QStringList& arguments = {QStringLiteral("ok"), QStringLiteral("bench")}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("MURAV_STARTUP_PROBE"), QStringLiteral("1"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  const qint64 start = QDateTime::currentMSecsSinceEpoch();
  p.start(program, arguments);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    std::fprintf(stderr, "the program did not end cleanly: %s\n", p.readAllStandardError().constData());
    return std::nullopt;
  }
  const qint64 end = QDateTime::currentMSecsSinceEpoch();
  for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
    if (line.startsWith("murav-shown ")) return Run{line.mid(12).toLongLong() - start, end - start};
  }
  std::fprintf(stderr, "the program did not say when its window showed\n");
  return std::nullopt;
}

qint64 median(std::vector<qint64> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

// The floor: the engine attached to the database, and nothing else.
int bare(const QString& database) {
  murav::db::prepareEmbeddedEngine();
  murav::bench::BareAttachment attachment(database);
  std::printf("murav-shown %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
  return 0;
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == u"--bare") return bare(args[2]);
  const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 10;
  const QString where = args.value(2, QStringLiteral("test"));
  QTemporaryDir scratch;
  const bool scale = QStringList{"test", "small", "large"}.contains(where);
  const QString folder = scale ? makeDemo(where, scratch.path()) : programFolderIn(where);
  if (folder.isEmpty() || !copyProgram(folder)) {
    std::fprintf(stderr, "no installation to run on\n");
    return 1;
  }
  const QString program = folder + QStringLiteral("/murav");
  if (!runOnce(program)) return 1;  // warm-up: the file cache, the engine's first load

  QString books;
  try {
    books = murav::bench::livrosDoAno(folder);
  } catch (const std::exception&) {
  }
  const QStringList floorArguments{QStringLiteral("--bare"), books};
  if (!books.isEmpty() && !runOnce(QCoreApplication::applicationFilePath(), floorArguments)) return 1;

  std::vector<qint64> shown, total;
  murav::bench::Series work, floor;
  for (int i = 0; i < runs; ++i) {
    const std::optional<Run> r = runOnce(program);
    if (!r) return 1;
    shown.push_back(r->shownMs);
    total.push_back(r->totalMs);
    work.ms.push_back(double(r->shownMs));
    if (books.isEmpty()) continue;
    const std::optional<Run> f = runOnce(QCoreApplication::applicationFilePath(), floorArguments);
    if (!f) return 1;
    floor.ms.push_back(double(f->shownMs));
  }
  std::printf("installation: %s\n", qPrintable(scale ? where + QStringLiteral(" demo") : where));
  std::printf("start-up to main window shown, %d runs (ms): median %lld  min %lld  max %lld\n", runs,
              static_cast<long long>(median(shown)), static_cast<long long>(*std::min_element(shown.begin(), shown.end())),
              static_cast<long long>(*std::max_element(shown.begin(), shown.end())));
  std::printf("whole run including the end (ms): median %lld\n", static_cast<long long>(median(total)));
  std::printf("aim: median under 1000 ms -> %s\n", median(shown) < 1000 ? "met" : "NOT met");
  if (books.isEmpty()) {
    std::printf("no fiscal year's books found: no floor\n");
    return 0;
  }
  murav::bench::Figures f;
  f.bench = QStringLiteral("bench_startup");
  f.what = scale ? where : QStringLiteral("installation");
  f.work = work;
  f.input = floor;
  f.aim = 3;
  murav::bench::printFigures(f);
  return 0;
}
