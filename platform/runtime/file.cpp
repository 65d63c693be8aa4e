#include "platform/runtime/file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/runtime/code_page_850.hpp"
#include "platform/runtime/folder_lock.hpp"
#include "platform/runtime/name_case.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::rt {

namespace {

// Inputs are regular files. A folder, a FIFO or a device is no file to read: a FIFO would hold
// the open or the read for ever, a device would never end. The open does not wait for a FIFO's
// writer, and the type is taken from what was opened, not from an earlier look at the name.
#ifdef _WIN32
// Windows has no FIFOs to wait on; a folder or a device is still no file to read. A device
// name (NUL, CON, COM1) opens in any folder, and CON would wait for the keyboard: what was
// opened must be a file on a disk.
std::FILE* openRegularFile(const std::filesystem::path& name, int& osErrno, IoResult& code) {
  struct _stat64 status {};
  if (::_wstat64(name.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) != _S_IFREG) {
    osErrno = (status.st_mode & _S_IFMT) == _S_IFDIR ? EISDIR : 0;
    code = IoResult::FileNotFound;
    return nullptr;
  }
  std::FILE* handle = ::_wfopen(name.c_str(), L"rb");
  if (!handle) {
    osErrno = errno;
    code = ioResultFromErrno(osErrno, IoDirection::Open, name);
    return nullptr;
  }
  if (::GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(handle)))) != FILE_TYPE_DISK) {
    std::fclose(handle);
    osErrno = 0;
    code = IoResult::FileNotFound;
    return nullptr;
  }
  return handle;
}

// Flushes the file's data through the system's caches to the disk.
int syncToDisk(std::FILE* handle) { return ::_commit(::_fileno(handle)); }

// Windows has no way to start the write-back without waiting for it.
void startWriteBack(std::FILE*) {}
#else
std::FILE* openRegularFile(const std::filesystem::path& name, int& osErrno, IoResult& code) {
  int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    osErrno = errno;
    code = ioResultFromErrno(osErrno, IoDirection::Open, name);
    return nullptr;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    osErrno = S_ISDIR(status.st_mode) ? EISDIR : 0;
    ::close(descriptor);
    code = IoResult::FileNotFound;
    return nullptr;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  std::FILE* handle = ::fdopen(descriptor, "rb");
  if (!handle) {
    osErrno = errno;
    ::close(descriptor);
    code = IoResult::TooManyOpenFiles;
  }
  return handle;
}

int syncToDisk(std::FILE* handle) { return ::fsync(::fileno(handle)); }

// Sends what is written so far on its way to the disk without waiting, so that the sync at the
// close waits only for the last part. Failures show at that sync.
void startWriteBack([[maybe_unused]] std::FILE* handle) {
#ifdef __linux__
  ::sync_file_range(::fileno(handle), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}
#endif

// How much a created file takes before its write-back is started; a 1.4 MB sound starts its
// write-back ten times while it is being made.
constexpr std::size_t kWriteBackBytes = 128 * 1024;

// Another run puts its files in place within milliseconds; the wait looks again this often.
constexpr auto kFolderLockPoll = std::chrono::milliseconds(2);

// Waits for the folder's lock, keeping the window alive and a stop effective meanwhile. A
// folder that cannot be locked (one that may be written but not read) is written unlocked: the
// lock only keeps other runs out, and refusing the save for it would lose the drawing's file.
void lockFolderOf(Runtime& runtime, const std::filesystem::path& target, FolderLock& lock) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  int osErrno = 0;
  while (lock.tryLock(folder, osErrno) == FolderLock::Outcome::HeldElsewhere) {
    runtime.host().service(WaitKind::Progress);
    runtime.checkStop();
    std::this_thread::sleep_for(kFolderLockPoll);
  }
}

}  // namespace

File::File(Runtime& runtime, std::string name, std::size_t recordBytes)
    : runtime_(runtime), name_(std::move(name)), recordBytes_(recordBytes) {}

File::~File() {
  if (handle_) std::fclose(handle_);
  if (replacement_.temporary.empty() && !putBack_) return;
  abandonReplacement(replacement_);
  if (!failureReported_) tellOperator(runtime_.programName() + ": " + notWrittenLine());
}

IoResult File::tryOpenRead() {
  if (handle_) tryClose();
  creating_ = false;
  IoResult code = IoResult::Ok;
  handle_ = openRegularFile(matchNameCase(name_), lastErrno_, code);
  return code;
}

IoResult File::tryCreate() {
  if (handle_) tryClose();
  creating_ = true;
  writeFailed_ = false;
  bytesNotWrittenBack_ = 0;
  failureReported_ = false;
  putBack_ = false;
  IoResult code = IoResult::Ok;
  int descriptor = beginReplacement(matchNameCase(name_), replacement_, code, lastErrno_);
  if (descriptor < 0) return code;
  handle_ = ::fdopen(descriptor, "wb");
  if (!handle_) {
    lastErrno_ = errno;
    ::close(descriptor);
    abandonReplacement(replacement_);
    return IoResult::TooManyOpenFiles;
  }
  // Each write is flushed at once anyway, so that a full disk shows at that write: unbuffered, a
  // block is one system call rather than one for every 4 KB of it.
  std::setvbuf(handle_, nullptr, _IONBF, 0);
  runtime_.fileStep(FileStep::Created, name_);
  return IoResult::Ok;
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
    return ioResultFromErrno(lastErrno_, IoDirection::Read, name_);
  }
  lastErrno_ = 0;
  return IoResult::Ok;
}

IoResult File::tryWrite(const void* records, std::size_t count) {
  if (!handle_) return IoResult::FileNotOpen;
  if (!replacement_.temporary.empty()) runtime_.checkStop();
  std::size_t bytes = count * recordBytes_;
  // Unbuffered failure reporting: a full disk must show at this write, not at close.
  if (std::fwrite(records, 1, bytes, handle_) != bytes || std::fflush(handle_) != 0) {
    lastErrno_ = errno;
    std::clearerr(handle_);
    return failWriting(ioResultFromErrno(lastErrno_, IoDirection::Write, name_));
  }
  if (!replacement_.temporary.empty()) {
    bytesNotWrittenBack_ += bytes;
    if (bytesNotWrittenBack_ >= kWriteBackBytes) {
      startWriteBack(handle_);
      bytesNotWrittenBack_ = 0;
    }
  }
  runtime_.fileStep(FileStep::Written, name_);
  return IoResult::Ok;
}

IoResult File::failWriting(IoResult code) {
  if (!replacement_.temporary.empty()) writeFailed_ = true;
  return code;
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
  if (!replacement_.temporary.empty()) {
    IoResult code = tryFinish();
    if (code != IoResult::Ok) return code;
    // A stop that came during the writes wins over putting the file in place.
    runtime_.checkStop();
    if ((code = finishReplacement(replacement_, lastErrno_)) != IoResult::Ok) return code;
    runtime_.fileStep(FileStep::Renamed, name_);
    return IoResult::Ok;
  }
  int failed = std::fclose(handle_);
  handle_ = nullptr;
  if (failed != 0) {
    lastErrno_ = errno;
    return IoResult::DiskWriteError;
  }
  return IoResult::Ok;
}

// The data reaches the disk before the name does: after a crash the name holds the old file or
// the whole new one.
IoResult File::tryFinish() {
  if (!handle_ || replacement_.temporary.empty()) return IoResult::FileNotOpen;
  bool synced = !writeFailed_ && std::fflush(handle_) == 0 && syncToDisk(handle_) == 0;
  if (!synced && !writeFailed_) lastErrno_ = errno;
  bool closed = std::fclose(handle_) == 0;
  if (synced && !closed) lastErrno_ = errno;
  handle_ = nullptr;
  if (!synced || !closed) {
    abandonReplacement(replacement_);
    return IoResult::DiskWriteError;
  }
  runtime_.fileStep(FileStep::Synced, name_);
  return IoResult::Ok;
}

PlacementOutcome File::tryPutInPlaceTogether(std::span<File* const> files) {
  PlacementOutcome outcome;
  std::vector<Replacement*> replacements;
  for (File* file : files) {
    if (file->handle_ || file->replacement_.temporary.empty()) {
      outcome.code = IoResult::FileNotOpen;
      outcome.failedFile = replacements.size();
      return outcome;
    }
    replacements.push_back(&file->replacement_);
  }
  if (files.empty()) return outcome;
  Runtime& runtime = files.front()->runtime_;
  FolderLock lock;
  lockFolderOf(runtime, files.front()->replacement_.target, lock);
  // A stop that came during the writes wins over putting the files in place; one that comes
  // from here on waits until they are all there.
  runtime.checkStop();
  outcome = finishReplacementsTogether(replacements);
  if (outcome.code != IoResult::Ok) {
    files[outcome.failedFile]->lastErrno_ = outcome.osErrno;
    if (outcome.oldFilesKept)
      for (std::size_t i = 0; i < outcome.failedFile; ++i) files[i]->putBack_ = true;
    return outcome;
  }
  for (File* file : files) runtime.fileStep(FileStep::Renamed, file->name_);
  return outcome;
}

std::string File::notWrittenLine() const {
  return "\"" + utf8OfCp850(name_) + "\" was not written" + (replacement_.replacesAFile ? ", the old file is left as it was" : "");
}

void File::check(IoResult result) {
  if (result == IoResult::Ok) return;
  // A file being created says what was not written; its temporary file goes with the File.
  failureReported_ = true;
  std::string note = failureNote_;
  if (creating_) note += (note.empty() ? "" : "; ") + notWrittenLine();
  runtime_.fatalIo(name_, result, lastErrno_, note);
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
  int ignoredErrno = 0;
  IoResult ignoredCode = IoResult::Ok;
  std::FILE* handle = openRegularFile(matchNameCase(typedName), ignoredErrno, ignoredCode);
  if (!handle) return false;
  std::fclose(handle);
  return true;
}

}  // namespace cascata::rt
