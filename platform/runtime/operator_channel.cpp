#include "platform/runtime/operator_channel.hpp"

#include <cstdio>
#include <string>

namespace cascata::rt {

// Through stdio rather than a stream: a start-up that has nothing to say sets up no stream and
// no locale. One write for the whole line, so that lines from two threads never interleave.
void tellOperator(std::string_view line) {
  std::string whole(line);
  whole += '\n';
  std::fwrite(whole.data(), 1, whole.size(), stderr);
  std::fflush(stderr);
}

}  // namespace cascata::rt
