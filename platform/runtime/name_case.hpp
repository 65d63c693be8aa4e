#pragma once
#include <string>

namespace cascata::rt {

// The host name to use for a name typed as on DOS, where case never mattered: each part of the
// path that does not exist as typed is replaced by the one entry of its folder that matches it
// without regard to case (the last part a file, the others folders). Parts with no such entry,
// or with several, stay as typed, so a new file gets the name the user gave it.
std::string matchNameCase(const std::string& name);

}  // namespace cascata::rt
