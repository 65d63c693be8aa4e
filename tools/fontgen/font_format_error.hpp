#pragma once
#include <stdexcept>

namespace cascata::fontgen {

// A font file that does not follow its format; the message says where.
class FontFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace cascata::fontgen
