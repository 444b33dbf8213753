#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/files.h"
#include "support/pack_builder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using shell::FileFault;

// Running as root, a file without read permission still opens, so the
// reason a refused open gives is checked from the errno the open leaves.
TEST(OpenRegularFileTest, ErrnoOfAFailedOpenNamesItsReason) {
  struct Case {
    int error;
    FileFault fault;
    const char* text;
  };
  for (const Case& c : {Case{ENOENT, FileFault::Missing, "no such file"},
                        Case{EACCES, FileFault::Denied, "permission denied"},
                        Case{EPERM, FileFault::Denied, "permission denied"},
                        Case{EISDIR, FileFault::Folder, "a folder"},
                        Case{EIO, FileFault::Unreadable, "cannot be opened"}}) {
    EXPECT_EQ(shell::FileFaultFromErrno(c.error), c.fault) << c.error;
    EXPECT_NE(std::string(shell::FileFaultText(c.fault)).find(c.text), std::string::npos) << c.text;
  }
}

// Whatever is in the way is refused before an open that could block: a
// FIFO with no writer would hold the open for ever.
TEST(OpenRegularFileTest, RefusesAllButRegularFilesWithoutBlocking) {
  const std::string dir = test::MakeTempFolder("files");
  const std::string regular = dir + "/regular", folder = dir + "/folder";
  std::fclose(std::fopen(regular.c_str(), "wb"));
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  struct Case {
    std::string path;
    FileFault fault;
  };
  std::vector<Case> cases = {{regular, FileFault::None},
                             {dir + "/missing", FileFault::Missing},
                             {dir + "/missing/below", FileFault::Missing},
                             {folder, FileFault::Folder}};
#ifndef _WIN32
  const std::string fifo = dir + "/fifo";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0644));
  cases.push_back({fifo, FileFault::NotRegular});
  cases.push_back({"/dev/null", FileFault::NotRegular});
#endif
  for (const Case& c : cases) {
    FileFault fault = FileFault::Unreadable;
    std::FILE* f = shell::OpenRegularFile(c.path.c_str(), &fault);
    EXPECT_EQ(fault, c.fault) << c.path;
    EXPECT_EQ(f != nullptr, c.fault == FileFault::None) << c.path;
    if (f) std::fclose(f);
  }
}

}  // namespace
