#include "support/bare_read.h"

#include "platform/db/connection.h"

#include <firebird/Interface.h>

#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace murav::bench {

namespace {

using namespace Firebird;

constexpr unsigned kDialect = 3;
constexpr unsigned char kReadOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                       isc_tpb_wait};

}  // namespace

BareAttachment::BareAttachment(const QString& database)
    : status_(fb_get_master_interface()->getStatus()),
      wrapper_(new ThrowStatusWrapper(status_)),
      provider_(fb_get_master_interface()->getDispatcher()) {
  IXpbBuilder* dpb =
      fb_get_master_interface()->getUtilInterface()->getXpbBuilder(wrapper_, IXpbBuilder::DPB, nullptr, 0);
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

BareAttachment::~BareAttachment() {
  try {
    attachment_->detach(wrapper_);
  } catch (...) {
    attachment_->release();
  }
  provider_->release();
  delete wrapper_;
  status_->dispose();
}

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

qint64 BareAttachment::readAll(const QStringList& tables) {
  ITransaction* tra = attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
  qint64 rows = 0;
  for (const QString& table : tables) rows += fetchIn(tra, "SELECT * FROM \"" + table.toUtf8() + '"');
  tra->commit(wrapper_);
  return rows;
}

qint64 BareAttachment::fetchAll(const QByteArray& sql) {
  ITransaction* tra = attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
  const qint64 rows = fetchIn(tra, sql);
  tra->commit(wrapper_);
  return rows;
}

qint64 BareAttachment::fetchFirstInteger(const QByteArray& sql) { return fetchIntegers(sql).value(0); }

QList<qint64> BareAttachment::fetchIntegers(const QByteArray& sql) {
  ITransaction* tra = attachment_->startTransaction(wrapper_, sizeof kReadOnly, kReadOnly);
  QList<qint64> values;
  try {
    fetchIn(tra, sql, &values);
  } catch (...) {
    tra->rollback(wrapper_);
    throw;
  }
  tra->commit(wrapper_);
  return values;
}

qint64 BareAttachment::fetchIn(ITransaction* tra, const QByteArray& sql, QList<qint64>* firstColumn) {
  IStatement* stmt = attachment_->prepare(wrapper_, tra, 0, sql.constData(), kDialect,
                                          IStatement::PREPARE_PREFETCH_METADATA);
  IMessageMetadata* meta = stmt->getOutputMetadata(wrapper_);
  std::vector<unsigned char> buffer(meta->getMessageLength(wrapper_));
  IResultSet* rs = stmt->openCursor(wrapper_, tra, nullptr, nullptr, meta, 0);
  qint64 rows = 0;
  while (rs->fetchNext(wrapper_, buffer.data()) == IStatus::RESULT_OK) {
    if (firstColumn && meta->getCount(wrapper_) > 0 &&
        !*reinterpret_cast<const short*>(buffer.data() + meta->getNullOffset(wrapper_, 0))) {
      const unsigned char* v = buffer.data() + meta->getOffset(wrapper_, 0);
      switch (meta->getType(wrapper_, 0) & ~1u) {
        case SQL_INT64: *firstColumn << *reinterpret_cast<const qint64*>(v); break;
        case SQL_LONG: *firstColumn << *reinterpret_cast<const qint32*>(v); break;
        case SQL_SHORT: *firstColumn << *reinterpret_cast<const qint16*>(v); break;
        default: break;
      }
    }
    ++rows;
  }
  rs->close(wrapper_);
  meta->release();
  stmt->free(wrapper_);
  return rows;
}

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
constexpr int kView = 1;
constexpr int kProcedure = 5;

bool isView(db::Connection& c, const QString& relation) {
  const DataPacket p =
      c.select(QStringLiteral("SELECT RDB$RELATION_TYPE FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOME"),
               {db::Param{QStringLiteral("NOME"), Value(relation)}});
  return !p.rows.isEmpty() && p.rows.first().first().asInteger() == 1;
}

void expand(db::Connection& c, const QString& name, int kind, QSet<QString>& seen, QSet<QString>& tables) {
  const QString key = QString::number(kind) + u':' + name;
  if (seen.contains(key)) return;
  seen.insert(key);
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

QString failureText(const IStatus* status) {
  char text[2048];
  fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, const_cast<IStatus*>(status));
  return QString::fromLocal8Bit(text);
}

}  // namespace murav::bench
