/*
 * Checks the settings file functions on real files: presence, reading, backup and rewriting, the
 * size limit, and a rewrite that fails. Writes that may end the program go through runtime.run,
 * which turns the end into a status, so the test can go on to look at the folder.
 */
#include "assina/settings_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "assina/station_settings.hpp"
#include "assina/tests/settings_fixture.hpp"
#include "tests/support/disk_limit.hpp"
#include "tests/support/temp_folder.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::assina {
namespace {

using testing::bytesOf;
using testing::kRealisticEdited;
using testing::kRealisticSettings;

class SettingsFiles : public test_support::InTempFolder {
 protected:
  rt::Runtime runtime{"assina", std::make_unique<rt::VirtualClock>()};
};

TEST_F(SettingsFiles, PresenceReadBackupAndRewrite) {
  EXPECT_FALSE(settingsFilePresent(runtime));
  writeFile("mmsstv.ini", kRealisticSettings);
  EXPECT_TRUE(settingsFilePresent(runtime));
  auto bytes = readSettingsFile(runtime);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, bytesOf(kRealisticSettings));

  // The old backup is longer than the new one, so any bytes left over from it would show in the
  // comparison.
  writeFile("mmsstv.inb", std::string(40000, 'o'));  // an older, longer backup is replaced
  writeBackup(runtime, *bytes);
  EXPECT_EQ(readFile("mmsstv.inb"), kRealisticSettings);

  EXPECT_EQ(runtime.run([&] { writeSettingsFile(runtime, bytesOf(kRealisticEdited)); }), 0);
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticEdited);
  // The set of names shows that neither writer left a temporary file.
  EXPECT_EQ(namesHere(), (std::set<std::string>{"mmsstv.inb", "mmsstv.ini"}));
}

TEST_F(SettingsFiles, AFileLargerThanTheBufferIsNotTruncated) {
  writeFile("mmsstv.ini", std::string(kSettingsCapacityBytes, 'x'));
  // A file of exactly 25001 bytes still fits; one byte more, below, gives an empty optional
  // instead of a shortened buffer.
  EXPECT_EQ(readSettingsFile(runtime)->size(), kSettingsCapacityBytes);
  writeFile("mmsstv.ini", std::string(kSettingsCapacityBytes + 1, 'x'));
  EXPECT_FALSE(readSettingsFile(runtime).has_value());
}

TEST_F(SettingsFiles, AFailedRewriteLeavesTheOldSettingsAndNoTemporaryFile) {
#ifdef CASCATA_TEST_DISK_LIMIT
  writeFile("mmsstv.ini", kRealisticSettings);
  {
    // Half the new size lets the write begin but not finish. The inner block lifts the limit
    // before the folder is checked.
    test_support::DiskLimit full(kRealisticEdited.size() / 2);
    EXPECT_EQ(runtime.run([&] { writeSettingsFile(runtime, bytesOf(kRealisticEdited)); }), 101);
  }
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticSettings);
  EXPECT_EQ(namesHere(), std::set<std::string>{"mmsstv.ini"});
#endif

  // Nor can a file take the place of a folder that holds something.
  std::filesystem::remove("mmsstv.ini");
  std::filesystem::create_directory("mmsstv.ini");
  writeFile("mmsstv.ini/keep", "x");
  EXPECT_EQ(runtime.run([&] { writeSettingsFile(runtime, bytesOf(kRealisticEdited)); }), 5);
  EXPECT_EQ(readFile("mmsstv.ini/keep"), "x");
  // The folder is still there under its name, and the finished new file that could not replace it
  // has been removed.
  EXPECT_EQ(namesHere(), std::set<std::string>{"mmsstv.ini"});
}

}  // namespace
}  // namespace cascata::assina
