#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cascata::rt {

// The one crossing of a file name between the programs and the host. The programs hold names
// as DOS did, in code page 850 with folders apart by `\` (or `/`); the host has its own form,
// UTF-8 on Linux and UTF-16 on Windows, so that a name typed as ação is ação in a shell and a
// file manager too.

// The host's name of a file a program names.
std::filesystem::path hostPathOf(std::string_view dosName);

// A name of the host as the programs show it: each character code page 850 lacks as '?'.
std::string dosNameOf(const std::filesystem::path& hostPath);

// A name of the host as the programs hold it, or none when a character of it is not in code
// page 850: no name the programs hold is that name.
std::optional<std::string> exactDosNameOf(const std::filesystem::path& hostPath);

}  // namespace cascata::rt
