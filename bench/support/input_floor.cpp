/*
 * Records the distinct reads a run makes and turns them into the least reading of each table that
 * gives the same rows: the "floor" of a benchmark's input. ReadRecorder installs itself as the
 * statement observer, keeps each SELECT or WITH once per database, text, label and values, and
 * counts the rows every read returns. InputFloor groups the recorded reads by database and has
 * visit() scan each text through Catalogue, going down into views and procedures, for the
 * conditions on indexed or dated columns. A table with no such condition is read whole, as is any
 * table the engine's plans name that the scan did not reach. Each table's conditions are merged,
 * pruned of covered terms and batched into SELECTs of about 1000 values, or replaced by one whole
 * read where that times quicker. read(), readWhole() and rowsOf() then run the statements on one
 * bare attachment per database.
 */
#include "support/input_floor.h"

#include "platform/db/connection.h"
#include "platform/text/cp1252.h"
#include "support/bare_read.h"
#include "support/measure.h"

#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace murav::bench {

// ---------------------------------------------------------------- recording

ReadRecorder::ReadRecorder() : previous_(db::setStatementObserver(this)), installed_(true) {}

// Restores the previous observer if stop() was not called; stop() is a no-op on its second call.
ReadRecorder::~ReadRecorder() { stop(); }

void ReadRecorder::stop() {
  // Only the first call restores `previous_`, so a later stop() or the destructor leaves alone
  // whatever observer was installed since.
  if (!installed_) return;
  installed_ = false;
  db::setStatementObserver(previous_);
}

namespace {
// Only texts that start with SELECT or WITH after trimming, in any case: "  with x as (...)"
// counts, while EXECUTE PROCEDURE and any write do not.
bool isRead(const QString& sql) {
  const QString t = sql.trimmed();
  return t.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) ||
         t.startsWith(QStringLiteral("WITH"), Qt::CaseInsensitive);
}
}  // namespace

// The key joins database, text, label and each value's engine text ("<null>" for null) with
// newlines, so the same read with the same values under the same label is kept once, while any
// other value or label makes a new entry.
void ReadRecorder::bound(const db::Connection& c, const QString& sql, const QList<Value>& values) {
  if (&c == ignored || !isRead(sql)) return;
  RecordedRead r{c.params().database, sql, {}, label};
  QString key = r.database + u'\n' + sql + u'\n' + label;
  for (const Value& v : values) {
    r.values << textForEngine(v);
    key += u'\n' + (r.values.last() ? QString::fromLatin1(*r.values.last()) : QStringLiteral("<null>"));
  }
  if (seen_.contains(key)) return;
  seen_.insert(key);
  reads << r;
}

// Counts the rows of every read, duplicates that bound() dropped included, both in total and under
// the label current when the read ends.
void ReadRecorder::ended(const db::Connection& c, const QString& sql, qint64 n) {
  if (&c == ignored || !isRead(sql)) return;
  rows += n;
  rowsByLabel[label] += n;
}

// ---------------------------------------------------------------- the engine's catalogue

namespace {

// What the floor asks of a database's catalogue, each answer asked once.
class Catalogue {
 public:
  // Unknown is cached too, for names found in neither RDB$RELATIONS nor RDB$PROCEDURES; visit()
  // skips those.
  enum Kind { Unknown, Table, View, Procedure };

  // `c_` is a connection of its own for catalogue queries; `bare_` is the bare attachment on which
  // keys are fetched and reads timed.
  Catalogue(const QString& database, BareAttachment& bare) : c_(params(database)), bare_(bare) {}

  // The value of an expression that needs no row (a procedure's argument made of literals
  // and sub-queries of their own), asked of the engine; nothing when it needs more.
  SqlValue evaluate(const QString& expression) {
    // A "?" or ":" names a parameter of the calling statement, which has no value here, so such an
    // expression and an empty one give nothing.
    if (expression.isEmpty() || expression.contains(u'?') || expression.contains(u':')) return {};
    try {
      // The cast brings any type back as text, the form every other value takes, and RDB$DATABASE
      // gives exactly one row; the text then goes to Windows-1252 bytes.
      const DataPacket r = c_.select(QStringLiteral("SELECT CAST((%1) AS VARCHAR(200)) FROM RDB$DATABASE").arg(expression));
      if (r.rows.isEmpty() || r.rows.first().first().isNull()) return {};
      return text::toCp1252(r.rows.first().first().asString());
    } catch (const std::exception&) {
      return {};
    }
  }

  // The columns that alone make a unique index of the table.
  QSet<QString> unique(const QString& table) {
    // Only indices with the unique flag set and a single segment qualify, so a column of a
    // compound unique key is left out. The answer is not cached.
    QSet<QString> names;
    for (const auto& row : c_.select(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I JOIN "
                                                    "RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                                    "WHERE I.RDB$RELATION_NAME = :N AND I.RDB$UNIQUE_FLAG = 1 AND "
                                                    "I.RDB$SEGMENT_COUNT = 1"),
                                     {db::Param{QStringLiteral("N"), Value(table)}})
                               .rows)
      names.insert(row.first().asString());
    return names;
  }

  // Whether reading the rows of a column's values as one range of them (more rows, one
  // index scan) is quicker than looking each value up: each way is read twice and the
  // second read timed.
  bool rangeIsQuicker(const QString& table, const QString& column, const QList<QByteArray>& sorted) {
    // Each pass runs in a transaction of its own. The first pass brings the pages into the cache
    // and the second overwrites `ms`, so only the warm read counts. The statement is prepared
    // inside the timing.
    const auto time = [&](const QString& where, const QList<SqlValue>& values) {
      unsigned longest = 1;
      for (const SqlValue& v : values) longest = std::max<unsigned>(longest, unsigned(v->size()));
      double ms = 0;
      for (int pass = 0; pass < 2; ++pass) {
        bare_.begin();
        ms = timed([&] {
          BareRecordedStatement read(bare_, QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE ").arg(column, table) + where,
                                     longest);
          read.run(values);
        });
        bare_.commit();
      }
      return ms;
    };
    // Needs `sorted` non-empty and ordered by lessValue: the range is its first and last value.
    const double range = time(QStringLiteral("\"%1\" BETWEEN ? AND ?").arg(column), {sorted.first(), sorted.last()});
    double lookups = 0;
    // The lookups go in statements of at most 1000 values whose times are added: 2500 keys take
    // three IN lists of 1000, 1000 and 500.
    for (qsizetype i = 0; i < sorted.size(); i += 1000) {
      const QList<QByteArray> part = sorted.mid(i, 1000);
      QStringList marks;
      QList<SqlValue> values;
      for (const QByteArray& v : part) marks << QStringLiteral("?"), values << v;
      lookups += time(QStringLiteral("\"%1\" IN (%2)").arg(column, marks.join(u',')), values);
    }
    return range < lookups;
  }

  // The distinct values of a column over the rows the conditions select, when they are not
  // too many to name (a join's keys); nothing otherwise.
  std::optional<QList<QByteArray>> keys(const QString& table, const QString& column, const QList<SqlCondition>& bounds,
                                        const std::function<QString(const SqlCondition&, QList<SqlValue>&)>& sql) {
    QStringList parts;
    QList<SqlValue> values;
    // The callback renders each condition and appends its values in placeholder order, so `values`
    // lines up with the "?" marks of the joined text.
    for (const SqlCondition& c : bounds) parts << sql(c, values);
    const QString text = QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE %3")
                             .arg(column, table, parts.join(QStringLiteral(" AND ")));
    unsigned longest = 1;
    for (const SqlValue& v : values)
      if (v) longest = std::max<unsigned>(longest, unsigned(v->size()));
    QStringList kept;
    // A failure rolls back and gives nothing, so the caller tries its next join.
    try {
      bare_.begin();
      BareRecordedStatement statement(bare_, text, longest);
      statement.run(values, &kept);
      bare_.commit();
    } catch (const std::exception&) {
      bare_.rollback();
      return std::nullopt;
    }
    // More than 20000 distinct values are too many to name in IN lists, so the join gives no
    // bound.
    if (kept.size() > 20000) return std::nullopt;
    QList<QByteArray> out;
    for (const QString& k : kept)
      if (!k.isNull()) out << text::toCp1252(k.trimmed());
    return out;
  }

  db::Connection& connection() { return c_; }

  // A relation with a view BLR is a view, any other relation a table; a name that is not a
  // relation is looked up among the procedures.
  Kind kind(const QString& name) {
    if (kinds_.contains(name)) return kinds_.value(name);
    Kind k = Unknown;
    const DataPacket r = c_.select(
        QStringLiteral("SELECT RDB$VIEW_BLR IS NOT NULL FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N"),
        {db::Param{QStringLiteral("N"), Value(name)}});
    if (!r.rows.isEmpty()) {
      k = r.rows.first().first().asBoolean() ? View : Table;
    } else if (!c_.select(QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N"),
                          {db::Param{QStringLiteral("N"), Value(name)}})
                    .rows.isEmpty()) {
      k = Procedure;
    }
    kinds_.insert(name, k);
    return k;
  }

  // Ordered by field position and cached; visit() maps view conditions by this position, so the
  // order matters.
  QStringList columns(const QString& relation) {
    if (columns_.contains(relation)) return columns_.value(relation);
    QStringList names;
    const DataPacket r = c_.select(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                  "WHERE RDB$RELATION_NAME = :N ORDER BY RDB$FIELD_POSITION"),
                                   {db::Param{QStringLiteral("N"), Value(relation)}});
    for (const auto& row : r.rows) names << row.first().asString();
    columns_.insert(relation, names);
    return names;
  }

  // The columns an index starts with and the dated ones.
  QSet<QString> selective(const QString& table) {
    // Two sets: columns that lead an active index, and columns whose field type is 12 or 35. A
    // condition on either can bound a read.
    if (selective_.contains(table)) return selective_.value(table);
    QSet<QString> names;
    const db::Params p{db::Param{QStringLiteral("N"), Value(table)}};
    for (const auto& row :
         c_.select(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S "
                                  "ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = :N AND "
                                  "S.RDB$FIELD_POSITION = 0 AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0"),
                   p)
             .rows)
      names.insert(row.first().asString());
    for (const auto& row : c_.select(QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R "
                                                    "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                                    "WHERE R.RDB$RELATION_NAME = :N AND F.RDB$FIELD_TYPE IN (12, 35)"),
                                     p)
                               .rows)
      names.insert(row.first().asString());
    selective_.insert(table, names);
    return names;
  }

  // Gives "" when the name is not found, and visit() stops on empty text.
  QString source(const QString& name, Kind k) {
    const QString sql = k == View ? QStringLiteral("SELECT RDB$VIEW_SOURCE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N")
                                  : QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE "
                                                   "RDB$PROCEDURE_NAME = :N");
    const DataPacket r = c_.select(sql, {db::Param{QStringLiteral("N"), Value(name)}});
    return r.rows.isEmpty() ? QString() : r.rows.first().first().asString();
  }

  // Only input parameters (type 0), in declaration order, so they pair by position with a call's
  // arguments.
  QStringList inputs(const QString& procedure) {
    QStringList names;
    for (const auto& row : c_.select(QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME) FROM RDB$PROCEDURE_PARAMETERS "
                                                    "WHERE RDB$PROCEDURE_NAME = :N AND RDB$PARAMETER_TYPE = 0 "
                                                    "ORDER BY RDB$PARAMETER_NUMBER"),
                                     {db::Param{QStringLiteral("N"), Value(procedure)}})
                               .rows)
      names << row.first().asString();
    return names;
  }

 private:
  static db::ConnectionParams params(const QString& database) {
    db::ConnectionParams p;
    p.database = database;
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("masterkey");
    return p;
  }

  db::Connection c_;
  BareAttachment& bare_;
  QHash<QString, Kind> kinds_;
  QHash<QString, QStringList> columns_;
  QHash<QString, QSet<QString>> selective_;
};

// What the reads ask of one table.
struct Asked {
  // `whole`: read every row. `why`: the reason from the first read that made it whole. `columns`:
  // the table's columns named anywhere in a read's text. `allColumns`: some read selects *.
  bool whole = false;
  QString why;
  QList<QList<SqlCondition>> terms;  // each a conjunction; the table's rows are their union
  QSet<QString> columns;
  bool allColumns = false;
};

using Values = std::function<SqlValue(int, const QString&)>;

// Declared ahead so visit() can hand conditionSql to Catalogue::keys and sort keys by lessValue.
QString conditionSql(const SqlCondition& c, QList<SqlValue>& values);
bool lessValue(const QByteArray& a, const QByteArray& b);

// `origin`: the read it comes from, to say why a table is read whole. `pushed`: for the body
// of a view, the conditions the read puts on the view's columns, by the column's position,
// which hold for the relation each SELECT of the view takes that column from.
void visit(Catalogue& cat, const QString& text, const Values& values, QMap<QString, Asked>& asked, int depth,
           const QString& origin, const QList<std::pair<int, SqlCondition>>& pushed = {}) {
  // Nesting deeper than 8 views or procedures, cycles included, ends here.
  if (depth > 8 || text.isEmpty()) return;
  SqlReads r = scanReads(text, values, [&](const QString& relation) { return cat.columns(relation); });
  for (const SqlSelect& select : r.selects) {
    // Pushed conditions apply only to the top-level SELECTs of the body. Example: view V(A, B) as
    // SELECT X, Y FROM T, read with B = 5, gives `down` {1, B = 5}; item 1 of the body is (T's
    // source, Y), so T gets Y = 5.
    if (select.depth != 0) continue;
    for (const auto& [position, condition] : pushed) {
      const auto item = select.items.value(position, {-1, QString()});
      // An item whose source is -1 (a position past the SELECT's items) takes no condition.
      if (item.first < 0) continue;
      SqlCondition c = condition;
      c.column = item.second;
      r.sources[item.first].conditions << c;
    }
  }
  // The conditions of each table that an index or a date can select by.
  QList<QList<SqlCondition>> bounds(r.sources.size());
  for (int i = 0; i < r.sources.size(); ++i) {
    const SqlSource& s = r.sources[i];
    if (cat.kind(s.name) != Catalogue::Table) continue;
    const QSet<QString> selective = cat.selective(s.name);
    for (const SqlCondition& c : s.conditions)
      if (selective.contains(c.column)) bounds[i] << c;
    std::sort(bounds[i].begin(), bounds[i].end(), [](const SqlCondition& x, const SqlCondition& y) {
      return std::tie(x.column, x.op, x.values) < std::tie(y.column, y.op, y.values);
    });
  }
  for (int i = 0; i < r.sources.size(); ++i) {
    const SqlSource& s = r.sources[i];
    const Catalogue::Kind k = cat.kind(s.name);
    if (k == Catalogue::Table) {
      // The entry is made before the extremes-only skip, so such a table counts as asked and is
      // not added whole from the plans later.
      Asked& a = asked[s.name];
      if (s.extremeOnly) continue;  // the end of an index, a record or two
      // Columns are matched by name anywhere in the text, so a same-named column of another
      // relation counts as well.
      for (const QString& c : cat.columns(s.name))
        if (r.identifiers.contains(c)) a.columns.insert(c);
      if (r.selectsAll) a.allColumns = true;
      QList<SqlCondition> own = bounds[i];
      // A table with no bound of its own, joined on one of its indexed columns to a table
      // that has one, is read for the keys the other's rows give.
      if (own.isEmpty()) {
        const QSet<QString> selective = cat.selective(s.name);
        for (const SqlJoin& j : s.joins) {
          const int other = j.other;
          // Only a join on one of this table's selective columns, to a source that has bounds of
          // its own, can give keys.
          if (!selective.contains(j.column) || bounds[other].isEmpty()) continue;
          // The same table joined to itself on a unique key: the same rows.
          if (r.sources[other].name == s.name && j.otherColumn == j.column && cat.unique(s.name).contains(j.column)) {
            own = bounds[other];
            break;
          }
          std::optional<QList<QByteArray>> keys =
              cat.keys(r.sources[other].name, j.otherColumn, bounds[other], conditionSql);
          if (!keys || keys->isEmpty()) continue;
          // Many keys may be quicker to read as their range: one index scan in place of a
          // lookup each, the rows between them read as well.
          std::sort(keys->begin(), keys->end(), lessValue);
          // With more than 50 keys the two ways are timed. With 30 keys the IN list is always
          // used.
          if (keys->size() > 50 && cat.rangeIsQuicker(s.name, j.column, *keys)) {
            own << SqlCondition{j.column, QStringLiteral("BETWEEN"), {keys->first(), keys->last()}};
          } else {
            own << SqlCondition{j.column, QStringLiteral("IN"), *keys};
          }
          // The first join that gives keys is enough.
          break;
        }
      }
      if (own.isEmpty()) {
        // `why` keeps the first read that made the table whole.
        if (!a.whole) a.why = QStringLiteral("no condition on an indexed or dated column in: ") + origin;
        a.whole = true;
      } else if (!a.terms.contains(own)) {
        a.terms << own;
      }
    } else if (k == Catalogue::View) {
      const QStringList columns = cat.columns(s.name);
      QList<std::pair<int, SqlCondition>> down;
      for (const SqlCondition& c : s.conditions)
        if (const qsizetype at = columns.indexOf(c.column); at >= 0) down.append({int(at), c});
      // The body of a view has no parameters of the read, so its placeholders resolve to nothing;
      // only the pushed conditions carry values down.
      visit(cat, cat.source(s.name, k), [](int, const QString&) { return SqlValue(); }, asked, depth + 1,
            QStringLiteral("view ") + s.name, down);
    } else if (k == Catalogue::Procedure) {
      const QStringList inputs = cat.inputs(s.name);
      QHash<QString, SqlValue> given;
      for (qsizetype i = 0; i < inputs.size() && i < s.arguments.size(); ++i)
        given.insert(inputs[i], s.arguments[i] ? s.arguments[i] : cat.evaluate(s.argumentTexts.value(i)));
      // The procedure body resolves its parameters by name; a name with no argument gives nothing.
      visit(cat, cat.source(s.name, k), [&given](int, const QString& name) { return given.value(name); }, asked,
            depth + 1, QStringLiteral("procedure ") + s.name);
    }
  }
}

// A date the engine would read from the text (yyyy-mm-dd, dd.mm.yyyy, dd/mm/yyyy).
QDate dateIn(const QByteArray& text) {
  const QString t = QString::fromLatin1(text).trimmed();
  for (const char* f : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "dd/MM/yyyy", "d/M/yyyy"}) {
    // Only the first 10 characters are parsed, so a timestamp's text is read as its date part.
    const QDate d = QDate::fromString(t.left(10), QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return {};
}

// The order of two values as the engine compares them: numbers as numbers, dates as dates.
bool lessValue(const QByteArray& a, const QByteArray& b) {
  // Both sides numeric compare as numbers ("9" before "10", though byte order puts "10" first).
  // Both dates compare as dates. Anything else, a number against text included, compares as bytes.
  bool okA = false, okB = false;
  const double x = a.toDouble(&okA), y = b.toDouble(&okB);
  if (okA && okB) return x < y;
  const QDate da = dateIn(a), db = dateIn(b);
  if (da.isValid() && db.isValid()) return da < db;
  return a < b;
}

// The terms of a table merged: one IN list for keys looked up one by one, and, where many
// terms of one shape remain (a range asked once per record), the range that holds them all.
QList<QList<SqlCondition>> merged(const QList<QList<SqlCondition>>& terms) {
  QMap<QString, QList<QList<SqlCondition>>> byShape;
  for (const auto& t : terms) {
    QString shape;
    // IN is written as "=" in the shape, so single-key lookups by "=" and by IN fall into one
    // group. Same shape means the same columns and operators in the same order.
    for (const SqlCondition& c : t) shape += c.column + u' ' + (c.op == u"IN" ? QStringLiteral("=") : c.op) + u';';
    byShape[shape] << t;
  }
  QList<QList<SqlCondition>> out;
  for (const auto& group : byShape) {
    // A key group of one "=" or IN condition: its distinct values, sorted, are cut into IN lists
    // of 1000, so 2300 values give three terms.
    const bool key = group.first().size() == 1 && (group.first()[0].op == u"=" || group.first()[0].op == u"IN");
    if (key) {
      QList<QByteArray> values;
      QSet<QByteArray> seen;
      for (const auto& t : group)
        for (const QByteArray& v : t[0].values)
          if (!seen.contains(v)) seen.insert(v), values << v;
      std::sort(values.begin(), values.end(), lessValue);
      for (qsizetype i = 0; i < values.size(); i += 1000)
        out << QList<SqlCondition>{{group.first()[0].column, QStringLiteral("IN"), values.mid(i, 1000)}};
      continue;
    }
    // Up to 20 terms of a shape are kept as they are.
    if (group.size() <= 20) {
      out << group;
      continue;
    }
    // More terms are widened into one box, position by position, which works because terms of one
    // shape align. Example: 25 terms "D >= a AND D < b" become D >= the least a AND D < the
    // greatest b.
    QList<SqlCondition> box = group.first();
    for (qsizetype p = 0; p < box.size(); ++p) {
      SqlCondition& c = box[p];
      for (const auto& t : group) {
        const SqlCondition& o = t[p];
        if (c.op == u"<" || c.op == u"<=") {
          if (lessValue(c.values[0], o.values[0])) c.values[0] = o.values[0];
        } else if (c.op == u">" || c.op == u">=") {
          if (lessValue(o.values[0], c.values[0])) c.values[0] = o.values[0];
        } else if (c.op == u"BETWEEN") {
          if (lessValue(o.values[0], c.values[0])) c.values[0] = o.values[0];
          if (lessValue(c.values[1], o.values[1])) c.values[1] = o.values[1];
        } else if (c.op == u"=" || c.op == u"IN") {
          for (const QByteArray& v : o.values)
            if (!c.values.contains(v)) c.values << v;
          c.op = QStringLiteral("IN");
        } else if (c.values != o.values) {
          c.op.clear();  // LIKE or STARTING with other prefixes: no bound
        }
      }
      // More than 1000 values in one IN become the range from the least to the greatest value.
      if (c.op == u"IN" && c.values.size() > 1000) {
        std::sort(c.values.begin(), c.values.end(), lessValue);
        c = {c.column, QStringLiteral("BETWEEN"), {c.values.first(), c.values.last()}};
      }
    }
    box.erase(std::remove_if(box.begin(), box.end(), [](const SqlCondition& c) { return c.op.isEmpty(); }), box.end());
    out << box;
  }
  return out;
}

// The range of values a condition lets through, as [low, high] (empty ends unbounded);
// false for one that is not a range.
bool range(const SqlCondition& c, std::optional<QByteArray>& low, std::optional<QByteArray>& high) {
  // An "=" or IN is taken as the range from its least to its greatest value by lessValue. LIKE and
  // STARTING are not ranges.
  low.reset();
  high.reset();
  if (c.op == u"<" || c.op == u"<=") high = c.values[0];
  else if (c.op == u">" || c.op == u">=") low = c.values[0];
  else if (c.op == u"BETWEEN") low = c.values[0], high = c.values[1];
  else if (c.op == u"=" || c.op == u"IN") {
    for (const QByteArray& v : c.values) {
      if (!low || lessValue(v, *low)) low = v;
      if (!high || lessValue(*high, v)) high = v;
    }
  } else {
    return false;
  }
  return true;
}

// Whether every row `b` lets through `a` lets through too.
bool covers(const SqlCondition& a, const SqlCondition& b) {
  if (a == b) return true;
  // An "=" or IN condition covers only an identical one, never a subset of its values.
  if (a.column != b.column || a.op == u"=" || a.op == u"IN") return false;
  std::optional<QByteArray> al, ah, bl, bh;
  if (!range(a, al, ah) || !range(b, bl, bh)) return false;
  const bool strictA = a.op == u"<" || a.op == u">";
  // A strict bound of `a` needs `b`'s bound strictly inside: D < 10 covers D <= 5, but not D <=
  // 10. An unbounded end of `a` passes; a bounded end needs `b` bounded there too.
  const bool lowOk = !al || (bl && (strictA ? lessValue(*al, *bl) : !lessValue(*bl, *al)));
  const bool highOk = !ah || (bh && (strictA ? lessValue(*bh, *ah) : !lessValue(*ah, *bh)));
  return lowOk && highOk;
}

// The terms without those another term already reads all the rows of.
QList<QList<SqlCondition>> withoutCovered(const QList<QList<SqlCondition>>& terms) {
  // `a` reads all the rows of `b` when each condition of `a` covers some condition of `b`: {D >=
  // 1} subsumes {D >= 5, K = 3}.
  const auto subsumes = [](const QList<SqlCondition>& a, const QList<SqlCondition>& b) {
    return std::all_of(a.begin(), a.end(), [&](const SqlCondition& x) {
      return std::any_of(b.begin(), b.end(), [&](const SqlCondition& y) { return covers(x, y); });
    });
  };
  QList<QList<SqlCondition>> kept;
  for (qsizetype i = 0; i < terms.size(); ++i) {
    bool covered = false;
    for (qsizetype j = 0; j < terms.size() && !covered; ++j)
      covered = j != i && subsumes(terms[j], terms[i]) && (!subsumes(terms[i], terms[j]) || j < i);
    if (!covered) kept << terms[i];
  }
  return kept;
}

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// Appends the condition's values in placeholder order. An operator other than those named below
// ("=", "<", ">=" and the like) takes one "?".
QString conditionSql(const SqlCondition& c, QList<SqlValue>& values) {
  for (const QByteArray& v : c.values) values << v;
  const QString col = quoted(c.column);
  if (c.op == u"BETWEEN") return col + QStringLiteral(" BETWEEN ? AND ?");
  if (c.op == u"STARTING") return col + QStringLiteral(" STARTING WITH ?");
  if (c.op == u"LIKE") return col + QStringLiteral(" LIKE ?");
  if (c.op == u"IN") {
    QStringList marks;
    for (qsizetype i = 0; i < c.values.size(); ++i) marks << QStringLiteral("?");
    return col + QStringLiteral(" IN (") + marks.join(u',') + u')';
  }
  return col + u' ' + c.op + QStringLiteral(" ?");
}

}  // namespace

// ---------------------------------------------------------------- the floor

namespace {

// The time of reading a table's statements once, after a first read that brings its pages
// into the cache.
double readTime(BareAttachment& a, const QList<QString>& sql, const QList<QList<SqlValue>>& values) {
  // Each pass runs in its own transaction, and the second, warm pass is returned. Preparing each
  // statement is part of the time.
  double ms = 0;
  for (int pass = 0; pass < 2; ++pass) {
    a.begin();
    ms = timed([&] {
      for (qsizetype s = 0; s < sql.size(); ++s) {
        unsigned longest = 1;
        for (const SqlValue& v : values[s])
          if (v) longest = std::max<unsigned>(longest, unsigned(v->size()));
        BareRecordedStatement statement(a, sql[s], longest);
        statement.run(values[s]);
      }
    });
    a.commit();
  }
  return ms;
}

}  // namespace

InputFloor::InputFloor(const QList<RecordedRead>& reads, const QStringList& registers)
    : reads_(reads), registers_(registers) {
  // Built with `quickest`, so the timings that choose whole reads run here, outside any measured
  // read.
  build(reads, registers, tables_, bare_, true);
}

InputFloor::~InputFloor() = default;
InputFloor::InputFloor(InputFloor&&) noexcept = default;
InputFloor& InputFloor::operator=(InputFloor&&) noexcept = default;

void InputFloor::build(const QList<RecordedRead>& reads, const QStringList& registers, QList<FloorTable>& out,
                       std::map<QString, std::unique_ptr<BareAttachment>>& bare, bool quickest) {
  // One bare attachment per database, kept in `bare` across builds, so rowsOf() reuses those made
  // here.
  QMap<QString, QList<const RecordedRead*>> byDatabase;
  for (const RecordedRead& r : reads) byDatabase[r.database] << &r;
  for (auto it = byDatabase.cbegin(); it != byDatabase.cend(); ++it) {
    auto& attachment = bare[it.key()];
    if (!attachment) attachment = std::make_unique<BareAttachment>(it.key());
    Catalogue cat(it.key(), *attachment);
    QMap<QString, Asked> asked;
    PlanNames planned;
    QSet<QString> planSeen;
    for (const RecordedRead* r : it.value()) {
      // Values are looked up by placeholder index, and a negative index gives nothing. The origin
      // shown in reasons is the first 90 characters of the simplified text.
      visit(cat, r->sql, [r](int i, const QString&) { return i >= 0 ? r->values.value(i) : SqlValue(); }, asked, 0,
            r->sql.simplified().left(90));
      // The plan is asked once per distinct text.
      if (planSeen.contains(r->sql)) continue;
      planSeen.insert(r->sql);
      const PlanNames n = namesInPlan(attachment->plan(text::toCp1252(r->sql)));
      planned.tables.unite(n.tables);
      planned.procedures.unite(n.procedures);
    }
    // What the plans read that the texts did not show (a procedure called inside another,
    // a relation under an alias the scan does not follow): read whole, every column.
    for (const QString& t : baseTables(cat.connection(), planned)) {
      if (asked.contains(t)) continue;
      Asked& a = asked[t];
      a.whole = a.allColumns = true;
      a.why = QStringLiteral("in the engine's plan, not in a text read");
    }
    for (auto a = asked.cbegin(); a != asked.cend(); ++a) {
      FloorTable f;
      f.database = it.key();
      f.table = a.key();
      // Columns stay in table order. When none was named, the first column is read so the SELECT
      // has at least one.
      const QStringList all = cat.columns(f.table);
      f.allColumns = int(all.size());
      for (const QString& c : all)
        if (a->allColumns || a->columns.contains(c)) f.columns << c;
      if (f.columns.isEmpty() && !all.isEmpty()) f.columns << all.first();
      // A register, or every table when "*" is given (names in any case), is read whole.
      const bool register_ = registers.contains(QStringLiteral("*")) || registers.contains(f.table, Qt::CaseInsensitive);
      f.whole = a->whole || register_;
      f.why = register_ ? QStringLiteral("a register, read whole") : a->why;
      QStringList cols;
      for (const QString& c : f.columns) cols << quoted(c);
      const QString head = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                           quoted(f.table);
      if (f.whole) {
        f.sql << head;
        f.values << QList<SqlValue>{};
      } else {
        QStringList terms, shown;
        QList<SqlValue> values;
        // The terms gathered so far become one SELECT joined by OR, with their values; both lists
        // then start afresh.
        const auto flush = [&] {
          if (terms.isEmpty()) return;
          f.sql << head + QStringLiteral(" WHERE (") + terms.join(QStringLiteral(") OR (")) + u')';
          f.values << values;
          terms.clear();
          values.clear();
        };
        for (const QList<SqlCondition>& t : withoutCovered(merged(a->terms))) {
          QStringList parts, text;
          QList<SqlValue> v;
          for (const SqlCondition& c : t) {
            parts << conditionSql(c, v);
            text << c.column + u' ' + c.op + u' ' +
                        (c.values.size() > 3 ? QStringLiteral("(%1 values)").arg(c.values.size())
                                             : QString::fromLatin1(c.values.join(QByteArrayLiteral(" / "))));
          }
          // A statement is closed before it passes 1000 values: terms of 600 and 500 values go in
          // two statements, while a single term of 1200 still goes alone.
          if (values.size() + v.size() > 1000) flush();
          terms << parts.join(QStringLiteral(" AND "));
          values << v;
          shown << text.join(QStringLiteral(" and "));
        }
        flush();
        // More than four terms are summarised as a count and the first one.
        f.why = shown.size() > 4 ? QStringLiteral("%1 conditions, e.g. %2").arg(shown.size()).arg(shown.first())
                                 : shown.join(QStringLiteral(" or "));
        // Where the whole table reads quicker than the rows its conditions select (a small
        // table, or keys spread all over it), the whole read is the floor.
        if (quickest && readTime(*attachment, {head}, {{}}) < readTime(*attachment, f.sql, f.values)) {
          f.whole = true;
          f.why = QStringLiteral("quicker than by its conditions: ") + f.why;
          f.sql = {head};
          f.values = {{}};
        }
      }
      out << f;
    }
  }
}

qint64 InputFloor::readTables(QList<FloorTable>& tables, bool whole) {
  qint64 rows = 0;
  QMap<QString, QList<FloorTable*>> byDatabase;
  for (FloorTable& f : tables) byDatabase[f.database] << &f;
  for (auto it = byDatabase.cbegin(); it != byDatabase.cend(); ++it) {
    // The attachment for every database was made by build().
    BareAttachment& a = *bare_.at(it.key());
    // All of a database's tables are read in one read-only transaction.
    a.begin();
    for (FloorTable* f : it.value()) {
      qint64 n = 0;
      QElapsedTimer clock;
      clock.start();
      if (whole) {
        // A whole read takes every column, whatever `f->columns` says. It leaves `rows` and `ms`
        // as they were; only read() fills them in.
        n = a.fetchAll(QByteArray("SELECT * FROM ") + quoted(f->table).toLatin1());
      } else {
        for (qsizetype s = 0; s < f->sql.size(); ++s) {
          unsigned longest = 1;
          for (const SqlValue& v : f->values[s])
            if (v) longest = std::max<unsigned>(longest, unsigned(v->size()));
          BareRecordedStatement statement(a, f->sql[s], longest);
          n += statement.run(f->values[s]);
        }
        f->rows = n;
        f->ms = double(clock.nsecsElapsed()) / 1e6;
      }
      rows += n;
    }
    a.commit();
  }
  return rows;
}

// Reads each table by the statements build() chose and records its rows and time.
qint64 InputFloor::read() { return readTables(tables_, false); }

// Reads every table as SELECT * and returns the rows, with no per-table figures.
qint64 InputFloor::readWhole() { return readTables(tables_, true); }

qint64 InputFloor::rowsOf(const QString& label) {
  QList<RecordedRead> mine;
  for (const RecordedRead& r : reads_)
    if (r.label == label) mine << r;
  if (mine.isEmpty()) return 0;
  QList<FloorTable> tables;
  // Built from this label's reads alone, without the whole-read timings, into a list of its own,
  // so the tables of read() are untouched; gives 0 for a label with no reads.
  build(mine, registers_, tables, bare_, false);
  return readTables(tables, false);
}

QStringList InputFloor::describe() const {
  QStringList lines;
  // MURAV_BENCH_FLOOR_SQL=1 adds the statements each table is read by.
  const bool statements = qEnvironmentVariableIntValue("MURAV_BENCH_FLOOR_SQL") == 1;
  for (const FloorTable& f : tables_) {
    if (statements)
      for (qsizetype i = 0; i < f.sql.size(); ++i) {
        QStringList v;
        for (const SqlValue& x : f.values[i]) v << (x ? QString::fromLatin1(*x) : QStringLiteral("NULL"));
        // Statements are cut to 400 characters and their values to 200.
        lines << QStringLiteral("    %1  [%2]").arg(f.sql[i].left(400), v.join(u',').left(200));
      }
    // A negative width left-aligns the table name in 22 characters.
    lines << QStringLiteral("%1 %2 rows %3 ms, %4/%5 columns, %6")
                 .arg(f.table, -22)
                 .arg(f.rows, 8)
                 .arg(f.ms, 7, 'f', 1)
                 .arg(f.columns.size())
                 .arg(f.allColumns)
                 .arg(f.whole ? QStringLiteral("whole (") + f.why + u')' : f.why);
  }
  return lines;
}

}  // namespace murav::bench
