/*
 * Opens an SDL window and plays the waterfall into it until the operator or the run's callback
 * ends it. ArrivalClock turns SDL's ticks into a count of arrived rows, drawWaterfall paints that
 * state into a picture, and present copies it to the window. VideoSession must start first, since
 * it loads the library behind the other sdl() calls, and it cleans up on every return.
 */
#include "preview/waterfall_window.hpp"

#include <algorithm>

#include "preview/arrival_clock.hpp"
#include "platform/host/window/sdl_library.hpp"

namespace cascata::preview {

namespace {

using host::sdl;

// Room around the window for the desktop's own bars and the window's frame.
constexpr int kDesktopMargin = 80;
constexpr int kMinPlotRows = 120;

class VideoSession {
 public:
  bool start(std::string& error) {
    std::string reason;
    if (host::loadSdl(reason) == nullptr) {
      error = "no window can be opened here (" + reason + ")";
      return false;
    }
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no window can be opened here (") + sdl().GetError() + ")";
      return false;
    }
    // Set only once SDL is up, so after a failed start the destructor makes no SDL call.
    started_ = true;
    return true;
  }
  ~VideoSession() {
    if (window_) sdl().DestroyWindow(window_);
    if (started_) sdl().QuitSubSystem(SDL_INIT_VIDEO);
  }
  SDL_Window*& window() { return window_; }

 private:
  bool started_ = false;
  SDL_Window* window_ = nullptr;
};

// As many rows as the desktop has room for, the whole sound where it fits.
int plotRowsFor(const Waterfall& waterfall) {
  SDL_Rect usable{0, 0, 1280, 800};
  sdl().GetDisplayUsableBounds(0, &usable);
  const PictureLayout bare = layoutFor(waterfall.view.columns, 0);
  // A sound of 40 rows still gets a plot of 120. The inner max keeps the upper bound from falling
  // below the lower one, which clamp requires.
  return std::clamp(usable.h - kDesktopMargin - bare.height, kMinPlotRows, std::max(kMinPlotRows, waterfall.rows));
}

void present(SDL_Window* window, const Picture& picture) {
  // Fetched for each frame, because SDL invalidates the surface when the window is resized.
  SDL_Surface* surface = sdl().GetWindowSurface(window);
  if (surface == nullptr) return;
  const int width = std::min(surface->w, picture.width), height = std::min(surface->h, picture.height);
  sdl().ConvertPixels(width, height, SDL_PIXELFORMAT_RGB24, picture.rgb.data(), picture.width * 3,
                      surface->format->format, surface->pixels, surface->pitch);
  sdl().UpdateWindowSurface(window);
}

bool closes(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return true;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
  return event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_q);
}

}  // namespace

bool showWaterfallWindow(const Waterfall& waterfall, const Palette& palette, const LevelScale& scale,
                         const WindowRun& run, std::string& error) {
  VideoSession video;
  if (!video.start(error)) return false;
  const PictureLayout layout = layoutFor(waterfall.view.columns, plotRowsFor(waterfall));
  SDL_Window*& window = video.window();
  window = sdl().CreateWindow(run.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout.width,
                              layout.height, 0);
  if (window == nullptr) {
    error = std::string("cannot open the window: ") + sdl().GetError();
    return false;
  }
  // The clock starts after the window is open, so the time spent opening it brings in no rows.
  ArrivalClock clock(waterfall.view.rowsPerSecond, run.speed, waterfall.rows, sdl().GetTicks());
  Picture picture;
  int shownRows = -1;
  bool redraw = true;
  for (;;) {
    const std::uint64_t now = sdl().GetTicks();
    const int arrived = clock.rowsAt(now);
    if (arrived != shownRows || redraw) {
      drawWaterfall(waterfall, palette, scale, arrived, layout, picture);
      present(window, picture);
      shownRows = arrived;
      redraw = false;
      if (run.shown && !run.shown(picture, arrived)) return true;
    }
    // Waiting for the next row or the operator, whichever comes first; once the sound is all
    // in, only the operator.
    const std::uint64_t wait = clock.msUntilNextRow(now);
    SDL_Event event;
    // A wait of 0 means paused or complete, and becomes 250 ms so the loop does not spin; 40 stays
    // 40, and 900 is cut to 250.
    if (sdl().WaitEventTimeout(&event, wait == 0 ? 250 : static_cast<int>(std::min<std::uint64_t>(wait, 250))) == 0)
      continue;
    // Empties the queue before drawing again, so a burst of window events costs one redraw.
    do {
      if (closes(event)) return true;
      if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_SPACE) clock.togglePause(sdl().GetTicks());
      // Uncovered or resized: the window's surface holds nothing of ours any more.
      if (event.type == SDL_WINDOWEVENT) redraw = true;
    } while (sdl().PollEvent(&event));
  }
}

}  // namespace cascata::preview
