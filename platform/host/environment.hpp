#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::host {

// Where the settings of a run come from: a variable's value, empty when it is unset. The
// launcher reads the process's own once; a test hands in its own values.
using Environment = std::function<std::string(const char* name)>;

Environment processEnvironment();
// The names of every variable of the process's environment.
std::vector<std::string> processVariableNames();

// The names of a comma list as the operator typed them, blanks around each dropped and empty
// ones skipped.
std::vector<std::string> splitList(std::string_view list);

}  // namespace cascata::host
