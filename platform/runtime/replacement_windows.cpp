#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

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
IoResult findTarget(const fs::path& name, bool& exists, int& osErrno) {
  exists = false;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return IoResult::Ok;
    osErrno = errnoFromWindows(error);
    return ioResultFromErrno(osErrno, IoDirection::Create, name);
  }
  exists = true;
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) == 0)
    return IoResult::Ok;
  osErrno = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EACCES;
  return IoResult::AccessDenied;
}

fs::path folderOf(const fs::path& name) {
  const fs::path folder = name.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A new name beside the target, for its temporary or its kept file.
fs::path besideTarget(const fs::path& target) {
  fs::path name = target;
  name += uniqueSuffix();
  return name;
}


// An old file kept while the new ones go in, under a name of its own beside its target.
struct KeptFile {
  fs::path name;        // empty when nothing was there to keep
  bool linked = false;  // the target still holds it too; otherwise it was moved aside
};

// Keeps the target's old file as a hard link, so that the name is never empty; where the volume
// has none (FAT) it is moved aside, and a file another program holds open then refuses here,
// before anything has changed.
bool keepOldFile(const fs::path& target, KeptFile& kept, int& osErrno) {
  kept = KeptFile{};
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return true;
    osErrno = errnoFromWindows(error);
    return false;
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    osErrno = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EACCES;
    return false;
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path name = besideTarget(target);
    if (CreateHardLinkW(name.c_str(), target.c_str(), nullptr) != 0) {
      kept = KeptFile{name, true};
      return true;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
    if (MoveFileExW(target.c_str(), name.c_str(), 0) != 0) {
      kept = KeptFile{name, false};
      return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) continue;
    osErrno = errnoFromWindows(error);
    return false;
  }
  osErrno = EEXIST;
  return false;
}

// A file another program holds open without letting it be deleted cannot be replaced, nor a
// kept link of it removed: found before anything changes, by asking for the same access.
bool mayBeMovedOver(const fs::path& target, int& osErrno) {
  HANDLE handle = CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND) return true;
  osErrno = errnoFromWindows(error);
  return false;
}

// The target as it was: the old file back over the new one, or the new one gone where there was none.
bool restoreOldFile(const fs::path& target, const KeptFile& kept) {
  if (kept.name.empty()) return DeleteFileW(target.c_str()) != 0;
  return MoveFileExW(kept.name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// A kept file whose target was never replaced: the link goes, a file moved aside comes back.
// True when the target holds its old file again.
bool releaseKeptFile(const fs::path& target, const KeptFile& kept) {
  if (kept.name.empty()) return true;
  if (kept.linked) {
    DeleteFileW(kept.name.c_str());
    return true;
  }
  return MoveFileExW(kept.name.c_str(), target.c_str(), 0) != 0;
}

// The moves on their way to the disk, once for all of them; best effort, as a folder's sync is.
void flushFolders(std::span<Replacement* const> replacements) {
  std::set<fs::path> folders;
  for (const Replacement* replacement : replacements) {
    const fs::path folder = folderOf(replacement->target);
    if (!folders.insert(folder).second) continue;
    HANDLE handle = CreateFileW(folder.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) continue;
    FlushFileBuffers(handle);
    CloseHandle(handle);
  }
}

// Windows refuses to put a file over a folder as access denied: the folder is the reason.
int moveErrno(const fs::path& target) {
  int osErrno = errnoFromWindows(GetLastError());
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (osErrno == EACCES && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    osErrno = EISDIR;
  return osErrno;
}

}  // namespace

IoResult checkReplaceable(const std::string& typedName, int& osErrno) {
  const fs::path target = matchNameCase(typedName);
  bool exists = false;
  if (IoResult code = findTarget(target, exists, osErrno); code != IoResult::Ok) return code;
  const DWORD attributes = GetFileAttributesW(folderOf(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    osErrno = attributes == INVALID_FILE_ATTRIBUTES ? errnoFromWindows(GetLastError()) : ENOTDIR;
    return ioResultFromErrno(osErrno, IoDirection::Create, target);
  }
  return IoResult::Ok;
}

int beginReplacement(const fs::path& name, Replacement& replacement, IoResult& code, int& osErrno) {
  replacement = Replacement{};
  code = findTarget(name, replacement.replacesAFile, osErrno);
  if (code != IoResult::Ok) return -1;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temporary = besideTarget(name);
    // Shared for deletion, so that the finished file can be moved over the target while the
    // settings file itself is held open by another handle.
    HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    if (handle == INVALID_HANDLE_VALUE) {
      osErrno = errnoFromWindows(GetLastError());
      code = ioResultFromErrno(osErrno, IoDirection::Create, name);
      return -1;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (descriptor < 0) {
      CloseHandle(handle);
      DeleteFileW(temporary.c_str());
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
  if (MoveFileExW(replacement.temporary.c_str(), replacement.target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    osErrno = moveErrno(replacement.target);
    abandonReplacement(replacement);
    return ioResultFromErrno(osErrno, IoDirection::Write, replacement.target);
  }
  replacement.temporary.clear();
  return IoResult::Ok;
}

PlacementOutcome finishReplacementsTogether(std::span<Replacement* const> replacements) {
  PlacementOutcome outcome;
  const std::size_t count = replacements.size();
  std::vector<KeptFile> kept(count);
  std::size_t failed = count;
  int error = 0;
  // The last one needs no kept file: once it is in place there is nothing left to undo.
  for (std::size_t i = 0; i < count && failed == count; ++i)
    if (!mayBeMovedOver(replacements[i]->target, error) ||
        (i + 1 < count && !keepOldFile(replacements[i]->target, kept[i], error)))
      failed = i;
  std::size_t placed = 0;
  // Back to back, without writing through: a flush between two moves is a moment at which an
  // end of the process leaves a new file beside an old one.
  if (failed == count) {
    for (; placed < count; ++placed) {
      if (MoveFileExW(replacements[placed]->temporary.c_str(), replacements[placed]->target.c_str(),
                      MOVEFILE_REPLACE_EXISTING) == 0) {
        error = moveErrno(replacements[placed]->target);
        failed = placed;
        break;
      }
    }
  }
  if (failed == count) {
    for (std::size_t i = 0; i < count; ++i) {
      replacements[i]->temporary.clear();
      if (!kept[i].name.empty()) DeleteFileW(kept[i].name.c_str());
    }
    flushFolders(replacements);
    return outcome;
  }
  outcome.code = ioResultFromErrno(error, IoDirection::Write, replacements[failed]->target);
  outcome.failedFile = failed;
  outcome.osErrno = error;
  for (std::size_t i = placed; i-- > 0;) {
    replacements[i]->temporary.clear();
    if (!restoreOldFile(replacements[i]->target, kept[i])) outcome.oldFilesKept = false;
  }
  for (std::size_t i = placed; i < count; ++i)
    if (!releaseKeptFile(replacements[i]->target, kept[i])) outcome.oldFilesKept = false;
  flushFolders(replacements);
  return outcome;
}

void abandonReplacement(Replacement& replacement) {
  if (replacement.temporary.empty()) return;
  DeleteFileW(replacement.temporary.c_str());
  replacement.temporary.clear();
}

}  // namespace cascata::rt
