#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/runtime/edit_lock.hpp"
#include "platform/runtime/name_case.hpp"
#include "platform/runtime/windows_errors.hpp"
#include "platform/runtime/windows_lock_mutex.hpp"

namespace cascata::rt {

EditLock::~EditLock() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

// Windows locks on a file are binding on every handle and an open file cannot be replaced, so
// the lock is a mutex named after the file. Windows frees it when the run ends, however it ends.
EditLock::Outcome EditLock::tryLock(const std::string& typedName, int& osErrno) {
  const std::filesystem::path name = matchNameCase(typedName);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    osErrno = errnoFromWindows(GetLastError());
    return Outcome::Failed;
  }
  switch (takeLockMutex(lockMutexName(L"edit", name), mutex_, osErrno)) {
    case MutexTake::Taken: return Outcome::Locked;
    case MutexTake::HeldElsewhere: return Outcome::HeldElsewhere;
    case MutexTake::Failed: break;
  }
  return Outcome::Failed;
}

}  // namespace cascata::rt
