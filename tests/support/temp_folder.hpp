#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace cascata::test_support {

// A fresh empty folder made the current directory while it lives: the programs read and write
// the folder they are started in.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("cascata-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    removeAll(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    removeAll(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  // Windows deletes no read-only file: what a test made read-only is made writable first. A
  // folder of the same name may be left from a test program that was killed.
  static void removeAll(const std::filesystem::path& path) {
    std::error_code ignored;
    if (std::filesystem::remove_all(path, ignored) != static_cast<std::uintmax_t>(-1)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }

  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A test that runs in a TempFolder of its own, with small file helpers.
class InTempFolder : public ::testing::Test {
 protected:
  static void writeFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }
  // The names in the current folder: what a run left behind, temporary files included.
  static std::set<std::string> namesHere() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
  }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
};

}  // namespace cascata::test_support
