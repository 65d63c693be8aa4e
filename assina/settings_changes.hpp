#pragma once
#include <span>
#include <string>
#include <vector>

namespace cascata::assina {

// One line of the settings that an edit changes, numbered from 1, without its line end.
struct ChangedLine {
  std::size_t number = 0;
  std::string before, after;
};

// The lines that differ between the settings as read and as they would be written. The edits
// change values inside lines and never a line end, so line n is compared with line n.
std::vector<ChangedLine> changedLines(std::span<const std::uint8_t> before, std::span<const std::uint8_t> after);

}  // namespace cascata::assina
