#pragma once
#include <string>

#include "platform/graphics/screen.hpp"

namespace cascata::host {

// The text page as a DOS program left it on the screen when it ended, for standard output:
// its lines in UTF-8, trailing blanks and the empty lines at the end dropped; with ANSI colours
// where the attributes differ from the normal one, for a terminal.
std::string lastPageText(const gfx::Screen& screen, bool ansiColours);

}  // namespace cascata::host
