/*
 * Turns operating-system error numbers into DOS codes, and those codes into the words of a report.
 * A number with a DOS meaning of its own decides the code alone, except ENOENT, which also depends
 * on the path and the operation. Any other number gets the general code of the operation.
 */
#include "platform/runtime/io_result.hpp"

#include <cerrno>
#include <filesystem>
#include <string>

namespace cascata::rt {

std::string_view ioResultText(IoResult code) {
  switch (code) {
    case IoResult::Ok: return "no error";
    case IoResult::FileNotFound: return "file not found";
    case IoResult::PathNotFound: return "path not found";
    case IoResult::TooManyOpenFiles: return "too many open files";
    case IoResult::AccessDenied: return "file access denied";
    case IoResult::DiskReadError: return "disk read error";
    case IoResult::DiskWriteError: return "disk write error";
    case IoResult::FileNotOpen: return "file not open";
  }
  return "unknown error";
}

IoResult ioResultFromErrno(int osErrno, IoDirection direction, const std::filesystem::path& path) {
  switch (osErrno) {
    case ENOENT: {
      // A missing folder on the way is "path not found", as DOS tells them apart.
      const std::filesystem::path parent = path.parent_path();
      std::error_code ignored;
      // For a/b.wav without a folder a this gives 3; with the folder there, opening a missing
      // b.wav gives 2. A bare name has an empty parent and skips the folder test.
      if (!parent.empty() && !std::filesystem::is_directory(parent, ignored)) return IoResult::PathNotFound;
      return direction == IoDirection::Create ? IoResult::PathNotFound : IoResult::FileNotFound;
    }
    case ENOTDIR:
    case ENAMETOOLONG: return IoResult::PathNotFound;
    case EMFILE:
    case ENFILE: return IoResult::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return IoResult::AccessDenied;
    case EBADF: return IoResult::FileNotOpen;
    default: break;
  }
  // A full disk (ENOSPC) met while writing ends here as 101, for example.
  switch (direction) {
    case IoDirection::Read: return IoResult::DiskReadError;
    case IoDirection::Write: return IoResult::DiskWriteError;
    case IoDirection::Open: return IoResult::FileNotFound;
    case IoDirection::Create: return IoResult::DiskWriteError;
  }
  return IoResult::DiskWriteError;
}

}  // namespace cascata::rt
