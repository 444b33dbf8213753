#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/bench.h"
#include "app/media_files.h"
#include "app/png_file.h"
#include "app/screenshot.h"
#include "app/wav_file.h"
#include "platform/process.h"
#include "shell/bytes.h"
#include "support/pack_builder.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WavWriterTest, HeaderCountsWhatWasWrittenAcrossPieces) {
  const std::string path = test::MakeTempFolder("wav") + "/out.wav";
  app::WavWriter wav;
  ASSERT_TRUE(wav.Open(path, 44100));
  const int16_t a[] = {1, -1, 32767, -32768};
  const int16_t b[] = {0x1234, 0x5678};
  ASSERT_TRUE(wav.Write(a, 2));
  ASSERT_TRUE(wav.Write(b, 1));
  ASSERT_TRUE(wav.Close());
  const std::vector<uint8_t> f = ReadAll(path);
  ASSERT_EQ(f.size(), 44u + 12);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "RIFF");
  EXPECT_EQ(shell::LoadU32(f.data() + 4), 36u + 12);
  EXPECT_EQ(shell::LoadU16(f.data() + 22), 2u);
  EXPECT_EQ(shell::LoadU32(f.data() + 24), 44100u);
  EXPECT_EQ(shell::LoadU32(f.data() + 40), 12u);
  EXPECT_EQ(shell::LoadS16(f.data() + 44 + 4), 32767);
  EXPECT_EQ(shell::LoadS16(f.data() + 44 + 6), -32768);
  EXPECT_EQ(shell::LoadS16(f.data() + 44 + 10), 0x5678);
}

TEST(PngTest, StretchesByNearestNeighbourAndWritesRgb) {
  // Columns: 0..3 map to 0,0,1,1 (and rows alike) when 2 x 2 grows to 4 x 4.
  struct Case {
    int x, out, in, source;
  };
  for (const Case& c : {Case{0, 4, 2, 0}, Case{1, 4, 2, 0}, Case{2, 4, 2, 1}, Case{3, 4, 2, 1}, Case{959, 960, 320, 319},
                        Case{5, 6, 320, 266}})
    EXPECT_EQ(app::NearestSource(c.x, c.out, c.in), c.source) << c.x;
  const std::string dir = test::MakeTempFolder("png");
  const uint8_t picture[2 * 2 * 3] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  ASSERT_TRUE(app::WritePng(dir + "/a.png", picture, 2, 2, 4, 4));
  const std::vector<uint8_t> f = ReadAll(dir + "/a.png");
  ASSERT_GT(f.size(), 33u);
  EXPECT_EQ(f[1], 'P');
  EXPECT_EQ(shell::LoadU32(f.data() + 16), 0x04000000u);  // width 4, big-endian
  EXPECT_FALSE(app::WritePng(dir + "/missing/a.png", picture, 2, 2, 4, 4));
}

TEST(ScreenshotTest, NumbersCountOnPastFilesAlreadyThere) {
  const std::string dir = test::MakeTempFolder("shots");
  EXPECT_EQ(app::FreeScreenshotName(dir), dir + "/hollowmoor-001");
  std::fclose(std::fopen((dir + "/hollowmoor-001.png").c_str(), "wb"));
  std::fclose(std::fopen((dir + "/hollowmoor-002.png").c_str(), "wb"));
  EXPECT_EQ(app::FreeScreenshotName(dir), dir + "/hollowmoor-003");
}

TEST(BenchFiguresTest, MeanExtremesAndTheSlowestPercent) {
  std::vector<double> t(199, 0.001);  // 1000 fps
  t.push_back(0.1);                   // one frame at 10 fps
  t.push_back(0.05);                  // one at 20
  const app::SceneFigures s = app::FiguresFromTimes(5, t);
  EXPECT_EQ(s.frames, 201u);
  EXPECT_NEAR(s.mean, 201 / (0.199 + 0.15), 1e-6);
  EXPECT_NEAR(s.max, 1000, 1e-6);
  EXPECT_NEAR(s.min, 10, 1e-6);
  EXPECT_NEAR(s.low1, 2 / 0.15, 1e-6);  // the slowest two of 201 frames
  const app::SceneFigures none = app::FiguresFromTimes(3, {});
  EXPECT_EQ(none.frames, 0u);
  EXPECT_EQ(none.mean, 0);
  app::SceneFigures withCpu = s;
  withCpu.cpuMean = 2500;
  withCpu.cpuLow1 = 1250.5;
  const std::string json = app::BenchJson({withCpu}, 0.25);
  EXPECT_NE(json.find("\"load_seconds\": 0.250000"), std::string::npos);
  EXPECT_NE(json.find("\"scene\": 5, \"frames\": 201"), std::string::npos);
  EXPECT_NE(json.find("\"cpu_mean_fps\": 2500.0, \"cpu_low1_fps\": 1250.5}"), std::string::npos);
}

TEST(CaptureCommandTest, EncodesRawPicturesUpscaledByNearestNeighbour) {
  const std::string v = app::VideoEncodeCommand("o'ut.mkv", 50, 3);
  EXPECT_NE(v.find("-f rawvideo -pix_fmt bgr24 -s 320x200 -r 50 -i -"), std::string::npos);
  EXPECT_NE(v.find("scale=960:600:flags=neighbor"), std::string::npos);
  EXPECT_NE(v.find("-pix_fmt yuv420p"), std::string::npos);
  EXPECT_NE(v.find("'o'\\''ut.mkv'"), std::string::npos);
  const std::string m = app::MuxCommand("v.mkv", "a.wav", "o.mp4");
  EXPECT_NE(m.find("-c:v copy -c:a aac"), std::string::npos);
}

TEST(CaptureCommandTest, FileNamesAreNeverReadAsOptions) {
  EXPECT_EQ(app::FfmpegFileArgument("-y.mp4"), "./-y.mp4");
  EXPECT_EQ(app::FfmpegFileArgument("out.mp4"), "out.mp4");
  EXPECT_EQ(app::FfmpegFileArgument("/abs/-x.mp4"), "/abs/-x.mp4");
  EXPECT_NE(app::VideoEncodeCommand("-v.mkv", 60, 1).find("'./-v.mkv'"), std::string::npos);
  const std::string m = app::MuxCommand("-v.mkv", "-a.wav", "-o.mp4");
  for (const char* name : {"'./-v.mkv'", "'./-a.wav'", "'./-o.mp4'"}) EXPECT_NE(m.find(name), std::string::npos) << m;
}

#ifndef _WIN32
TEST(CaptureCommandTest, ExitStatusesAreTold) {
  struct Case {
    int status;
    const char* text;
  };
  for (const Case& c : {Case{0, "exit status 0"}, Case{3 << 8, "exit status 3"},
                        Case{127 << 8, "exit status 127 (command not found)"}, Case{9, "killed by signal 9"},
                        Case{137 << 8, "exit status 137 (killed by signal 9)"},
                        Case{-1, "could not be run"}})
    EXPECT_EQ(platform::DescribeExitStatus(c.status), c.text);
}

// An encoder that goes away early (it refuses to encode, or its disk is
// full) makes the writes fail and the close tell its status and its last
// line: the program is not ended by SIGPIPE (this test would die with it).
TEST(VideoPipeTest, AnEncoderThatStopsEarlyIsReportedWithItsLastLine) {
  const std::string dir = test::MakeTempFolder("encoder");
  struct Case {
    const char* what;
    const char* script;  // reads stdin (or not), then fails
    const char* says;
  };
  const Case cases[] = {
      {"refuses", "echo 'Unknown encoder' >&2; exit 1", "ffmpeg exit status 1: Unknown encoder"},
      {"disk full after a few frames",
       "head -c 500000 > /dev/null; echo 'frame=1' >&2; echo 'Error writing: No space left on device' >&2; exit 228",
       "ffmpeg exit status 228: Error writing: No space left on device"},
      {"killed", "kill -9 $$", "ffmpeg exit status 137 (killed by signal 9)"},
  };
  std::vector<uint8_t> picture(320 * 200 * 3, 0x40);
  for (const Case& c : cases) {
    const std::string script = dir + "/encoder.sh", log = dir + "/encoder.log";
    std::FILE* f = std::fopen(script.c_str(), "wb");
    std::fprintf(f, "#!/bin/sh\n%s\n", c.script);
    std::fclose(f);
    app::VideoPipe pipe;
    ASSERT_TRUE(pipe.Open("sh " + script, log)) << c.what;
    bool written = true;
    for (int i = 0; i < 200 && written; ++i) written = pipe.Write(picture.data());
    EXPECT_FALSE(written) << c.what;
    EXPECT_FALSE(pipe.Close()) << c.what;
    // The shell may add a word of its own after a killed child.
    EXPECT_EQ(pipe.Failure().rfind(c.says, 0), 0u) << c.what << ": " << pipe.Failure();
  }
  std::string why;
  EXPECT_FALSE(app::RunLoggedCommand("sh -c \"echo first >&2; echo 'last words' >&2; exit 2\"", dir + "/run.log", &why));
  EXPECT_EQ(why, "exit status 2: last words");
  EXPECT_TRUE(app::RunLoggedCommand("true", dir + "/run.log", &why));
}
#endif

// Output files appear under their names only when whole: written under a
// temporary name and renamed. A file already there stays as it was when
// the new one fails.
TEST(OutputFileTest, AppearsOnlyWhenWhole) {
  const std::string dir = test::MakeTempFolder("output");
  const std::string path = dir + "/out.bin";
  const std::string part = app::OutputFile::TemporaryName(path);
  {
    app::OutputFile out;
    ASSERT_TRUE(out.Open(path));
    std::fputs("new", out.File());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(part));
    ASSERT_TRUE(out.Commit());
  }
  EXPECT_EQ(ReadAll(path), std::vector<uint8_t>({'n', 'e', 'w'}));
  EXPECT_FALSE(std::filesystem::exists(part));
  for (bool discardByHand : {true, false}) {
    app::OutputFile out;
    ASSERT_TRUE(out.Open(path));
    std::fputs("half", out.File());
    if (discardByHand) out.Discard();
  }  // going out of scope discards too
  EXPECT_EQ(ReadAll(path), std::vector<uint8_t>({'n', 'e', 'w'}));
  EXPECT_FALSE(std::filesystem::exists(part));
  app::OutputFile missing;
  EXPECT_FALSE(missing.Open(dir + "/no/such/folder/out.bin"));
}

#ifndef _WIN32
// A device is written as it is, never replaced by a renamed file: /dev/full
// takes the open and refuses the bytes, as a full disk does.
TEST(OutputFileTest, DevicesAreWrittenDirectlyAndAFullOneFails) {
  app::WavWriter wav;
  ASSERT_TRUE(wav.Open("/dev/full", 44100));
  std::vector<int16_t> samples(2 * 44100, 5);
  bool ok = wav.Write(samples.data(), 44100);
  ok = wav.Close() && ok;
  EXPECT_FALSE(ok);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  EXPECT_FALSE(std::filesystem::exists("/dev/full.part"));
  const uint8_t picture[4 * 4 * 3] = {};
  EXPECT_FALSE(app::WritePng("/dev/full", picture, 4, 4, 4, 4));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A disk that fills up part-way (a file size limit stands in for it: writes
// past it fail as they do on a full disk) leaves neither a truncated file
// nor its temporary behind.
TEST(OutputFileTest, AFullDiskLeavesNoTruncatedFile) {
  const std::string dir = test::MakeTempFolder("fulldisk");
  rlimit before{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &before));
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  std::vector<uint8_t> picture(320 * 200 * 3);
  uint32_t noise = 1;  // incompressible: the PNG stays larger than the limit
  for (uint8_t& b : picture) b = static_cast<uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
  const bool png = app::WritePng(dir + "/frame.png", picture.data(), 320, 200, 320, 200);
  app::WavWriter wav;
  bool wavOk = wav.Open(dir + "/sound.wav", 44100);
  std::vector<int16_t> samples(2 * 44100, 1000);
  wavOk = wav.Write(samples.data(), 44100) && wavOk;
  wavOk = wav.Close() && wavOk;
  // A small file still fits.
  const bool smallPng = app::WritePng(dir + "/small.png", picture.data(), 320, 200, 32, 20);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(png);
  EXPECT_FALSE(wavOk);
  EXPECT_TRUE(smallPng);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>({"small.png"}));
}
#endif

}  // namespace
