// Placeholder until the font tables land: texts have no size and draw nothing.
#include "platform/graphics/text.hpp"

namespace cascata::gfx {
int textWidth(const TextStyle&, std::string_view) { return 0; }
int textHeight(const TextStyle&, std::string_view) { return 0; }
int drawText(const TextStyle&, int, int, std::string_view, const PlotFn&) { return 0; }
bool isKnownFont(int fontNumber) { return fontNumber == 0 || fontNumber == 1 || fontNumber == 2 || fontNumber == 10; }
}  // namespace cascata::gfx
