#pragma once

#include "submission/sagres_run.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The court submission of one month, run on a demo installation as "Gerar Arquivos" runs
// it, without a window, by a person who goes on wherever the run lets them go on: what the
// consistency checks said and what the writers logged.
namespace murav::testing {

struct MonthRun {
  // Everything the run said before it began writing, in order: the checks' messages and
  // questions. Empty when every check passed.
  QStringList checks;
  // What the run said once the files were written: its verdict and what follows it.
  QStringList verdict;
  // The error log, one "<file name>: <error text>" per row.
  QStringList errors;
  QList<submission::StatusRow> status;
  // Whether the run wrote every file of the submission (no check stopped it).
  bool wroteEveryFile = false;
  // The month's period texts and the entity filter as the run built them.
  QString sDtIni;
  QString sDtFim;
  QString filtroEmpresa;
};

// Runs `month` of the installation's fiscal year for `entity` and the court unit `unit`,
// with the screen's options as it sets them for the month (January sends the initial
// files), the files going to `output`. The installation's folder is the program's folder
// meanwhile. A failure of the run (a writer's or a check's) propagates.
MonthRun runMonth(const QString& installation, int entity, int unit, int month, const QString& output);

// The files that no run writes, written for `month` by a caller that first gives the module
// what a run gives it (folder and prefix, period, the entity filter the checks build, the
// fiscal year, the unit and the month's text; "13" for the closing). The current-account
// balances ask the installation's rules engine for their expressions, as the program does.
struct OutsideRun {
  // The error log, one "<file name>: <error text>" per row.
  QStringList errors;
  // Each file's outcome ("1", "0" or "3"), by its name.
  QList<std::pair<QString, QString>> outcomes;
  // Where the files went: the output folder and the prefix.
  QString prefix;
};
OutsideRun runOutside(const QString& installation, int entity, int unit, int month, const QString& output);

}  // namespace murav::testing
