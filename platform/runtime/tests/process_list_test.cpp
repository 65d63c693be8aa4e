#include "platform/runtime/process_list.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace cascata::rt {
namespace {

// A child whose command line names a program as Wine's would: "C:\PROBE\PROBE<pid>.EXE".
// The name is this test's own: the tests of assina, which may run beside it, look for
// mmsstv.exe and must not see it.
pid_t startSleeperNamed(const std::string& name) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sleep", name.c_str(), "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

TEST(ProcessList, FindsAProgramByFileNameInAnyCaseAndNotOnceItHasEnded) {
  const std::string fileName = "probe" + std::to_string(::getpid()) + ".exe";
  EXPECT_FALSE(programRunning(fileName));
  const pid_t sleeper = startSleeperNamed("C:\\PROBE\\PROBE" + std::to_string(::getpid()) + ".EXE");
  ASSERT_GT(sleeper, 0);
  bool seen = false;
  for (int tries = 0; tries < 200 && !seen; ++tries) {  // until the child has exec'd
    seen = programRunning(fileName);
    if (!seen) std::this_thread::yield();
  }
  ::kill(sleeper, SIGKILL);
  ::waitpid(sleeper, nullptr, 0);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(programRunning(fileName));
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
