#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/host/render.hpp"
#include "platform/host/window_geometry.hpp"

namespace cascata::host {

// The SDL window and what it draws: a picture magnified by a whole factor, centred on black.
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

  // Uploads the picture (640 wide, up to 480 high) and presents it.
  void show(const RgbImage& picture);
  // Presents the last picture again, for a window that was uncovered or resized.
  void redraw();
  // Where the last picture sits in the window as it is now.
  PicturePlacement placement() const;
  int pictureWidth() const { return pictureWidth_; }
  int pictureHeight() const { return pictureHeight_; }

  // The window's pixels as the renderer draws the last picture now; empty when they cannot be read.
  RgbImage readBack();

  SDL_Window* window() const { return window_; }

 private:
  WindowView() = default;
  void drawPicture();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int pictureWidth_ = kPictureWidth;
  int pictureHeight_ = kPictureHeight;
};

}  // namespace cascata::host
