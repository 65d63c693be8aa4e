#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/runtime/edit_lock.hpp"
#include "platform/runtime/name_case.hpp"
#include "platform/runtime/windows_errors.hpp"
#include "platform/runtime/windows_lock_names.hpp"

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
  HANDLE mutex = CreateMutexW(nullptr, TRUE, lockMutexName(L"edit", name).c_str());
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
