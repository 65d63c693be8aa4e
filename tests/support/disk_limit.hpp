#pragma once
// Windows has no limit on the size of a process's files: a full disk is tried where there is.
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

#define CASCATA_TEST_DISK_LIMIT 1

namespace cascata::test_support {

// A full disk, as far as this process is concerned: while it lives, no file can grow past
// limitBytes, and a write beyond it fails with EFBIG instead of raising SIGXFSZ. Keep the limit
// above what the test framework itself writes (a captured line of standard error).
class DiskLimit {
 public:
  explicit DiskLimit(std::uint64_t limitBytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = limitBytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~DiskLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  DiskLimit(const DiskLimit&) = delete;
  DiskLimit& operator=(const DiskLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace cascata::test_support
#endif
