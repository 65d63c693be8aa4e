/*
 * Shows RGB pictures in a resizable SDL window, redrawing as little as it can. Each picture is
 * compared with the last one, the changed rectangle is converted into an unscaled surface in the
 * window's pixel format, and from there it is scaled onto the window's surface. The copy of the
 * last picture, the unscaled surface and the window size last drawn must stay in step, since they
 * decide whether a partial redraw is enough.
 */
#include "platform/host/window/window_view.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/host/window/sdl_library.hpp"

namespace cascata::host {

namespace {

// Sizes the window, still hidden, at the largest whole scale at which it fits the desktop with
// the frame the window system gives it (Windows and Wine tell it for a window not yet shown; a
// window 1280 wide on a 1280-pixel desktop would be squeezed into a scale-1 picture).
void fitToDesktop(SDL_Window* window) {
  SDL_Rect usable;
  // Without the desktop's bounds the window keeps the size it was created with.
  if (sdl().GetDisplayUsableBounds(0, &usable) != 0) return;
  WindowFrame frame;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (sdl().GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) frame = {left + right, top + bottom};
  // A 640 x 480 picture on a usable 1920 x 1080 with a frame 40 high gets min(1920 / 640, 1040 /
  // 480) = 2.
  const int scale = firstWindowScale(usable.w, usable.h, frame, WindowView::kPictureWidth, WindowView::kPictureHeight);
  sdl().SetWindowSize(window, WindowView::kPictureWidth * scale, WindowView::kPictureHeight * scale);
  sdl().SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

}  // namespace

std::unique_ptr<WindowView> WindowView::open(const std::string& title, std::string& reason) {
  std::unique_ptr<WindowView> view(new WindowView);
  // The window's own pixels go straight to the display; a GL texture behind them would cost a
  // whole frame on every change (and a core on a display without a graphics card).
  sdl().SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  view->window_ = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth,
                                   kPictureHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (view->window_) {
    fitToDesktop(view->window_);
    sdl().ShowWindow(view->window_);
  }
  // The picture surface copies the window surface's pixel format, which the linear stretch needs
  // to be the same on both sides.
  SDL_Surface* surface = view->window_ ? sdl().GetWindowSurface(view->window_) : nullptr;
  if (surface)
    view->picture_ = sdl().CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32, surface->format->format);
  // One check covers all three steps, as no window means no surface and no surface means no
  // picture. SDL's error text is copied before the view's destructor makes further SDL calls.
  if (!view->picture_) {
    reason = std::string("cannot open the window: ") + sdl().GetError();
    return nullptr;
  }
  return view;
}

// The window's own surface belongs to SDL and goes with the window, so only the picture is freed
// separately.
WindowView::~WindowView() {
  if (picture_) sdl().FreeSurface(picture_);
  if (window_) sdl().DestroyWindow(window_);
}

// Finds the smallest rectangle holding all differing pixels, converts just that part into picture_
// and keeps the new picture for the next comparison. It returns false, leaving changed unset, when
// nothing differs.
bool WindowView::takeChanges(const RgbImage& picture, SDL_Rect& changed) {
  const int rowBytes = picture.width * 3;
  // Equal height and equal byte count imply equal width, so the rows can be compared in place.
  // Otherwise every row counts as changed over its full width.
  const bool sameShape = shown_.height == picture.height && shown_.rgb.size() == picture.rgb.size();
  int top = picture.height, bottom = -1, left = picture.width, right = -1;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* now = &picture.rgb[static_cast<std::size_t>(y) * rowBytes];
    const std::uint8_t* before = sameShape ? &shown_.rgb[static_cast<std::size_t>(y) * rowBytes] : nullptr;
    if (before && std::memcmp(now, before, rowBytes) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int first = 0, last = picture.width - 1;
    // The row is known to differ, so both scans stop at a differing pixel before they leave it.
    if (before) {
      while (std::memcmp(now + first * 3, before + first * 3, 3) == 0) ++first;
      while (std::memcmp(now + last * 3, before + last * 3, 3) == 0) --last;
    }
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (bottom < 0) return false;
  // Both edges are inclusive: columns 5 to 8 and rows 10 to 12 give {5, 10, 4, 3}.
  changed = {left, top, right - left + 1, bottom - top + 1};
  const std::uint8_t* source = &picture.rgb[static_cast<std::size_t>(top) * rowBytes + left * 3];
  auto* target = static_cast<std::uint8_t*>(picture_->pixels) + static_cast<std::size_t>(top) * picture_->pitch +
                 left * picture_->format->BytesPerPixel;
  sdl().ConvertPixels(changed.w, changed.h, SDL_PIXELFORMAT_RGB24, source, rowBytes, picture_->format->format, target,
                    picture_->pitch);
  shown_ = picture;
  return true;
}

void WindowView::show(const RgbImage& picture, bool wholeWindow) {
  // Must be worked out before takeChanges, which overwrites shown_.
  const bool newShape = picture.height != shown_.height || shown_.rgb.empty();
  SDL_Rect changed;
  if (!takeChanges(picture, changed) && !wholeWindow) return;
  // A partial redraw relies on the rest of the window still being right and on a whole scale to
  // multiply by; a shrunk picture has scale 0.
  if (wholeWindow || newShape || resizedSinceDrawn() || placement().scale == 0)
    drawWhole();
  else
    drawPart(changed);
}

PicturePlacement WindowView::placement() const {
  int outputWidth = 0, outputHeight = 0;
  sdl().GetWindowSizeInPixels(window_, &outputWidth, &outputHeight);
  return placePicture(outputWidth, outputHeight, shown_.width, shown_.height);
}

// SDL makes a new window surface after a resize, and drawing only a part on it would leave the
// rest without the picture.
bool WindowView::resizedSinceDrawn() const {
  int width = 0, height = 0;
  sdl().GetWindowSizeInPixels(window_, &width, &height);
  return width != drawnWidth_ || height != drawnHeight_;
}

void WindowView::drawWhole() {
  SDL_Surface* surface = sdl().GetWindowSurface(window_);
  if (!surface) return;
  drawnWidth_ = surface->w;
  drawnHeight_ = surface->h;
  // Clears the borders too, where an earlier placement may have left pixels.
  sdl().FillRect(surface, nullptr, sdl().MapRGB(surface->format, 0, 0, 0));
  const PicturePlacement where = placePicture(surface->w, surface->h, shown_.width, shown_.height);
  // picture_ keeps its size while pictures of 400 and 480 rows take turns, so only the rows of the
  // current one are drawn.
  SDL_Rect source{0, 0, shown_.width, shown_.height};
  SDL_Rect target{where.offsetX, where.offsetY, where.width, where.height};
  // Shrunk, every window pixel blends the screen pixels it covers, so thin lines stay visible.
  if (where.scale == 0 && sdl().SoftStretchLinear(picture_, &source, surface, &target) == 0) {
    sdl().UpdateWindowSurface(window_);
    return;
  }
  // Serves whole scales, and shrinking as well when the linear stretch fails.
  sdl().UpperBlitScaled(picture_, &source, surface, &target);
  sdl().UpdateWindowSurface(window_);
}

void WindowView::drawPart(const SDL_Rect& part) {
  SDL_Surface* surface = sdl().GetWindowSurface(window_);
  if (!surface) return;
  const PicturePlacement where = placePicture(surface->w, surface->h, shown_.width, shown_.height);
  SDL_Rect source = part;
  // At scale 2 and offset {20, 30}, the part {5, 10, 4, 3} lands on {30, 50, 8, 6}.
  SDL_Rect target{where.offsetX + part.x * where.scale, where.offsetY + part.y * where.scale, part.w * where.scale,
                  part.h * where.scale};
  sdl().UpperBlitScaled(picture_, &source, surface, &target);
  sdl().UpdateWindowSurfaceRects(window_, &target, 1);
}

// Returns the window's pixels, black borders included, at the window's size; the image is empty
// when they cannot be read.
RgbImage WindowView::readBack() {
  if (resizedSinceDrawn()) drawWhole();
  SDL_Surface* surface = sdl().GetWindowSurface(window_);
  RgbImage image;
  if (!surface) return image;
  image.width = surface->w;
  image.height = surface->h;
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  bool read = sdl().ConvertPixels(image.width, image.height, surface->format->format, surface->pixels, surface->pitch,
                                SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) == 0;
  return read ? image : RgbImage{};
}

}  // namespace cascata::host
