/*
 * Swaps descriptor 2 for the null device and later puts it back, which silences the whole process,
 * other threads included.
 */
#include "platform/host/window/quiet_stderr.hpp"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>

namespace cascata::host {

namespace {
#ifdef _WIN32
constexpr const char* kNowhere = "NUL";
constexpr int kNowhereFlags = O_WRONLY;
constexpr int kStderr = 2;
#else
constexpr const char* kNowhere = "/dev/null";
constexpr int kNowhereFlags = O_WRONLY | O_CLOEXEC;
constexpr int kStderr = STDERR_FILENO;
#endif
}  // namespace

QuietStderr::QuietStderr() {
  // Text still buffered belongs to the real stderr, so it goes out before the swap.
  std::fflush(stderr);
  const int nowhere = ::open(kNowhere, kNowhereFlags);
  if (nowhere < 0) return;
  saved_ = ::dup(kStderr);
  if (saved_ >= 0) ::dup2(nowhere, kStderr);
  ::close(nowhere);
}

QuietStderr::~QuietStderr() {
  // Still negative when opening or duplicating failed: nothing was redirected.
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, kStderr);
  ::close(saved_);
}

}  // namespace cascata::host
