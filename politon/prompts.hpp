#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "politon/text_layout.hpp"

namespace cascata::con {
class Console;
}

namespace cascata::politon {

// What the title's menu key asks for.
enum class Output { Playback, WavFile, MmvFile };
std::optional<Output> outputForKey(std::uint8_t key);

inline constexpr std::size_t kFileNameChars = 8;

// The help in light green, from the blank line at the top to the one after the MMSSTV note.
void writeHelp(con::Console& console, const std::string& credits);
// In yellow, what the program is about to make.
void writeChoice(con::Console& console, Output output);
void writeFarewell(con::Console& console);
// The file-name prompt; at most 8 characters are kept, empty means the user leaves.
std::string askFileName(con::Console& console);
// The heading, the guide over the input columns and the line prompts, each line cut to 10
// characters. Nothing when the first line is left empty (no further line is asked for).
std::optional<TextLines> askTextLines(con::Console& console);

}  // namespace cascata::politon
