#pragma once
#include <string>
#include <string_view>

namespace cascata::cli {

// A file for "-o -": made whole under a temporary name of its own first, as every file is, and
// only then copied to standard output, so that a reader never gets part of one that failed.
// The temporary file goes when the object does.
class StagedOutput {
 public:
  explicit StagedOutput(std::string_view extension);
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Where the program writes the file, with the extension given.
  const std::string& fileName() const { return fileName_; }
  // The file's bytes to standard output; false, with a line on standard error, when they could not go.
  bool sendToStandardOutput(std::string_view programName) const;

 private:
  std::string fileName_;
};

}  // namespace cascata::cli
