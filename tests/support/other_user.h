#pragma once

#include "platform/db/connection.h"
#include "support/running_statement.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <future>

namespace murav::testing {

// Another user of the database, on a thread of its own with its own connection: it runs
// `change` in a transaction and keeps the rows it changed uncommitted until release(), or
// saves them as soon as another attachment runs a statement LIKE `saveWhenRuns` (a write
// waiting for those rows; `monitor` names a user who sees every attachment). It lets go on
// its own after a minute, so that a write that would wait forever fails its test instead
// of hanging it.
class OtherUser {
 public:
  OtherUser(const db::ConnectionParams& params, const QString& change, const db::ConnectionParams& monitor = {},
            const QString& saveWhenRuns = {}) {
    std::promise<void> changed;
    std::future<void> ready = changed.get_future();
    std::future<void> released = release_.get_future();
    done_ = std::async(std::launch::async, [=, changed = std::move(changed), released = std::move(released)]() mutable {
      db::Connection c(params);
      try {
        c.startTransaction();
        c.execute(change);
      } catch (...) {
        changed.set_exception(std::current_exception());
        return;
      }
      changed.set_value();
      if (!saveWhenRuns.isEmpty() && waitForRunningStatement(monitor, saveWhenRuns, 1, 60))
        c.commit();
      else
        released.wait_for(std::chrono::seconds(60));
      c.rollback();
    });
    ready.get();  // the change failed: its error
  }
  // A failure of the other user's work fails the test; it never leaves the destructor,
  // which would end the test program.
  ~OtherUser() {
    try {
      release();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the other user's work failed: " << e.what();
    }
  }
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;

  // Ends the other user's work: rows not yet saved are rolled back. Raises what the work
  // raised (a save that failed, a monitor that could not connect).
  void release() {
    if (!done_.valid()) return;
    if (!released_) release_.set_value();
    released_ = true;
    done_.get();
  }

 private:
  std::promise<void> release_;
  bool released_ = false;
  std::future<void> done_;
};

}  // namespace murav::testing
