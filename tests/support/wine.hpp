#pragma once
#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#endif

namespace cascata::test_support {

// Whether this Windows program runs under Wine, which answers to a name Windows lacks.
inline bool underWine() {
#ifdef _WIN32
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

// Whether it runs under Wine with no X display: there no window can open, which on Windows
// itself always can.
inline bool underWineWithoutDisplay() {
#ifdef _WIN32
  return underWine() && std::getenv("DISPLAY") == nullptr;
#else
  return false;
#endif
}

}  // namespace cascata::test_support
