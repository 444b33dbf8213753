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

}  // namespace
