#pragma once
#include <functional>
#include <string>

#include "preview/palette.hpp"
#include "preview/picture.hpp"
#include "preview/waterfall.hpp"
#include "preview/waterfall_picture.hpp"

namespace cascata::preview {

// What a window run is told and may be watched with.
struct WindowRun {
  std::string title;
  double speed = 1;  // times real time
  // Called with each picture shown and how many rows it holds; a test returns false to close
  // the window there.
  std::function<bool(const Picture&, int arrivedRows)> shown;
};

// The waterfall in a window of its own, scrolling as the sound would arrive at a receiving
// station: each row comes in at the top when its time has come, older rows move down, the time
// scale moves with them. The window stays when the sound is over, for a look, until it is
// closed (Esc, q or the window's close button); Space pauses and goes on. False with one line
// when no window can be opened here.
bool showWaterfallWindow(const Waterfall& waterfall, const Palette& palette, const LevelScale& scale,
                         const WindowRun& run, std::string& error);

}  // namespace cascata::preview
