#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/runtime/file.hpp"
#include "platform/runtime/io_result.hpp"

namespace cascata::riscotom {

// A file written under a temporary name beside its target and put in its place by commit, so
// that the target is either the old file or the whole new one. One that is never committed
// (a failure, a stop of the program) goes with its temporary file.
class PendingFile {
 public:
  PendingFile(rt::Runtime& runtime, std::string target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  rt::IoResult create();
  rt::IoResult write(std::span<const std::uint8_t> bytes);
  // Closes the temporary file; its bytes are then all written.
  rt::IoResult finish();
  rt::IoResult commit();
  const std::string& target() const { return target_; }

 private:
  void drop();

  std::string target_;
  std::string temporaryName_;
  rt::File file_;
  bool created_ = false;
  bool committed_ = false;
};

}  // namespace cascata::riscotom
