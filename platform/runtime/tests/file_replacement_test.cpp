// A created file takes the place of the old one only when it is complete, whatever stops the
// program on the way: a failure, a signal, or a kill at any step of the write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

#include "platform/runtime/edit_lock.hpp"
#include "platform/runtime/file.hpp"
#include "platform/runtime/folder_lock.hpp"
#include "platform/runtime/runtime.hpp"
#include "tests/support/hard_kill.hpp"
#include "tests/support/host_features.hpp"
#include "tests/support/stop_signals.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::rt {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "the old file, longer than the new one";
const std::string kNew = "new file";

class FileReplacement : public ::testing::Test {
 protected:
  FileReplacement() { std::ofstream(path("take.wav"), std::ios::binary) << kOld; }

  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }

  static std::string contentOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::set<std::string> namesIn(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  // Writes kNew to the file in two halves, as a program writes its blocks.
  void writeNew(const std::string& name) {
    File out(runtime_, name, 1);
    out.create();
    out.write(kNew.data(), 4);
    out.write(kNew.data() + 4, kNew.size() - 4);
    out.close();
  }

  // Calls act at the given step (the nth time it comes), with the folder as it is then.
  void atStep(FileStep step, int nth, std::function<void()> act) {
    runtime_.setFileStepHook([=, count = 0](FileStep now, const std::string&) mutable {
      if (now == step && ++count == nth) act();
    });
  }

  Runtime runtime_{"test", std::make_unique<VirtualClock>()};
  test_support::TempFolder folder_;
};

TEST_F(FileReplacement, TheOldFileStaysWholeUntilTheNewOneIsCompleteAndKeepsItsMode) {
#ifdef CASCATA_TEST_UNIX_FILES
  fs::permissions(path("take.wav"), fs::perms(0640));
#endif
  std::set<std::string> whileWriting;
  atStep(FileStep::Written, 1, [&] {
    EXPECT_EQ(contentOf(path("take.wav")), kOld);
    whileWriting = namesIn(folder_.path());
  });
  EXPECT_EQ(runtime_.run([&] { writeNew(path("take.wav")); }), 0);
  EXPECT_EQ(contentOf(path("take.wav")), kNew);
#ifdef CASCATA_TEST_UNIX_FILES
  EXPECT_EQ(fs::status(path("take.wav")).permissions(), fs::perms(0640));
#endif
  EXPECT_EQ(namesIn(folder_.path()), std::set<std::string>{"take.wav"}) << "no temporary file is left";
  ASSERT_EQ(whileWriting.size(), 2u) << "the temporary file lies beside the target";
}

// A file of many blocks goes on its way to the disk while it is written; the old file still
// holds the name until the new one is closed.
TEST_F(FileReplacement, ALargeFileSentToTheDiskOnTheWayReplacesTheOldOneOnlyWhenClosed) {
  constexpr int kBlocks = 80;
  std::vector<std::uint8_t> block(8820);
  std::string expected;
  atStep(FileStep::Written, kBlocks, [&] { EXPECT_EQ(contentOf(path("take.wav")), kOld); });
  EXPECT_EQ(runtime_.run([&] {
    File out(runtime_, path("take.wav"), 2);
    out.create();
    for (int b = 0; b < kBlocks; ++b) {
      for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(b * 31 + i);
      out.write(block.data(), block.size() / 2);
      expected.append(block.begin(), block.end());
    }
    out.close();
  }), 0);
  EXPECT_EQ(contentOf(path("take.wav")), expected);
  EXPECT_EQ(namesIn(folder_.path()), std::set<std::string>{"take.wav"});
}

TEST_F(FileReplacement, TwoWritersOfOneNameEachWriteTheirOwnTemporaryFile) {
  EXPECT_EQ(runtime_.run([&] {
    File first(runtime_, path("take.wav"), 1);
    File second(runtime_, path("take.wav"), 1);
    first.create();
    second.create();
    first.write("first", 5);
    second.write("second", 6);
    second.close();
    first.close();
  }),
            0);
  EXPECT_EQ(contentOf(path("take.wav")), "first") << "the last one closed wins, whole";
  EXPECT_EQ(namesIn(folder_.path()).size(), 1u);
}

// Writes a sound and its picture and puts them in place together, as riscotom does.
PlacementOutcome writePair(Runtime& runtime, const std::string& sound, const std::string& picture) {
  File soundFile(runtime, sound, 1);
  File pictureFile(runtime, picture, 1);
  for (File* file : {&soundFile, &pictureFile}) {
    file->create();
    file->write(kNew.data(), kNew.size());
    EXPECT_EQ(file->tryFinish(), IoResult::Ok);
  }
  const std::array<File*, 2> pair = {&soundFile, &pictureFile};
  return File::tryPutInPlaceTogether(pair);
}

// A sound and its picture replace their old ones together or not at all: a stop before they go
// in leaves both old files, and so does a picture that cannot be put in place after its sound
// went in (on Windows, a picture another program holds open), the sound being taken back.
TEST_F(FileReplacement, FilesPutInPlaceTogetherGoInTogetherOrNotAtAll) {
  installStopSignals();
  enum class Upset { None, StopFirst, PictureFails };
  struct Case {
    Upset upset;
    bool oldFiles;
    int status;
    int linesToTheOperator;
  };
  for (const Case& c : {Case{Upset::None, true, 0, 0}, Case{Upset::None, false, 0, 0},
                        Case{Upset::StopFirst, true, 128 + SIGTERM, 2}, Case{Upset::PictureFails, true, 0, 2},
                        Case{Upset::PictureFails, false, 0, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.upset) * 10 + c.oldFiles);
    for (const fs::path& entry : fs::directory_iterator(folder_.path())) fs::remove(entry);
    if (c.oldFiles)
      for (const char* name : {"take.wav", "take.bmp"}) std::ofstream(path(name), std::ios::binary) << kOld;
    runtime_.setFileStepHook([&](FileStep step, const std::string& name) {
      if (step != FileStep::Synced || name != path("take.bmp")) return;
      if (c.upset == Upset::StopFirst) std::raise(SIGTERM);
      // The picture's rename fails when its temporary file is gone.
      if (c.upset == Upset::PictureFails)
        for (const std::string& other : namesIn(folder_.path()))
          if (other.starts_with("take.bmp.")) fs::remove(path(other));
    });
    PlacementOutcome outcome;
    ::testing::internal::CaptureStderr();
    const int status = runtime_.run([&] { outcome = writePair(runtime_, path("take.wav"), path("take.bmp")); });
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    const bool written = c.upset == Upset::None;
    if (c.upset == Upset::PictureFails) {
      EXPECT_EQ(outcome.code, IoResult::FileNotFound);
      EXPECT_EQ(outcome.failedFile, 1u);
      EXPECT_TRUE(outcome.oldFilesKept);
    }
    const std::set<std::string> both = {"take.bmp", "take.wav"};
    EXPECT_EQ(namesIn(folder_.path()), written || c.oldFiles ? both : std::set<std::string>{}) << "nothing else is left";
    if (written || c.oldFiles) {
      EXPECT_EQ(contentOf(path("take.wav")), written ? kNew : kOld);
      EXPECT_EQ(contentOf(path("take.bmp")), written ? kNew : kOld);
    }
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), c.linesToTheOperator) << report;
  }
}

TEST_F(FileReplacement, TheRunKnowsTheFilesItPutInPlaceEachOnceAndNoneItLeftUnfinished) {
  const int status = runtime_.run([&] {
    writeNew(path("take.wav"));
    {
      File lost(runtime_, path("lost.wav"), 1);
      lost.create();
      lost.write(kNew.data(), kNew.size());
    }
    writePair(runtime_, path("pair.wav"), path("pair.bmp"));
    writeNew(path("take.wav"));
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runtime_.writtenFiles(), (std::vector<std::string>{path("take.wav"), path("pair.wav"), path("pair.bmp")}));
}

// While another run puts its files in place in the folder, a run waits for it, and goes on once
// that run is done.
TEST_F(FileReplacement, FilesPutInPlaceTogetherWaitForAnotherRunInTheSameFolder) {
  struct Waiting final : HostLink {
    void service(WaitKind why) override {
      if (why != WaitKind::Progress || !otherRun) return;
      EXPECT_EQ(contentOf(sound), kOld) << "nothing goes in while the other run holds the folder";
      if (++waits == 3) otherRun.reset();
    }
    bool openDisplay(std::string&) override { return true; }
    void showFatalMessage(const std::string&) override {}
    std::string sound;
    std::optional<FolderLock> otherRun{std::in_place};
    int waits = 0;
  } host;
  host.sound = path("take.wav");
  int osErrno = 0;
  ASSERT_EQ(host.otherRun->tryLock(folder_.path().string(), osErrno), FolderLock::Outcome::Locked);
  FolderLock meanwhile;
  EXPECT_EQ(meanwhile.tryLock(folder_.path().string(), osErrno), FolderLock::Outcome::HeldElsewhere);
  runtime_.setHost(&host);
  EXPECT_EQ(runtime_.run([&] { EXPECT_EQ(writePair(runtime_, path("take.wav"), path("take.bmp")).code, IoResult::Ok); }), 0);
  runtime_.setHost(nullptr);
  EXPECT_EQ(host.waits, 3);
  EXPECT_EQ(contentOf(path("take.wav")), kNew);
  EXPECT_EQ(contentOf(path("take.bmp")), kNew);
}

// A kill gives the program no chance to tidy up: at any step a sound and its picture are both
// old or both new.
TEST_F(FileReplacement, AKillAtAnyStepOfAPairLeavesBothOldFilesOrBothNewOnes) {
  struct Case {
    FileStep step;
    int nth;
    const std::string& content;
  };
  for (const Case& c : {Case{FileStep::Created, 2, kOld}, Case{FileStep::Written, 2, kOld},
                        Case{FileStep::Synced, 1, kOld}, Case{FileStep::Synced, 2, kOld},
                        Case{FileStep::Renamed, 1, kNew}}) {
    for (const char* name : {"take.wav", "take.bmp"}) std::ofstream(path(name), std::ios::binary) << kOld;
    SCOPED_TRACE(static_cast<int>(c.step) * 10 + c.nth);
    const fs::path folder = test_support::deathTestFolder(folder_.path());
    EXPECT_EXIT(
        {
          atStep(c.step, c.nth, [] { test_support::killThisProcess(); });
          runtime_.run([&] { writePair(runtime_, (folder / "take.wav").string(), (folder / "take.bmp").string()); });
        },
        test_support::killedHard(), "");
    EXPECT_EQ(contentOf(path("take.wav")), c.content);
    EXPECT_EQ(contentOf(path("take.bmp")), c.content);
  }
}

#ifdef CASCATA_TEST_UNIX_FILES
// Through a symlink the file it points to is replaced, and the link stays a link.
TEST_F(FileReplacement, ASymlinkedTargetIsReplacedWhereItPoints) {
  fs::create_directory(path("real"));
  std::ofstream(path("real/settings.ini")) << kOld;
  fs::create_symlink("real/settings.ini", path("link.ini"));
  std::set<std::string> besideTheTarget;
  atStep(FileStep::Created, 1, [&] { besideTheTarget = namesIn(path("real")); });
  EXPECT_EQ(runtime_.run([&] { writeNew(path("link.ini")); }), 0);
  EXPECT_TRUE(fs::is_symlink(path("link.ini")));
  EXPECT_EQ(contentOf(path("real/settings.ini")), kNew);
  EXPECT_EQ(besideTheTarget.size(), 2u);
}
#endif

#ifdef __linux__
// On a file system mounted read-only the reason given is that, for a file there and a new one.
TEST_F(FileReplacement, AReadOnlyFileSystemIsNamedAsTheReason) {
  fs::create_directory(path("ro"));
  for (const char* name : {"take.wav", "new.wav"}) {
    SCOPED_TRACE(name);
    EXPECT_EXIT(
        {
          // A mount of its own, in the death test's child only: as root, or in a user namespace.
          if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) std::_Exit(90);
          if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
              ::mount("cascata-test", path("ro").c_str(), "tmpfs", 0, nullptr) != 0)
            std::_Exit(91);
          std::ofstream(path("ro/take.wav"), std::ios::binary) << kOld;
          if (::mount(nullptr, path("ro").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) std::_Exit(92);
          std::_Exit(runtime_.run([&] { writeNew(path(std::string("ro/") + name)); }));
        },
        ::testing::ExitedWithCode(static_cast<int>(IoResult::AccessDenied)), "\": Read-only file system; ");
  }
}
#endif

TEST_F(FileReplacement, WhatMayNotBeReplacedIsRefusedAsAccessDeniedAndLeftAsItWas) {
  std::ofstream(path("readonly.ini")) << kOld;
  fs::permissions(path("readonly.ini"), fs::perms(0444));
  fs::create_directory(path("folder.wav"));
  std::vector<const char*> names = {"readonly.ini", "folder.wav"};
#ifdef CASCATA_TEST_UNIX_FILES
  fs::create_symlink("/dev/null", path("device.wav"));
  ASSERT_EQ(::mkfifo(path("pipe.wav").c_str(), 0600), 0);
  names.insert(names.end(), {"device.wav", "pipe.wav"});
#endif
  for (const char* name : names) {
    File out(runtime_, path(name), 1);
    EXPECT_EQ(out.tryCreate(), IoResult::AccessDenied) << name;
  }
  EXPECT_EQ(contentOf(path("readonly.ini")), kOld);
#ifdef CASCATA_TEST_UNIX_FILES
  EXPECT_TRUE(fs::is_fifo(path("pipe.wav")));
#endif
  EXPECT_EQ(namesIn(folder_.path()).size(), names.size() + 1) << "no temporary file is left";
}

// A signal during the write ends the program at the next write, or before the file is put in
// place; once it is in place the file stays and the program still ends with the signal's status.
TEST_F(FileReplacement, ASignalAtAnyStepLeavesTheOldFileOrTheWholeNewOne) {
  installStopSignals();
  struct Case {
    FileStep step;
    int nth;
    const std::string& content;
  };
  for (const Case& c : {Case{FileStep::Created, 1, kOld}, Case{FileStep::Written, 1, kOld},
                        Case{FileStep::Written, 2, kOld}, Case{FileStep::Synced, 1, kOld},
                        Case{FileStep::Renamed, 1, kNew}}) {
    for (int signalNumber : test_support::orderlyStopSignals()) {
      SCOPED_TRACE(test_support::signalName(signalNumber) + " at " +
                   std::to_string(static_cast<int>(c.step) * 10 + c.nth));
      std::ofstream(path("take.wav"), std::ios::binary) << kOld;
      atStep(c.step, c.nth, [signalNumber] { std::raise(signalNumber); });
      ::testing::internal::CaptureStderr();
      EXPECT_EQ(runtime_.run([&] { writeNew(path("take.wav")); }), 128 + signalNumber);
      const std::string report = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(contentOf(path("take.wav")), c.content);
      EXPECT_EQ(namesIn(folder_.path()).size(), 1u) << "no temporary file is left";
      if (&c.content == &kOld)
        EXPECT_EQ(report, "test: \"" + path("take.wav") + "\" was not written, the old file is left as it was\n");
      else
        EXPECT_EQ(report, "");
    }
  }
}

// A kill gives the program no chance to tidy up: the name still holds one whole file.
TEST_F(FileReplacement, AKillAtAnyStepLeavesTheOldFileOrTheWholeNewOne) {
  struct Case {
    FileStep step;
    int nth;
    const std::string& content;
  };
  for (const Case& c : {Case{FileStep::Created, 1, kOld}, Case{FileStep::Written, 1, kOld},
                        Case{FileStep::Synced, 1, kOld}, Case{FileStep::Renamed, 1, kNew}}) {
    std::ofstream(path("take.wav"), std::ios::binary) << kOld;
    SCOPED_TRACE(static_cast<int>(c.step));
    const std::string target = (test_support::deathTestFolder(folder_.path()) / "take.wav").string();
    EXPECT_EXIT(
        {
          atStep(c.step, c.nth, [] { test_support::killThisProcess(); });
          runtime_.run([&] { writeNew(target); });
        },
        test_support::killedHard(), "");
    EXPECT_EQ(contentOf(path("take.wav")), c.content);
  }
}

#ifdef _WIN32
// The edit lock keeps a second editor out for as long as the first holds it. On Windows it is a
// mutex named after the file, in any case of the name: it outlasts a replacement of the file.
TEST_F(FileReplacement, AnEditLockIsHeldUntilReleasedAndOutlastsAReplacement) {
  int osErrno = 0;
  {
    EditLock first;
    ASSERT_EQ(first.tryLock(path("take.wav"), osErrno), EditLock::Outcome::Locked);
    EditLock second;
    EXPECT_EQ(second.tryLock(path("TAKE.WAV"), osErrno), EditLock::Outcome::HeldElsewhere);
    EXPECT_EQ(runtime_.run([&] { writeNew(path("take.wav")); }), 0);
    EXPECT_EQ(second.tryLock(path("take.wav"), osErrno), EditLock::Outcome::HeldElsewhere);
  }
  EditLock afterTheFirst;
  EXPECT_EQ(afterTheFirst.tryLock(path("take.wav"), osErrno), EditLock::Outcome::Locked);
  EXPECT_EQ(afterTheFirst.tryLock(path("missing.ini"), osErrno), EditLock::Outcome::Failed);
  EXPECT_EQ(osErrno, ENOENT);
}
#else
// The edit lock keeps a second editor out for as long as the first holds it, and is on the file
// itself: once the first has put a new file in place, the new one is free.
TEST_F(FileReplacement, AnEditLockIsHeldUntilReleasedAndFollowsTheFileNotTheName) {
  int osErrno = 0;
  EditLock first;
  ASSERT_EQ(first.tryLock(path("take.wav"), osErrno), EditLock::Outcome::Locked);
  {
    EditLock second;
    EXPECT_EQ(second.tryLock(path("take.wav"), osErrno), EditLock::Outcome::HeldElsewhere);
    EXPECT_EQ(runtime_.run([&] { writeNew(path("take.wav")); }), 0);
    EXPECT_EQ(second.tryLock(path("take.wav"), osErrno), EditLock::Outcome::Locked);
    EditLock third;
    EXPECT_EQ(third.tryLock(path("take.wav"), osErrno), EditLock::Outcome::HeldElsewhere);
  }
  EditLock afterTheSecond;
  EXPECT_EQ(afterTheSecond.tryLock(path("take.wav"), osErrno), EditLock::Outcome::Locked);
  EXPECT_EQ(afterTheSecond.tryLock(path("missing.ini"), osErrno), EditLock::Outcome::Failed);
  EXPECT_EQ(osErrno, ENOENT);
}
#endif

}  // namespace
}  // namespace cascata::rt
