#include "platform/runtime/windows_lock_mutex.hpp"

#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cwchar>

#include "platform/runtime/windows_errors.hpp"

namespace cascata::rt {

namespace {

// The full path, however long.
std::wstring fullPathOf(const std::filesystem::path& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path.native();
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path.native();
  full.resize(length);
  return full;
}

}  // namespace

// 64 bits of FNV-1a and the length: were two paths ever to share a lock, one run would be told
// another holds it, and nothing would be lost.
std::wstring lockMutexName(const wchar_t* kind, const std::filesystem::path& path) {
  std::wstring full = fullPathOf(path);
  CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
  std::uint64_t hash = 14695981039346656037ull;
  for (wchar_t unit : full) {
    if (unit == L'/') unit = L'\\';
    hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
  }
  wchar_t name[96];
  std::swprintf(name, std::size(name), L"Local\\cascata-%ls-%016llx-%zu", kind, static_cast<unsigned long long>(hash),
                full.size());
  return name;
}

MutexTake takeLockMutex(const std::wstring& name, void*& held, int& osErrno) {
  HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
  if (mutex == nullptr) {
    osErrno = errnoFromWindows(GetLastError());
    return MutexTake::Failed;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    osErrno = EWOULDBLOCK;
    return MutexTake::HeldElsewhere;
  }
  if (held != nullptr) CloseHandle(held);
  held = mutex;
  return MutexTake::Taken;
}

}  // namespace cascata::rt
