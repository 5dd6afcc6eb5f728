#pragma once

#include "core/program/person.h"
#include "testing/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>

// What the benchmarks that run a job on the demo installation share.
namespace murav::bench {

// The large demo installation under <cache>/large: built there the first time, found there
// later (after a change of the demo generator or the database scripts, delete the folder).
inline QString largeDemoInstallation(const QString& cache) {
  const QString folder = QDir(cache).filePath(QStringLiteral("large"));
  if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("DORV.INI")))) {
    std::fprintf(stderr, "building the large demo in %s\n", folder.toLocal8Bit().constData());
    testdb::DemoOptions options;
    options.scale = demo::Scale::Large;
    testdb::buildDemoInstallation(folder, options);
  }
  return folder;
}

// A person who reads nothing and answers every question "yes".
class QuietPerson : public Person {
 public:
  void show(const QString&, const QString&, MessageIcon, bool) override {}
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrYes; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return 0; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

}  // namespace murav::bench
