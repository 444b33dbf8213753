// Folders for tests to write into. Each belongs to the test that made it
// and is removed when that test ends, whether it passed or failed, so that
// running the suite leaves nothing behind in the temporary folder.
#pragma once

#include <string>

namespace test {

// A new empty folder below the system's temporary folder.
std::string MakeTempFolder(const std::string& tag);

}  // namespace test
