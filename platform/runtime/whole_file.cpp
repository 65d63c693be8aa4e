/*
 * Sends a byte span through the descriptor that beginReplacement opens, then syncs and closes it,
 * and finishes the replacement if all went well or abandons it if not.
 */
#include "platform/runtime/whole_file.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>

#include "platform/runtime/replacement.hpp"

namespace cascata::rt {

namespace {

#ifdef _WIN32
int writeSome(int descriptor, const std::uint8_t* bytes, std::size_t count) {
  // _write returns an int, so a request is cut to 1 GiB and the caller's loop sends the rest.
  return ::_write(descriptor, bytes, static_cast<unsigned>(std::min<std::size_t>(count, 1u << 30)));
}
int syncDescriptor(int descriptor) { return ::_commit(descriptor); }
int closeDescriptor(int descriptor) { return ::_close(descriptor); }
#else
long writeSome(int descriptor, const std::uint8_t* bytes, std::size_t count) {
  return ::write(descriptor, bytes, count);
}
int syncDescriptor(int descriptor) { return ::fsync(descriptor); }
int closeDescriptor(int descriptor) { return ::close(descriptor); }
#endif

}  // namespace

IoResult writeWholeFile(const std::filesystem::path& name, std::span<const std::uint8_t> bytes, int& osErrno) {
  Replacement replacement;
  IoResult code = IoResult::Ok;
  const int descriptor = beginReplacement(name, replacement, code, osErrno);
  if (descriptor < 0) return code;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const auto n = writeSome(descriptor, bytes.data() + written, bytes.size() - written);
    // A signal that came before any byte was written is no failure: the same rest is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // An empty span skips the loop, yet is still synced.
  const bool complete = written == bytes.size() && syncDescriptor(descriptor) == 0;
  osErrno = complete ? 0 : errno;
  // A failed close counts only when all before it went well, so an earlier error is not
  // overwritten.
  if (closeDescriptor(descriptor) != 0 && complete) osErrno = errno;
  if (osErrno != 0) {
    abandonReplacement(replacement);
    return ioResultFromErrno(osErrno, IoDirection::Write, replacement.target);
  }
  return finishReplacement(replacement, osErrno);
}

}  // namespace cascata::rt
