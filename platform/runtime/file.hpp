#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "platform/runtime/io_result.hpp"
#include "platform/runtime/replacement.hpp"

namespace cascata::rt {

class Runtime;

// A file read and written in records of 1, 2 or 128 bytes. The try* operations give the DOS
// result code; the others end the program with the run-time report when they fail.
//
// A file created here replaces the old one of that name only when it is closed: until then it
// is a temporary file beside it. A failure, a stop or an end of the program before the close
// removes the temporary file, leaves the old file as it was and says in one line what was not
// written. A stop (a signal, a closed window) takes effect at the next write, as DOS looked for
// Ctrl-Break at each call.
class File {
 public:
  File(Runtime& runtime, std::string name, std::size_t recordBytes);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const std::string& name() const { return name_; }
  bool isOpen() const { return handle_ != nullptr; }

  IoResult tryOpenRead();
  IoResult tryCreate();  // a new file that replaces any old one when closed
  // Reads exactly count records; fewer at the end of the file is a read error (100).
  IoResult tryRead(void* records, std::size_t count);
  // Reads up to count records, giving how many whole records came.
  IoResult tryReadSome(void* records, std::size_t count, std::size_t& recordsRead);
  IoResult tryWrite(const void* records, std::size_t count);
  IoResult trySeek(std::uint64_t record);
  // Closes; a created file is synced and takes the place of the old one here.
  IoResult tryClose();
  // The close of a created file in its two steps, for files that must replace their old ones
  // together (a sound and its picture): tryFinish syncs and closes each file, still under its
  // temporary name; tryPutInPlaceTogether then puts them all in place as one change, or none of
  // them. It looks for a stop once before the first and never between them, and waits for
  // another run putting files in place in the same folder. On a failure every file goes like one
  // never closed, and the targets keep their old files unless the outcome says otherwise.
  IoResult tryFinish();
  static PlacementOutcome tryPutInPlaceTogether(std::span<File* const> files);
  // Size in whole records.
  IoResult trySize(std::uint64_t& records);

  void openRead();
  void create();
  void read(void* records, std::size_t count);
  void write(const void* records, std::size_t count);
  void seek(std::uint64_t record);
  std::uint64_t size();
  void close();

  // The operating system's error number behind the last failure, 0 when it had none.
  int lastErrno() const { return lastErrno_; }

  // Extra words for the fatal report (such as "the picture is shorter than its header says").
  void setFailureNote(std::string note) { failureNote_ = std::move(note); }

 private:
  void check(IoResult result);
  IoResult failWriting(IoResult code);
  std::string notWrittenLine() const;

  Runtime& runtime_;
  std::string name_;
  std::size_t recordBytes_;
  std::FILE* handle_ = nullptr;
  int lastErrno_ = 0;
  std::string failureNote_;
  bool creating_ = false;
  Replacement replacement_;  // of a file being created
  bool writeFailed_ = false;  // the file being created cannot be completed any more
  std::size_t bytesNotWrittenBack_ = 0;  // written to the file being created since its write-back last started
  bool failureReported_ = false;
  bool putBack_ = false;  // put in place with others, then taken back when one of them failed
};

// Whether a file of that name can be opened for reading (the programs' existence test).
bool fileExists(const std::string& name);

}  // namespace cascata::rt
