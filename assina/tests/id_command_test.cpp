/*
 * Runs the ID command inside a runtime with a virtual clock and checks its exit status, its
 * captured output and the files it leaves. The tests work in a temporary folder, write settings
 * there and hand an IdCommand to runCommand. The program with screens is the yardstick for the
 * files: given the same settings, both ways must write the same bytes.
 */
#include "assina/id_command.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "assina/assina_program.hpp"
#include "assina/tests/settings_fixture.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "platform/runtime/runtime.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::assina {
namespace {

namespace fs = std::filesystem;
using testing::kRealisticSettings;
using testing::replacedOnce;

struct CommandRun {
  int status = -1;
  std::string out, errors;
};

// Output is captured around the run, and the current folder is put back afterwards, so the
// relative names a test reads next still start from its own folder.
CommandRun runCommand(const IdCommand& command) {
  const fs::path here = fs::current_path();
  rt::Runtime runtime("assina", std::make_unique<rt::VirtualClock>());
  CommandRun run;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  int status = -1;
  run.status = runtime.run([&] { status = runIdCommand(runtime, command); });
  // A nonzero status from the runtime wins over the command's own. If the runtime reports 0 but
  // the command never returned, the -1 set above shows through.
  if (run.status == 0) run.status = status;
  run.out = ::testing::internal::GetCapturedStdout();
  run.errors = ::testing::internal::GetCapturedStderr();
  fs::current_path(here);
  return run;
}

class IdCommandTest : public test_support::InTempFolder {};

TEST_F(IdCommandTest, WritesTheFilesOfTheScreensInTheFolderGiven) {
  fs::create_directories("screens");
  fs::create_directories("mmsstv");
  writeFile("screens/mmsstv.ini", kRealisticSettings);
  writeFile("mmsstv/mmsstv.ini", kRealisticSettings);
  fs::current_path("screens");
  // The three keys answer the first prompt, the second prompt and the closing "press a key"
  // screen.
  host::HeadlessSession session("key Enter\nkey Enter\nkey Enter\n", "assina");
  ASSERT_EQ(session.run(runAssina), 0);
  fs::current_path("..");

  const CommandRun run = runCommand({.folder = "mmsstv"});
  EXPECT_EQ(run.status, 0) << run.errors;
  for (const char* name : {"assinat.mmv", "mmsstv.inb", "mmsstv.ini"})
    EXPECT_EQ(readFile(std::string("mmsstv/") + name), readFile(std::string("screens/") + name)) << name;
  EXPECT_EQ(run.out,
            "assinat.mmv: the ID of PY2XYZ at level 16384\n"
            "mmsstv.inb: mmsstv.ini as it was\n"
            "mmsstv.ini: set up to play C:\\MMSSTV\\assinat.mmv\n");
}

TEST_F(IdCommandTest, ADryRunShowsTheLinesThatWouldChangeAndWritesNothing) {
  writeFile("mmsstv.ini", kRealisticSettings);
  const CommandRun run = runCommand({.dryRun = true});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.out.substr(0, run.out.find("would write")),
            "mmsstv.ini:14: TType=0 -> TType=2\n"
            "mmsstv.ini:15: TGain=12 -> TGain=22\n"
            "mmsstv.ini:16: TResp=1 -> TResp=0\n"
            "mmsstv.ini:17: TStgv=1 -> TStgv=0\n"
            "mmsstv.ini:18: TWidth=0 -> TWidth=1\n"
            "mmsstv.ini:19: FTAGC=0 -> FTAGC=1\n"
            "mmsstv.ini:20: TPriority=0 -> TPriority=1\n"
            "mmsstv.ini:21: WaterSW=0 -> WaterSW=1\n"
            "mmsstv.ini:22: WID=0 -> WID=2\n"
            "mmsstv.ini:24: MVID=C:\\Old\\id.mmv -> MVID=C:\\MMSSTV\\assinat.mmv\n");
  EXPECT_EQ(namesHere(), std::set<std::string>{"mmsstv.ini"});
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticSettings);
}

TEST_F(IdCommandTest, SettingsThatCannotBeUsedAreOneLineAndNothingIsWritten) {
  struct Case {
    std::string settings;
    std::string error;
  };
  const Case cases[] = {
      {replacedOnce(kRealisticSettings, "TXGAIN=16384", "TXGAIN=150"),
       "assina: mmsstv.ini: MMSSTV's digital output level is below 200; raise it in its Setup TX; nothing was written\n"},
      {replacedOnce(kRealisticSettings, "Call=PY2XYZ", "Call="),
       "assina: mmsstv.ini: there is no call sign; enter it in MMSSTV's setup; nothing was written\n"},
  };
  // The settings are written anew for each case, so no case depends on the one before. The level
  // case uses 150, under the lowest level of 200.
  for (const Case& c : cases) {
    writeFile("mmsstv.ini", c.settings);
    const CommandRun run = runCommand({});
    EXPECT_EQ(run.status, kRefusedStatus);
    EXPECT_EQ(run.errors, c.error);
    EXPECT_EQ(namesHere(), std::set<std::string>{"mmsstv.ini"});
  }
  fs::remove("mmsstv.ini");
  const CommandRun missing = runCommand({});
  EXPECT_EQ(missing.status, kRefusedStatus);
  EXPECT_EQ(missing.errors, "assina: there is no mmsstv.ini in \".\"; name MMSSTV's folder, or start assina there\n");
}

}  // namespace
}  // namespace cascata::assina
