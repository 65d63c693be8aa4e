/*
 * Holds an exclusive flock on a descriptor of the folder itself, so closing that descriptor, in
 * the destructor or after a later successful try, gives the lock up.
 */
#include "platform/runtime/folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace cascata::rt {

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

FolderLock::Outcome FolderLock::tryLock(const std::filesystem::path& folder, int& osErrno) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    osErrno = errno;
    return Outcome::Failed;
  }
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    osErrno = errno;
    ::close(descriptor);
    return osErrno == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
  }
  // An earlier lock goes only now, so a failed try keeps it.
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = descriptor;
  return Outcome::Locked;
}

}  // namespace cascata::rt
