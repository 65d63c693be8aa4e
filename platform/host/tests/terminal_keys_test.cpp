/*
 * Checks TerminalKeys, which turns the bytes a terminal sends into the bytes a DOS program reads.
 * feed returns the keys that are complete and holds back an unfinished escape sequence;
 * escDeadlineUs tells until when, or -1 if nothing is held, and expire settles what is still held
 * by then. The tests pass the times in themselves, so no clock is involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/terminal/terminal_keys.hpp"

namespace cascata::host {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TerminalKeys, WhatTerminalsSendBecomesDosKeys) {
  struct Case {
    std::string sent;
    Bytes keys;
  };
  // Modifiers are ignored, so 1;5A is plain Up. Unknown sequences and characters outside ASCII
  // give nothing. Some literals are split because a hex escape would take a following a or b as
  // another digit.
  const std::vector<Case> cases = {
      {"rD 9~", {'r', 'D', ' ', '9', '~'}},
      {"\r\n\t", {13, 13, 9}},
      {"\x7F\x08", {8, 8}},
      {"\x03\x01", {3, 1}},
      {"\x1B[A\x1B[B\x1B[C\x1B[D", {0, 72, 0, 80, 0, 77, 0, 75}},
      {"\x1BOA\x1BOD\x1BOH\x1BOF\x1BOM", {0, 72, 0, 75, 0, 71, 0, 79, 13}},
      {"\x1B[H\x1B[F\x1B[1~\x1B[4~\x1B[7~\x1B[8~", {0, 71, 0, 79, 0, 71, 0, 79, 0, 71, 0, 79}},
      {"\x1B[2~\x1B[3~\x1B[5~\x1B[6~", {0, 82, 0, 83, 0, 73, 0, 81}},
      {"\x1BOP\x1BOS\x1B[15~\x1B[17~\x1B[21~\x1B[24~", {0, 59, 0, 62, 0, 63, 0, 64, 0, 68, 0, 134}},
      {"\x1B[11~\x1B[[A\x1B[[E", {0, 59, 0, 59, 0, 63}},
      {"\x1B[1;5A\x1B[3;2~\x1B[1;2P", {0, 72, 0, 83, 0, 59}},
      {"\x1Br\x1B[99~\x1B[200~x\x1B[Z", {'x', 0, 15}},
      {std::string("\xC3\xA7" "a\xE2\x82\xAC" "b") + '\0', {'a', 'b'}},
  };
  for (const Case& c : cases) {
    TerminalKeys keys;
    EXPECT_EQ(keys.feed(c.sent, 0), c.keys) << testing::PrintToString(c.sent);
    EXPECT_EQ(keys.escDeadlineUs(), -1);
  }
}

TEST(TerminalKeys, ALoneEscIsTheEscKeyOnceNothingFollowsInTime) {
  TerminalKeys keys;
  EXPECT_EQ(keys.feed("\x1B", 1000), Bytes{});
  EXPECT_EQ(keys.escDeadlineUs(), 1000 + TerminalKeys::kLoneEscUs);
  // One microsecond early gives nothing; the deadline itself counts as reached.
  EXPECT_EQ(keys.expire(1000 + TerminalKeys::kLoneEscUs - 1), Bytes{});
  EXPECT_EQ(keys.expire(1000 + TerminalKeys::kLoneEscUs), Bytes{27});
  EXPECT_EQ(keys.escDeadlineUs(), -1);

  // Two quick presses are two keys, and a sequence split across reads is one key.
  EXPECT_EQ(keys.feed("\x1B\x1B", 0), Bytes{27});
  // The second Esc is still held, so these bytes complete it to Ins.
  EXPECT_EQ(keys.feed("[", 10), Bytes{});
  EXPECT_EQ(keys.feed("2", 20), Bytes{});
  EXPECT_EQ(keys.feed("~", 30), (Bytes{0, 82}));
  // A sequence cut short is dropped when its time is up, and the next key is read as usual.
  EXPECT_EQ(keys.feed("\x1B[1;", 100), Bytes{});
  EXPECT_EQ(keys.expire(100 + TerminalKeys::kLoneEscUs), Bytes{});
  EXPECT_EQ(keys.feed("d", 200'000), Bytes{'d'});
}

TEST(TerminalKeys, AnEndlessSequenceIsDroppedInsteadOfHeld) {
  TerminalKeys keys;
  EXPECT_EQ(keys.feed("\x1B[" + std::string(100, '1'), 0), Bytes{});
  EXPECT_EQ(keys.escDeadlineUs(), -1);
  // Nothing is held any more, so R is a plain key.
  EXPECT_EQ(keys.feed("R", 0), Bytes{'R'});
}

}  // namespace
}  // namespace cascata::host
