#include "platform/runtime/process_list.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace cascata::rt {
namespace {

// A child whose command line names the program as Wine's would: "C:\MMSSTV\MMSSTV.EXE".
pid_t startSleeperNamed(const char* name) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sleep", name, "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

TEST(ProcessList, FindsAProgramByFileNameInAnyCaseAndNotOnceItHasEnded) {
  EXPECT_FALSE(programRunning("mmsstv.exe"));
  const pid_t sleeper = startSleeperNamed("C:\\MMSSTV\\MMSSTV.EXE");
  ASSERT_GT(sleeper, 0);
  bool seen = false;
  for (int tries = 0; tries < 200 && !seen; ++tries) {  // until the child has exec'd
    seen = programRunning("mmsstv.exe");
    if (!seen) std::this_thread::yield();
  }
  ::kill(sleeper, SIGKILL);
  ::waitpid(sleeper, nullptr, 0);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(programRunning("mmsstv.exe"));
}

// Processes that end while the list is read (their /proc entries vanish between the listing
// and the read) are passed over, never an error.
TEST(ProcessList, ProcessesEndingWhileTheListIsReadArePassedOver) {
  std::atomic<bool> done{false};
  std::thread churn([&] {
    while (!done) {
      const pid_t child = ::fork();
      if (child == 0) ::_exit(0);
      if (child > 0) ::waitpid(child, nullptr, 0);
    }
  });
  for (int pass = 0; pass < 300; ++pass) EXPECT_NO_THROW(programRunning("mmsstv.exe"));
  done = true;
  churn.join();
}

}  // namespace
}  // namespace cascata::rt
