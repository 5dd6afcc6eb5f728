/*
 * Wraps a Firebird attachment that opens on first use, with one explicit transaction at a time and
 * an optional shared read-only transaction. Registered Query objects are told before their handles
 * or transactions go away. Every live attachment is kept in a process-wide list under a mutex, so
 * another thread can cancel running statements and ask whether a connect is under way. Parameter
 * blocks are built through a builder that is disposed on success and on failure.
 */
#include "connection.h"

#include "firebird_client.h"
#include "platform/text/cp1252.h"
#include "query.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace murav::db {
namespace {

constexpr unsigned kDialect = 3;


// The charset is trimmed and compared case-insensitively. Anything but NONE or WIN1252 fails
// before the server is contacted.
void requireWindows1252(const QString& charset) {
  const QString c = charset.trimmed().toUpper();
  if (c == u"NONE" || c == u"WIN1252") return;
  throw DatabaseError(
      QStringLiteral("Conjunto de caracteres não suportado pela conexão: %1 (use NONE ou WIN1252)").arg(charset));
}

// A parameter block of the kind given (an attachment's, a transaction's); `fill` adds the
// items and `use` receives the finished block.
template <class Fill, class Use>
auto withParameterBlock(Firebird::ThrowStatusWrapper* status, unsigned kind, Fill fill, Use use) {
  Firebird::IXpbBuilder* block = fb::util()->getXpbBuilder(status, kind, nullptr, 0);
  try {
    fill(block);
    // The block is disposed after use returns or after either callback throws; the exception is
    // then rethrown.
    auto result = use(block->getBufferLength(status), block->getBuffer(status));
    block->dispose();
    return result;
  } catch (...) {
    block->dispose();
    throw;
  }
}

template <class Fill, class Use>
auto withDpb(Firebird::ThrowStatusWrapper* status, Fill fill, Use use) {
  return withParameterBlock(status, Firebird::IXpbBuilder::DPB, fill, use);
}

void insertText(Firebird::IXpbBuilder* dpb, Firebird::ThrowStatusWrapper* status, unsigned char tag,
                const QString& value) {
  // Empty values add no item, so a blank role, charset or password is simply not sent.
  if (!value.isEmpty()) dpb->insertString(status, tag, value.toUtf8().constData());
}

// The login, and how long a server may stay silent before the attempt fails (the engine in
// this process ignores it).
void insertLogin(Firebird::IXpbBuilder* dpb, Firebird::ThrowStatusWrapper* status, const QString& user,
                 const QString& password) {
  insertText(dpb, status, isc_dpb_user_name, user);
  insertText(dpb, status, isc_dpb_password, password);
  dpb->insertInt(status, isc_dpb_sql_dialect, kDialect);
  dpb->insertInt(status, isc_dpb_connect_timeout, kConnectTimeoutSeconds);
}

// The client library's entry to every database, local or remote.
class Dispatcher {
 public:
  // Gets the provider on creation and releases it once on destruction; copying is deleted so that
  // it can never be released twice.
  Dispatcher() : provider_(fb::master()->getDispatcher()) {}
  ~Dispatcher() { provider_->release(); }
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;
  Firebird::IProvider* operator->() const { return provider_; }

 private:
  Firebird::IProvider* provider_;
};

// The caller owns the attachment returned. The provider is released on return, but the attachment
// stays valid.
Firebird::IAttachment* attach(const ConnectionParams& p) {
  fb::Status status;
  Dispatcher provider;
  return withDpb(
      status.get(),
      [&](Firebird::IXpbBuilder* dpb) {
        insertLogin(dpb, status.get(), p.user, p.password);
        insertText(dpb, status.get(), isc_dpb_sql_role_name, p.role);
        insertText(dpb, status.get(), isc_dpb_lc_ctype, p.charset.trimmed().toUpper());
      },
      [&](unsigned length, const unsigned char* buffer) {
        return provider->attachDatabase(status.get(), QFile::encodeName(p.database).constData(), length, buffer);
      });
}

// The attachments of the process, for the thread that cancels their statements when the
// program must end. An attachment leaves the list before it is detached, under the same
// lock as the cancelling, so that no cancel ever reaches a detached one.
struct Attachments {
  std::mutex lock;
  std::vector<Firebird::IAttachment*> list;
  // Counts connects in progress. It is atomic because connecting() reads it without taking the
  // lock.
  std::atomic<int> connecting{0};
};

Attachments& attachments() {
  static Attachments a;
  return a;
}

}  // namespace

void cancelRunningStatements() {
  Attachments& a = attachments();
  // The lock is held across the whole loop, so detaching() waits and no attachment leaves the list
  // mid-cancel.
  const std::lock_guard guard(a.lock);
  for (Firebird::IAttachment* attachment : a.list) {
    // An attachment with nothing running answers "nothing to cancel", which is fine.
    try {
      fb::Status status;
      attachment->cancelOperation(status.get(), fb_cancel_raise);
    } catch (const Firebird::FbException&) {
    }
  }
}

bool connecting() { return attachments().connecting > 0; }

bool isCancellation(const DatabaseError& error) { return error.gdsCode() == isc_cancelled; }

bool isLockConflict(const DatabaseError& error) {
  switch (error.gdsCode()) {
    case isc_deadlock:
    case isc_lock_conflict:
    case isc_lock_timeout:
    case isc_update_conflict:
      return true;
    default:
      return false;
  }
}

Connection::Connection(ConnectionParams params) : params_(std::move(params)) {}

// disconnect runs first so that queries release their handles while the attachment still exists;
// only then are they told the connection is gone.
Connection::~Connection() {
  disconnect();
  for (Query* q : std::as_const(queries_)) q->connectionGone();
}

void Connection::connect() {
  if (attachment_) return;
  // The hook runs before the charset check, so a charset the hook sets is still checked.
  if (beforeConnect_) beforeConnect_(*this);
  requireWindows1252(params_.charset);
  // This guard raises the counter for the duration of the attach and lowers it even when the
  // attach throws.
  struct Connecting {
    Connecting() { ++attachments().connecting; }
    ~Connecting() { --attachments().connecting; }
  } connecting;
  attachment_ = fb::translated([&] { return attach(params_); });
  // The attachment is registered only after the attach succeeds, so the cancel thread never sees a
  // half-opened one.
  attached();
}

void Connection::attached() {
  Attachments& a = attachments();
  const std::lock_guard guard(a.lock);
  a.list.push_back(attachment_);
}

void Connection::detaching() {
  Attachments& a = attachments();
  const std::lock_guard guard(a.lock);
  a.list.erase(std::remove(a.list.begin(), a.list.end(), attachment_), a.list.end());
}

Firebird::IAttachment* Connection::attachment() {
  connect();
  return attachment_;
}

void Connection::disconnect() {
  if (!attachment_) return;
  // The order matters: queries drop their statement handles, each transaction warns its queries
  // and then rolls back, and the attachment leaves the list before detach.
  for (Query* q : std::as_const(queries_)) q->releaseHandles();
  if (transaction_) {
    endingTransaction(transaction_);
    fb::rollbackQuietly(transaction_);
  }
  if (readTransaction_) {
    endingTransaction(readTransaction_);
    fb::rollbackQuietly(readTransaction_);
  }
  detaching();
  fb::endQuietly(attachment_, [](Firebird::IAttachment* a, Firebird::ThrowStatusWrapper* s) { a->detach(s); });
}

// Read committed, reading the last committed version of a row, waiting on locks (for as
// long as the options say).
Firebird::ITransaction* Connection::startOwnTransaction(const TransactionOptions& options) {
  Firebird::IAttachment* a = attachment();
  fb::Status status;
  return withParameterBlock(
      status.get(), Firebird::IXpbBuilder::TPB,
      [&](Firebird::IXpbBuilder* tpb) {
        tpb->insertTag(status.get(), options.readOnly ? isc_tpb_read : isc_tpb_write);
        for (const unsigned char tag : {isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait})
          tpb->insertTag(status.get(), tag);
        // A lock timeout is added only when positive; with isc_tpb_wait alone, a lock is waited on
        // without limit.
        if (options.lockTimeoutSeconds > 0)
          tpb->insertInt(status.get(), isc_tpb_lock_timeout, options.lockTimeoutSeconds);
      },
      [&](unsigned length, const unsigned char* buffer) { return a->startTransaction(status.get(), length, buffer); });
}

void Connection::endingTransaction(Firebird::ITransaction* transaction) {
  for (Query* q : std::as_const(queries_)) q->transactionEnding(transaction);
}

Firebird::ITransaction* Connection::sharedReadTransaction() {
  // Returns null once shared reads are off. Otherwise the read-only transaction is started on
  // first use and reused until endSharedRead.
  if (!sharedRead_) return nullptr;
  if (!readTransaction_) {
    TransactionOptions readOnly;
    readOnly.readOnly = true;
    readTransaction_ = startOwnTransaction(readOnly);
  }
  return readTransaction_;
}

void Connection::endSharedRead() {
  // The flag is cleared first, so later reads stop using a shared transaction even when none was
  // started.
  sharedRead_ = false;
  if (!readTransaction_) return;
  endingTransaction(readTransaction_);
  fb::endQuietly(readTransaction_, [](Firebird::ITransaction* t, Firebird::ThrowStatusWrapper* s) { t->commit(s); });
}

void Connection::startTransaction() { startTransaction(TransactionOptions{}); }

void Connection::startTransaction(const TransactionOptions& options) {
  if (transaction_) throw DatabaseError(QStringLiteral("Já existe uma transação ativa nesta conexão"));
  transaction_ = fb::translated([&] { return startOwnTransaction(options); });
}

void Connection::commit() {
  if (!transaction_) throw DatabaseError(QStringLiteral("Não há transação ativa nesta conexão"));
  endingTransaction(transaction_);
  fb::translated([&] {
    fb::Status status;
    transaction_->commit(status.get());
  });
  // The member is cleared only after the commit succeeds, so a failed commit leaves the
  // transaction in place for rollback().
  transaction_ = nullptr;
}

void Connection::rollback() {
  if (!transaction_) return;
  endingTransaction(transaction_);
  // The member is cleared before the rollback, so the connection has no transaction even when the
  // rollback fails; on failure the handle is released and the error is converted.
  Firebird::ITransaction* t = std::exchange(transaction_, nullptr);
  try {
    fb::Status status;
    t->rollback(status.get());
  } catch (const Firebird::FbException& e) {
    t->release();
    throw fb::toError(e.getStatus());
  }
}

qint64 Connection::execute(const QString& sql, const Params& params) {
  Query q(*this);
  q.setSql(sql);
  q.setParams(params);
  return q.execute();
}

std::unique_ptr<StatementBatch> Connection::batch() {
  class Prepared : public StatementBatch {
   public:
    explicit Prepared(Connection& c) : connection_(c) {}
    qint64 execute(const QString& sql, const Params& params) override {
      // Statements are kept by their exact SQL text, so repeating a text reuses its prepared
      // Query. The parameters are cleared first so that none linger from the earlier call. The
      // batch holds a reference and must not outlive the connection.
      std::unique_ptr<Query>& q = statements_[sql];
      if (!q) {
        q = std::make_unique<Query>(connection_);
        q->setSql(sql);
      }
      q->clearParams();
      q->setParams(params);
      return q->execute();
    }

   private:
    Connection& connection_;
    std::map<QString, std::unique_ptr<Query>> statements_;
  };
  return std::make_unique<Prepared>(*this);
}

DataPacket Connection::select(const QString& sql, const Params& params) {
  Query q(*this);
  q.setSql(sql);
  q.setParams(params);
  return q.fetchAll();
}

void Connection::executeDirect(const QString& sql) {
  Firebird::IAttachment* a = attachment();
  // The text is sent in Windows-1252, the only charset connect accepts.
  const QByteArray text = text::toCp1252Text(sql);
  fb::translated([&] {
    fb::Status status;
    // The statement runs in the explicit transaction when one is active. Otherwise it gets its own
    // transaction, committed on success and rolled back on failure.
    Firebird::ITransaction* own = transaction_ ? nullptr : startOwnTransaction();
    try {
      a->execute(status.get(), own ? own : transaction_, unsigned(text.size()), text.constData(), kDialect, nullptr,
                 nullptr, nullptr, nullptr);
      if (own) own->commit(status.get());
    } catch (...) {
      fb::rollbackQuietly(own);
      throw;
    }
  });
}

void Connection::createDatabase(const QString& database, const NewDatabase& options) {
  fb::translated([&] {
    fb::Status status;
    Dispatcher provider;
    // The database is created with the given page size, forced writes and charset, then detached
    // right away; if the detach fails, the handle is released instead.
    Firebird::IAttachment* created = withDpb(
        status.get(),
        [&](Firebird::IXpbBuilder* dpb) {
          insertLogin(dpb, status.get(), options.user, options.password);
          dpb->insertInt(status.get(), isc_dpb_page_size, options.pageSize);
          dpb->insertInt(status.get(), isc_dpb_force_write, options.forcedWrites ? 1 : 0);
          insertText(dpb, status.get(), isc_dpb_set_db_charset, options.charset);
        },
        [&](unsigned length, const unsigned char* buffer) {
          return provider->createDatabase(status.get(), QFile::encodeName(database).constData(), length, buffer);
        });
    try {
      created->detach(status.get());
    } catch (...) {
      created->release();
      throw;
    }
  });
}

void Connection::dropDatabase(const ConnectionParams& params) {
  fb::translated([&] {
    // The database is attached with the given parameters and dropped; if the drop fails, the
    // handle is released before the error propagates.
    Firebird::IAttachment* a = attach(params);
    try {
      fb::Status status;
      a->dropDatabase(status.get());
    } catch (...) {
      a->release();
      throw;
    }
  });
}

}  // namespace murav::db
