#pragma once

#include "core/program/program.h"
#include "platform/db/connection.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace murav::testing {

// The end of the session as a job in this process sees it: the interruption the signal
// becomes (program::interrupt), then, from another thread and until the scope ends, the
// statements cancelled again and again, as the program's signal thread does. The program's
// end state is cleared before and after.
class SessionEnd {
 public:
  SessionEnd() { program::clearEndRequest(); }
  ~SessionEnd() {
    running_ = false;
    if (canceller_.joinable()) canceller_.join();
    program::clearEndRequest();
  }
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

  // SIGTERM arrives now.
  void now(int code = 128 + 15) {
    if (program::interrupted()) return;
    program::interrupt(code);
    running_ = true;
    canceller_ = std::thread([this] {
      while (running_) {
        db::cancelRunningStatements();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }

 private:
  std::atomic<bool> running_{false};
  std::thread canceller_;
};

}  // namespace murav::testing
