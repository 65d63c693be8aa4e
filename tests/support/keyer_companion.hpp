#pragma once
#include <filesystem>

#include "platform/host/serial/companion_process.hpp"
#include "platform/host/serial/keyer_companion.hpp"

namespace cascata::test_support {

// The companion keyer of this build, beside the programs: tests run from a folder of their own.
inline std::filesystem::path builtKeyerCompanion() {
  return host::thisProgramFolder().parent_path() / "bin" / host::kKeyerCompanionFile;
}

}  // namespace cascata::test_support
