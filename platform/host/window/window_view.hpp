#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/host/window/render.hpp"
#include "platform/host/window/window_geometry.hpp"

namespace cascata::host {

// The SDL window and what it draws: the picture magnified by a whole factor (sharp blocks) or,
// in a window too small for it, shrunk smoothly; centred on black. It draws into the window's
// own surface and sends the display only the part of the picture that changed, so that a
// blinking cursor costs a cursor's worth of pixels, not a screen's.
class WindowView {
 public:
  static constexpr int kPictureWidth = 640;
  static constexpr int kPictureHeight = 480;

  // A window sized for a 640 x 480 picture at the largest whole scale the desktop holds;
  // nullptr with SDL's reason when it cannot be had. The video subsystem must be started.
  static std::unique_ptr<WindowView> open(const std::string& title, std::string& reason);
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;
  ~WindowView();

  // Shows the picture (640 wide, up to 480 high), sending what differs from the last one, or
  // the whole window when it was uncovered or resized.
  void show(const RgbImage& picture, bool wholeWindow = false);
  // Where the picture sits in the window as it is now.
  PicturePlacement placement() const;
  int pictureWidth() const { return shown_.width; }
  int pictureHeight() const { return shown_.height; }

  // The window's pixels as drawn (the whole picture again if the window was resized since it
  // was last drawn); empty when they cannot be read.
  RgbImage readBack();

  SDL_Window* window() const { return window_; }

 private:
  WindowView() = default;
  // Copies the rows and columns of the picture that differ from what was shown into the
  // picture surface; false when nothing differs.
  bool takeChanges(const RgbImage& picture, SDL_Rect& changed);
  bool resizedSinceDrawn() const;
  void drawWhole();
  void drawPart(const SDL_Rect& part);

  SDL_Window* window_ = nullptr;
  SDL_Surface* picture_ = nullptr;  // in the window surface's pixel format
  RgbImage shown_{kPictureWidth, kPictureHeight, {}};
  // The window size the whole picture was last drawn for; a window resized since is blank.
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
};

}  // namespace cascata::host
