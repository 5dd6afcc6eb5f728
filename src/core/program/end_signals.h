#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

class QSocketNotifier;

// The desktop ends a session by sending SIGTERM (SIGINT from a terminal, SIGHUP when the
// terminal goes). The embedded database engine keeps threads that a signal must not
// interrupt, and takes SIGTERM and SIGINT for itself without ending the process. So the
// three signals are blocked in every thread from the very start, and one thread of ours
// waits for them and turns each into an interruption of the program (program::interrupt):
// the program closes its dialogs, cancels its work and ends the ordinary way.
//
// The interruption is seen where the program's thread handles events. A thread held in a
// database call would not see it for minutes: so the waiting thread itself, a moment after
// the signal, cancels the running database statements (again at every tick until the
// program ends), and ends the process outright if the program is still connecting to a
// database a second after the signal, since nothing cancels a connection being made.
namespace murav {

class EndSignals : public QObject {
 public:
  // What the waiting thread does for a program held in a database call.
  struct HeldWork {
    // Cancels the statements running in every thread; called from the waiting thread.
    std::function<void()> cancelStatements;
    // Whether some thread is connecting to a database.
    std::function<bool()> connecting;
  };

  // Call first thing in main, before any thread exists, so that every thread inherits the
  // block.
  static void blockInEveryThread();

  // Runs `start`, which starts another program, with the signals unblocked in this thread,
  // so that the program started gets the ordinary signal mask. A signal arriving meanwhile
  // still becomes an interruption.
  static void startingChild(const std::function<void()>& start);

  // Needs the application object. Signals that came before are still pending and are seen
  // at once.
  explicit EndSignals(HeldWork held = {}, QObject* parent = nullptr);
  ~EndSignals() override;

 private:
  void wait();
  void ending(int signal);

  HeldWork held_;
  int ends_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::atomic<bool> stopping_{false};
  std::thread waiter_;
};

}  // namespace murav
