#pragma once

#include "core/program/program.h"
#include "testing/testdb.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace murav::testing {

// A local installation in a temporary folder, as the program finds one: the program
// folder with "DORV.INI", the fiscal year's folder with its database, and the court-table
// folder with the rules database. The program folder points here while it lives.
class Installation {
 public:
  explicit Installation(int year = 2024, bool withDatabases = true) : year_(year) {
    root_ = QDir(tmp_.path()).filePath(QStringLiteral("DORV_8"));
    QDir(root_).mkpath(QStringLiteral("prog"));
    QDir(root_).mkpath(yearFolder());
    QDir(root_).mkpath(QStringLiteral("TABDEF"));
    writeIni();
    program::setFolder(programFolder());
    if (withDatabases) {
      testdb::freshAccounting(yearFolder(), QStringLiteral("DORV%1.FDB").arg(year));
      testdb::freshRules(tabdef());
    }
  }
  ~Installation() { program::setFolder({}); }
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  QString root() const { return root_; }
  QString programFolder() const { return root_ + QStringLiteral("/prog"); }
  QString yearFolder(int year = 0) const { return root_ + QStringLiteral("/ARQ%1").arg(year ? year : year_); }
  QString tabdef() const { return root_ + QStringLiteral("/TABDEF"); }
  QString accountingDatabase(int year = 0) const {
    return yearFolder(year) + QStringLiteral("/DORV%1.FDB").arg(year ? year : year_);
  }
  // The previous year's database, which a fresh installation does not have.
  void addPreviousYear() {
    QDir(root_).mkpath(QStringLiteral("ARQ%1").arg(year_ - 1));
    testdb::freshAccounting(yearFolder(year_ - 1), QStringLiteral("DORV%1.FDB").arg(year_ - 1));
  }
  // Replaces "DORV.INI" with the given [DORV] lines.
  void writeIni(const QByteArray& dorvSection = {}) const {
    QFile f(programFolder() + QStringLiteral("/DORV.INI"));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(dorvSection.isEmpty()
                ? QByteArray("[DORV]\r\nAno=") + QByteArray::number(year_) + "\r\nCaminho_Base_Dados=" +
                      root_.toUtf8() + "/\r\n"
                : dorvSection);
  }

 private:
  QTemporaryDir tmp_;
  QString root_;
  int year_;
};

}  // namespace murav::testing
