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
#include <sys/stat.h>

#include <cerrno>
#include <thread>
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
      {"killed", "kill -9 $$", "ffmpeg killed by signal 9"},
  };
  std::vector<uint8_t> picture(320 * 200 * 3, 0x40);
  for (const Case& c : cases) {
    const std::string script = dir + "/encoder.sh";
    std::FILE* f = std::fopen(script.c_str(), "wb");
    std::fprintf(f, "#!/bin/sh\n%s\n", c.script);
    std::fclose(f);
    app::VideoPipe pipe;
    ASSERT_TRUE(pipe.Open("sh " + script)) << c.what;
    bool written = true;
    for (int i = 0; i < 200 && written; ++i) written = pipe.Write(picture.data());
    EXPECT_FALSE(written) << c.what;
    EXPECT_FALSE(pipe.Close()) << c.what;
    // The shell may add a word of its own after a killed child.
    EXPECT_EQ(pipe.Failure().rfind(c.says, 0), 0u) << c.what << ": " << pipe.Failure();
  }
  std::string why;
  EXPECT_FALSE(app::RunLoggedCommand("sh -c \"echo first >&2; echo 'last words' >&2; exit 2\"", &why));
  EXPECT_EQ(why, "exit status 2: last words");
  EXPECT_TRUE(app::RunLoggedCommand("true", &why));
  // What the encoder says is kept in memory: nothing is written beside.
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>({"encoder.sh"}));
}
#endif

// Output files appear under their names only when whole: written under a
// temporary name and renamed. A file already there stays as it was when
// the new one fails.
TEST(OutputFileTest, AppearsOnlyWhenWhole) {
  const std::string dir = test::MakeTempFolder("output");
  const std::string path = dir + "/out.bin";
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
  };
  {
    app::OutputFile out;
    ASSERT_TRUE(out.Open(path));
    std::fputs("new", out.File());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(out.Writing()));
    EXPECT_EQ(std::filesystem::path(out.Writing()).parent_path(), std::filesystem::path(dir));
    ASSERT_TRUE(out.Commit());
  }
  EXPECT_EQ(ReadAll(path), std::vector<uint8_t>({'n', 'e', 'w'}));
  EXPECT_EQ(files(), std::vector<std::string>({"out.bin"}));
  for (bool discardByHand : {true, false}) {
    app::OutputFile out;
    ASSERT_TRUE(out.Open(path));
    std::fputs("half", out.File());
    if (discardByHand) out.Discard();
  }  // going out of scope discards too
  EXPECT_EQ(ReadAll(path), std::vector<uint8_t>({'n', 'e', 'w'}));
  EXPECT_EQ(files(), std::vector<std::string>({"out.bin"}));
  app::OutputFile missing;
  EXPECT_FALSE(missing.Open(dir + "/no/such/folder/out.bin"));
  EXPECT_EQ(missing.Error(), "no such file or directory");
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
  EXPECT_EQ(wav.Error(), "no space left on device");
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

// Every run writes under a temporary name of its own, made exclusively:
// two runs writing one name never touch each other's files, and the name
// fits beside any legal final name (NAME_MAX is 255 bytes on Linux).
TEST(OutputFileTest, TwoWritersOfOneNameKeepToTheirOwnFiles) {
  const std::string dir = test::MakeTempFolder("two");
  const std::string path = dir + "/same.wav";
  app::OutputFile a, b;
  ASSERT_TRUE(a.Open(path));
  ASSERT_TRUE(b.Open(path));
  EXPECT_NE(a.Writing(), b.Writing());
  std::fputs("long run", a.File());
  std::fputs("short", b.File());
  ASSERT_TRUE(b.Commit());
  EXPECT_TRUE(std::filesystem::exists(a.Writing())) << "the second run took the first one's file";
  std::fputs(", whole", a.File());
  ASSERT_TRUE(a.Commit());
  const std::vector<uint8_t> f = ReadAll(path);
  EXPECT_EQ(std::string(f.begin(), f.end()), "long run, whole");
  std::string name, error;
  std::FILE* made = app::CreateBeside(path, ".part", &name, &error);
  ASSERT_NE(made, nullptr);
  std::fclose(made);
  errno = 0;
  EXPECT_EQ(platform::CreateNewFile(name), nullptr) << "a file that exists was opened";
  EXPECT_EQ(errno, EEXIST);
}

TEST(OutputFileTest, TemporaryNamesFitBesideNamesOfAnyLegalLength) {
  const std::string dir = test::MakeTempFolder("long");
  std::string euro;
  for (int i = 0; i < 85; ++i) euro += "\xE2\x82\xAC";  // 255 bytes of three-byte characters
  for (const std::string& name : {std::string("a.wav"), std::string(251, 'b'), std::string(255, 'c'), euro}) {
    const std::string temporary = std::filesystem::path(app::NameBeside(dir + "/" + name, "k3x9q2ab", ".video.mkv"))
                                      .filename()
                                      .string();
    EXPECT_LE(temporary.size(), 80u) << name.size();
    // The start of the name, cut between characters, never inside one.
    const std::string start = temporary.substr(0, temporary.find(".k3x9q2ab"));
    EXPECT_GE(start.size(), std::min<size_t>(name.size(), 38)) << name.size();
    EXPECT_EQ(name.compare(0, start.size(), start), 0);
    if (start.size() < name.size()) {
      EXPECT_NE(static_cast<unsigned char>(name[start.size()]) & 0xC0, 0x80u);
    }
    app::WavWriter wav;
    ASSERT_TRUE(wav.Open(dir + "/" + name, 44100)) << name.size() << ": " << wav.Error();
    const int16_t samples[4] = {1, 2, 3, 4};
    ASSERT_TRUE(wav.Write(samples, 2));
    ASSERT_TRUE(wav.Close()) << wav.Error();
    EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name.size();
  }
  app::OutputFile tooLong;
  EXPECT_FALSE(tooLong.Open(dir + "/" + std::string(256, 'd')));
  EXPECT_EQ(tooLong.Error(), "file name too long");
}

#ifndef _WIN32
// A WAV into a pipe cannot seek back to its header: the header it sends
// first says the length when it is known, and the streaming form (sizes
// 0xFFFFFFFF) when it is not. A known length that the data falls short of
// fails the WAV.
TEST(WavWriterTest, APipeGetsTheRealHeaderOrTheStreamingForm) {
  const std::string dir = test::MakeTempFolder("fifo");
  const std::string fifo = dir + "/out.wav";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  struct Case {
    uint64_t known;
    uint32_t written;
    bool ok;
    uint32_t riffSize, dataSize;
  };
  for (const Case& c : {Case{3, 3, true, 36 + 12, 12}, Case{app::kWavLengthUnknown, 3, true, 0xFFFFFFFF, 0xFFFFFFFF},
                        Case{5, 3, false, 36 + 20, 20}}) {
    std::vector<uint8_t> got;
    std::thread reader([&] { got = ReadAll(fifo); });
    app::WavWriter wav;
    ASSERT_TRUE(wav.Open(fifo, 44100, c.known));
    const int16_t samples[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(wav.Write(samples, c.written));
    EXPECT_EQ(wav.Close(), c.ok) << c.known;
    reader.join();
    ASSERT_EQ(got.size(), 44u + 4 * c.written);
    EXPECT_EQ(shell::LoadU32(got.data() + 4), c.riffSize) << c.known;
    EXPECT_EQ(shell::LoadU32(got.data() + 40), c.dataSize) << c.known;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  }
}
#endif

}  // namespace
