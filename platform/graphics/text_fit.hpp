#pragma once
#include <string>
#include <string_view>

#include "platform/graphics/text.hpp"

namespace cascata::gfx {

// The text as it fits widthPx in that style: whole, or its end after "...". A folder keeps the
// part that tells it apart from its neighbours, its last names.
std::string fitKeepingEnd(const TextStyle& style, std::string_view text, int widthPx);

}  // namespace cascata::gfx
