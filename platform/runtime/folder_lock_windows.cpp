/*
 * Takes the folder's lock through a mutex whose name is built from the folder's path, and closes
 * the handle when the object ends or leaves it null untouched.
 */
#include <windows.h>

#include "platform/runtime/folder_lock.hpp"
#include "platform/runtime/windows_lock_mutex.hpp"

namespace cascata::rt {

FolderLock::~FolderLock() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

FolderLock::Outcome FolderLock::tryLock(const std::filesystem::path& folder, int& osErrno) {
  switch (takeLockMutex(lockMutexName(L"folder", folder), mutex_, osErrno)) {
    case MutexTake::Taken: return Outcome::Locked;
    case MutexTake::HeldElsewhere: return Outcome::HeldElsewhere;
    case MutexTake::Failed: break;
  }
  return Outcome::Failed;
}

}  // namespace cascata::rt
