#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/runtime/io_result.hpp"

namespace cascata::rt {

class Runtime;

// A file read and written in records of 1, 2 or 128 bytes. The try* operations give the DOS
// result code; the others end the program with the run-time report when they fail.
class File {
 public:
  File(Runtime& runtime, std::string name, std::size_t recordBytes);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  const std::string& name() const { return name_; }
  bool isOpen() const { return handle_ != nullptr; }

  IoResult tryOpenRead();
  IoResult tryCreate();  // creates or truncates
  // Reads exactly count records; fewer at the end of the file is a read error (100).
  IoResult tryRead(void* records, std::size_t count);
  // Reads up to count records, giving how many whole records came.
  IoResult tryReadSome(void* records, std::size_t count, std::size_t& recordsRead);
  IoResult tryWrite(const void* records, std::size_t count);
  IoResult trySeek(std::uint64_t record);
  IoResult tryClose();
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

  // Extra words for the fatal report (such as "the sound file is incomplete").
  void setFailureNote(std::string note) { failureNote_ = std::move(note); }

 private:
  void check(IoResult result);

  Runtime& runtime_;
  std::string name_;
  std::size_t recordBytes_;
  std::FILE* handle_ = nullptr;
  int lastErrno_ = 0;
  std::string failureNote_;
};

// Whether a file of that name can be opened for reading (the programs' existence test).
bool fileExists(const std::string& name);

}  // namespace cascata::rt
