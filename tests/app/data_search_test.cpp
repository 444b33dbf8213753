/*
 * Tests the search for the data folder: DataSearchFolders builds the ordered list of folders to
 * look in from the program's folder and a colon-separated desktop list, SearchDataFolders walks
 * that list and stops at the first folder holding a regular hollowmr.dat, and
 * DescribeDataSearchFailure words a miss. A parameterised suite lays out five places under a
 * temporary root, fills some per case and checks which folder is chosen and how many were tried.
 * Plain tests pin the exact list built from given strings, and ChooseDataFolder's handling of a
 * folder named outright.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/check_data.h"
#include "app/data_search.h"

namespace {

namespace fs = std::filesystem;

// The places a search looks in, by a short name: the folder the program is
// started from, the folder of the program (root/bin), the installed data
// folder beside it (root/share/hollowmoor) and two desktop data folders.
enum Place { Cwd, Program, Installed, Xdg1, Xdg2 };
// Indexed by Place, so the order must match the enum's; used only to label failure messages.
const char* const kPlaceNames[] = {"cwd", "program", "installed", "xdg1", "xdg2"};

// What a place holds.
enum Holds { Nothing, Pack, PackAndSong, SongOnly, PackFolder, Absent };

struct SearchCase {
  const char* what;
  std::map<Place, Holds> places;  // places not named do not exist
  // A Place value; it indexes both the folder list and kPlaceNames.
  int used;                       // the place chosen, or -1: found nowhere
};

// Each expected place is the first in the order Cwd, Program, Installed, Xdg1, Xdg2 that holds a
// pack file; music alone or a folder named like the pack does not count. In the music-without-pack
// case, Cwd and Program hold only songs, so Installed is chosen.
const SearchCase kCases[] = {
    {"the current folder comes first", {{Cwd, PackAndSong}, {Program, PackAndSong}, {Installed, PackAndSong}}, Cwd},
    {"a pack alone is enough to choose a folder", {{Cwd, Pack}, {Program, PackAndSong}}, Cwd},
    {"the program's folder when the current folder has none (the zip)", {{Cwd, Nothing}, {Program, PackAndSong}, {Installed, PackAndSong}}, Program},
    {"the installed folder beside bin/ (a relocated install)", {{Cwd, Nothing}, {Program, Nothing}, {Installed, PackAndSong}, {Xdg1, PackAndSong}}, Installed},
    {"the desktop's data folders in their order", {{Cwd, Nothing}, {Xdg1, PackAndSong}, {Xdg2, PackAndSong}}, Xdg1},
    {"the second desktop folder when the first has none", {{Cwd, Nothing}, {Xdg1, Nothing}, {Xdg2, Pack}}, Xdg2},
    {"music without the pack does not choose a folder", {{Cwd, SongOnly}, {Program, SongOnly}, {Installed, PackAndSong}}, Installed},
    {"a folder named like the pack is not a pack", {{Cwd, PackFolder}, {Program, PackFolder}, {Xdg2, PackAndSong}}, Xdg2},
    {"found nowhere", {{Cwd, SongOnly}, {Program, Nothing}, {Installed, PackFolder}, {Xdg1, Nothing}}, -1},
    {"found nowhere, no folder there at all", {{Cwd, Nothing}}, -1},
};

// Lets gtest print the case's sentence instead of raw bytes when a parameter fails.
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class DataSearchTest : public ::testing::TestWithParam<SearchCase> {
 protected:
  void SetUp() override {
    // The random seed and the fixture's address keep each test's root apart from those of other
    // fixtures in the same or other runs.
    root = fs::temp_directory_path() / ("hollowmoor-search-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                        std::to_string(reinterpret_cast<uintptr_t>(this)));
    // Clears anything left from an earlier run before the places are laid out.
    fs::remove_all(root);
    fs::create_directories(root);
    // Saved because the test changes into the Cwd folder and TearDown must restore it.
    saved = fs::current_path();
    paths[Cwd] = root / "work";
    // Program is root/usr/bin so that Installed, root/usr/share/hollowmoor, is exactly
    // bin/../share/hollowmoor.
    paths[Program] = root / "usr" / "bin";
    paths[Installed] = root / "usr" / "share" / "hollowmoor";
    // Each desktop entry gets "hollowmoor" appended by DataSearchFolders, so the desktop list
    // names root/xdg1 and root/xdg2.
    paths[Xdg1] = root / "xdg1" / "hollowmoor";
    paths[Xdg2] = root / "xdg2" / "hollowmoor";
    // Only Cwd is always made, because the test changes into it; the other places exist only when
    // a case names them.
    fs::create_directories(paths[Cwd]);
  }
  void TearDown() override {
    // The working folder lies inside root, so it is restored before root is removed.
    fs::current_path(saved);
    fs::remove_all(root);
  }
  // The files hold placeholder words, so the choice here rests on a regular hollowmr.dat being
  // present, not on its contents.
  void Make(Place place, Holds holds) {
    const fs::path& p = paths[place];
    fs::create_directories(p);
    if (holds == Pack || holds == PackAndSong) std::ofstream(p / "hollowmr.dat") << "pack";
    if (holds == PackAndSong || holds == SongOnly) std::ofstream(p / "hollowmr.s3m") << "song";
    if (holds == PackFolder) fs::create_directories(p / "hollowmr.dat");
  }
  std::string Xdg() const { return (root / "xdg1").string() + ":" + (root / "xdg2").string(); }

  fs::path root, saved;
  std::map<Place, fs::path> paths;
};

TEST_P(DataSearchTest, ChoosesTheFirstFolderHoldingThePack) {
  const SearchCase& c = GetParam();
  for (const auto& [place, holds] : c.places) Make(place, holds);
  // Entered after the places are made, so the first folder, the current one, is the case's Cwd.
  fs::current_path(paths[Cwd]);

  const std::vector<app::DataFolder> folders = app::DataSearchFolders(paths[Program].string(), Xdg().c_str());
  const app::DataSearchResult r = app::SearchDataFolders(folders);

  // Every search names the same five folders, in order, however far it got.
  std::vector<std::string> all;
  // weakly_canonical lets "" (shown through FolderShown) and paths containing ".." compare equal
  // to the laid-out places.
  for (Place p : {Cwd, Program, Installed, Xdg1, Xdg2}) all.push_back(fs::weakly_canonical(paths[p]).string());
  ASSERT_EQ(folders.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(fs::weakly_canonical(app::FolderShown(folders[i].folder)).string(), all[i]) << kPlaceNames[i];

  if (c.used < 0) {
    EXPECT_FALSE(r.found);
    ASSERT_EQ(r.tried.size(), all.size());
    const std::string line = app::DescribeDataSearchFailure(r);
    // rfind from position 0 is a prefix test.
    EXPECT_EQ(line.rfind("hollowmr.dat is in none of the folders searched: ", 0), 0u) << line;
    for (const std::string& folder : r.tried) EXPECT_NE(line.find(folder), std::string::npos) << line;
    for (size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(fs::weakly_canonical(r.tried[i]).string(), all[i]) << kPlaceNames[i] << " in " << line;
    return;
  }
  ASSERT_TRUE(r.found);
  EXPECT_EQ(fs::weakly_canonical(app::FolderShown(r.used.folder)).string(), all[c.used])
      << "used " << r.used.reason << ", expected " << kPlaceNames[c.used];
  // The folders up to and including the one used were looked in, no more.
  EXPECT_EQ(r.tried.size(), static_cast<size_t>(c.used) + 1);
  // The current folder is handed on as the loaders have always had it.
  if (c.used == Cwd) {
    EXPECT_EQ(r.used.folder, "");
  }
}

// Cases are named by index because the sentences are not valid test names.
INSTANTIATE_TEST_SUITE_P(Folders, DataSearchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

TEST(DataSearchFolders, WithoutXdgDataDirsTheDesktopDefaultsFollowTheProgramsFolders) {
  // A null list and an empty list must both give the two default desktop folders.
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    const std::vector<app::DataFolder> f = app::DataSearchFolders("/opt/hm/bin", unset);
    std::vector<std::string> names;
    for (const app::DataFolder& d : f) names.push_back(d.folder);
    // The program's folder is joined as text: bin/../share stays unresolved.
    const std::vector<std::string> want = {"", "/opt/hm/bin", "/opt/hm/bin/../share/hollowmoor",
                                           "/usr/local/share/hollowmoor", "/usr/share/hollowmoor"};
    EXPECT_EQ(names, want);
  }
}

TEST(DataSearchFolders, AFolderReachedTwiceIsListedOnceAndRelativeDesktopFoldersAreSkipped) {
  // Installed in /usr: bin/../share/hollowmoor is /usr/share/hollowmoor of
  // XDG_DATA_DIRS; "share" is relative and not a desktop data folder.
  const std::vector<app::DataFolder> f = app::DataSearchFolders("/usr/bin", "share:/usr/share/:/srv/data");
  std::vector<std::string> shown;
  for (const app::DataFolder& d : f) shown.push_back(d.folder);
  const std::vector<std::string> want = {"", "/usr/bin", "/usr/bin/../share/hollowmoor", "/srv/data/hollowmoor"};
  EXPECT_EQ(shown, want);
}

TEST(DataSearchFolders, WithoutTheProgramsPathOnlyTheCurrentAndDesktopFolders) {
  // With no program path, the program and installed folders are left out, leaving the current
  // folder and one per desktop entry.
  const std::vector<app::DataFolder> f = app::DataSearchFolders("", "/a:/b");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].folder, "");
  EXPECT_EQ(f[1].folder, "/a/hollowmoor");
  EXPECT_EQ(f[2].folder, "/b/hollowmoor");
  EXPECT_STREQ(f[2].reason, "XDG_DATA_DIRS");
}

TEST(ChooseDataFolder, AGivenFolderIsUsedWithoutSearching) {
  std::FILE* err = std::tmpfile();
  const char* reason = nullptr;
  // A named folder comes back unchanged even though it does not exist, and nothing is written to
  // err, as ftell at 0 confirms.
  EXPECT_EQ(app::ChooseDataFolder("/no/such/folder", &reason, err), "/no/such/folder");
  EXPECT_STREQ(reason, "as given");
  EXPECT_EQ(std::ftell(err), 0) << "nothing said about a folder the user named";
  std::fclose(err);
}

}  // namespace
