/*
 * Drives File and fileExists against real files and checks the result codes, the bytes and the
 * names that come of it. The try calls hand back an IoResult for the test to compare; create,
 * write and close are called with no result to check, and a failing write is expected to end the
 * run that Runtime::run began. Files are written and closed first, then measured or opened again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/file.hpp"
#include "platform/runtime/runtime.hpp"
#include "tests/support/disk_limit.hpp"
#include "tests/support/host_features.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::rt {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds this fixture anew for each test, so no test sees the Runtime object of
// another; files inside the folder are named through path().
class FileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }

  Runtime runtime_{"test", std::make_unique<VirtualClock>()};
  test_support::TempFolder folder_;
};

TEST_F(FileTest, RecordsOfOneTwoAndOneHundredTwentyEightBytesGoOutAndComeBack) {
  for (std::size_t recordBytes : {1u, 2u, 128u}) {
    std::vector<std::uint8_t> data(recordBytes * 3);
    // The cast keeps the low byte: i = 37 gives 259, stored as 3. The 128-byte round needs it,
    // having 384 bytes to fill.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    // The loop reuses one name, so the second and third rounds also create over the file that the
    // round before left.
    File out(runtime_, path("records.bin"), recordBytes);
    ASSERT_EQ(out.tryCreate(), IoResult::Ok);
    ASSERT_EQ(out.tryWrite(data.data(), 3), IoResult::Ok);
    ASSERT_EQ(out.tryClose(), IoResult::Ok);

    File in(runtime_, path("records.bin"), recordBytes);
    ASSERT_EQ(in.tryOpenRead(), IoResult::Ok);
    std::uint64_t records = 0;
    // Sizes are in records, not bytes: with 128-byte records the file holds 384 bytes and the
    // answer is still 3.
    ASSERT_EQ(in.trySize(records), IoResult::Ok);
    EXPECT_EQ(records, 3u);
    std::vector<std::uint8_t> back(data.size());
    ASSERT_EQ(in.tryRead(back.data(), 3), IoResult::Ok);
    EXPECT_EQ(back, data);
    // Past the end there is no whole record: a read error, as DOS reports it.
    EXPECT_EQ(in.tryRead(back.data(), 1), IoResult::DiskReadError);
  }
}

TEST_F(FileTest, FailuresGiveTheirDosCodes) {
  File missing(runtime_, path("missing.bmp"), 1);
  EXPECT_EQ(missing.tryOpenRead(), IoResult::FileNotFound);
  // FileNotFound is for a missing last part of the name; with the folder itself missing, creating
  // and reading both give PathNotFound.
  File noFolder(runtime_, path("nofolder/x.mmv"), 1);
  EXPECT_EQ(noFolder.tryCreate(), IoResult::PathNotFound);
  EXPECT_EQ(noFolder.tryOpenRead(), IoResult::PathNotFound);
  // The folder's name gives two codes: AccessDenied when a file is created over it, FileNotFound
  // when it is opened for reading further down.
  File folderAsFile(runtime_, folder_.path().string(), 1);
  EXPECT_EQ(folderAsFile.tryCreate(), IoResult::AccessDenied);
  File notOpen(runtime_, path("never"), 2);
  std::uint8_t buffer[2] = {};
  EXPECT_EQ(notOpen.tryWrite(buffer, 1), IoResult::FileNotOpen);
  EXPECT_EQ(notOpen.tryRead(buffer, 1), IoResult::FileNotOpen);
  EXPECT_FALSE(fileExists(path("missing.bmp")));
  File folderToRead(runtime_, folder_.path().string(), 1);
  EXPECT_EQ(folderToRead.tryOpenRead(), IoResult::FileNotFound) << "a folder is no file";
  EXPECT_FALSE(fileExists(folder_.path().string()));
}

// The old file has 1000 bytes and the new one 2, so a file written over in place without being cut
// would still measure 1000.
TEST_F(FileTest, AnExistingLongerFileIsReplacedWhole) {
  { std::ofstream(path("old.wav")) << std::string(1000, 'x'); }
  File out(runtime_, path("old.wav"), 1);
  out.create();
  out.write("ab", 2);
  out.close();
  EXPECT_EQ(fs::file_size(path("old.wav")), 2u);
}

#ifdef CASCATA_TEST_DISK_LIMIT
TEST_F(FileTest, AFailedWriteEndsTheProgramWithTheCodeAndOneLineNamingFileAndReason) {
  { std::ofstream(path("take.wav")) << "old"; }
  bool chainRan = false;
  // The exit chain has to run even when a failed write cuts the program short; the flag is read
  // after run has returned.
  runtime_.exitChain().add([&] { chainRan = true; });
  ::testing::internal::CaptureStderr();
  int status = runtime_.run([&] {
    test_support::DiskLimit full(512);
    File out(runtime_, path("take.wav"), 128);
    out.create();
    std::uint8_t block[128] = {};
    // Eight records of 128 bytes make 1024, twice the 512 given to DiskLimit, so a write in this
    // loop is expected to fail before control reaches ADD_FAILURE.
    for (int i = 0; i < 8; ++i) out.write(block, 1);
    ADD_FAILURE() << "the write should have ended the program";
  });
  std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 101);
  EXPECT_TRUE(chainRan);
  // Compared whole, so an extra line or a changed word fails too. The leading "test" is the name
  // the fixture gave its Runtime.
  EXPECT_EQ(report, "test: I/O error 101 (disk write error) on \"" + path("take.wav") +
                        "\": File too large; \"" + path("take.wav") +
                        "\" was not written, the old file is left as it was\n");
}
#endif

// Inputs are regular files: anything else is "not found", at once, without waiting for a
// writer that never comes or reading a device that never ends.
TEST_F(FileTest, OnlyARegularFileOpensForReading) {
  fs::create_directory(path("folder.bmp"));
  std::vector<std::string> names = {path("folder.bmp")};
#ifdef CASCATA_TEST_UNIX_FILES
  ASSERT_EQ(::mkfifo(path("pipe.bmp").c_str(), 0600), 0);
  // What counts for a link is its target: a device here, a regular file for link.bmp below.
  fs::create_symlink("/dev/zero", path("zero.bmp"));
  names.insert(names.end(), {path("pipe.bmp"), path("zero.bmp")});
#else
  names.push_back("NUL");
#endif
  for (const std::string& name : names) {
    File in(runtime_, name, 1);
    EXPECT_EQ(in.tryOpenRead(), IoResult::FileNotFound) << name;
    EXPECT_FALSE(in.isOpen()) << name;
    EXPECT_FALSE(fileExists(name)) << name;
  }
#ifdef CASCATA_TEST_UNIX_FILES
  { std::ofstream(path("real.bmp")) << "x"; }
  fs::create_symlink(path("real.bmp"), path("link.bmp"));
  File viaLink(runtime_, path("link.bmp"), 1);
  EXPECT_EQ(viaLink.tryOpenRead(), IoResult::Ok);
  EXPECT_TRUE(fileExists(path("link.bmp")));
#endif
}

// As on DOS, a name typed in another case finds the file; a name that stays ambiguous or new is
// used as typed.
TEST_F(FileTest, NamesAreFoundInAnyCaseWhenOneFileMatches) {
  fs::create_directory(path("Pics"));
  { std::ofstream(path("Pics/px0aaa.bmp")) << "picture"; }
  // Stands ready for the folder.bmp check further down: the name matches in another case, but what
  // it matches is a folder.
  fs::create_directory(path("FOLDER.BMP"));

  {
    // Closed before the rewrite below: Windows replaces no file that is open.
    File typedUpper(runtime_, path("PICS/PX0AAA.BMP"), 1);
    ASSERT_EQ(typedUpper.tryOpenRead(), IoResult::Ok) << "folder and file in another case";
    char first = 0;
    ASSERT_EQ(typedUpper.tryRead(&first, 1), IoResult::Ok);
    EXPECT_EQ(first, 'p');
  }
  EXPECT_TRUE(fileExists(path("pics/Px0Aaa.bmp")));

#ifdef CASCATA_TEST_CASE_SENSITIVE_NAMES
  { std::ofstream(path("twin.txt")) << "lower"; }
  { std::ofstream(path("TWIN.TXT")) << "upper"; }
  // Twin.txt equals neither name exactly and both when case is ignored, so the name is used as
  // typed, and no such file exists.
  EXPECT_EQ(File(runtime_, path("Twin.txt"), 1).tryOpenRead(), IoResult::FileNotFound)
      << "two files match: none is chosen";
  EXPECT_TRUE(fileExists(path("TWIN.TXT"))) << "the exact name wins over the other case";
#endif
  EXPECT_FALSE(fileExists(path("folder.bmp"))) << "a folder is not the file asked for";

  // Writing replaces the file that exists in another case instead of making a second one.
  File rewrite(runtime_, path("pics/PX0AAA.BMP"), 1);
  ASSERT_EQ(rewrite.tryCreate(), IoResult::Ok);
  ASSERT_EQ(rewrite.tryWrite("n", 1), IoResult::Ok);
  ASSERT_EQ(rewrite.tryClose(), IoResult::Ok);
  // The old content was 7 bytes, so a size of 1 under the first spelling shows that this very file
  // was replaced.
  EXPECT_EQ(fs::file_size(path("Pics/px0aaa.bmp")), 1u);
  // One entry means neither a second spelling nor a leftover working file. The count has to come
  // before New.MMV is added to the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(path("Pics")), fs::directory_iterator()), 1);

  File brandNew(runtime_, path("Pics/New.MMV"), 1);
  ASSERT_EQ(brandNew.tryCreate(), IoResult::Ok);
  ASSERT_EQ(brandNew.tryClose(), IoResult::Ok);
  EXPECT_TRUE(fs::exists(path("Pics/New.MMV"))) << "a new file keeps the name as typed";
}

}  // namespace
}  // namespace cascata::rt
