#include "platform/runtime/process_list.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/host_features.hpp"
#include "tests/support/named_process.hpp"
#ifdef CASCATA_TEST_FORK
#include <sys/wait.h>
#endif

namespace cascata::rt {
namespace {

// A process whose command line names a program as Wine's would: "C:\PROBE\PROBE<pid>.EXE".
// The name is this test's own: the tests of assina, which may run beside it, look for
// mmsstv.exe and must not see it.
TEST(ProcessList, FindsAProgramByFileNameInAnyCaseAndNotOnceItHasEnded) {
  const std::string fileName = "probe" + std::to_string(::getpid()) + ".exe";
  EXPECT_FALSE(programRunning(fileName));
  test_support::NamedProcess sleeper("C:\\PROBE\\PROBE" + std::to_string(::getpid()) + ".EXE");
  ASSERT_TRUE(sleeper.running());
  bool seen = false;
  for (int tries = 0; tries < 200 && !seen; ++tries) {  // until the child has exec'd
    seen = programRunning(fileName);
    if (!seen) std::this_thread::yield();
  }
  sleeper.end();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(programRunning(fileName));
}

#ifdef CASCATA_TEST_FORK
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
#endif

}  // namespace
}  // namespace cascata::rt
