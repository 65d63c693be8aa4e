/*
 * Turns the operator's text for the extended memory size into an optional number of KB.
 */
#include "platform/devices/xms_setting.hpp"

#include <charconv>

#include "platform/runtime/ignoring_case.hpp"

namespace cascata::dev {

bool parseXmsSetting(std::string_view text, XmsConfig& xmsKb) {
  if (rt::sameIgnoringCase(text, "none")) {
    xmsKb.reset();
    return true;
  }
  std::uint32_t sizeKb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), sizeKb);
  // The end test refuses trailing text such as "64K"; empty text fails as an error.
  if (error != std::errc{} || end != text.data() + text.size() || sizeKb > kLargestXmsKb) return false;
  xmsKb = sizeKb;
  return true;
}

}  // namespace cascata::dev
