#pragma once

#include <QSet>
#include <QString>

// The court's code tables of a demo installation, read as the writers load them from the
// auxiliary folder, so that a test can say what the books' codes find there.
namespace murav::testing {

struct CourtTables {
  QSet<QString> elements;     // CODIGO of the element table
  QSet<QString> subElements;  // ELEMENTO + "/" + SUB of the sub-element table
  static CourtTables load(const QString& tabdef);
};

}  // namespace murav::testing
