#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

namespace cascata::con {

// DOS key bytes: an extended key arrives as 0 followed by its scan code.
namespace keys {
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kSpace = 32;
// Scan codes that follow a 0.
constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPageUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPageDown = 81;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kDelete = 83;
}  // namespace keys

// The type-ahead buffer. The host pushes, the program takes; safe across threads.
class Keyboard {
 public:
  void push(std::uint8_t byte);
  void pushExtended(std::uint8_t scanCode);
  bool empty() const;
  // Takes the next byte; 0 when empty.
  std::uint8_t pop();
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<std::uint8_t> bytes_;
};

}  // namespace cascata::con
