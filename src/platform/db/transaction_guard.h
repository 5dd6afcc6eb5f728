#pragma once

#include "platform/db/connection.h"
#include "platform/db/statement_runner.h"

namespace murav::db {

// Starts a transaction on a runner and rolls it back when the guard ends without commit(),
// so an exception never leaves half a change behind. Inside a transaction that is already
// active the guard joins it and leaves commit and rollback to whoever started it.
class TransactionGuard {
 public:
  explicit TransactionGuard(StatementRunner& runner) : runner_(runner), own_(!runner.inTransaction()) {
    if (own_) runner_.startTransaction();
  }
  // Starts the transaction with the given options; a transaction already active is joined
  // as it is, with its own options.
  TransactionGuard(Connection& connection, const TransactionOptions& options)
      : runner_(connection), own_(!connection.inTransaction()) {
    if (own_) connection.startTransaction(options);
  }
  ~TransactionGuard() {
    if (own_ && !done_) {
      try {
        runner_.rollback();
      } catch (...) {  // already leaving on an error or by choice; nothing better to do here
      }
    }
  }
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;

  // When the commit fails the guard still rolls back at its end.
  void commit() {
    if (own_ && !done_) runner_.commit();
    done_ = true;
  }
  void rollback() {
    if (own_ && !done_) runner_.rollback();
    done_ = true;
  }

 private:
  StatementRunner& runner_;
  const bool own_;
  bool done_ = false;
};

}  // namespace murav::db
