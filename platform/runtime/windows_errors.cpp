/*
 * Folds Windows error codes into a handful of errno values with one switch and no state; codes not
 * listed become EIO.
 */
#include "platform/runtime/windows_errors.hpp"

#include <windows.h>

#include <cerrno>

namespace cascata::rt {

int errnoFromWindows(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    // A missing folder, drive or network path gives the same ENOENT as a missing file, so errno
    // alone does not tell them apart.
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_READY:
    case ERROR_CRC:
    case ERROR_READ_FAULT: return EIO;
    default: return EIO;
  }
}

}  // namespace cascata::rt
