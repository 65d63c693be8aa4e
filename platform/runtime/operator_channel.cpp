#include "platform/runtime/operator_channel.hpp"

#include <iostream>

namespace cascata::rt {

void tellOperator(std::string_view line) { std::cerr << line << std::endl; }

}  // namespace cascata::rt
