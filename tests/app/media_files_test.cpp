#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/bench.h"
#include "app/media_files.h"
#include "app/png_file.h"
#include "app/screenshot.h"
#include "shell/bytes.h"
#include "support/pack_builder.h"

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

}  // namespace
