/*
 * Checks how a settings text is read into StationSettings and how the edit then uses them, mostly
 * by comparing whole texts with the fixture pair. Inputs are derived from the realistic fixture by
 * small replacements, so a failure points at the passage changed. settingsOf and editedText serve
 * inputs expected to succeed, problemOf those expected to be refused at either stage. Reading
 * comes before editing throughout, because the edit takes both the bytes and the settings read
 * from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>

#include "assina/settings_edit.hpp"
#include "assina/station_settings.hpp"
#include "assina/tests/settings_fixture.hpp"

namespace cascata::assina {
namespace {

using testing::bytesOf;
using testing::kRealisticEdited;
using testing::kRealisticSettings;
using testing::replacedOnce;
using testing::textOf;
using Kind = SettingsProblem::Kind;

// A refusal is first recorded with its kind and key, since the std::get below would then throw
// std::bad_variant_access and say nothing about the cause.
StationSettings settingsOf(const std::string& text) {
  auto reading = readStationSettings(bytesOf(text));
  if (auto* problem = std::get_if<SettingsProblem>(&reading))
    ADD_FAILURE() << "refused: kind " << static_cast<int>(problem->kind) << " " << problem->what;
  return std::get<StationSettings>(reading);
}

// The text is turned into bytes twice, once to read and once to edit. Both must come from the same
// text, because the settings hold a position in it.
std::string editedText(const std::string& text) {
  auto edited = editedSettings(bytesOf(text), settingsOf(text));
  if (auto* problem = std::get_if<SettingsProblem>(&edited))
    ADD_FAILURE() << "edit refused: kind " << static_cast<int>(problem->kind) << " " << problem->what;
  return textOf(std::get<std::vector<std::uint8_t>>(edited));
}

// The problem of a file that is refused, by reading or by editing.
SettingsProblem problemOf(const std::string& text) {
  auto bytes = bytesOf(text);
  auto reading = readStationSettings(bytes);
  // A refusal by the reader ends here, as there are no settings to hand to the edit.
  if (auto* problem = std::get_if<SettingsProblem>(&reading)) return *problem;
  auto edited = editedSettings(bytes, std::get<StationSettings>(reading));
  if (auto* problem = std::get_if<SettingsProblem>(&edited)) return *problem;
  // Accepted input fails the test but still returns a default problem, so the caller's own
  // comparisons run and a table of cases goes on to its next entry.
  ADD_FAILURE() << "accepted";
  return {};
}

// Each value has a decoy before it: "TXGa=" before the level, and "Calls=" and the earlier
// section's "Call=WRONG" before the call sign.
TEST(StationSettings, FindsTheValuesPastKeysThatOnlyPartlyMatch) {
  StationSettings settings = settingsOf(kRealisticSettings);
  EXPECT_EQ(settings.outputLevel, 16384);
  EXPECT_EQ(levelOnScale(settings.outputLevel), 8);
  EXPECT_EQ(settings.callSign, "PY2XYZ");
  EXPECT_EQ(settings.mmsstvFolder, "C:\\MMSSTV\\");
  // The position is that of the first byte after the header's line end, so the text there begins
  // with the section's first key.
  EXPECT_EQ(kRealisticSettings.substr(settings.definePosition, 7), "TXGa=1\r");
}

// One step of the scale is 2048 units of level: 16384 / 2048 = 8. The scale does not clamp, so
// 65535 / 2048 = 31.9995 gives 32, twice the nominal top.
TEST(StationSettings, LevelOnTheZeroToSixteenScaleRoundsTiesToEven) {
  EXPECT_EQ(levelOnScale(200), 0);
  EXPECT_EQ(levelOnScale(1024), 0);  // 0.5
  EXPECT_EQ(levelOnScale(1025), 1);
  EXPECT_EQ(levelOnScale(3072), 2);  // 1.5
  EXPECT_EQ(levelOnScale(32768), 16);
  EXPECT_EQ(levelOnScale(65535), 32);
}

// The accepted levels run from 200 to 65535. A number above that range counts as unreadable, not
// as too high, and spaces around the digits are allowed.
TEST(StationSettings, LevelAndCallSignChecks) {
  struct Case {
    std::string level, call;
    bool accepted;
    Kind kind;
  };
  const Case cases[] = {
      {"200", "PY2XYZ", true, {}},
      {"65535", "PY2XYZ", true, {}},
      {" 300 ", "PY2XYZ", true, {}},
      {"199", "PY2XYZ", false, Kind::LevelTooLow},
      {"0", "PY2XYZ", false, Kind::LevelTooLow},
      {"65536", "PY2XYZ", false, Kind::LevelUnreadable},
      {"-5", "PY2XYZ", false, Kind::LevelUnreadable},
      {"16k", "PY2XYZ", false, Kind::LevelUnreadable},
      {"", "PY2XYZ", false, Kind::LevelUnreadable},
      {"300", "", false, Kind::EmptyCallSign},
      {"300", std::string(256, 'A'), false, Kind::ValueTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level \"" + c.level + "\", call \"" + c.call + "\"");
    std::string text = replacedOnce(kRealisticSettings, "TXGAIN=16384", "TXGAIN=" + c.level);
    // The second replacement works on the result of the first, so each case sets both the level
    // and the call sign.
    text = replacedOnce(text, "Call=PY2XYZ", "Call=" + c.call);
    auto reading = readStationSettings(bytesOf(text));
    // This stops the test on a wrong outcome, because the std::get below would throw if the
    // reading held settings instead of a problem.
    ASSERT_EQ(std::holds_alternative<StationSettings>(reading), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(std::get<SettingsProblem>(reading).kind, c.kind);
    }
  }
  // The level's text counts only by its first 32 characters.
  std::string longLevel = replacedOnce(kRealisticSettings, "TXGAIN=16384", "TXGAIN=" + std::string(29, '0') + "3000");
  // The value is 29 zeros and "3000", 33 characters in all. Cut to 32 it loses the last zero and
  // reads 300; uncut it would read 3000.
  EXPECT_EQ(settingsOf(longLevel).outputLevel, 300);
  // A call sign of exactly 255 characters is taken whole.
  std::string longCall = replacedOnce(kRealisticSettings, "Call=PY2XYZ", "Call=" + std::string(255, 'A'));
  EXPECT_EQ(settingsOf(longCall).callSign.size(), 255u);
}

// Comparing the whole text also catches a change to the earlier section's TType, to the near-miss
// keys, or to the bytes above 7Fh in the name.
TEST(SettingsEdit, SetsTheOptionsAndEntersTheIdSoundLeavingEveryOtherByte) {
  std::string edited = editedText(kRealisticSettings);
  EXPECT_EQ(edited, kRealisticEdited);
  EXPECT_EQ(edited.size(), kRealisticSettings.size() + 8);  // "C:\Old\id.mmv" grew to "C:\MMSSTV\assinat.mmv"
}

// The replaced value may be shorter than, as long as or longer than the new one, so the bytes
// after it must move either way. The 300-byte value also shows that the 255-character limit of the
// call sign does not apply here.
TEST(SettingsEdit, OldIdValuesOfEveryLength) {
  const std::string newValue = "C:\\MMSSTV\\assinat.mmv";
  const std::string oldValues[] = {
      "", "a.mmv", "D:\\Programs\\MMSSTV\\x.mmv", "D:\\MMSSTV\\mmsstv.mmv", newValue, std::string(300, 'L')};
  for (const std::string& oldValue : oldValues) {
    SCOPED_TRACE("old value of " + std::to_string(oldValue.size()) + " bytes");
    std::string before = replacedOnce(kRealisticSettings, "MVID=C:\\Old\\id.mmv", "MVID=" + oldValue);
    std::string edited = editedText(before);
    EXPECT_EQ(edited, kRealisticEdited);
    // The new value is 21 bytes, so an old one of 300 makes the file 279 bytes shorter.
    EXPECT_EQ(edited.size(), before.size() + newValue.size() - oldValue.size());
  }
}

// The fixture's lines with the line end chosen for each (by its index), in place of CR LF.
std::string withLineEnds(const std::string& crLfText, const std::function<std::string(int)>& lineEnd) {
  // Only text before a CR LF is copied, so anything after the last one would be dropped. The
  // fixtures end in CR LF and lose nothing.
  std::string text;
  int line = 0;
  for (std::size_t at = 0, next; (next = crLfText.find("\r\n", at)) != std::string::npos; at = next + 2)
    text += crLfText.substr(at, next - at) + lineEnd(line++);
  return text;
}

// Edited with sed or a Linux editor, a file has LF line ends, or a mix: each line keeps its
// own, and no value runs on into the next line.
TEST(SettingsEdit, LinesEndingInLfOrCrLfAreReadAndKeptAsTheyEnd) {
  // Gives the zero-based index of the line on which the match begins, by counting the line feeds
  // before it.
  auto lineOf = [](const std::string& key) {
    std::size_t at = kRealisticSettings.find(key);
    return static_cast<int>(std::count(kRealisticSettings.begin(), kRealisticSettings.begin() + at, '\n'));
  };
  // The match begins at the CR of the line before, whose line feed is not yet counted. So lineOf
  // gives 22, the "MVIDold" line, and the ID line is 23.
  const int idLine = lineOf("\r\nMVID=") + 1;
  const int headerLine = lineOf("[Define]");
  const struct {
    const char* name;
    std::function<std::string(int)> lineEnd;
  } cases[] = {
      {"all LF", [](int) { return "\n"; }},
      {"every other line LF", [](int line) { return line % 2 ? "\n" : "\r\n"; }},
      {"only the ID line LF", [=](int line) { return line == idLine ? "\n" : "\r\n"; }},
      {"only the section header LF", [=](int line) { return line == headerLine ? "\n" : "\r\n"; }},
      {"all CR", [](int) { return "\r"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = withLineEnds(kRealisticSettings, c.lineEnd);
    StationSettings settings = settingsOf(before);
    EXPECT_EQ(settings.outputLevel, 16384);
    EXPECT_EQ(settings.callSign, "PY2XYZ");
    EXPECT_EQ(settings.mmsstvFolder, "C:\\MMSSTV\\");
    EXPECT_EQ(before.substr(settings.definePosition, 6), "TXGa=1");
    // The edit neither adds nor removes lines, so the same index picks the same line end in the
    // input and in the expected text.
    EXPECT_EQ(editedText(before), withLineEnds(kRealisticEdited, c.lineEnd));
  }
}

// The value replaced is the one at the key edited, whatever an earlier key ending in "MVID="
// holds.
TEST(SettingsEdit, AnEarlierKeyEndingInTheIdKeyDoesNotSetTheLengthReplaced) {
  // This value is 34 bytes long and the real one 13. An edit that measured the first match would
  // remove 21 bytes too many and cut into the lines after the ID.
  const std::string earlier = "OldMVID=C:\\A\\much\\longer\\earlier\\value.mmv\r\n";
  std::string before = replacedOnce(kRealisticSettings, "Calls=3\r\n", "Calls=3\r\n" + earlier);
  EXPECT_EQ(editedText(before), replacedOnce(kRealisticEdited, "Calls=3\r\n", "Calls=3\r\n" + earlier));
}

TEST(SettingsEdit, SecondRunFindsAndReplacesItsOwnValue) {
  std::string once = editedText(kRealisticSettings);
  // An edited file must come out unchanged, or repeated runs would keep altering the settings.
  EXPECT_EQ(editedText(once), once);
  // Moved to another folder, the next run enters the new one.
  std::string moved = replacedOnce(once, "History=C:\\MMSSTV\\History\\", "History=E:\\Radio\\MMSSTV 2\\History\\");
  EXPECT_EQ(editedText(moved),
            replacedOnce(moved, "MVID=C:\\MMSSTV\\assinat.mmv", "MVID=E:\\Radio\\MMSSTV 2\\assinat.mmv"));
}

TEST(SettingsEdit, AnIdValueOnALastLineWithoutLineEnd) {
  // The ID line moves to a section of its own at the very end, so the value is closed by the end
  // of the bytes, not by a line end. It also shows that the search for the ID key goes on past
  // section headers.
  std::string text =
      replacedOnce(kRealisticSettings, "MVID=C:\\Old\\id.mmv\r\n", "") + "[Last]\r\nMVID=C:\\Old\\id.mmv";
  std::string expected =
      replacedOnce(kRealisticEdited, "MVID=C:\\MMSSTV\\assinat.mmv\r\n", "") + "[Last]\r\nMVID=C:\\MMSSTV\\assinat.mmv";
  EXPECT_EQ(editedText(text), expected);
}

TEST(SettingsEdit, RefusesWhatItCannotFindOrEdit) {
  struct Case {
    std::string from, to;
    Kind kind;
    std::string what;
  };
  const Case cases[] = {
      {"[Define]", "[Defne]", Kind::MissingKey, "[Defi"},
      {"TXGAIN=16384", "TXGAIN:16384", Kind::MissingKey, "TXG??N="},
      {"Call=PY2XYZ", "Cal=PY2XYZ", Kind::MissingKey, "Call="},
      {"[Dir]", "[Dr]", Kind::MissingKey, "[Dir"},
      {"History=", "History:", Kind::MissingKey, "ory="},
      {"History=C:\\MMSSTV\\History\\", "History=C:\\MMSSTV\\Logs\\", Kind::FolderUnknown, "ory="},
      {"History=C:\\MMSSTV\\History\\", "History=C:\\" + std::string(198, 'M') + "\\History\\", Kind::ValueTooLong,
       "ory="},
      {"MVID=C:", "MVD=C:", Kind::MissingKey, "MVID="},
      {"TType=0", "TTyPe=0", Kind::MissingKey, "TType="},
      {"TGain=12", "TGain=", Kind::EmptyValue, "TGain="},
      {"TResp=1", "TRes=1", Kind::MissingKey, "TResp="},
      {"TStgv=1", "Tstgv=1", Kind::MissingKey, "TStgv="},
      {"TWidth=0", "TWidth0", Kind::MissingKey, "TWidt?="},
      {"FTAGC=0", "FTAGC0", Kind::MissingKey, "FTAGC="},
      {"TPriority=0", "TPriorty=0", Kind::MissingKey, "TPr????ty="},
      {"WaterSW=0", "WaterSW:0", Kind::MissingKey, "Wat??SW="},
      {"WID=0", "WD=0", Kind::MissingKey, "WID="},
      // The ID key is looked for after "WID=" when it is edited.
      {"WID=0\r\nMVIDold=x\r\nMVID=C:\\Old\\id.mmv\r\n", "MVID=C:\\Old\\id.mmv\r\nWID=0\r\n", Kind::MissingKey,
       "MVID="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    SettingsProblem problem = problemOf(replacedOnce(kRealisticSettings, c.from, c.to));
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.what, c.what);
  }
  // A folder of exactly 200 bytes with its backslash is still taken.
  std::string longest = replacedOnce(kRealisticSettings, "History=C:\\MMSSTV\\History\\",
                                     "History=C:\\" + std::string(196, 'M') + "\\History\\");
  // "C:\", 196 letters and a backslash make 3 + 196 + 1 = 200 bytes. The refused case above has
  // 198 letters, which makes 202.
  EXPECT_EQ(settingsOf(longest).mmsstvFolder.size(), 200u);
}

TEST(SettingsEdit, SearchesStayInsideTheBytesRead) {
  // Cut anywhere, the file is refused or edited, never read past its end.
  for (std::size_t length = 0; length < kRealisticSettings.size(); ++length) {
    // The vector holds just the bytes before the cut, so a read beyond them leaves the vector's
    // contents instead of finding the rest of the fixture.
    auto bytes = bytesOf(kRealisticSettings.substr(0, length));
    auto reading = readStationSettings(bytes);
    if (auto* settings = std::get_if<StationSettings>(&reading)) {
      auto edited = editedSettings(bytes, *settings);
      if (auto* result = std::get_if<std::vector<std::uint8_t>>(&edited)) {
        // An accepted prefix must reach the History key, which comes after the ID line. The old ID
        // value is then whole, and the file grows by 8 bytes at most.
        EXPECT_LE(result->size(), length + 8);
      }
    }
  }
  // A header at the very end leaves D beyond the bytes read.
  EXPECT_EQ(problemOf("[Define]").what, "TXG??N=");
  // An edited key whose value would begin past the end.
  EXPECT_EQ(problemOf(replacedOnce(kRealisticSettings, "WaterSW=0\r\n", "") + "WaterSW=").kind, Kind::EmptyValue);
}

TEST(SettingsEdit, RefusesAFileThatDoesNotFitTheBuffer) {
  // Padding in an untouched value brings a file to the size wanted.
  auto ofSize = [](const std::string& text, std::size_t bytes) {
    // The size asked for must not be below that of the text, or the unsigned subtraction wraps to
    // a huge count. The padding sits before "[Define]", so it also moves the positions of the keys
    // edited.
    return replacedOnce(text, "Window=1", "Window=1" + std::string(bytes - text.size(), 'x'));
  };
  EXPECT_EQ(problemOf(ofSize(kRealisticSettings, kSettingsCapacityBytes + 1)).kind, Kind::FileTooLarge);
  // The ID value grows by 8 bytes.
  EXPECT_EQ(problemOf(ofSize(kRealisticSettings, kSettingsCapacityBytes - 7)).kind, Kind::FileTooLarge);
  // Capacity - 8 + 8 fills the buffer exactly and is accepted; one byte more, as in the case
  // above, is refused.
  EXPECT_EQ(editedText(ofSize(kRealisticSettings, kSettingsCapacityBytes - 8)).size(), kSettingsCapacityBytes);
  // A value that shrinks leaves room even in a full buffer.
  std::string longOld = replacedOnce(kRealisticSettings, "MVID=C:\\Old\\id.mmv", "MVID=" + std::string(30, 'L'));
  // Here 30 bytes give way to 21, so the result is 9 bytes below the capacity.
  EXPECT_EQ(editedText(ofSize(longOld, kSettingsCapacityBytes)).size(), kSettingsCapacityBytes - 9);
}

}  // namespace
}  // namespace cascata::assina
