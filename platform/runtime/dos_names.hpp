#pragma once
#include <string_view>

namespace cascata::rt {

// What `/` and `\` are in a name a program asks for.
enum class Slashes { BetweenFolders, Refused };

// Whether DOS refused this name of a file (the extension included), so that no program writes
// or looks for what DOS never had, on any system: a part that holds a control character or one
// of " * + , : ; < = > ? [ ] | or DEL, a part that begins with a dot (".." given an extension
// becomes the hidden "...mmv"), or a device name, CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to
// LPT9, in any case and with any extension (Windows takes COM¹ to COM³ and LPT¹ to LPT³ for
// devices too). "." and ".." stay the folders they are between slashes, where slashes are.
// Each program words its own refusal.
bool dosRefusesName(std::string_view name, Slashes slashes);

}  // namespace cascata::rt
