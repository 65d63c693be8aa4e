#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "riscotom/mouse.hpp"

namespace cascata {
struct Pc;
}
namespace cascata::gfx {
class Graphics;
}

namespace cascata::riscotom {

inline constexpr int kButtonCount = 12;
inline constexpr int kAbout = 1, kDraw = 2, kSelect = 3, kCopy = 4, kCut = 5, kClearAll = 6, kHelp = 7,
                     kGenerate = 8, kLoad = 9, kCopyText = 10, kClearText = 11, kQuit = 12;
inline constexpr int kDrawingArea = 13, kHelpArea = 14, kTextArea = 15;

// The twelve buttons, the drawing window, the help area and the text window, then the end.
extern const std::array<ScreenRect, 16> kScreenAreas;

// One line of help in the small font, size 4.
struct HelpLine {
  int x, y, colour;
  std::string text;
};

void writeHelpLines(gfx::Graphics& graphics, std::span<const HelpLine> lines);
void clearHelpArea(gfx::Graphics& graphics);
void drawFrames(gfx::Graphics& graphics);
void writeButtonLabel(gfx::Graphics& graphics, int button, int colour);
void drawButtonUp(Pc& pc, int button);
void drawButtonDown(Pc& pc, int button);
void drawTitle(gfx::Graphics& graphics);

// The folder as the help area can show it after the given text: its end, with "..." in front
// when the whole of it would run past the area.
std::string fitFolder(std::string_view before, const std::string& folder);

std::vector<HelpLine> aboutText(bool atStartUp);
// The help drawn when the pointer comes onto a button; the folder is already fitted.
std::vector<HelpLine> hoverHelp(int button, const std::string& folderLine);
std::vector<HelpLine> helpText();

}  // namespace cascata::riscotom
