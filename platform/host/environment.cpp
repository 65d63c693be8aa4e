/*
 * Reads the process's environment, by value or as a list of names, and splits the comma lists that
 * settings are written in.
 */
#include "platform/host/environment.hpp"

#include <algorithm>
#include <cstdlib>

#ifndef _WIN32
#include <unistd.h>  // environ
#endif

namespace cascata::host {

Environment processEnvironment() {
  return [](const char* name) {
    // getenv gives null for an unset variable, which a std::string must not be built from; unset
    // and empty therefore look the same to callers.
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
}

std::vector<std::string> processVariableNames() {
  std::vector<std::string> names;
#ifdef _WIN32
  char** const variables = _environ;
#else
  char** const variables = environ;
#endif
  for (char** entry = variables; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    names.emplace_back(text.substr(0, text.find('=')));
  }
  return names;
}

std::vector<std::string> splitList(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    // Both clamps serve the last name, which has no comma after it: the name runs to the end and
    // the prefix removed never exceeds the list. " a , ,b" gives "a" and "b".
    const std::size_t comma = std::min(list.find(','), list.size());
    std::string_view name = list.substr(0, comma);
    list.remove_prefix(std::min(comma + 1, list.size()));
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos) continue;
    name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
    names.emplace_back(name);
  }
  return names;
}

}  // namespace cascata::host
