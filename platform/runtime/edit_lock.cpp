#include "platform/runtime/edit_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/runtime/name_case.hpp"

namespace cascata::rt {

namespace {

// Each time round, another run has just put a new file in place; that cannot go on for long.
constexpr int kAttempts = 10;

bool sameFile(int descriptor, const std::filesystem::path& name) {
  struct stat opened {}, named {};
  return ::fstat(descriptor, &opened) == 0 && ::stat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

EditLock::~EditLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

EditLock::Outcome EditLock::tryLock(const std::string& typedName, int& osErrno) {
  const std::filesystem::path name = matchNameCase(typedName);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
      osErrno = errno;
      return Outcome::Failed;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      osErrno = errno;
      ::close(descriptor);
      return osErrno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
    }
    // The lock is on the file opened; a run that held it may have replaced the file since, and
    // the lock on the old one keeps nobody from the new one.
    if (sameFile(descriptor, name)) {
      if (descriptor_ >= 0) ::close(descriptor_);
      descriptor_ = descriptor;
      return Outcome::Locked;
    }
    ::close(descriptor);
  }
  osErrno = EAGAIN;
  return Outcome::Failed;
}

}  // namespace cascata::rt
