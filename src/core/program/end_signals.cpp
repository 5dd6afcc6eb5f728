#include "end_signals.h"

#include "program.h"

#include <QSocketNotifier>

#include <chrono>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace murav {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t endSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kSignals) sigaddset(&set, s);
  return set;
}

// How long the program's thread has to see an interruption before the waiting thread
// cancels its statements, how often that is repeated, and how long a connection being made
// may hold the program after the signal.
constexpr auto kGrace = std::chrono::milliseconds(300);
constexpr timespec kTick{0, 200'000'000};
constexpr auto kConnecting = std::chrono::seconds(1);

// The code of a process that a signal ended, as a shell reports it.
int codeOf(int signal) { return 128 + signal; }

// The pipe's end the waiting thread writes to; -1 while no EndSignals exists.
std::atomic<int> writeEnd{-1};

// Only async-signal-safe work: the signal's number down the pipe.
void forward(int signal) {
  const int fd = writeEnd.load();
  if (fd < 0) return;
  const char byte = char(signal);
  [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

}  // namespace

void EndSignals::blockInEveryThread() {
  const sigset_t set = endSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void EndSignals::startingChild(const std::function<void()>& start) {
  struct sigaction ours = {};
  ours.sa_handler = forward;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = SA_RESTART;
  struct sigaction previous[std::size(kSignals)];
  for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &ours, &previous[i]);
  const sigset_t set = endSignals();
  sigset_t mask;
  pthread_sigmask(SIG_UNBLOCK, &set, &mask);
  struct Restore {
    const sigset_t& mask;
    struct sigaction* previous;
    ~Restore() {
      pthread_sigmask(SIG_SETMASK, &mask, nullptr);
      for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    }
  } restore{mask, previous};
  start();
}

EndSignals::EndSignals(HeldWork held, QObject* parent) : QObject(parent), held_(std::move(held)) {
  blockInEveryThread();
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_) != 0) {
    // Without the pipe nobody would wait for the signals: leave them to their defaults.
    const sigset_t set = endSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    return;
  }
  writeEnd = ends_[0];
  notifier_ = new QSocketNotifier(ends_[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    char byte = 0;
    if (::read(ends_[1], &byte, 1) != 1) return;
    program::interrupt(codeOf(byte));
  });
  waiter_ = std::thread([this] { wait(); });
}

void EndSignals::wait() {
  const sigset_t set = endSignals();
  int received = 0;
  while (sigwait(&set, &received) != 0) {
  }
  if (stopping_) return;
  forward(received);
  ending(received);
}

// After the first signal the program is ending: the waiting thread sees to it that a thread
// held in the database lets go, until the program has ended.
void EndSignals::ending(int signal) {
  const sigset_t set = endSignals();
  const auto since = std::chrono::steady_clock::now();
  for (;;) {
    const int again = sigtimedwait(&set, nullptr, &kTick);
    if (stopping_) return;
    if (again > 0) forward(again);
    const auto elapsed = std::chrono::steady_clock::now() - since;
    if (elapsed < kGrace) continue;
    if (held_.cancelStatements) held_.cancelStatements();
    // A connection being made holds nothing of the database yet: ending the process there
    // leaves the database as it was.
    if (elapsed >= kConnecting && held_.connecting && held_.connecting()) ::_exit(codeOf(signal));
  }
}

EndSignals::~EndSignals() {
  if (waiter_.joinable()) {
    stopping_ = true;
    pthread_kill(waiter_.native_handle(), SIGHUP);
    waiter_.join();
  }
  writeEnd = -1;
  delete notifier_;
  for (int& end : ends_) {
    if (end >= 0) ::close(end);
    end = -1;
  }
}

}  // namespace murav
