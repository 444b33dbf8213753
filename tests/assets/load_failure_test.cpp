/*
 * Checks that each pack load failure becomes two texts: a short counted message for the screen,
 * and a longer line that names the pack file, the folder it was looked for in and the cause. A
 * file fault on a missing pack changes only the long line, never the screen message.
 */
#include <gtest/gtest.h>

#include <string>

#include "assets/load_failure.h"
#include "assets/pack.h"

namespace {

using namespace assets;

TEST(LoadFailureTextTest, EveryStatusNamesTheFileFolderAndEntry) {
  struct Case {
    PackResult result;
    const char* message;
    const char* mentions;
  };
  // The entry field counts from zero and the line counts from one, so entry 122 is printed as
  // "entry 123".
  const Case cases[] = {
      {{PackStatus::NotFound, -1, 0, {}}, "file not found@", "file not found"},
      // A pack that is there but cannot be read keeps the picture's words;
      // the line says what is in the way.
      {{PackStatus::NotFound, -1, 0, {}, shell::FileFault::Denied}, "file not found@", "cannot read hollowmr.dat in folder /data/here: permission denied"},
      {{PackStatus::NotFound, -1, 0, {}, shell::FileFault::Folder}, "file not found@", ": a folder"},
      {{PackStatus::NotFound, -1, 0, {}, shell::FileFault::NotRegular}, "file not found@", ": not a regular file"},
      {{PackStatus::TooShort, 122, 1000, {}}, "file too short@", "entry 123 \"data\\head.wob\" after 1000 bytes"},
  };
  for (const Case& c : cases) {
    const LoadFailureMessage m = MessageFor(c.result);
    // The message is length-prefixed: byte 0 holds the count, so the string is built from text + 1
    // with that many bytes, not read up to a NUL.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.text + 1), m.text[0]), c.message);
    char line[512];
    DescribeLoadFailure(c.result, "/data/here", line, sizeof line);
    const std::string text = line;
    EXPECT_NE(text.find("hollowmr.dat"), std::string::npos) << text;
    EXPECT_NE(text.find("/data/here"), std::string::npos) << text;
    EXPECT_NE(text.find(c.mentions), std::string::npos) << text;
  }
}

}  // namespace
