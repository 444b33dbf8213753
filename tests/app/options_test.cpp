#include <gtest/gtest.h>

#include "app/options.h"
#include "platform/display.h"

namespace {

using app::Mode;

TEST(OptionsTest, ParsesWhatItKnowsAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    Mode mode;
    int answer;
  };
  const Case cases[] = {
      {{}, true, Mode::Show, 0},
      {{"--windowed"}, true, Mode::Show, platform::kAnswerNo},
      {{"--fullscreen", "--no-vsync"}, true, Mode::Show, platform::kAnswerYes},
      {{"--headless", "--fps", "30"}, true, Mode::Headless, 0},
      {{"--fps", "0"}, false, Mode::Show, 0},
      {{"--fps"}, false, Mode::Show, 0},
      {{"--check-data", "dir"}, true, Mode::CheckData, 0},
      {{"--render-music", "a.s3m"}, false, Mode::Show, 0},
      {{"--bogus"}, false, Mode::Show, 0},
      {{"--version"}, true, Mode::Version, 0},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_EQ(app::ParseOptions(c.args, &o, &error), c.ok) << (c.args.empty() ? "" : c.args[0]);
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.mode, c.mode);
    EXPECT_EQ(o.answer, c.answer);
  }
}

TEST(OptionsTest, ValuesLandInTheirFields) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--render-music", "in.s3m", "out.wav", "--seconds", "12", "--no-vsync"}, &o, &error));
  EXPECT_EQ(o.mode, Mode::RenderMusic);
  EXPECT_EQ(o.musicIn, "in.s3m");
  EXPECT_EQ(o.wavOut, "out.wav");
  EXPECT_EQ(o.seconds, 12u);
  EXPECT_FALSE(o.vsync);
  ASSERT_TRUE(app::ParseOptions({"--check-data"}, &o, &error));
  EXPECT_TRUE(o.dataDir.empty());
}

TEST(OptionsTest, RecordingOptionsMakeAVirtualRunAndCheckTheirCompanions) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    Mode mode;
  };
  const Case cases[] = {
      {{"--capture", "o.mp4", "--fps", "50", "--scale", "4", "--until-scene", "3"}, true, Mode::Headless},
      {{"--frames", "d", "--at", "1,2:3"}, true, Mode::Headless},
      {{"--frames", "d", "--every", "500"}, true, Mode::Headless},
      {{"--frames", "d"}, false, Mode::Show},
      {{"--at", "5"}, false, Mode::Show},
      {{"--frames", "d", "--at", "5", "--every", "9"}, false, Mode::Show},
      {{"--wav", "o.wav", "--seconds", "30"}, true, Mode::Headless},
      {{"--bench", "--json", "b.json"}, true, Mode::Bench},
      {{"--check-frames", "--fps", "20", "--measures", "m.csv"}, true, Mode::CheckFrames},
      {{"--check-frames", "--measures"}, false, Mode::Show},
      {{"--start", "9"}, true, Mode::Show},
      {{"--start", "14"}, false, Mode::Show},
      {{"--start", "0"}, false, Mode::Show},
      {{"--start", "5", "--until-scene", "5"}, false, Mode::Show},
      {{"--until-scene", "1"}, false, Mode::Show},
      {{"--scale", "0"}, false, Mode::Show},
      {{"--nosound", "--windowed"}, true, Mode::Show},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_EQ(app::ParseOptions(c.args, &o, &error), c.ok) << c.args[0] << " " << error;
    if (c.ok) {
      EXPECT_EQ(o.mode, c.mode) << c.args[0];
    }
  }
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--capture", "o.mp4", "--scale", "4", "--start", "9", "--nosound", "--seconds", "30"},
                                &o, &error));
  EXPECT_EQ(o.captureOut, "o.mp4");
  EXPECT_EQ(o.scale, 4u);
  EXPECT_EQ(o.startScene, 9u);
  EXPECT_FALSE(o.sound);
  EXPECT_TRUE(o.secondsGiven);
  EXPECT_EQ(o.seconds, 30u);
}

}  // namespace
