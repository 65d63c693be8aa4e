#include "platform/runtime/replacement.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <set>
#include <vector>

#include "platform/runtime/name_case.hpp"

namespace cascata::rt {

namespace {

namespace fs = std::filesystem;

// The kernel's own limit on symlinks followed in one lookup.
constexpr int kSymlinkHopLimit = 40;
constexpr int kNameAttempts = 100;

// The file a chain of symlinks ends at, or the name itself: the new file goes where the old
// one really is, so that a link of the user's keeps pointing at the settings.
bool followLinks(fs::path& path, int& osErrno) {
  for (int hop = 0; hop < kSymlinkHopLimit; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return true;
    fs::path link = fs::read_symlink(path, error);
    if (error) {
      osErrno = error.value();
      return false;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  osErrno = ELOOP;
  return false;
}

std::string uniqueSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i) suffix += kLetters[pick(generator)];
  return suffix + ".tmp";
}

// A new name beside the target, for its temporary or its kept file.
fs::path besideTarget(const fs::path& target) {
  fs::path name = target;
  name += uniqueSuffix();
  return name;
}

// DOS refuses to replace a read-only file; root may write anything, so the mode bits decide
// as well as the permission check.
bool mayBeReplaced(const fs::path& target, const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(target.c_str(), W_OK) == 0;
}

// Where the new file goes (links followed) and whether something may be replaced there: an
// existing target must be a regular file that may be written. A folder, a device or a FIFO is
// not a file to replace; renaming over it would remove it.
IoResult findTarget(const fs::path& name, fs::path& target, struct stat& old, bool& exists, int& osErrno) {
  target = name;
  exists = false;
  if (!followLinks(target, osErrno)) return ioResultFromErrno(osErrno, IoDirection::Create, name);
  if (::stat(target.c_str(), &old) != 0) return IoResult::Ok;
  exists = true;
  if (S_ISREG(old.st_mode) && mayBeReplaced(target, old)) return IoResult::Ok;
  osErrno = S_ISDIR(old.st_mode) ? EISDIR : S_ISREG(old.st_mode) ? EACCES : EPERM;
  // A file that may be written but not here: the reason is the file system's (read-only).
  if (S_ISREG(old.st_mode) && (old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(target.c_str(), W_OK) != 0)
    osErrno = errno;
  return IoResult::AccessDenied;
}


// An old file kept while the new ones go in, under a name of its own beside its target.
struct KeptFile {
  fs::path name;        // empty when nothing was there to keep
  bool linked = false;  // the target still holds it too; otherwise it was moved aside
};

// Keeps the target's old file as a hard link, so that the name is never empty. A file system
// without hard links (FAT) has it moved aside instead, and the name stays empty until the new
// file comes. Whatever now stands there must still be a regular file.
bool keepOldFile(const fs::path& target, KeptFile& kept, int& osErrno) {
  kept = KeptFile{};
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path name = besideTarget(target);
    if (::link(target.c_str(), name.c_str()) == 0) {
      kept = KeptFile{name, true};
      return true;
    }
    int error = errno;
    if (error == EEXIST) continue;
    if (error == ENOENT) return true;
    if (error == EPERM || error == EMLINK || error == EOPNOTSUPP || error == ENOSYS) {
      struct stat status {};
      if (::lstat(target.c_str(), &status) != 0) {
        osErrno = errno;
        return osErrno == ENOENT;
      }
      if (!S_ISREG(status.st_mode)) {
        osErrno = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
        return false;
      }
      if (::rename(target.c_str(), name.c_str()) == 0) {
        kept = KeptFile{name, false};
        return true;
      }
      error = errno;
      if (error == ENOENT) return true;
    }
    osErrno = error;
    return false;
  }
  osErrno = EEXIST;
  return false;
}

// The target as it was: the old file back over the new one, or the new one gone where there was none.
bool restoreOldFile(const fs::path& target, const KeptFile& kept) {
  if (kept.name.empty()) return ::unlink(target.c_str()) == 0;
  return ::rename(kept.name.c_str(), target.c_str()) == 0;
}

// A kept file whose target was never replaced: the link goes, a file moved aside comes back.
// True when the target holds its old file again.
bool releaseKeptFile(const fs::path& target, const KeptFile& kept) {
  if (kept.name.empty()) return true;
  if (kept.linked) {
    ::unlink(kept.name.c_str());
    return true;
  }
  return ::rename(kept.name.c_str(), target.c_str()) == 0;
}

void syncFolder(const fs::path& target) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
}

void syncFolders(std::span<Replacement* const> replacements) {
  std::set<fs::path> folders;
  for (const Replacement* replacement : replacements) {
    fs::path folder = replacement->target.parent_path();
    if (folders.insert(folder).second) syncFolder(replacement->target);
  }
}

}  // namespace

IoResult checkReplaceable(const std::string& typedName, int& osErrno) {
  fs::path target;
  struct stat old {};
  bool exists = false;
  if (IoResult code = findTarget(matchNameCase(typedName), target, old, exists, osErrno); code != IoResult::Ok) return code;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    osErrno = errno;
    return ioResultFromErrno(osErrno, IoDirection::Create, target);
  }
  return IoResult::Ok;
}

int beginReplacement(const fs::path& name, Replacement& replacement, IoResult& code, int& osErrno) {
  replacement = Replacement{};
  fs::path target;
  struct stat old {};
  code = findTarget(name, target, old, replacement.replacesAFile, osErrno);
  if (code != IoResult::Ok) return -1;

  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temporary = besideTarget(target);
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      osErrno = errno;
      code = ioResultFromErrno(osErrno, IoDirection::Create, target);
      return -1;
    }
    if (replacement.replacesAFile) {
      // Best effort: a file we may not give its old owner is still better written than not.
      [[maybe_unused]] int owned = ::fchown(descriptor, old.st_uid, old.st_gid);
      [[maybe_unused]] int moded = ::fchmod(descriptor, old.st_mode & 07777);
    }
    replacement.target = target;
    replacement.temporary = temporary;
    code = IoResult::Ok;
    return descriptor;
  }
  osErrno = EEXIST;
  code = IoResult::AccessDenied;
  return -1;
}

IoResult finishReplacement(Replacement& replacement, int& osErrno) {
  if (::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) {
    osErrno = errno;
    abandonReplacement(replacement);
    return ioResultFromErrno(osErrno, IoDirection::Write, replacement.target);
  }
  replacement.temporary.clear();
  // The new file is in place whatever the folder's sync says; a file system that cannot sync a
  // folder gives no better guarantee to report.
  syncFolder(replacement.target);
  return IoResult::Ok;
}

PlacementOutcome finishReplacementsTogether(std::span<Replacement* const> replacements) {
  PlacementOutcome outcome;
  const std::size_t count = replacements.size();
  std::vector<KeptFile> kept(count);
  std::size_t failed = count;
  int error = 0;
  // The last one needs no kept file: once it is in place there is nothing left to undo.
  for (std::size_t i = 0; i + 1 < count && failed == count; ++i)
    if (!keepOldFile(replacements[i]->target, kept[i], error)) failed = i;
  std::size_t placed = 0;
  // Back to back: a sync or anything else between two renames is a moment at which a kill
  // leaves a new file beside an old one.
  if (failed == count) {
    for (; placed < count; ++placed) {
      if (::rename(replacements[placed]->temporary.c_str(), replacements[placed]->target.c_str()) != 0) {
        error = errno;
        failed = placed;
        break;
      }
    }
  }
  if (failed == count) {
    for (std::size_t i = 0; i < count; ++i) {
      replacements[i]->temporary.clear();
      if (!kept[i].name.empty()) ::unlink(kept[i].name.c_str());
    }
    syncFolders(replacements);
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
  syncFolders(replacements);
  return outcome;
}

void abandonReplacement(Replacement& replacement) {
  if (replacement.temporary.empty()) return;
  ::unlink(replacement.temporary.c_str());
  replacement.temporary.clear();
}

}  // namespace cascata::rt
