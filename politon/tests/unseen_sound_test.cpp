#include "politon/unseen_sound.hpp"

#include <gtest/gtest.h>

#include "platform/host/headless/headless_session.hpp"
#include "politon/politon_program.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::politon {
namespace {

class UnseenSoundTest : public test_support::InTempFolder {};

// Lines that differ in what the layout does with them: short ones take four rows more, an
// empty second line adds nothing, an accented letter is a character of the code page.
TEST_F(UnseenSoundTest, GivesTheBytesOfTheScreensForTheSameLines) {
  struct Case {
    char key;
    soundfile::SoundFileKind kind;
    TextLines lines;
    const char* typed[3];  // as the script types them, in UTF-8
  };
  const Case cases[] = {
      {'2', soundfile::SoundFileKind::Wav, {"CQ CQ", "de PX0AAA", "K"}, {"CQ CQ", "de PX0AAA", "K"}},
      {'3', soundfile::SoundFileKind::Mmv, {"AB", "", "73 \x87" "a"}, {"AB", "", "73 \xc3\xa7" "a"}},
  };
  for (const Case& c : cases) {
    std::string script = std::string("key ") + c.key + "\ntype SCREENS\nkey Enter\n";
    for (const char* line : c.typed) script += (*line ? std::string("type ") + line + "\n" : "") + "key Enter\n";
    host::HeadlessSession session(script, "politon");
    ASSERT_EQ(session.run(runPoliton), 0);
    const std::string extension = c.kind == soundfile::SoundFileKind::Wav ? ".wav" : ".mmv";

    rt::Runtime runtime("politon", std::make_unique<rt::VirtualClock>());
    EXPECT_EQ(runtime.run([&] { writeTextSound(runtime, c.lines, c.kind, "unseen"); }), 0);
    const std::string screens = readFile("SCREENS" + extension);
    ASSERT_GT(screens.size(), 44u);
    EXPECT_EQ(readFile("unseen" + extension), screens) << c.lines[0];
  }
}

}  // namespace
}  // namespace cascata::politon
