#pragma once
#include <string>

namespace cascata::politon {

inline constexpr std::size_t kCreditsChars = 17;

// The credits line of the title and the help, kept complemented in the program's data so that
// it does not stand in the binary as plain text; complemented back and upper-cased at start-up.
std::string restoreCredits();

}  // namespace cascata::politon
