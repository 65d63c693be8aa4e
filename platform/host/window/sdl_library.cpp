/*
 * Opens the platform's SDL2 library at run time and fills a table of function pointers from it by
 * name. The first call of loadSdl or sdl does the whole load, and its result is kept for the
 * process, so a failed load is not tried again. Callers go through loadSdl first, since sdl hands
 * out the table without telling whether it is complete.
 */
#include "platform/host/window/sdl_library.hpp"

#include <string>

#if defined(_WIN32)
#include <windows.h>
// windows.h names its own CreateWindow, which is also one of SDL's functions in the table.
#undef CreateWindow
#else
#include <dlfcn.h>
#endif

namespace cascata::host {

namespace {

#if defined(_WIN32)
constexpr const char* kLibraryName = "SDL2.dll";
void* openLibrary(std::string& reason) {
  HMODULE library = LoadLibraryA(kLibraryName);
  if (library == nullptr) reason = std::string("cannot load ") + kLibraryName;
  return reinterpret_cast<void*>(library);
}
void* findFunction(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
#if defined(__APPLE__)
constexpr const char* kLibraryName = "libSDL2-2.0.0.dylib";
#else
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";
#endif
void* openLibrary(std::string& reason) {
  // RTLD_NOW resolves the library's function references at once, so one that cannot be resolved
  // fails here with a reason and not in the middle of a run.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) reason = dlerror();
  return library;
}
void* findFunction(void* library, const char* name) { return dlsym(library, name); }
#endif

struct Loaded {
  SdlLibrary functions;
  bool complete = false;
  std::string reason;
};

// The library stays loaded to the end of the process: SDL's own threads may outlive any one
// backend.
Loaded load() {
  Loaded loaded;
  void* library = openLibrary(loaded.reason);
  if (library == nullptr) return loaded;
  std::string missing;
// A missing name does not end the search: all are gathered, so the reason can read "lacks
// SDL_Delay, SDL_GetTicks".
#define CASCATA_SDL_FIND(name)                                                                        \
  loaded.functions.name = reinterpret_cast<decltype(loaded.functions.name)>(findFunction(library, "SDL_" #name)); \
  if (loaded.functions.name == nullptr) missing += (missing.empty() ? "SDL_" : ", SDL_") + std::string(#name);
  CASCATA_SDL_FUNCTIONS(CASCATA_SDL_FIND)
#undef CASCATA_SDL_FIND
  loaded.complete = missing.empty();
  if (!loaded.complete) loaded.reason = std::string(kLibraryName) + " lacks " + missing;
  return loaded;
}

// The local static is initialised once, even when several threads arrive together.
const Loaded& loaded() {
  static const Loaded library = load();
  return library;
}

}  // namespace

const SdlLibrary* loadSdl(std::string& reason) {
  const Loaded& library = loaded();
  if (library.complete) return &library.functions;
  reason = library.reason;
  return nullptr;
}

// After a failed load the table holds null pointers.
const SdlLibrary& sdl() { return loaded().functions; }

}  // namespace cascata::host
