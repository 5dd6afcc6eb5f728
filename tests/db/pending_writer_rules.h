#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace murav::db {
class Connection;
}

// The data-error rules of the court files the program does not write yet (commitments),
// restated from their description so that the demo books are held to them until
// their writers land. Each file's part is removed when its writer lands: the run's error log
// then names its errors, and the demo test reads them there.
namespace murav::testing {

// The court's code tables as the writers load them from the auxiliary folder.
struct CourtTables {
  QSet<QString> elements;     // CODIGO of the element table
  QSet<QString> subElements;  // ELEMENTO + "/" + SUB of the sub-element table
  static CourtTables load(const QString& tabdef);
};

// The month as the run left it: its period texts ('dd.mm.yyyy', quotes included) and the
// entity filter it built for the writers.
struct PendingMonth {
  QString sDtIni;
  QString sDtFim;
  QString filtroEmpresa;
};

// What those files would log for the month, one "<file name>: <error text>" per error, each
// once, in order.
QStringList pendingWriterErrors(db::Connection& c, const PendingMonth& m, const CourtTables& tables);

}  // namespace murav::testing
