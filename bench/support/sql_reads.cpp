/*
 * Reads a SQL text for what its SELECTs fetch, without running it. It lexes the text into tokens,
 * records each token's parenthesis depth and matching parenthesis, then walks every SELECT, nested
 * ones included, in text order. For each SELECT it lists the relations after FROM with their
 * aliases and procedure arguments, the joins and single-column conditions of their ON and WHERE
 * clauses when these are plain conjunctions, and what each select-list item reads. Literal values
 * come from the text; those of placeholders and named parameters come from the `value` callback,
 * and `columnsOf` tells which relation an unqualified column belongs to. The sources of all
 * SELECTs go into one list, so joins and items name a source by its index in that list.
 */
#include "support/sql_reads.h"

#include <QScopeGuard>
#include <QSet>

#include <vector>

namespace murav::bench {

namespace {

// One lexical unit of the SQL; `at` and `end` let an argument's raw text be cut back out of the
// SQL.
struct Token {
  enum Kind { Word, String, Number, Placeholder, Named, Symbol } kind;
  QString text;  // words upper case; strings without their quotes
  // The ordinal of a "?" among all placeholders of the text, from 0; -1 for every other kind.
  int placeholder = -1;
  qsizetype at = 0, end = 0;  // where it stands in the text
};

// Splits the text into tokens, dropping blanks and both kinds of comment. Double-quoted names
// become words with their case kept, while bare words and :names are upper-cased, so a quoted name
// and a bare one match only when the quoted one is already upper case. An unterminated string,
// quoted name or block comment runs to the end of the text.
std::vector<Token> tokens(const QString& sql) {
  std::vector<Token> out;
  int placeholders = 0;
  const qsizetype n = sql.size();
  for (qsizetype i = 0; i < n;) {
    const std::size_t before = out.size();
    const qsizetype start = i;
    // The guard runs when the pass ends, after `i` has moved past the token, so it stamps the
    // token pushed in this pass with [start, i). Skipped spaces and comments push nothing and
    // stamp nothing.
    const auto placed = qScopeGuard([&] {
      if (out.size() > before) {
        out.back().at = start;
        out.back().end = i;
      }
    });
    const QChar c = sql[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
      while (i < n && sql[i] != u'\n') ++i;
    } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
      const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == u'\'') {
      QString text;
      ++i;
      while (i < n) {
        if (sql[i] == u'\'') {
          // Two quotes in a row stand for one quote in the value: 'it''s' gives it's.
          if (i + 1 < n && sql[i + 1] == u'\'') {
            text += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += sql[i++];
      }
      out.push_back({Token::String, text});
    } else if (c == u'"') {
      const qsizetype end = sql.indexOf(u'"', i + 1);
      out.push_back({Token::Word, sql.mid(i + 1, (end < 0 ? n : end) - i - 1)});
      i = end < 0 ? n : end + 1;
    } else if (c.isLetter() || c == u'_') {
      qsizetype j = i;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$')) ++j;
      out.push_back({Token::Word, sql.mid(i, j - i).toUpper()});
      i = j;
    } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
      qsizetype j = i;
      while (j < n && (sql[j].isDigit() || sql[j] == u'.')) ++j;
      out.push_back({Token::Number, sql.mid(i, j - i)});
      i = j;
    } else if (c == u'?') {
      // Each "?" takes the next ordinal, so the third "?" of the text asks the callback for index
      // 2.
      out.push_back({Token::Placeholder, QStringLiteral("?"), placeholders++});
      ++i;
    } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
      qsizetype j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$')) ++j;
      out.push_back({Token::Named, sql.mid(i + 1, j - i - 1).toUpper()});
      i = j;
    } else {
      // Only these two-character operators stay whole; anything else becomes a one-character
      // symbol, so "<=" is one token and "=<" is two.
      static const QStringList pairs = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                        QStringLiteral("!="), QStringLiteral("||")};
      const QString two = sql.mid(i, 2);
      if (pairs.contains(two)) {
        out.push_back({Token::Symbol, two});
        i += 2;
      } else {
        out.push_back({Token::Symbol, QString(c)});
        ++i;
      }
    }
  }
  return out;
}

// Words that end the FROM list or a WHERE clause when they stand at the SELECT's own depth.
const QSet<QString>& clauseWords() {
  static const QSet<QString> words = {QStringLiteral("FROM"),  QStringLiteral("WHERE"), QStringLiteral("GROUP"),
                                      QStringLiteral("HAVING"), QStringLiteral("ORDER"), QStringLiteral("ROWS"),
                                      QStringLiteral("PLAN"),  QStringLiteral("INTO"),  QStringLiteral("DO"),
                                      QStringLiteral("UNION"), QStringLiteral("FOR")};
  return words;
}

// Words that separate one FROM source from the next, as a comma does.
const QSet<QString>& joinWords() {
  static const QSet<QString> words = {QStringLiteral("JOIN"),  QStringLiteral("INNER"), QStringLiteral("LEFT"),
                                      QStringLiteral("RIGHT"), QStringLiteral("FULL"),  QStringLiteral("OUTER"),
                                      QStringLiteral("CROSS"), QStringLiteral("NATURAL")};
  return words;
}

// Walks the tokens of one SQL text. `scan` is meant to run once, since the results and the scopes
// of earlier SELECTs pile up in members.
class Scanner {
 public:
  Scanner(const QString& sql, const std::function<SqlValue(int, const QString&)>& value,
          const std::function<QStringList(const QString&)>& columnsOf)
      : sql_(sql), t_(tokens(sql)), value_(value), columnsOf_(columnsOf) {
    depth_.resize(t_.size());
    match_.assign(t_.size(), -1);
    std::vector<std::size_t> open;
    int d = 0;
    // An open parenthesis takes the depth outside it and then raises it; a close lowers it first.
    // Both parentheses of a pair therefore stand at the outer depth and what lies between them one
    // deeper: in "F(A)", F, "(" and ")" are at 0 and A at 1. A close with no open stays at 0 and
    // gets no match.
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (isSym(i, u"(")) {
        depth_[i] = d++;
        open.push_back(i);
      } else if (isSym(i, u")")) {
        depth_[i] = d > 0 ? --d : 0;
        if (!open.empty()) {
          match_[open.back()] = int(i);
          match_[i] = int(open.back());
          open.pop_back();
        }
      } else {
        depth_[i] = d;
      }
    }
  }

  SqlReads scan() {
    SqlReads& r = reads_;
    QSet<QString> seen;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      // Every word is collected once, in first-seen order, keywords included.
      if (t_[i].kind == Token::Word && !seen.contains(t_[i].text)) {
        seen.insert(t_[i].text);
        r.identifiers << t_[i].text;
      }
      // A star counts as selecting all columns only right after SELECT, DISTINCT or a "." as in
      // T.*; the star of COUNT(*) follows "(" and does not count.
      if (isSym(i, u"*") && i > 0 && (isSym(i - 1, u".") || isWord(i - 1, u"SELECT") || isWord(i - 1, u"DISTINCT")))
        r.selectsAll = true;
      if (isWord(i, u"SELECT")) {
        // A SELECT's sources are appended after those of all earlier SELECTs, so `offset` is where
        // its first source will stand in `reads_.sources`.
        const int offset = int(r.sources.size());
        QList<SqlSource> sources = select(i, offset);
        // The scope is pushed only after its sources are read, so `outerSource` sees the enclosing
        // SELECTs but not this one while its conditions are parsed.
        scopes_.push_back({i, endOf(i), offset, int(sources.size())});
        r.selects << items(i, sources, offset);
        r.sources << sources;
      }
    }
    return r;
  }

 private:
  bool isSym(std::size_t i, const char16_t* s) const {
    return i < t_.size() && t_[i].kind == Token::Symbol && t_[i].text == QStringView(s);
  }
  bool isWord(std::size_t i, const char16_t* s) const {
    return i < t_.size() && t_[i].kind == Token::Word && t_[i].text == QStringView(s);
  }

  // The end of the SELECT starting at `start`: its closing parenthesis, a UNION or ";".
  std::size_t endOf(std::size_t start) const {
    const int d = depth_[start];
    for (std::size_t j = start + 1; j < t_.size(); ++j) {
      // A subquery ends at its closing parenthesis, the first token shallower than its SELECT.
      if (depth_[j] < d) return j;
      if (depth_[j] == d && (isWord(j, u"UNION") || isSym(j, u";"))) return j;
    }
    return t_.size();
  }

  // The next clause word at depth `d` in [from, end).
  std::size_t nextClause(std::size_t from, std::size_t end, int d) const {
    for (std::size_t j = from; j < end; ++j)
      if (depth_[j] == d && t_[j].kind == Token::Word && clauseWords().contains(t_[j].text))
        return j;
    return end;
  }

  // Reads the FROM of the SELECT at `start` into its sources, in FROM order; a SELECT with no FROM
  // at its own depth has none. It sets `start_` and `offset_` first, because `join` and
  // `outerSource` read them while the ON and WHERE conditions are parsed.
  QList<SqlSource> select(std::size_t start, int offset) {
    start_ = start;
    offset_ = offset;
    const int d = depth_[start];
    const std::size_t end = endOf(start);
    std::size_t from = start + 1;
    while (from < end && !(depth_[from] == d && isWord(from, u"FROM"))) ++from;
    if (from >= end) return {};
    const std::size_t fromEnd = nextClause(from + 1, end, d);
    QList<SqlSource> sources;
    std::vector<std::pair<std::size_t, std::size_t>> ons;  // ON ranges, per source
    // Items split on commas and joins at depth d.
    std::size_t i = from + 1;
    while (i < fromEnd) {
      std::size_t itemEnd = i;
      while (itemEnd < fromEnd && !(depth_[itemEnd] == d && (isSym(itemEnd, u",") ||
                                                               (t_[itemEnd].kind == Token::Word &&
                                                                joinWords().contains(t_[itemEnd].text)))))
        ++itemEnd;
      // Only an item that starts with a word becomes a source; one starting with "(" is skipped.
      // `ons` grows together with `sources`, so their indices agree.
      if (itemEnd > i) {
        SqlSource s;
        std::size_t k = i;
        if (t_[k].kind == Token::Word) {
          s.name = t_[k].text;
          ++k;
          // A name followed by parentheses is a call. Each argument, split on commas one level in,
          // keeps its raw text, but its value only when it is one token: P(?, 'A', 1 + 2) gives
          // the values of "?" and 'A', and an empty third value with the text "1 + 2".
          if (isSym(k, u"(") && match_[k] > 0) {
            const std::size_t close = std::size_t(match_[k]);
            std::size_t a = k + 1;
            while (a < close) {
              std::size_t b = a;
              while (b < close && !(depth_[b] == d + 1 && isSym(b, u","))) ++b;
              s.arguments << (b == a + 1 ? valueAt(a) : SqlValue());
              s.argumentTexts << (b > a ? sql_.mid(t_[a].at, t_[b - 1].end - t_[a].at) : QString());
              a = b + 1;
            }
            k = close + 1;
          }
          if (isWord(k, u"AS")) ++k;
          // Without an alias the source's alias is its name, so in "FROM T JOIN U ON T.ID = U.ID"
          // both T and U resolve.
          s.alias = k < itemEnd && t_[k].kind == Token::Word && !isWord(k, u"ON") ? t_[k].text : s.name;
          std::size_t on = k;
          while (on < itemEnd && !isWord(on, u"ON")) ++on;
          sources << s;
          // The ON range starts after ON; an item without ON gets an empty range.
          ons.push_back({on < itemEnd ? on + 1 : itemEnd, itemEnd});
        }
      }
      i = itemEnd;
      while (i < fromEnd && depth_[i] == d &&
             (isSym(i, u",") || (t_[i].kind == Token::Word && joinWords().contains(t_[i].text))))
        ++i;
    }
    for (std::size_t s = 0; s < ons.size(); ++s) conditions(ons[s].first, ons[s].second, d, sources);
    // SELECT MAX(x) [[AS] y] FROM ... without GROUP BY
    bool extreme = false;
    // In "SELECT MAX(ID) M FROM T", MAX's parenthesis closes just before M, and M stands right
    // before FROM, so the single source T is marked as read only for its extreme value. A GROUP BY
    // or a second source leaves it unmarked.
    if ((isWord(start + 1, u"MAX") || isWord(start + 1, u"MIN")) && isSym(start + 2, u"(") && match_[start + 2] > 0) {
      const std::size_t after = std::size_t(match_[start + 2]) + 1;
      extreme = after == from || (after + 1 == from && t_[after].kind == Token::Word) ||
                (after + 2 == from && isWord(after, u"AS"));
    }
    bool grouped = false;
    for (std::size_t j = fromEnd; j < end; ++j)
      if (depth_[j] == d && isWord(j, u"GROUP")) grouped = true;
    if (extreme && !grouped && sources.size() == 1) sources.first().extremeOnly = true;
    // Only a WHERE right after the FROM list is read; conditions in HAVING are not.
    if (fromEnd < end && isWord(fromEnd, u"WHERE")) conditions(fromEnd + 1, nextClause(fromEnd + 1, end, d), d, sources);
    return sources;
  }

  // The select list of the SELECT at `start`.
  SqlSelect items(std::size_t start, const QList<SqlSource>& sources, int offset) const {
    const int d = depth_[start];
    SqlSelect out{d, {}};
    const std::size_t end = endOf(start);
    std::size_t k = start + 1;
    // FIRST and SKIP are passed over together with one token for their count, so "SELECT FIRST 10
    // A FROM T" starts its items at A.
    while (k < end && (isWord(k, u"DISTINCT") || isWord(k, u"ALL") || isWord(k, u"FIRST") || isWord(k, u"SKIP"))) {
      k += isWord(k, u"FIRST") || isWord(k, u"SKIP") ? 2 : 1;
    }
    while (k < end) {
      std::size_t e = k;
      while (e < end && !(depth_[e] == d && (isSym(e, u",") || isWord(e, u"FROM")))) ++e;
      std::size_t m = k;
      QString alias, column;
      int source = -1;
      // An item resolves to a source only when it is a bare reference, optionally followed by an
      // alias; "A + 1" or "UPPER(A)" gives -1 and an empty column.
      if (reference(m, e, alias, column) &&
          (m == e || (m + 1 == e && t_[m].kind == Token::Word) || (m + 2 == e && isWord(m, u"AS"))))
        source = sourceOf(sources, alias, column);
      // The stored source index is global: the local index plus this SELECT's offset.
      out.items.append({source < 0 ? -1 : offset + source, source < 0 ? QString() : column});
      if (e >= end || isWord(e, u"FROM")) break;
      k = e + 1;
    }
    return out;
  }

  // Splits [a, b) at depth d into the conjuncts of an AND; a range with an OR at its top
  // gives nothing.
  void conditions(std::size_t a, std::size_t b, int d, QList<SqlSource>& sources) {
    // An OR at this level means no conjunct is binding on its own, so nothing in the range is
    // kept.
    for (std::size_t j = a; j < b; ++j)
      if (depth_[j] == d && isWord(j, u"OR")) return;
    std::size_t c = a;
    bool between = false;
    for (std::size_t j = a; j <= b; ++j) {
      // The AND that follows a BETWEEN belongs to it: "A BETWEEN 1 AND 5 AND B = 2" splits into "A
      // BETWEEN 1 AND 5" and "B = 2". The loop runs up to `b` itself to close the last conjunct.
      if (j < b && depth_[j] == d && isWord(j, u"BETWEEN")) between = true;
      if (j == b || (depth_[j] == d && isWord(j, u"AND"))) {
        if (j < b && between) {
          between = false;
          continue;
        }
        conjunct(c, j, d, sources);
        c = j + 1;
      }
    }
  }

  void conjunct(std::size_t a, std::size_t b, int d, QList<SqlSource>& sources) {
    if (a >= b) return;
    // A conjunct wholly inside one pair of parentheses is read again one level deeper, so "(A = 1
    // AND B = 2)" still yields both conditions.
    if (isSym(a, u"(") && match_[a] == int(b - 1)) return conditions(a + 1, b - 1, d + 1, sources);
    // A NOT or a subquery anywhere in the conjunct drops it.
    for (std::size_t j = a; j < b; ++j)
      if (isWord(j, u"NOT") || isWord(j, u"SELECT")) return;
    // column op value, or value op column
    std::size_t k = a;
    QString alias, column;
    {
      std::size_t m = a;
      QString otherAlias, otherColumn;
      // Column = column, with nothing else in the conjunct, is taken as a join rather than a
      // filter.
      if (reference(m, b, alias, column) && isSym(m, u"=") && ++m < b && reference(m, b, otherAlias, otherColumn) &&
          m == b)
        return join(sources, alias, column, otherAlias, otherColumn);
    }
    if (!reference(k, b, alias, column)) {
      SqlValue v;
      std::size_t m = a;
      if (!value(m, v) || m >= b || t_[m].kind != Token::Symbol) return;
      // A value on the left is turned round: "5 < A" is kept as A > 5.
      static const QHash<QString, QString> flipped = {{QStringLiteral("="), QStringLiteral("=")},
                                                      {QStringLiteral("<"), QStringLiteral(">")},
                                                      {QStringLiteral("<="), QStringLiteral(">=")},
                                                      {QStringLiteral(">"), QStringLiteral("<")},
                                                      {QStringLiteral(">="), QStringLiteral("<=")}};
      if (!flipped.contains(t_[m].text)) return;
      const QString op = flipped.value(t_[m].text);
      std::size_t r = m + 1;
      if (!reference(r, b, alias, column) || r != b || !v) return;
      return add(sources, alias, column, {column, op, {*v}});
    }
    if (k >= b) return;
    SqlCondition c{column, {}, {}};
    const Token& op = t_[k];
    std::size_t m = k + 1;
    const auto one = [&](std::size_t& at) {
      SqlValue v;
      if (!value(at, v) || !v) return false;
      c.values << *v;
      return true;
    };
    if (op.kind == Token::Symbol && QStringList{"=", "<", "<=", ">", ">="}.contains(op.text)) {
      c.op = op.text;
      if (!one(m)) return;
    } else if (op.kind == Token::Word && op.text == u"BETWEEN") {
      // A bound whose value is not known leaves the other one.
      SqlValue low, high;
      // With a known low bound and a placeholder the callback leaves empty, "A BETWEEN 3 AND ?"
      // keeps A >= 3.
      if (!value(m, low) || !isWord(m, u"AND")) return;
      ++m;
      if (!value(m, high)) return;
      if (low && high) c = {column, QStringLiteral("BETWEEN"), {*low, *high}};
      else if (low) c = {column, QStringLiteral(">="), {*low}};
      else if (high) c = {column, QStringLiteral("<="), {*high}};
      else return;
    } else if (op.kind == Token::Word && (op.text == u"LIKE" || op.text == u"STARTING")) {
      c.op = op.text;
      if (op.text == u"STARTING" && isWord(m, u"WITH")) ++m;
      if (!one(m)) return;
      // A LIKE pattern that starts with a wildcard is dropped; 'AB%' is kept.
      if (c.op == u"LIKE" && (c.values[0].startsWith('%') || c.values[0].startsWith('_'))) return;
    } else if (op.kind == Token::Word && op.text == u"IN" && isSym(m, u"(") && match_[m] > 0) {
      c.op = op.text;
      const std::size_t close = std::size_t(match_[m]);
      ++m;
      while (m < close) {
        // Every IN value must be known and separated by commas; a single unknown one drops the
        // whole condition.
        if (!one(m)) return;
        if (isSym(m, u",")) ++m;
        else if (m != close) return;
      }
      m = close + 1;
    } else {
      return;
    }
    // The condition must use up the whole conjunct, so "A = 1 + 2" is dropped.
    if (m != b) return;
    add(sources, alias, column, c);
  }

  // The index of the source a column belongs to, or -1.
  int sourceOf(const QList<SqlSource>& sources, const QString& alias, const QString& column) const {
    int on = -1;
    for (int i = 0; i < sources.size(); ++i) {
      // With an alias, the last source of that alias wins. Without one, the column must belong to
      // exactly one source by `columnsOf`; two such sources give -1.
      if (alias.isEmpty() ? !columnsOf_(sources[i].name).contains(column) : sources[i].alias != alias) continue;
      if (on >= 0 && alias.isEmpty()) return -1;
      on = i;
    }
    return on;
  }

  // The global index of the source of an alias in the SELECTs around the one being read,
  // the nearest first; -1 when none has it.
  int outerSource(const QString& alias) const {
    if (alias.isEmpty()) return -1;
    for (auto s = scopes_.rbegin(); s != scopes_.rend(); ++s) {
      // Only scopes whose token range contains the current SELECT enclose it. Enclosing SELECTs
      // are pushed in text order, so reverse order meets the innermost first.
      if (!(s->start < start_ && start_ < s->end)) continue;
      for (int i = s->offset; i < s->offset + s->count; ++i)
        if (reads_.sources[i].alias == alias) return i;
    }
    return -1;
  }

  void join(QList<SqlSource>& sources, const QString& a, const QString& ca, const QString& b, const QString& cb) {
    const int x = sourceOf(sources, a, ca), y = sourceOf(sources, b, cb);
    // Two distinct local sources each get the join, with global indices. When only one side is
    // local and the other alias belongs to an enclosing SELECT, only the local source records it.
    // An unqualified column is never looked for outside.
    if (x >= 0 && y >= 0 && x != y) {
      sources[x].joins << SqlJoin{ca, offset_ + y, cb};
      sources[y].joins << SqlJoin{cb, offset_ + x, ca};
    } else if (x >= 0 && y < 0) {
      if (const int outer = outerSource(b); outer >= 0) sources[x].joins << SqlJoin{ca, outer, cb};
    } else if (y >= 0 && x < 0) {
      if (const int outer = outerSource(a); outer >= 0) sources[y].joins << SqlJoin{cb, outer, ca};
    }
  }

  // Attaches a condition to the last source with the alias, or to the one source whose columns
  // include the column. An unknown alias or an ambiguous column drops the condition.
  void add(QList<SqlSource>& sources, const QString& alias, const QString& column, const SqlCondition& c) {
    SqlSource* on = nullptr;
    if (!alias.isEmpty()) {
      for (SqlSource& s : sources)
        if (s.alias == alias) on = &s;
    } else {
      for (SqlSource& s : sources) {
        if (!columnsOf_(s.name).contains(column)) continue;
        if (on) return;  // two relations have it: the engine would have refused; leave it
        on = &s;
      }
    }
    if (!on) return;
    SqlCondition kept = c;
    kept.column = column;
    on->conditions << kept;
  }

  // [alias .] column [+ 0]
  bool reference(std::size_t& k, std::size_t b, QString& alias, QString& column) const {
    if (k >= b || t_[k].kind != Token::Word) return false;
    static const QSet<QString> notColumns = {QStringLiteral("DATE"), QStringLiteral("TIMESTAMP"),
                                             QStringLiteral("CURRENT_DATE"), QStringLiteral("NULL"),
                                             QStringLiteral("CAST"), QStringLiteral("COALESCE")};
    // Words that begin a literal or a cast, and any word followed by "(", are not columns.
    if (notColumns.contains(t_[k].text) || isSym(k + 1, u"(")) return false;
    alias.clear();
    column = t_[k].text;
    ++k;
    if (isSym(k, u".") && k + 1 < b && t_[k + 1].kind == Token::Word) {
      alias = column;
      column = t_[k + 1].text;
      k += 2;
    }
    // "+ 0" after a column is skipped, so "A + 0 = 5" reads as A = 5.
    if (isSym(k, u"+") && k + 1 < b && t_[k + 1].kind == Token::Number && t_[k + 1].text == u"0") k += 2;
    return true;
  }

  // A single value: a literal, DATE 'x', -n, "?" or ":NAME"; `v` empty when not known.
  bool value(std::size_t& k, SqlValue& v) const {
    if (k >= t_.size()) return false;
    // DATE or TIMESTAMP before a string is skipped, so the value is the string itself.
    if ((isWord(k, u"DATE") || isWord(k, u"TIMESTAMP")) && k + 1 < t_.size() && t_[k + 1].kind == Token::String) ++k;
    if (isSym(k, u"-") && k + 1 < t_.size() && t_[k + 1].kind == Token::Number) {
      // A minus before a number is folded into the value: "- 3" gives "-3".
      v = ("-" + t_[k + 1].text).toLatin1();
      k += 2;
      return true;
    }
    switch (t_[k].kind) {
      case Token::String: v = t_[k].text.toLatin1(); break;
      case Token::Number: v = t_[k].text.toLatin1(); break;
      // A placeholder is asked for by ordinal with an empty name, a named parameter by its
      // upper-cased name with index -1. Either may come back empty, and the token is still
      // consumed as a value.
      case Token::Placeholder: v = value_(t_[k].placeholder, {}); break;
      case Token::Named: v = value_(-1, t_[k].text); break;
      default: return false;
    }
    ++k;
    return true;
  }

  // The value of the single token at `k`, empty when that token is not a value.
  SqlValue valueAt(std::size_t k) const {
    SqlValue v;
    std::size_t m = k;
    return value(m, v) ? v : SqlValue();
  }

  struct Scope {
    std::size_t start, end;
    int offset, count;
  };
  // The scanner holds references to the SQL and both callbacks, so it must not outlive them.
  const QString& sql_;
  SqlReads reads_;
  std::vector<Scope> scopes_;
  std::size_t start_ = 0;  // the SELECT being read
  int offset_ = 0;         // where its sources will stand
  std::vector<Token> t_;
  std::vector<int> depth_;
  // The index of each parenthesis's partner, -1 for other tokens and unmatched ones; callers test
  // > 0, which any partner of a later token passes.
  std::vector<int> match_;
  const std::function<SqlValue(int, const QString&)>& value_;
  const std::function<QStringList(const QString&)>& columnsOf_;
};

}  // namespace

// Builds a scanner over the text and scans it within this one call, so the references it holds
// stay valid.
SqlReads scanReads(const QString& sql, const std::function<SqlValue(int, const QString&)>& value,
                   const std::function<QStringList(const QString&)>& columnsOf) {
  return Scanner(sql, value, columnsOf).scan();
}

}  // namespace murav::bench
