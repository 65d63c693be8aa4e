/*
 * Shows a picture through an SDL renderer and one streaming texture of fixed size. A new picture
 * is uploaded to the texture, then drawn and presented; an uncovered window is redrawn from the
 * texture without another upload. The placement is worked out from the current output size at each
 * drawing, so a resize leaves nothing stale.
 */
#include "platform/host/window_view.hpp"

#include <cstddef>

namespace cascata::host {

namespace {

// Room left on the desktop for the window's title bar and frame.
constexpr int kDecorationAllowance = 40;

// Falls back to 1 when the desktop cannot be measured. A usable area of 1920 x 1040 gives min(1920
// / 640, 1000 / 480) = 2.
int startingScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return fittingScale(usable.w, usable.h - kDecorationAllowance, WindowView::kPictureWidth, WindowView::kPictureHeight);
}

}  // namespace

std::unique_ptr<WindowView> WindowView::open(const std::string& title, std::string& reason) {
  // The view owns each SDL object as soon as it is made, so an early return releases whatever part
  // was reached.
  std::unique_ptr<WindowView> view(new WindowView);
  int scale = startingScale();
  view->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth * scale,
                                   kPictureHeight * scale, SDL_WINDOW_RESIZABLE);
  if (view->window_) {
    SDL_SetWindowMinimumSize(view->window_, kPictureWidth, kPictureHeight);
    // Whole-number magnification with the nearest pixel keeps every screen pixel a sharp block.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL reads the scale hint when a texture is created, so it has to be set before the texture
    // is made.
    view->renderer_ = SDL_CreateRenderer(view->window_, -1, 0);
  }
  if (view->renderer_)
    view->texture_ = SDL_CreateTexture(view->renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                       kPictureWidth, kPictureHeight);
  if (!view->texture_) {
    reason = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  return view;
}

WindowView::~WindowView() {
  // The texture goes before the renderer, because destroying a renderer also frees its textures.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void WindowView::show(const RgbImage& picture) {
  pictureWidth_ = picture.width;
  pictureHeight_ = picture.height;
  // A picture lower than the texture leaves older rows beneath it; drawPicture copies only the
  // current size, so they stay unseen.
  SDL_Rect area{0, 0, picture.width, picture.height};
  SDL_UpdateTexture(texture_, &area, picture.rgb.data(), picture.width * 3);
  redraw();
}

void WindowView::redraw() {
  drawPicture();
  SDL_RenderPresent(renderer_);
}

PicturePlacement WindowView::placement() const {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  return placePicture(outputWidth, outputHeight, pictureWidth_, pictureHeight_);
}

void WindowView::drawPicture() {
  PicturePlacement where = placement();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clears the whole output, so the border holds no remains of an earlier placement.
  SDL_RenderClear(renderer_);
  SDL_Rect source{0, 0, pictureWidth_, pictureHeight_};
  SDL_Rect target{where.offsetX, where.offsetY, pictureWidth_ * where.scale, pictureHeight_ * where.scale};
  SDL_RenderCopy(renderer_, texture_, &source, &target);
}

RgbImage WindowView::readBack() {
  // The renderer's buffer is only defined between drawing and presenting, so draw again first.
  drawPicture();
  RgbImage image;
  SDL_GetRendererOutputSize(renderer_, &image.width, &image.height);
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3) == 0;
  SDL_RenderPresent(renderer_);
  return read ? image : RgbImage{};
}

}  // namespace cascata::host
