/*
 * Tests app::CheckData by writing a pack and a music file into a temporary folder, running the
 * check with its report sent to a temporary stdio file, and reading that report back as text. Each
 * test checks the returned status (zero when the show can run, non-zero on any problem), counts
 * the "problem: " and "warning: " lines, and looks for exact phrases. The pack comes from
 * test::BuildPack and the song from s3m::Write, so the entry, mesh and byte figures asserted are
 * those of that built pack.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/check_data.h"
#include "assets/pack.h"
#include "shell/bytes.h"
#include "support/pack_builder.h"
#include "music/music.h"
#include "support/s3m_songs.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// What one check produced: the status CheckData returned and every character it wrote to its
// output file.
struct CheckRun {
  int status;
  std::string text;
};

// Runs the check with its report going to an anonymous temporary file, then reads that file back
// whole.
CheckRun Check(const std::string& folder, bool verbose = false) {
  std::FILE* out = std::tmpfile();
  // The braced initialiser calls CheckData before anything is read, so the text starts empty and
  // is filled only after the check has finished writing.
  CheckRun r{app::CheckData(folder, out, nullptr, verbose), {}};
  // The check leaves the file position at its end; without rewinding, the first fgetc would return
  // EOF and the text would stay empty.
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) r.text.push_back(static_cast<char>(c));
  std::fclose(out);
  return r;
}

// Counts overlapping matches too, because each search restarts one character past the last hit:
// "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CheckDataTest, SoundFilesPassWithASummary) {
  const std::string folder = test::MakeTempFolder("check");
  test::WriteFile(folder, assets::kPackFileName, test::BuildPack());
  const std::vector<uint8_t> song = s3m::Write(s3m::DemoSong());
  test::WriteFile(folder, music::kMusicFileName, song);
  const CheckRun r = Check(folder);
  EXPECT_EQ(r.status, 0) << r.text;
  EXPECT_EQ(Count(r.text, "problem"), 0u) << r.text;
  EXPECT_NE(r.text.find("153 entries, 84 meshes"), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("3624063 bytes"), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("hollowmr.s3m: " + std::to_string(song.size()) + " bytes"), std::string::npos) << r.text;
  // A line for every mesh only when asked for.
  EXPECT_EQ(Count(r.text, "  mesh "), 0u) << r.text;
  // Verbose output adds one line per mesh, each starting "  mesh ", so the count must equal the 84
  // meshes in the summary.
  const CheckRun all = Check(folder, true);
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(Count(all.text, "  mesh "), 84u);
  EXPECT_NE(all.text.find("data\\head.wob"), std::string::npos);
}

// Bytes after the last entry are no reason to refuse the pack (the show
// never reads them) but are worth a warning; a pack one byte short is a
// problem.
TEST(CheckDataTest, TrailingBytesWarnAndAShortPackFails) {
  struct Case {
    long extra;  // bytes added (negative: removed) at the end of the pack
    int status;
    const char* says;
  };
  const Case cases[] = {
      {1, 0, "goes on for 1 byte after entry 153 \"d:\\wasm\\deepcave\\3dscene\\back1.raw\""},
      {4096, 0, "goes on for 4096 bytes after entry 153"},
      {-1, 1, "ends inside entry 153"},
  };
  const std::vector<uint8_t> song = s3m::Write(s3m::DemoSong());
  for (const Case& c : cases) {
    const std::string folder = test::MakeTempFolder("check");
    std::vector<uint8_t> pack = test::BuildPack();
    // The size goes through long so a negative extra shrinks the pack; growth pads with 0x5A
    // bytes.
    pack.resize(static_cast<size_t>(static_cast<long>(pack.size()) + c.extra), 0x5A);
    test::WriteFile(folder, assets::kPackFileName, pack);
    test::WriteFile(folder, music::kMusicFileName, song);
    const CheckRun r = Check(folder);
    EXPECT_EQ(r.status, c.status) << r.text;
    EXPECT_NE(r.text.find(c.says), std::string::npos) << r.text;
    // A passing check gives exactly one warning for the trailing bytes, and the short pack gives
    // none because it is reported as a problem instead.
    EXPECT_EQ(Count(r.text, "warning: "), c.status == 0 ? 1u : 0u) << r.text;
    // The leading newline counts only problems that begin a line.
    EXPECT_EQ(Count(r.text, "\nproblem: "), c.status == 0 ? 0u : 1u) << r.text;
    if (c.status == 0) {
      EXPECT_NE(r.text.find("whole: the show can run"), std::string::npos) << r.text;
    }
  }
}

TEST(CheckDataTest, EveryProblemGetsALineAndFailsTheCheck) {
  const std::string folder = test::MakeTempFolder("check");
  std::vector<uint8_t> pack = test::BuildPack();
  // The 16-bit field four bytes into the Head and Galler entries is set to 5000, and the check
  // must name each entry with its number and name rather than stop at the first.
  shell::StoreU16(pack.data() + test::EntryOffset(assets::Entry::Head) + 4, 5000);
  shell::StoreU16(pack.data() + test::EntryOffset(assets::Entry::Galler) + 4, 5000);
  test::WriteFile(folder, assets::kPackFileName, pack);
  // Without a module header the song is a third problem alongside the two entries.
  test::WriteFile(folder, music::kMusicFileName, std::vector<uint8_t>(4096, 1));  // no module header
  const CheckRun r = Check(folder);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(Count(r.text, "problem: "), 3u) << r.text;
  EXPECT_NE(r.text.find("entry 123 \"data\\head.wob\""), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("entry 127 \"data\\galler.wob\""), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("hollowmr.s3m: not an S3M module"), std::string::npos) << r.text;
}

TEST(CheckDataTest, MissingFilesAreProblems) {
  // A folder holding neither file gives two problems, one for each missing file.
  const CheckRun r = Check(test::MakeTempFolder("empty"));
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(Count(r.text, "problem: "), 2u) << r.text;
  EXPECT_NE(r.text.find("file not found: hollowmr.dat"), std::string::npos) << r.text;
}

// Names that are not regular files are refused without being opened: a
// FIFO with no writer would otherwise hold the check for ever.
TEST(CheckDataTest, NonRegularFilesAreProblemsThatDoNotBlock) {
  const std::string folder = test::MakeTempFolder("check");
  std::filesystem::create_directory(folder + "/" + assets::kPackFileName);
#ifndef _WIN32
  // On Windows no FIFO is made, so the music file is simply missing, which still counts as the
  // second problem.
  ASSERT_EQ(0, ::mkfifo((folder + "/" + music::kMusicFileName).c_str(), 0644));
#endif
  const CheckRun r = Check(folder);
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(Count(r.text, "problem: "), 2u) << r.text;
  // FolderShown gives the folder as the check prints it, so the phrase matches exactly.
  EXPECT_NE(r.text.find("cannot read hollowmr.dat in folder " + app::FolderShown(folder) + ": a folder"),
            std::string::npos)
      << r.text;
#ifndef _WIN32
  EXPECT_NE(r.text.find("hollowmr.s3m: cannot be read: not a regular file"), std::string::npos) << r.text;
#endif
}

}  // namespace
