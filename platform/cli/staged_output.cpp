/*
 * Makes up a temporary file name for a program to write to, copies the finished file to standard
 * output in blocks, and deletes it on destruction.
 */
#include "platform/cli/staged_output.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::cli {

namespace fs = std::filesystem;

StagedOutput::StagedOutput(std::string_view extension) {
  std::random_device random;
  fileName_ = (fs::temp_directory_path() / ("cascata-output-" + std::to_string(random()) + std::to_string(random())))
                  .string() +
              std::string(extension);
}

StagedOutput::~StagedOutput() {
  // Given an error code, remove reports failure there instead of throwing out of the destructor.
  std::error_code ignored;
  fs::remove(fileName_, ignored);
}

bool StagedOutput::sendToStandardOutput(std::string_view programName) const {
  std::ifstream in(fileName_, std::ios::binary);
  char block[1 << 16];
  bool sent = static_cast<bool>(in);
  while (sent && in) {
    in.read(block, sizeof block);
    const auto got = static_cast<std::size_t>(in.gcount());
    // The last block is usually short, so gcount, not the block size, says how much to write.
    sent = std::fwrite(block, 1, got, stdout) == got;
  }
  // Flushing brings out write errors that buffering would otherwise hide.
  sent = sent && std::fflush(stdout) == 0;
  if (!sent) rt::tellOperator(std::string(programName) + ": the sound could not be written to standard output");
  return sent;
}

}  // namespace cascata::cli
