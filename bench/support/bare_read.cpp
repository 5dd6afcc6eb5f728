/*
 * Talks to the Firebird engine directly through its interface API, below the program's own
 * connection layer. BareAttachment attaches as SYSDBA with character set NONE. It runs each query
 * in its own short read-only transaction, or in one held transaction opened by begin() and ended
 * by commit() or rollback(). BareRecordedStatement must be made after begin(): it prepares inside
 * that held transaction and binds every parameter as text, leaving the engine to convert it.
 * BareStatement maps ":NAME" placeholders onto it. namesInPlan and baseTables turn a statement's
 * detailed plan into the base tables it reaches, following views and procedures through
 * RDB$DEPENDENCIES.
 */
#include "support/bare_read.h"

#include "platform/db/connection.h"
#include "platform/db/sql_parameters.h"
#include "platform/text/cp1252.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace murav::bench {

namespace {

using namespace Firebird;

// Every prepare here uses SQL dialect 3.
constexpr unsigned kDialect = 3;
// Parameters for the short read-only transactions: read committed, record versions, waiting on
// locks.
constexpr unsigned char kReadOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                       isc_tpb_wait};
// The same but writable; only begin(true) uses it.
constexpr unsigned char kReadWrite[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_wait};

}  // namespace

// The status wrapper throws on any engine error. If the attach throws, everything obtained so far
// is released before rethrowing, so a failed constructor leaves nothing open.
BareAttachment::BareAttachment(const QString& database)
    : status_(fb_get_master_interface()->getStatus()),
      wrapper_(new ThrowStatusWrapper(status_)),
      provider_(fb_get_master_interface()->getDispatcher()) {
  IXpbBuilder* dpb =
      fb_get_master_interface()->getUtilInterface()->getXpbBuilder(wrapper_, IXpbBuilder::DPB, nullptr, 0);
  // With character set NONE, text comes and goes as raw bytes, with no conversion by the engine.
  dpb->insertString(wrapper_, isc_dpb_user_name, "SYSDBA");
  dpb->insertString(wrapper_, isc_dpb_lc_ctype, "NONE");
  try {
    attachment_ = provider_->attachDatabase(wrapper_, QFile::encodeName(database).constData(),
                                            dpb->getBufferLength(wrapper_), dpb->getBuffer(wrapper_));
  } catch (...) {
    dpb->dispose();
    provider_->release();
    delete wrapper_;
    status_->dispose();
    throw;
  }
  dpb->dispose();
}

// Each step falls back to release() when rollback or detach throws, so the handles are still
// dropped and no exception leaves the destructor.
BareAttachment::~BareAttachment() {
  try {
    if (transaction_) transaction_->rollback(wrapper_);
  } catch (...) {
    transaction_->release();
  }
  try {
    attachment_->detach(wrapper_);
  } catch (...) {
    attachment_->release();
  }
  provider_->release();
  delete wrapper_;
  status_->dispose();
}

// Prepares in its own read-only transaction and asks for the detailed plan (the form namesInPlan
// reads). It returns an empty string when the engine gives no plan.
QString BareAttachment::plan(const QByteArray& sql) {
  ITransaction* tra = attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
  QString text;
  try {
    IStatement* stmt = attachment_->prepare(wrapper_, tra, 0, sql.constData(), kDialect, 0);
    const char* plan = stmt->getPlan(wrapper_, true);
    text = plan ? QString::fromUtf8(plan) : QString();
    stmt->free(wrapper_);
  } catch (...) {
    tra->rollback(wrapper_);
    throw;
  }
  tra->commit(wrapper_);
  return text;
}

// Each name is double-quoted, so its case is kept. All tables are read in one transaction and
// their row counts are summed: tables of 10 and 5 rows give 15, and an empty list gives 0.
qint64 BareAttachment::readAll(const QStringList& tables) {
  ITransaction* tra = attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
  qint64 rows = 0;
  for (const QString& table : tables) rows += fetchIn(tra, "SELECT * FROM \"" + table.toUtf8() + '"');
  tra->commit(wrapper_);
  return rows;
}

// Inside a begin() this uses the held transaction, so it sees that transaction's uncommitted
// writes; otherwise it uses a transaction of its own.
qint64 BareAttachment::fetchAll(const QByteArray& sql) {
  if (transaction_) return fetchIn(transaction_, sql);
  ITransaction* tra = attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
  const qint64 rows = fetchIn(tra, sql);
  tra->commit(wrapper_);
  return rows;
}

// Does nothing when a transaction is already held, so a second begin() neither nests nor switches
// modes.
void BareAttachment::begin(bool writes) {
  if (transaction_) return;
  transaction_ = writes ? attachment_->startTransaction(wrapper_, sizeof kReadWrite, kReadWrite)
                        : attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
}

// Clears the pointer so the next begin() starts a fresh transaction; does nothing without one.
void BareAttachment::commit() {
  if (!transaction_) return;
  transaction_->commit(wrapper_);
  transaction_ = nullptr;
}

// Rows whose first column is NULL are skipped, so this is the first non-null value; with none,
// QList::value gives 0.
qint64 BareAttachment::fetchFirstInteger(const QByteArray& sql) { return fetchIntegers(sql).value(0); }

QList<qint64> BareAttachment::fetchIntegers(const QByteArray& sql) {
  QList<qint64> values;
  for (const QList<std::optional<qint64>>& row : fetchIntegerRows(sql))
    if (!row.isEmpty() && row[0]) values << *row[0];
  return values;
}

// Always uses a new read-only transaction, even inside a begin(), so it does not see the held
// transaction's uncommitted writes.
QList<QList<std::optional<qint64>>> BareAttachment::fetchIntegerRows(const QByteArray& sql) {
  ITransaction* tra = attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
  QList<QList<std::optional<qint64>>> rows;
  try {
    fetchIn(tra, sql, &rows);
  } catch (...) {
    tra->rollback(wrapper_);
    throw;
  }
  tra->commit(wrapper_);
  return rows;
}

void BareAttachment::rollback() {
  if (!transaction_) return;
  transaction_->rollback(wrapper_);
  transaction_ = nullptr;
}

// The output buffer follows the engine's own metadata, and each fetch overwrites it. When integers
// is given, each column becomes an optional value. NULL and any type other than SMALLINT, INTEGER
// or BIGINT stay empty. No scale is applied, so a scaled numeric comes back as its stored integer.
qint64 BareAttachment::fetchIn(ITransaction* tra, const QByteArray& sql, QList<QList<std::optional<qint64>>>* integers) {
  IStatement* stmt = attachment_->prepare(wrapper_, tra, 0, sql.constData(), kDialect,
                                          IStatement::PREPARE_PREFETCH_METADATA);
  IMessageMetadata* meta = stmt->getOutputMetadata(wrapper_);
  std::vector<unsigned char> buffer(meta->getMessageLength(wrapper_));
  IResultSet* rs = stmt->openCursor(wrapper_, tra, nullptr, nullptr, meta, 0);
  qint64 rows = 0;
  while (rs->fetchNext(wrapper_, buffer.data()) == IStatus::RESULT_OK) {
    if (integers) {
      QList<std::optional<qint64>>& row = integers->emplaceBack();
      for (unsigned c = 0; c < meta->getCount(wrapper_); ++c) {
        std::optional<qint64>& value = row.emplaceBack();
        // A non-zero null indicator marks NULL.
        if (*reinterpret_cast<const short*>(buffer.data() + meta->getNullOffset(wrapper_, c))) continue;
        const unsigned char* v = buffer.data() + meta->getOffset(wrapper_, c);
        // Clearing the low bit drops the engine's nullable flag, leaving the base type.
        switch (meta->getType(wrapper_, c) & ~1u) {
          case SQL_INT64: value = *reinterpret_cast<const qint64*>(v); break;
          case SQL_LONG: value = *reinterpret_cast<const qint32*>(v); break;
          case SQL_SHORT: value = *reinterpret_cast<const qint16*>(v); break;
          default: break;
        }
      }
    }
    ++rows;
  }
  rs->close(wrapper_);
  meta->release();
  stmt->free(wrapper_);
  return rows;
}

// A textLength below 1 is raised to 1. The input metadata is rebuilt so every parameter is a
// nullable VARYING of textLength bytes, with character set 0 and scale 0. The engine then casts
// each text to the column's type. The SQL itself is sent as Latin-1.
BareRecordedStatement::BareRecordedStatement(BareAttachment& attachment, const QString& sql, unsigned textLength)
    : attachment_(attachment), textLength_(std::max(1u, textLength)) {
  if (!attachment_.transaction_) throw std::logic_error("a bare statement needs BareAttachment::begin()");
  ThrowStatusWrapper* w = attachment_.wrapper_;
  statement_ = attachment_.attachment_->prepare(w, attachment_.transaction_, 0, sql.toLatin1().constData(), kDialect,
                                                IStatement::PREPARE_PREFETCH_METADATA);
  try {
    IMessageMetadata* described = statement_->getInputMetadata(w);
    const unsigned count = described->getCount(w);
    IMetadataBuilder* builder = described->getBuilder(w);
    described->release();
    for (unsigned i = 0; i < count; ++i) {
      // The +1 is the nullable flag on the type.
      builder->setType(w, i, SQL_VARYING + 1);
      builder->setLength(w, i, textLength_);
      builder->setCharSet(w, i, 0);
      builder->setScale(w, i, 0);
    }
    input_ = builder->getMetadata(w);
    builder->release();
    output_ = statement_->getOutputMetadata(w);
  } catch (...) {
    if (input_) input_->release();
    statement_->free(w);
    throw;
  }
  // The buffers are sized once and reused by every run().
  inBuffer_.assign(input_->getMessageLength(w), 0);
  outBuffer_.assign(output_->getMessageLength(w), 0);
}

// Exceptions are swallowed so that destruction never throws.
BareRecordedStatement::~BareRecordedStatement() {
  ThrowStatusWrapper* w = attachment_.wrapper_;
  try {
    input_->release();
    output_->release();
    statement_->free(w);
  } catch (...) {
  }
}

// Values past the end of the list bind as NULL. Each text is written as a 2-byte length followed
// by its bytes, cut at textLength: with textLength 8, "ABCDEFGHIJ" binds as "ABCDEFGH". A
// statement with no output columns is executed once and returns 0. Otherwise the rows are counted,
// and with kept given one column of each row is appended as text, with NULL becoming an empty
// string.
qint64 BareRecordedStatement::run(const QList<std::optional<QByteArray>>& values, QStringList* kept,
                                  const QString& column) {
  ThrowStatusWrapper* w = attachment_.wrapper_;
  ITransaction* tra = attachment_.transaction_;
  for (unsigned i = 0; i < input_->getCount(w); ++i) {
    short& null = *reinterpret_cast<short*>(&inBuffer_[input_->getNullOffset(w, i)]);
    const std::optional<QByteArray> v = qsizetype(i) < values.size() ? values[i] : std::nullopt;
    null = v ? 0 : -1;
    if (!v) continue;
    unsigned char* at = &inBuffer_[input_->getOffset(w, i)];
    const unsigned n = std::min<unsigned>(unsigned(v->size()), textLength_);
    *reinterpret_cast<quint16*>(at) = quint16(n);
    std::memcpy(at + 2, v->constData(), n);
  }
  if (output_->getCount(w) == 0) {
    statement_->execute(w, tra, input_, inBuffer_.data(), nullptr, nullptr);
    return 0;
  }
  // Without a column name the first column, 0, is kept.
  unsigned c = 0;
  // The column is matched by alias, ignoring case; an absent name throws before any row is
  // fetched.
  if (kept && !column.isEmpty()) {
    while (c < output_->getCount(w) && column.compare(QLatin1String(output_->getAlias(w, c)), Qt::CaseInsensitive) != 0)
      ++c;
    if (c == output_->getCount(w)) throw std::invalid_argument("a bare statement has no column of that name");
  }
  const unsigned type = output_->getType(w, c) & ~1u, offset = output_->getOffset(w, c),
                 nullOffset = output_->getNullOffset(w, c), length = output_->getLength(w, c);
  IResultSet* rs = statement_->openCursor(w, tra, input_, inBuffer_.data(), output_, 0);
  qint64 rows = 0;
  while (rs->fetchNext(w, outBuffer_.data()) == IStatus::RESULT_OK) {
    ++rows;
    if (!kept) continue;
    const unsigned char* at = &outBuffer_[offset];
    if (*reinterpret_cast<const short*>(&outBuffer_[nullOffset])) {
      kept->append(QString());
    } else if (type == SQL_LONG) {
      kept->append(QString::number(*reinterpret_cast<const qint32*>(at)));
    } else if (type == SQL_INT64) {
      kept->append(QString::number(*reinterpret_cast<const qint64*>(at)));
    } else if (type == SQL_SHORT) {
      kept->append(QString::number(*reinterpret_cast<const qint16*>(at)));
    } else if (type == SQL_VARYING) {
      // VARYING: the 2-byte length prefix, then that many bytes, read as Latin-1.
      kept->append(QString::fromLatin1(reinterpret_cast<const char*>(at) + 2, *reinterpret_cast<const quint16*>(at)));
    } else if (type == SQL_TEXT) {
      // CHAR: the whole declared length, trailing padding included.
      kept->append(QString::fromLatin1(reinterpret_cast<const char*>(at), length));
    } else {
      rs->close(w);
      throw std::invalid_argument("a bare statement keeps no column of that type");
    }
  }
  rs->close(w);
  return rows;
}

namespace {
// The ":NAME" placeholders of a statement, each a "?" for the engine.
db::ParsedSql parsed(const QString& sql) { return db::parseParameters(sql); }
}  // namespace

// The placeholder list is in the same order as the "?" marks in the parsed SQL. values_ starts as
// all nullopt, so any name never set binds as NULL.
BareStatement::BareStatement(BareAttachment& attachment, const QString& sql)
    : placeholders_(parsed(sql).placeholders), statement_(attachment, parsed(sql).sql),
      values_(placeholders_.size()) {}

// Every placeholder with that name, ignoring case, gets the same text; an unknown name changes
// nothing.
void BareStatement::set(const QString& name, const Value& value) {
  const std::optional<QByteArray> text = textForEngine(value);
  for (qsizetype i = 0; i < placeholders_.size(); ++i)
    if (placeholders_[i].compare(name, Qt::CaseInsensitive) == 0) values_[i] = text;
}

// Null is checked first, so a null of any type gives nullopt. The other cases give text the engine
// can cast: ISO dates, times and timestamps to the millisecond, and TRUE/FALSE. Doubles get 17
// significant digits so they convert back exactly. A decimal's comma becomes a dot, so "12,50"
// gives "12.50". Bytes pass as they are, and any other text goes in CP1252.
std::optional<QByteArray> textForEngine(const Value& v) {
  const Value::Storage& s = v.storage();
  if (v.isNull()) return std::nullopt;
  if (const auto* d = std::get_if<QDate>(&s)) return d->toString(Qt::ISODate).toLatin1();
  if (const auto* t = std::get_if<QDateTime>(&s)) return t->toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toLatin1();
  if (const auto* h = std::get_if<QTime>(&s)) return h->toString(QStringLiteral("hh:mm:ss.zzz")).toLatin1();
  if (const auto* b = std::get_if<bool>(&s)) return QByteArray(*b ? "TRUE" : "FALSE");
  if (const auto* n = std::get_if<qint64>(&s)) return QByteArray::number(*n);
  if (const auto* f = std::get_if<double>(&s)) return QByteArray::number(*f, 'g', 17);
  if (std::holds_alternative<Decimal>(s)) return v.asString().replace(u',', u'.').toLatin1();
  if (const auto* bytes = std::get_if<QByteArray>(&s)) return *bytes;
  return text::toCp1252(v.asString());
}

// Reads the quoted names after "Table" and "Procedure" in the plan text. Doubled quotes inside a
// name are undone, so Table "A""B" gives A"B. The results are sets, so a table named twice in a
// plan appears once.
PlanNames namesInPlan(const QString& plan) {
  static const QRegularExpression table(QStringLiteral("Table \"((?:[^\"]|\"\")+)\""));
  static const QRegularExpression procedure(QStringLiteral("Procedure \"((?:[^\"]|\"\")+)\""));
  PlanNames names;
  for (const auto& m : table.globalMatch(plan))
    names.tables.insert(m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
  for (const auto& m : procedure.globalMatch(plan))
    names.procedures.insert(m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
  return names;
}

namespace {

// RDB$DEPENDENCIES' kinds of object.
constexpr int kRelation = 0;  // a table or a view
// Used as the dependent type when a view's own dependencies are looked up.
constexpr int kView = 1;
constexpr int kProcedure = 5;

// A relation not found in RDB$RELATIONS counts as not a view, so callers treat it as a base table.
bool isView(db::Connection& c, const QString& relation) {
  const DataPacket p =
      c.select(QStringLiteral("SELECT RDB$RELATION_TYPE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"),
               {db::Param{QStringLiteral("NOME"), Value(relation)}});
  return !p.rows.isEmpty() && p.rows.first().first().asInteger() == 1;
}

// seen is keyed by kind and name, as in "5:P", so a view and a procedure sharing a name are walked
// separately. Each object is expanded at most once, which also ends dependency cycles. Procedures
// recurse, views recurse, and other relations are recorded as base tables. Dependencies of any
// other kind are ignored.
void expand(db::Connection& c, const QString& name, int kind, QSet<QString>& seen, QSet<QString>& tables) {
  const QString key = QString::number(kind) + u':' + name;
  if (seen.contains(key)) return;
  seen.insert(key);
  // TRIM matters because the system tables pad names to their full CHAR width, and padded names
  // would not match later lookups.
  const DataPacket used = c.select(
      QStringLiteral("SELECT DISTINCT TRIM(RDB$DEPENDED_ON_NAME), RDB$DEPENDED_ON_TYPE FROM RDB$DEPENDENCIES "
                     "WHERE RDB$DEPENDENT_NAME = :NOME AND RDB$DEPENDENT_TYPE = :TIPO"),
      {db::Param{QStringLiteral("NOME"), Value(name)}, db::Param{QStringLiteral("TIPO"), Value(kind)}});
  for (const auto& row : used.rows) {
    const QString object = row.at(0).asString();
    const qint64 type = row.at(1).asInteger();
    if (type == kProcedure) {
      expand(c, object, kProcedure, seen, tables);
    } else if (type == kRelation) {
      if (isView(c, object))
        expand(c, object, kView, seen, tables);
      else
        tables.insert(object);
    }
  }
}

}  // namespace

// Sorted, so the same plan always yields the same list in the same order.
QStringList baseTables(db::Connection& database, const PlanNames& names) {
  QSet<QString> seen;
  QSet<QString> tables;
  for (const QString& t : names.tables) {
    if (isView(database, t))
      expand(database, t, kView, seen, tables);
    else
      tables.insert(t);
  }
  for (const QString& p : names.procedures) expand(database, p, kProcedure, seen, tables);
  QStringList sorted(tables.begin(), tables.end());
  sorted.sort();
  return sorted;
}

// The message is formatted into a 2048-byte buffer, so longer text is cut there.
QString failureText(const IStatus* status) {
  char text[2048];
  fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, const_cast<IStatus*>(status));
  return QString::fromLocal8Bit(text);
}

}  // namespace murav::bench
