#pragma once
#include <filesystem>
#include <string_view>

namespace cascata::rt {

// The host's file for a name typed as on DOS, where case never mattered: each part of the path
// that does not exist as typed is replaced by the one entry of its folder that matches it
// without regard to case (the last part a file, the others folders), accented letters folded
// as DOS folded them. Parts with no such entry, or with several, stay as typed, so a new file
// gets the name the user gave it.
std::filesystem::path matchNameCase(std::string_view dosName);

}  // namespace cascata::rt
