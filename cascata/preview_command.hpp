#pragma once

namespace cascata::station {

// `cascata preview FILE -o PICTURE.png`, or without -o the waterfall scrolling in a window.
int runPreviewCommand(int argc, const char* const* argv);

}  // namespace cascata::station
