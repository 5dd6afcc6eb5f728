#pragma once

#include <QList>
#include <QString>


// Statement files of the database tests: SQL text in which a statement ends at a
// line holding only ";", and a comment line "-- ..." before a statement describes
// it (the description holds for the statements that follow, until the next one).
namespace murav::testdb {

struct Statement {
  QString file;         // the file's name, without folder
  int line = 0;         // line of the statement's first line
  QString description;  // the last comment before it
  QString sql;
};

// Reads a file of the statement folder (tests/db/statements).  Throws murav::Error
// when it cannot be read.
QList<Statement> readStatements(const QString& fileName);

}  // namespace murav::testdb
