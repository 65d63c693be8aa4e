#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace cascata::host {

// The key bytes of typed UTF-8 text, in the programs' character set, code page 850: printable
// ASCII as itself and the accented letters (é, ç, ã ...) and signs the code page has as their
// bytes from 128 up. Characters it lacks, controls and malformed sequences type nothing.
std::vector<std::uint8_t> cp850FromUtf8(std::string_view utf8);

}  // namespace cascata::host
