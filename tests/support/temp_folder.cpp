#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace test {
namespace {

std::mutex madeLock;
std::vector<std::filesystem::path>& Made() {
  static std::vector<std::filesystem::path> made;
  return made;
}

void RemoveMade() {
  const std::lock_guard<std::mutex> hold(madeLock);
  for (const std::filesystem::path& p : Made()) {
    std::error_code ignored;  // a folder the test removed itself is already gone
    std::filesystem::remove_all(p, ignored);
  }
  Made().clear();
}

// gtest calls this after every test, and once more at the end of the run
// for folders made outside any test.
class RemoveTestFolders : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { RemoveMade(); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { RemoveMade(); }
};

const bool kListening = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new RemoveTestFolders);
  return true;
}();

}  // namespace

std::string MakeTempFolder(const std::string& tag) {
  static std::atomic<uint32_t> serial{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                  ("hollowmoor_" + tag + "_" + std::to_string(now) + "_" + std::to_string(serial++));
  std::filesystem::create_directories(p);
  const std::lock_guard<std::mutex> hold(madeLock);
  Made().push_back(p);
  (void)kListening;
  return p.string();
}

}  // namespace test
