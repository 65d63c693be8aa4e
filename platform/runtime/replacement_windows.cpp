#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/runtime/name_case.hpp"
#include "platform/runtime/replacement.hpp"
#include "platform/runtime/windows_errors.hpp"

namespace cascata::rt {

namespace {

namespace fs = std::filesystem;

constexpr int kNameAttempts = 100;

std::string uniqueSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(GetCurrentProcessId())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) suffix += kLetters[pick(generator)];
  return suffix + ".tmp";
}

// An existing target must be a file that may be written: Windows, like DOS, refuses to replace
// a read-only file, and a folder or a device is not a file to replace.
IoResult findTarget(const std::string& name, bool& exists, int& osErrno) {
  exists = false;
  const DWORD attributes = GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return IoResult::Ok;
    osErrno = errnoFromWindows(error);
    return ioResultFromErrno(osErrno, IoDirection::Create, name.c_str());
  }
  exists = true;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) == 0)
    return IoResult::Ok;
  osErrno = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EACCES;
  return IoResult::AccessDenied;
}

std::string folderOf(const std::string& name) {
  fs::path folder = fs::path(name).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

IoResult checkReplaceable(const std::string& typedName, int& osErrno) {
  const std::string target = matchNameCase(typedName);
  bool exists = false;
  if (IoResult code = findTarget(target, exists, osErrno); code != IoResult::Ok) return code;
  const DWORD attributes = GetFileAttributesA(folderOf(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    osErrno = attributes == INVALID_FILE_ATTRIBUTES ? errnoFromWindows(GetLastError()) : ENOTDIR;
    return ioResultFromErrno(osErrno, IoDirection::Create, target.c_str());
  }
  return IoResult::Ok;
}

int beginReplacement(const std::string& name, Replacement& replacement, IoResult& code, int& osErrno) {
  replacement = Replacement{};
  code = findTarget(name, replacement.replacesAFile, osErrno);
  if (code != IoResult::Ok) return -1;
  const fs::path target = name;
  const fs::path folder = target.parent_path();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string temporary = (folder / (target.filename().string() + uniqueSuffix())).string();
    // Shared for deletion, so that the finished file can be moved over the target while the
    // settings file itself is held open by another handle.
    HANDLE handle = CreateFileA(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    if (handle == INVALID_HANDLE_VALUE) {
      osErrno = errnoFromWindows(GetLastError());
      code = ioResultFromErrno(osErrno, IoDirection::Create, name.c_str());
      return -1;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
      CloseHandle(handle);
      DeleteFileA(temporary.c_str());
      osErrno = EMFILE;
      code = IoResult::TooManyOpenFiles;
      return -1;
    }
    replacement.target = name;
    replacement.temporary = temporary;
    code = IoResult::Ok;
    return descriptor;
  }
  osErrno = EEXIST;
  code = IoResult::AccessDenied;
  return -1;
}

// One call that replaces the old file as a whole and returns only when the move is on the disk:
// a run killed at any point leaves the old file or the new one under the name.
IoResult finishReplacement(Replacement& replacement, int& osErrno) {
  if (MoveFileExA(replacement.temporary.c_str(), replacement.target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    osErrno = errnoFromWindows(GetLastError());
    // Windows refuses to put a file over a folder as access denied: the folder is the reason.
    const DWORD attributes = GetFileAttributesA(replacement.target.c_str());
    if (osErrno == EACCES && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
      osErrno = EISDIR;
    abandonReplacement(replacement);
    return ioResultFromErrno(osErrno, IoDirection::Write, replacement.target.c_str());
  }
  replacement.temporary.clear();
  return IoResult::Ok;
}

void abandonReplacement(Replacement& replacement) {
  if (replacement.temporary.empty()) return;
  DeleteFileA(replacement.temporary.c_str());
  replacement.temporary.clear();
}

}  // namespace cascata::rt
