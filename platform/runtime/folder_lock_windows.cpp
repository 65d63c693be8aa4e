#include <windows.h>

#include <cerrno>

#include "platform/runtime/folder_lock.hpp"
#include "platform/runtime/windows_errors.hpp"
#include "platform/runtime/windows_lock_names.hpp"

namespace cascata::rt {

FolderLock::~FolderLock() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

// The mutex's existence is the lock, as with the edit lock: whoever made it holds it.
FolderLock::Outcome FolderLock::tryLock(const std::filesystem::path& folder, int& osErrno) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, lockMutexName(L"folder", folder).c_str());
  if (mutex == nullptr) {
    osErrno = errnoFromWindows(GetLastError());
    return Outcome::Failed;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    osErrno = EWOULDBLOCK;
    return Outcome::HeldElsewhere;
  }
  if (mutex_ != nullptr) CloseHandle(mutex_);
  mutex_ = mutex;
  return Outcome::Locked;
}

}  // namespace cascata::rt
