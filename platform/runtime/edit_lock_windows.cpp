#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/runtime/edit_lock.hpp"
#include "platform/runtime/name_case.hpp"
#include "platform/runtime/windows_errors.hpp"

namespace cascata::rt {

namespace {

// One name per file, however it was typed: the full path, in one case, as a mutex name
// (which may not hold a backslash).
std::string mutexNameOf(const std::string& name) {
  char full[MAX_PATH * 2] = {};
  const DWORD length = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
  std::string path = length > 0 && length < sizeof full ? std::string(full, length) : name;
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) {
    return c == '\\' ? '/' : static_cast<char>(std::tolower(c));
  });
  return "Local\\cascata-edit:" + path;
}

}  // namespace

EditLock::~EditLock() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

// Windows locks on a file are binding on every handle and an open file cannot be replaced, so
// the lock is a mutex named after the file. Windows frees it when the run ends, however it ends.
EditLock::Outcome EditLock::tryLock(const std::string& typedName, int& osErrno) {
  const std::string name = matchNameCase(typedName);
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    osErrno = errnoFromWindows(GetLastError());
    return Outcome::Failed;
  }
  HANDLE mutex = CreateMutexA(nullptr, TRUE, mutexNameOf(name).c_str());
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
