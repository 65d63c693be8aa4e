#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/runtime/io_result.hpp"

namespace cascata::rt {

// Writes bytes made in memory as the whole of a file: through a temporary file beside it, put
// in place only once every byte is written and synced, so that a full disk or a failure leaves
// whatever was there before and never a cut file under the name. osErrno says why on failure.
IoResult writeWholeFile(const std::filesystem::path& name, std::span<const std::uint8_t> bytes, int& osErrno);

}  // namespace cascata::rt
