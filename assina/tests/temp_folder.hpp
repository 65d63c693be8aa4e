/*
 * Gives each test an empty working folder and helpers that write and read files there by bare
 * name. SetUp makes the folder and enters it, and TearDown returns to the earlier one and deletes
 * it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cascata::assina::testing {

// Each test runs in a fresh empty folder of its own, as assina runs in MMSSTV's folder.
class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(::testing::TempDir()) / "assina" /
              (std::string(test->test_suite_name()) + "." + test->name());
    // A run that was cut short may have left files under the same test name.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    // Leave the folder before removing it, or the process would be left in a deleted directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  static void writeFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    // A file that cannot be opened reads as empty; exists tells the two apart.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }

 private:
  std::filesystem::path folder_, previous_;
};

}  // namespace cascata::assina::testing
