#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a read statement (or a procedure's or a view's body) reads, as far as the input
// floor needs it: the relations each SELECT names in its FROM, the names used anywhere in
// the text (for the columns a table gives), and for each relation the plain conditions
// on its own columns against a known value (a literal, a bound parameter, a procedure's
// input), which are what an index or a date bound can select by. Anything more involved (an
// OR, a sub-query, a condition between two relations) is left out: leaving a condition out
// only makes the floor read more, never less.
namespace murav::bench {

// A value a condition compares with: text as the engine reads it; empty when unknown (a
// variable, another relation's column, an expression).
using SqlValue = std::optional<QByteArray>;

struct SqlCondition {
  QString column;           // upper case
  QString op;               // "=", "<", "<=", ">", ">=", "BETWEEN", "LIKE", "STARTING", "IN"
  QList<QByteArray> values;  // one, two for BETWEEN, several for IN
  bool operator==(const SqlCondition&) const = default;
};

// An equality between a column of this relation and one of another relation of the same
// SELECT or of a SELECT around it (a join, or a correlated sub-query): `other` indexes the
// other in SqlReads::sources.
struct SqlJoin {
  QString column;
  int other = -1;
  QString otherColumn;
  bool operator==(const SqlJoin&) const = default;
};

// One relation named in a FROM (a table, a view or a selectable procedure), with the
// conditions that bound its rows (all of them hold at once).
struct SqlSource {
  QString name;   // upper case
  QString alias;  // upper case; the name when none is given
  QList<SqlValue> arguments;  // a procedure's inputs, in order
  QStringList argumentTexts;  // the same as written (an expression where a value is unknown)
  QList<SqlCondition> conditions;
  // The SELECT only asks for the least or greatest of a column (MIN or MAX, no GROUP BY),
  // which the engine answers from the end of an index without reading the rows.
  bool extremeOnly = false;
  QList<SqlJoin> joins;
};

// The columns a SELECT returns, each as the source (an index in SqlReads::sources) and the
// column it is, where it is a plain column (-1 and "" for an expression).
struct SqlSelect {
  int depth = 0;  // parentheses around it
  QList<std::pair<int, QString>> items;
};

struct SqlReads {
  QList<SqlSource> sources;
  QList<SqlSelect> selects;
  QStringList identifiers;  // every bare or qualified name used, upper case, once each
  bool selectsAll = false;  // "*" or "X.*" somewhere
};

// Scans `sql`. `value` gives the value of a "?" (by its order in the text) or of a ":NAME"
// (by name), or nothing when it is not known. `columnsOf` tells the columns of a relation
// (upper case), so that an unqualified column is put on the one relation of its SELECT that
// has it.
SqlReads scanReads(const QString& sql, const std::function<SqlValue(int placeholder, const QString& name)>& value,
                   const std::function<QStringList(const QString& relation)>& columnsOf);

}  // namespace murav::bench
