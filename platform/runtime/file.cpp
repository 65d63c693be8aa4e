#include "platform/runtime/file.hpp"

#include <cerrno>
#include <filesystem>

#include "platform/runtime/name_case.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::rt {

File::File(Runtime& runtime, std::string name, std::size_t recordBytes)
    : runtime_(runtime), name_(std::move(name)), recordBytes_(recordBytes) {}

File::~File() {
  if (handle_) std::fclose(handle_);
}

IoResult File::tryOpenRead() {
  if (handle_) tryClose();
  // DOS opens files only; a folder of that name is no file.
  const std::string path = matchNameCase(name_);
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    lastErrno_ = EISDIR;
    return IoResult::FileNotFound;
  }
  handle_ = std::fopen(path.c_str(), "rb");
  if (handle_) return IoResult::Ok;
  lastErrno_ = errno;
  return ioResultFromErrno(lastErrno_, IoDirection::Open, name_.c_str());
}

IoResult File::tryCreate() {
  if (handle_) tryClose();
  handle_ = std::fopen(matchNameCase(name_).c_str(), "wb");
  if (handle_) return IoResult::Ok;
  lastErrno_ = errno;
  return ioResultFromErrno(lastErrno_, IoDirection::Create, name_.c_str());
}

IoResult File::tryRead(void* records, std::size_t count) {
  std::size_t got = 0;
  IoResult result = tryReadSome(records, count, got);
  if (result != IoResult::Ok) return result;
  return got == count ? IoResult::Ok : IoResult::DiskReadError;
}

IoResult File::tryReadSome(void* records, std::size_t count, std::size_t& recordsRead) {
  recordsRead = 0;
  if (!handle_) return IoResult::FileNotOpen;
  std::size_t bytes = std::fread(records, 1, count * recordBytes_, handle_);
  recordsRead = bytes / recordBytes_;
  if (std::ferror(handle_)) {
    lastErrno_ = errno;
    std::clearerr(handle_);
    return ioResultFromErrno(lastErrno_, IoDirection::Read, name_.c_str());
  }
  lastErrno_ = 0;
  return IoResult::Ok;
}

IoResult File::tryWrite(const void* records, std::size_t count) {
  if (!handle_) return IoResult::FileNotOpen;
  std::size_t bytes = count * recordBytes_;
  // Unbuffered failure reporting: a full disk must show at this write, not at close.
  if (std::fwrite(records, 1, bytes, handle_) != bytes || std::fflush(handle_) != 0) {
    lastErrno_ = errno;
    std::clearerr(handle_);
    return ioResultFromErrno(lastErrno_, IoDirection::Write, name_.c_str());
  }
  return IoResult::Ok;
}

IoResult File::trySeek(std::uint64_t record) {
  if (!handle_) return IoResult::FileNotOpen;
  if (std::fseek(handle_, static_cast<long>(record * recordBytes_), SEEK_SET) != 0) {
    lastErrno_ = errno;
    return IoResult::DiskReadError;
  }
  return IoResult::Ok;
}

IoResult File::trySize(std::uint64_t& records) {
  if (!handle_) return IoResult::FileNotOpen;
  long here = std::ftell(handle_);
  if (here < 0 || std::fseek(handle_, 0, SEEK_END) != 0) return IoResult::DiskReadError;
  long end = std::ftell(handle_);
  std::fseek(handle_, here, SEEK_SET);
  records = static_cast<std::uint64_t>(end) / recordBytes_;
  return IoResult::Ok;
}

IoResult File::tryClose() {
  if (!handle_) return IoResult::FileNotOpen;
  int failed = std::fclose(handle_);
  handle_ = nullptr;
  if (failed != 0) {
    lastErrno_ = errno;
    return IoResult::DiskWriteError;
  }
  return IoResult::Ok;
}

void File::check(IoResult result) {
  if (result != IoResult::Ok) runtime_.fatalIo(name_, result, lastErrno_, failureNote_);
}

void File::openRead() { check(tryOpenRead()); }
void File::create() { check(tryCreate()); }
void File::read(void* records, std::size_t count) {
  lastErrno_ = 0;
  check(tryRead(records, count));
}
void File::write(const void* records, std::size_t count) { check(tryWrite(records, count)); }
void File::seek(std::uint64_t record) { check(trySeek(record)); }
std::uint64_t File::size() {
  std::uint64_t records = 0;
  check(trySize(records));
  return records;
}
void File::close() { check(tryClose()); }

bool fileExists(const std::string& typedName) {
  const std::string name = matchNameCase(typedName);
  std::error_code ignored;
  if (std::filesystem::is_directory(name, ignored)) return false;
  std::FILE* handle = std::fopen(name.c_str(), "rb");
  if (!handle) return false;
  std::fclose(handle);
  return true;
}

}  // namespace cascata::rt
