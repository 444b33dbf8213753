// Where the show looks for its data files when no --data folder is given.
// A show started from its build folder or from the folder it was unpacked
// into (the Windows zip) finds them beside itself; an installed show finds
// them in share/hollowmoor beside its bin/, wherever the tree was moved, or
// in the shared data folders of the desktop (XDG_DATA_DIRS).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace app {

// One folder the search looks in, and why it is on the list.
struct DataFolder {
  std::string folder;  // as handed to the loaders; empty for the current folder
  const char* reason;  // "the current folder", "the program's folder", ...
};

// The folders in the order they are tried: the current folder, the folder of
// the program, ../share/hollowmoor beside that folder, then DIR/hollowmoor for
// each absolute DIR of xdgDataDirs (the desktop's default, /usr/local/share
// and /usr/share, when it is null or empty). programDir is empty when the
// program's own path is not known. A folder reached twice is listed once.
std::vector<DataFolder> DataSearchFolders(const std::string& programDir, const char* xdgDataDirs);

struct DataSearchResult {
  bool found = false;
  DataFolder used;                 // when found
  std::vector<std::string> tried;  // every folder looked in, as shown to people
};

// The first of the folders holding the pack as a regular file.
DataSearchResult SearchDataFolders(const std::vector<DataFolder>& folders);

// The line for stderr when the pack is in none of them, naming every folder.
std::string DescribeDataSearchFailure(const DataSearchResult& result);

// The folder the run uses: dataDir when one was given; otherwise the result
// of the search over this program's folders, with *reason set, or, when the
// pack is nowhere, the current folder after the failure line went to err (the
// load then fails there as it always has).
std::string ChooseDataFolder(const std::string& dataDir, const char** reason, std::FILE* err);

}  // namespace app
