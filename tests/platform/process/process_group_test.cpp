#include "platform/process/process_group.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace murav;

namespace {

int handlerOutput = -1;
void programsHandler(int) {
  const char ran = 'h';
  [[maybe_unused]] const ssize_t written = ::write(handlerOutput, &ran, 1);
}

}  // namespace

// A signal that reaches the child between fork and exec, while the program's signals are
// still blocked there, takes its default action once they are cleared: the program's own
// handler, which would act for the program in a process about to become another one, never
// runs there.
TEST(ChildSignals, ASignalComingBeforeTheExecNeverRunsTheProgramsHandler) {
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  handlerOutput = output[1];
  struct sigaction ours {}, before {};
  ours.sa_handler = programsHandler;
  sigemptyset(&ours.sa_mask);
  ASSERT_EQ(::sigaction(SIGTERM, &ours, &before), 0);
  sigset_t term, mask;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &term, &mask);
  const pid_t child = ::fork();
  if (child == 0) {
    ::kill(::getpid(), SIGTERM);  // pending, as the program blocks it
    process::clearSignalsBeforeExec();
    ::_exit(0);
  }
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(SIGTERM, &before, nullptr);
  ::close(output[1]);
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  char ran = 0;
  EXPECT_EQ(::read(output[0], &ran, 1), 0) << "the program's handler ran in the child";
  ::close(output[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}
