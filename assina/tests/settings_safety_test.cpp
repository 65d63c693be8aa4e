// Whatever stops a run of assina (a signal, a kill, a file it may not replace, a second run),
// MMSSTV's settings and their backup are each the old file or the whole new one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <set>
#include <string>

#include "assina/assina_program.hpp"
#include "assina/tests/settings_fixture.hpp"
#include "platform/host/headless/headless_session.hpp"
#include "platform/runtime/edit_lock.hpp"
#include "tests/support/hard_kill.hpp"
#include "tests/support/host_features.hpp"
#include "tests/support/named_process.hpp"
#include "tests/support/stop_signals.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::assina {
namespace {

namespace fs = std::filesystem;
using testing::kRealisticEdited;
using testing::kRealisticSettings;

const std::string kOlderBackup = "an older backup";
const std::string kOlderSound = "an older sound";

struct Ending {
  int status;
  std::string report;  // standard error
};

class AssinaFiles : public test_support::InTempFolder {
 protected:
  AssinaFiles() { writeFile("mmsstv.ini", kRealisticSettings); }

  // A whole run, both prompts answered; prepare may set a file-step hook first.
  static int runWholeUncaptured(const std::function<void(rt::Runtime&)>& prepare = {}) {
    host::HeadlessSession session("key Enter\nkey Enter\nkey Enter\n", "assina");
    if (prepare) prepare(session.runtime());
    return session.run(runAssina);
  }
  static Ending runWhole(const std::function<void(rt::Runtime&)>& prepare = {}) {
    ::testing::internal::CaptureStderr();
    int status = runWholeUncaptured(prepare);
    return {status, ::testing::internal::GetCapturedStderr()};
  }

  // Acts when the step comes for the nth time while the named file is made.
  static std::function<void(rt::Runtime&)> atStep(std::string file, rt::FileStep step, int nth,
                                                  std::function<void()> act) {
    return [=](rt::Runtime& runtime) {
      runtime.setFileStepHook([=, count = 0](rt::FileStep now, const std::string& name) mutable {
        if (name == file && now == step && ++count == nth) act();
      });
    };
  }

};

// The steps of the work at which a stop or a kill is tried, with the files as they must be found
// and the file a stop leaves unwritten (the one being made then, or the next one to be made).
struct StepCase {
  const char* file;
  rt::FileStep step;
  int nth;
  bool newSound, newBackup, newSettings;
  const char* notWritten;
};
const StepCase kSteps[] = {
    {"assinat.mmv", rt::FileStep::Written, 1, false, false, false, "assinat.mmv"},
    {"mmsstv.inb", rt::FileStep::Created, 1, true, false, false, "mmsstv.inb"},
    {"mmsstv.inb", rt::FileStep::Synced, 1, true, false, false, "mmsstv.inb"},
    {"mmsstv.inb", rt::FileStep::Renamed, 1, true, true, false, "mmsstv.ini"},
    {"mmsstv.ini", rt::FileStep::Created, 1, true, true, false, "mmsstv.ini"},
    {"mmsstv.ini", rt::FileStep::Written, 1, true, true, false, "mmsstv.ini"},
    {"mmsstv.ini", rt::FileStep::Synced, 1, true, true, false, "mmsstv.ini"},
    {"mmsstv.ini", rt::FileStep::Renamed, 1, true, true, true, nullptr},
};

std::string traceOf(const StepCase& c) { return std::string(c.file) + " step " + std::to_string(static_cast<int>(c.step)); }

TEST_F(AssinaFiles, ASignalAtAnyStepOfTheWorkLeavesEachFileOldOrWholeAndNoTemporaryFile) {
  rt::installStopSignals();
  for (const StepCase& c : kSteps)
    for (int signalNumber : test_support::orderlyStopSignals()) {
      SCOPED_TRACE(traceOf(c) + ", " + test_support::signalName(signalNumber));
      writeFile("mmsstv.ini", kRealisticSettings);
      writeFile("mmsstv.inb", kOlderBackup);
      writeFile("assinat.mmv", kOlderSound);
      Ending run = runWhole(atStep(c.file, c.step, c.nth, [signalNumber] { std::raise(signalNumber); }));
      EXPECT_EQ(run.status, 128 + signalNumber);
      EXPECT_EQ(readFile("assinat.mmv") != kOlderSound, c.newSound);
      EXPECT_EQ(readFile("mmsstv.inb"), c.newBackup ? kRealisticSettings : kOlderBackup);
      EXPECT_EQ(readFile("mmsstv.ini"), c.newSettings ? kRealisticEdited : kRealisticSettings);
      EXPECT_EQ(namesHere(), (std::set<std::string>{"assinat.mmv", "mmsstv.inb", "mmsstv.ini"}));
      if (c.notWritten) {
        EXPECT_EQ(run.report,
                  std::string("assina: \"") + c.notWritten + "\" was not written, the old file is left as it was\n");
      } else {
        EXPECT_EQ(run.report, "");
      }
    }
}

// A kill leaves no chance to tidy up: a temporary file may stay, but each name holds a whole file.
TEST_F(AssinaFiles, AKillAtAnyStepOfTheWorkLeavesEachFileOldOrWhole) {
  for (const StepCase& c : kSteps) {
    SCOPED_TRACE(traceOf(c));
    writeFile("mmsstv.ini", kRealisticSettings);
    writeFile("mmsstv.inb", kOlderBackup);
    writeFile("assinat.mmv", kOlderSound);
    const fs::path place = test_support::deathTestFolder(folder());
    EXPECT_EXIT(
        {
          fs::current_path(place);
          runWholeUncaptured(atStep(c.file, c.step, c.nth, [] { test_support::killThisProcess(); }));
        },
        test_support::killedHard(), "");
    EXPECT_EQ(readFile("assinat.mmv") != kOlderSound, c.newSound);
    EXPECT_EQ(readFile("mmsstv.inb"), c.newBackup ? kRealisticSettings : kOlderBackup);
    EXPECT_EQ(readFile("mmsstv.ini"), c.newSettings ? kRealisticEdited : kRealisticSettings);
  }
}

// DOS refuses to replace a read-only file; so does assina, before it writes anything at all.
TEST_F(AssinaFiles, AFileThatCannotBeReplacedEndsTheRunBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::function<void()> block;
  };
  const Case cases[] = {
      {"mmsstv.ini", [] { fs::permissions("mmsstv.ini", fs::perms(0444)); }},
      {"mmsstv.inb",
       [] {
         writeFile("mmsstv.inb", kOlderBackup);
         fs::permissions("mmsstv.inb", fs::perms(0444));
       }},
      {"assinat.mmv", [] { fs::create_directory("assinat.mmv"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"assinat.mmv", "mmsstv.inb"}) fs::remove_all(name);
    fs::remove("mmsstv.ini");
    writeFile("mmsstv.ini", kRealisticSettings);
    c.block();
    const std::set<std::string> before = namesHere();
    const std::string backupBefore = readFile("mmsstv.inb");
    Ending run = runWhole();
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(namesHere(), before);
    EXPECT_EQ(readFile("mmsstv.ini"), kRealisticSettings);
    EXPECT_EQ(readFile("mmsstv.inb"), backupBefore);
    EXPECT_EQ(run.report, std::string("assina: I/O error 5 (file access denied) on \"") + c.name + "\": " +
                              (fs::is_directory(c.name) ? "Is a directory" : "Permission denied") +
                              "; nothing was written\n");
    fs::permissions(c.name, fs::perms::owner_write, fs::perm_options::add);
  }
}

#ifdef CASCATA_TEST_UNIX_FILES
TEST_F(AssinaFiles, ASymlinkedSettingsFileIsEditedWhereItPointsAndKeepsItsMode) {
  fs::remove("mmsstv.ini");
  fs::create_directory("mmsstv");
  writeFile("mmsstv/mmsstv.ini", kRealisticSettings);
  fs::permissions("mmsstv/mmsstv.ini", fs::perms(0600));
  fs::create_symlink("mmsstv/mmsstv.ini", "mmsstv.ini");
  EXPECT_EQ(runWhole().status, 0);
  EXPECT_TRUE(fs::is_symlink("mmsstv.ini"));
  EXPECT_EQ(readFile("mmsstv/mmsstv.ini"), kRealisticEdited);
  EXPECT_EQ(fs::status("mmsstv/mmsstv.ini").permissions(), fs::perms(0600));
  EXPECT_EQ(readFile("mmsstv.inb"), kRealisticSettings);
}

// A FIFO or a device named mmsstv.ini is no settings file: the missing-settings screen, at once.
TEST_F(AssinaFiles, ASettingsFileThatIsNoRegularFileIsNotFound) {
  fs::remove("mmsstv.ini");
  ASSERT_EQ(::mkfifo("mmsstv.ini", 0600), 0);
  EXPECT_EQ(runWhole().status, kSettingsMissingStatus);
  fs::remove("mmsstv.ini");
  fs::create_symlink("/dev/zero", "mmsstv.ini");
  EXPECT_EQ(runWhole().status, kSettingsMissingStatus);
  EXPECT_EQ(namesHere(), std::set<std::string>{"mmsstv.ini"});
}
#endif

// MMSSTV's own folder on a Windows disk may hold the file in capitals.
TEST_F(AssinaFiles, ASettingsFileNamedInAnotherCaseIsLockedAndEditedInPlace) {
  // Made anew in capitals: Wine renames no file to another case of its own name.
  fs::remove("mmsstv.ini");
  writeFile("MMSSTV.INI", kRealisticSettings);
  EXPECT_EQ(runWhole().status, 0);
  EXPECT_EQ(readFile("MMSSTV.INI"), kRealisticEdited);
  EXPECT_EQ(namesHere(), (std::set<std::string>{"MMSSTV.INI", "assinat.mmv", "mmsstv.inb"}));
}

// What was not replaced is named, with the system's reason.
TEST_F(AssinaFiles, AFailedRenameNamesTheSettingsFileAndLeavesNoTemporaryFile) {
  Ending run = runWhole(atStep("mmsstv.ini", rt::FileStep::Synced, 1, [] {
    fs::remove("mmsstv.ini");
    fs::create_directory("mmsstv.ini");
    writeFile("mmsstv.ini/keep", "x");
  }));
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.report,
            "assina: I/O error 5 (file access denied) on \"mmsstv.ini\": Is a directory; \"mmsstv.ini\" was not "
            "written, the old file is left as it was\n");
  EXPECT_EQ(namesHere(), (std::set<std::string>{"assinat.mmv", "mmsstv.inb", "mmsstv.ini"}));
}

// Two runs at once: the second finds the settings locked and says so; it never edits a copy
// that the first is about to replace.
TEST_F(AssinaFiles, ASecondRunWhileTheSettingsAreBeingEditedChangesNothing) {
  rt::EditLock firstRun;
  int osErrno = 0;
  ASSERT_EQ(firstRun.tryLock("mmsstv.ini", osErrno), rt::EditLock::Outcome::Locked);
  Ending run = runWhole();
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.report,
            "assina: \"mmsstv.ini\" is being edited by another run of assina; nothing was written, try again when "
            "it ends\n");
  EXPECT_EQ(namesHere(), std::set<std::string>{"mmsstv.ini"});
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticSettings);
}

TEST_F(AssinaFiles, WhileMmsstvRunsTheScreenAsksToCloseItAndNothingIsWritten) {
  writeFile("mmsstv.inb", kOlderBackup);
  writeFile("assinat.mmv", kOlderSound);
  bool askedToClose = false;
  {
    // MMSSTV under Wine, as the process list shows it: its own path as the command line.
    test_support::NamedProcess mmsstv("C:\\Program Files\\MMSSTV\\MMSSTV.EXE");
    ASSERT_TRUE(mmsstv.running());
    host::HeadlessSession session("key Enter\nkey Enter\nkey Enter\n", "assina");
    EXPECT_EQ(session.run(runAssina), kSettingsUnusableStatus);
    const auto& journal = session.pc().graphics.journal();
    askedToClose = std::any_of(journal.begin(), journal.end(), [](const gfx::JournalEntry& entry) {
      return entry.text == "Feche o MMSSTV e execute-o de novo.";
    });
  }
  EXPECT_TRUE(askedToClose);
  EXPECT_EQ(namesHere(), (std::set<std::string>{"assinat.mmv", "mmsstv.inb", "mmsstv.ini"}));
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticSettings);
  EXPECT_EQ(readFile("mmsstv.inb"), kOlderBackup);
  EXPECT_EQ(readFile("assinat.mmv"), kOlderSound);
  // Closed, it is edited as ever.
  EXPECT_EQ(runWhole().status, 0);
  EXPECT_EQ(readFile("mmsstv.ini"), kRealisticEdited);
}

}  // namespace
}  // namespace cascata::assina
