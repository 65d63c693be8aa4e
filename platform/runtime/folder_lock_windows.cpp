#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/runtime/folder_lock.hpp"
#include "platform/runtime/windows_errors.hpp"

namespace cascata::rt {

namespace {

// One name per folder however its path was written, and short whatever the path's length (a
// mutex name ends at 260 characters): a hash of the full path in one case.
std::string mutexNameOf(const std::string& folder) {
  char full[MAX_PATH * 4] = {};
  const DWORD length = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
  const std::string path = length > 0 && length < sizeof full ? std::string(full, length) : folder;
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : path) {
    const unsigned char folded = c == '/' ? '\\' : static_cast<unsigned char>(std::tolower(c));
    hash = (hash ^ folded) * 0x100000001b3ull;
  }
  char name[64];
  std::snprintf(name, sizeof name, "Local\\cascata-folder:%016llx", static_cast<unsigned long long>(hash));
  return name;
}

}  // namespace

FolderLock::~FolderLock() {
  if (mutex_ != nullptr) CloseHandle(mutex_);
}

// The mutex's existence is the lock, as with the edit lock: whoever made it holds it.
FolderLock::Outcome FolderLock::tryLock(const std::string& folder, int& osErrno) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, mutexNameOf(folder).c_str());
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
