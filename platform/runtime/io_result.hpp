#pragma once
#include <filesystem>
#include <string_view>

namespace cascata::rt {

// DOS I/O result codes, the numbers a program reports and exits with.
enum class IoResult : int {
  Ok = 0,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  AccessDenied = 5,
  DiskReadError = 100,
  DiskWriteError = 101,
  FileNotOpen = 103,
};

std::string_view ioResultText(IoResult code);

enum class IoDirection { Open, Create, Read, Write };

// The DOS code for an operating-system error number met while doing the given operation.
IoResult ioResultFromErrno(int osErrno, IoDirection direction, const std::filesystem::path& path);

}  // namespace cascata::rt
