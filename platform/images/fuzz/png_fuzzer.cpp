// Any bytes as a PNG file: refused with a reason or decoded to a whole picture, never a crash,
// a read outside the bytes or an allocation beyond the limits.
#include <cstddef>
#include <cstdint>

#include "platform/images/png_decoder.hpp"
#include "platform/images/fuzz/check_picture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cascata::img;
  fuzz::checkDecoded(decodePng({data, size}, fuzz::kLimits));
  return 0;
}
