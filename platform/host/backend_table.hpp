#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/host/environment.hpp"
#include "platform/host/station_variables.hpp"
#include "platform/runtime/ignoring_case.hpp"

namespace cascata::host {

// Every kind of host backend (display, audio, serial) is chosen from one ordered table of
// entries that have at least a `name`, a `description` and a factory; the operator's variable
// is a comma list of names tried in order. These read such a table.

// The entry of that name, in any case, or nullptr.
template <typename Entry>
const Entry* findBackend(std::span<const Entry> table, std::string_view name) {
  for (const Entry& entry : table)
    if (rt::sameIgnoringCase(entry.name, name)) return &entry;
  return nullptr;
}

// The table's names as messages list them: "window, headless".
template <typename Entry>
std::string knownBackends(std::span<const Entry> table) {
  std::string names;
  for (const Entry& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
  return names;
}

// The operator's line about a name the table does not have.
template <typename Entry>
std::string unknownBackendLine(std::span<const Entry> table, const char* variable, const char* kind,
                               std::string_view name) {
  return std::string(variable) + ": unknown " + kind + " " + quotedValue(name) + " (known: " +
         knownBackends(table) + ")";
}

// The entries a comma list names, in its order, or the operator's line about the first name
// the table does not have, or about a list that names nothing.
template <typename Entry>
std::variant<std::vector<const Entry*>, std::string> backendsOfList(std::span<const Entry> table, const char* variable,
                                                                    const char* kind, std::string_view list) {
  std::vector<const Entry*> entries;
  for (const std::string& name : splitList(list)) {
    const Entry* entry = findBackend(table, name);
    if (entry == nullptr) return unknownBackendLine(table, variable, kind, name);
    entries.push_back(entry);
  }
  if (entries.empty())
    return std::string(variable) + ": " + quotedValue(list) + " names no " + kind + " (known: " +
           knownBackends(table) + ")";
  return entries;
}

}  // namespace cascata::host
