#pragma once
#include <SDL.h>

#include <string>

namespace cascata::host {

#define CASCATA_SDL_FUNCTIONS(X)                                                                             \
  X(UpperBlitScaled) X(CloseAudioDevice) X(ConvertPixels) X(CreateRGBSurfaceWithFormat) X(CreateWindow)      \
  X(Delay) X(DestroyWindow) X(FillRect) X(FlushEvents) X(FreeSurface) X(GetCurrentAudioDriver) X(GetCurrentVideoDriver)     \
  X(GetAudioDeviceName) X(GetDisplayUsableBounds) X(GetError) X(GetNumAudioDevices) X(GetHint) X(GetTicks) X(GetWindowBordersSize) X(GetWindowSizeInPixels) X(GetWindowSurface)  \
  X(InitSubSystem) X(MapRGB) X(OpenAudioDevice) X(PauseAudioDevice) X(PollEvent) X(QuitSubSystem) X(SetHint) \
  X(SetWindowPosition) X(SetWindowSize) X(SetWindowTitle) X(ShowCursor) X(ShowWindow) X(ShowSimpleMessageBox) X(SoftStretchLinear) X(StartTextInput) X(UpdateWindowSurface)        \
  X(UpdateWindowSurfaceRects) X(WaitEventTimeout)

// The SDL2 functions the window and the sound device use (SDL_BlitScaled under the name its
// macro stands for), looked up when one of them is first chosen rather than bound when the
// program starts: a headless run, or one that writes its sound to a file, never maps SDL2
// nor the window-system and sound-server libraries it brings, which cost more to load than
// such a run takes to draw its first screen.
struct SdlLibrary {
#define CASCATA_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  CASCATA_SDL_FUNCTIONS(CASCATA_SDL_POINTER)
#undef CASCATA_SDL_POINTER
};

// Loads the library the first time; nullptr and the reason where it is missing or lacks a
// function.
const SdlLibrary* loadSdl(std::string& reason);
// The library that loadSdl has loaded.
const SdlLibrary& sdl();

}  // namespace cascata::host
