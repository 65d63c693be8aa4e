#pragma once
#include <string>
#include <vector>

#include "platform/graphics/graphics.hpp"
#include "platform/graphics/screen.hpp"

namespace cascata::host {

// One line a text drawn in graphics mode: X Y COLOUR FONT SIZE HJUST VJUST "STRING".
std::string formatJournal(const std::vector<gfx::JournalEntry>& journal);

// The text page as 25 lines of 80 characters.
std::string formatTextPage(const gfx::Screen& screen);

}  // namespace cascata::host
