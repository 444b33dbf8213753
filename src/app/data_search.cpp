/*
 * Builds the list of folders in which to look for the pack, drops entries that name the same
 * place, and returns the first folder that holds it. ChooseDataFolder ties these together. A given
 * --data folder skips the search. Otherwise the program's folders and XDG_DATA_DIRS are searched,
 * and on failure a line naming every folder tried goes to err.
 */
#include "app/data_search.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/check_data.h"
#include "assets/pack.h"
#include "platform/process.h"

namespace app {
namespace {

// The desktop's shared data folders when XDG_DATA_DIRS is unset or empty.
constexpr const char* kDefaultXdgDataDirs = "/usr/local/share:/usr/share";

// Joins without doubling a separator already at the end; an empty folder leaves the name relative
// to the current folder.
std::string Under(const std::string& folder, const char* name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

}  // namespace

std::vector<DataFolder> DataSearchFolders(const std::string& programDir, const char* xdgDataDirs) {
  std::vector<DataFolder> candidates = {{"", "the current folder"}};
  if (!programDir.empty()) {
    candidates.push_back({programDir, "the program's folder"});
    candidates.push_back({Under(Under(programDir, ".."), "share/hollowmoor"), "the data folder installed with the program"});
  }
  const std::string xdg = xdgDataDirs != nullptr && *xdgDataDirs != '\0' ? xdgDataDirs : kDefaultXdgDataDirs;
  // start <= size lets the entry after the last colon be read, and empty entries such as the
  // middle one of "a::b" are skipped. "/usr/share:rel:/opt" gives /usr/share/hollowmoor and
  // /opt/hollowmoor.
  for (size_t start = 0; start <= xdg.size();) {
    size_t end = xdg.find(':', start);
    if (end == std::string::npos) end = xdg.size();
    const std::string dir = xdg.substr(start, end - start);
    // Relative entries are not valid there, and would only repeat the
    // current folder's search from somewhere unforeseen.
    if (!dir.empty() && dir[0] == '/') candidates.push_back({Under(dir, "hollowmoor"), "XDG_DATA_DIRS"});
    start = end + 1;
  }
  std::vector<DataFolder> folders;
  std::vector<std::string> shown;
  // Duplicates are found by their FolderShown form. A program folder that is the current folder
  // therefore appears once, with the earlier reason.
  for (const DataFolder& c : candidates) {
    const std::string name = FolderShown(c.folder);
    bool seen = false;
    for (const std::string& s : shown) seen = seen || s == name;
    if (seen) continue;
    shown.push_back(name);
    folders.push_back(c);
  }
  return folders;
}

DataSearchResult SearchDataFolders(const std::vector<DataFolder>& folders) {
  DataSearchResult result;
  for (const DataFolder& f : folders) {
    // Every folder looked in, up to and including the one found, is recorded.
    result.tried.push_back(FolderShown(f.folder));
    std::error_code ec;
    // A file-system error, caught in ec, counts as the pack not being there.
    if (std::filesystem::is_regular_file(Under(f.folder, assets::kPackFileName), ec)) {
      result.found = true;
      result.used = f;
      return result;
    }
  }
  return result;
}

std::string DescribeDataSearchFailure(const DataSearchResult& result) {
  std::string line = std::string(assets::kPackFileName) + " is in none of the folders searched: ";
  for (size_t i = 0; i < result.tried.size(); ++i) line += (i == 0 ? "" : ", ") + result.tried[i];
  return line + " (--data DIR names another)";
}

std::string ChooseDataFolder(const std::string& dataDir, const char** reason, std::FILE* err) {
  if (!dataDir.empty()) {
    *reason = "as given";
    return dataDir;
  }
  const DataSearchResult r = SearchDataFolders(DataSearchFolders(platform::ProgramFolder(), std::getenv("XDG_DATA_DIRS")));
  if (r.found) {
    *reason = r.used.reason;
    return r.used.folder;
  }
  std::fprintf(err, "hollowmoor: %s\n", DescribeDataSearchFailure(r).c_str());
  std::fflush(err);
  *reason = "the current folder";
  return {};
}

}  // namespace app
