/*
 * Tests app::ParseOptions by feeding it argument lists and checking which lists it accepts, the
 * mode and fields it sets, and that every refusal leaves a non-empty error, which is a single line
 * where its text is checked. Most tests are tables, and each case is parsed into a fresh Options
 * and error string. Scene options are checked by number and by name, along with the WindowScale
 * and CaptureScale helpers and the --fill names. The last test checks that app::UsageText names
 * every option and that none of them, given alone, is refused as unknown.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "platform/display.h"

namespace {

using app::Mode;

// The table pins the `answer` field: it is 0 with no arguments, kAnswerNo after --windowed and
// kAnswerYes after --fullscreen. --fps needs a value and refuses 0, and --render-music with one
// path is refused.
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
    // A fresh Options and error for each case, so no field or message from an earlier parse can
    // make a later case pass.
    app::Options o;
    std::string error;
    // The failure note names the first argument, but only when there is one, because the first
    // case has an empty list.
    EXPECT_EQ(app::ParseOptions(c.args, &o, &error), c.ok) << (c.args.empty() ? "" : c.args[0]);
    // On a refusal only the error text is checked; the table's mode and answer for that case are
    // not read.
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
  // --render-music takes the next two arguments as the input module and the output wav, then
  // --seconds 12 lands in the unsigned seconds field.
  ASSERT_TRUE(app::ParseOptions({"--render-music", "in.s3m", "out.wav", "--seconds", "12", "--no-vsync"}, &o, &error));
  EXPECT_EQ(o.mode, Mode::RenderMusic);
  EXPECT_EQ(o.musicIn, "in.s3m");
  EXPECT_EQ(o.wavOut, "out.wav");
  EXPECT_EQ(o.seconds, 12u);
  EXPECT_FALSE(o.vsync);
  // The same Options is parsed into again: --check-data with nothing after it is accepted, and
  // dataDir is empty afterwards.
  ASSERT_TRUE(app::ParseOptions({"--check-data"}, &o, &error));
  EXPECT_TRUE(o.dataDir.empty());
}

// Capture, frame and wav options switch the mode to Headless. --frames needs exactly one of --at
// and --every, and --at alone is refused. --start takes 9 but refuses 0 and 14, an --until-scene
// equal to --start is refused, and --until-scene alone is refused.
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
    // Indexing args[0] is fine here because every case in this table has at least one argument.
    EXPECT_EQ(app::ParseOptions(c.args, &o, &error), c.ok) << c.args[0] << " " << error;
    if (c.ok) {
      EXPECT_EQ(o.mode, c.mode) << c.args[0];
    }
  }
  app::Options o;
  std::string error;
  // A second parse checks the values themselves. secondsGiven records that --seconds appeared,
  // apart from the value 30 it carries.
  ASSERT_TRUE(app::ParseOptions({"--capture", "o.mp4", "--scale", "4", "--start", "9", "--nosound", "--seconds", "30"},
                                &o, &error));
  EXPECT_EQ(o.captureOut, "o.mp4");
  EXPECT_EQ(o.scale, 4u);
  EXPECT_EQ(o.startScene, 9u);
  EXPECT_FALSE(o.sound);
  EXPECT_TRUE(o.secondsGiven);
  EXPECT_EQ(o.seconds, 30u);
}

// Scenes go by name wherever a number is taken, in any case; a name outside
// the option's range is refused as its number would be.
TEST(OptionsTest, ScenesByNumberOrName) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    // In accepted cases an untilScene of 0 means no --until-scene was given, as the first and
    // third rows show.
    uint32_t start, until;
  };
  const Case cases[] = {
      {{"--start", "tunnel"}, true, 4, 0},
      {{"--start", "Tunnel", "--until-scene", "column", "--headless"}, true, 4, 10},
      {{"--start", "opening"}, true, 1, 0},
      {{"--until-scene", "closing", "--wav", "a.wav"}, true, 1, 13},
      {{"--until-scene", "opening"}, false, 0, 0},  // scene 1 cannot be an end
      {{"--start", "tunel"}, false, 0, 0},
      {{"--start", "head", "--until-scene", "tunnel"}, false, 0, 0},  // the end before the start
      {{"--start"}, false, 0, 0},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    // `1 % c.args.size()` names the second argument when there are two or more and the first when
    // there is one; for {"--start"} it is 1 % 1 = 0, so nothing past the end is read.
    EXPECT_EQ(app::ParseOptions(c.args, &o, &error), c.ok) << c.args[1 % c.args.size()] << " " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    // Every accepted case has at least two arguments, so args[1] is the scene name that was
    // parsed.
    EXPECT_EQ(o.startScene, c.start) << c.args[1];
    EXPECT_EQ(o.untilScene, c.until) << c.args[1];
  }
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--list-scenes"}, &o, &error));
  EXPECT_EQ(o.mode, Mode::ListScenes);
}

// --scale serves the window (once by default) and the capture (three times);
// --fill picks how a full screen is filled.
TEST(OptionsTest, WindowScaleAndScreenFill) {
  app::Options o;
  std::string error;
  // With no arguments the window scale is 1 and the capture scale 3; a later --scale 2 sets both
  // to 2.
  ASSERT_TRUE(app::ParseOptions({}, &o, &error));
  EXPECT_EQ(app::WindowScale(o), 1u);
  EXPECT_EQ(app::CaptureScale(o), 3u);
  EXPECT_EQ(o.fill, shell::ScreenFill::Shape);
  ASSERT_TRUE(app::ParseOptions({"--windowed", "--scale", "2"}, &o, &error));
  EXPECT_EQ(app::WindowScale(o), 2u);
  EXPECT_EQ(app::CaptureScale(o), 2u);
  EXPECT_EQ(o.mode, Mode::Show);
  // "16:10" picks the same Shape fill that the default already has, so each name is parsed on a
  // fresh Options to show the mapping itself.
  const std::pair<const char*, shell::ScreenFill> fills[] = {{"16:10", shell::ScreenFill::Shape},
                                                             {"4:3", shell::ScreenFill::FourByThree},
                                                             {"whole", shell::ScreenFill::Whole},
                                                             {"stretch", shell::ScreenFill::Stretch}};
  for (const auto& [name, fill] : fills) {
    app::Options f;
    ASSERT_TRUE(app::ParseOptions({"--fullscreen", "--fill", name}, &f, &error)) << name;
    EXPECT_EQ(f.fill, fill) << name;
  }
  // Refused: an unknown fill name, --fill with no value, a scale of 13 and a scale that is not a
  // number.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--fill", "square"}, {"--fill"}, {"--scale", "13"}, {"--scale", "x"}}) {
    app::Options f;
    EXPECT_FALSE(app::ParseOptions(bad, &f, &error)) << bad[0];
  }
}

// Options that would be ignored without a word are refused, with one line
// naming what does not fit; their working companions still pass.
TEST(OptionsTest, CombinationsThatWouldBeIgnoredAreRefused) {
  struct Case {
    std::vector<std::string> args;
    // `says` must appear somewhere in the error text; it is not the whole message.
    const char* says;  // in the line; null: accepted
  };
  const Case cases[] = {
      {{"--seconds", "10"}, "--seconds"},
      {{"--until-scene", "3"}, "--until-scene"},
      {{"--windowed", "--seconds", "5"}, "--seconds"},
      {{"--bench", "--seconds", "5"}, "--seconds"},
      {{"--check-data", "--headless"}, "do not go together"},
      {{"--headless", "--bench"}, "do not go together"},
      {{"--list-scenes", "--check-frames"}, "do not go together"},
      {{"--json", "out.json"}, "--json goes with --bench"},
      {{"--headless", "--json", "out.json"}, "--json goes with --bench"},
      {{"--wav", "a.wav", "--nosound"}, "silence"},
      {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen"},
      {{"--loop", "--headless"}, "--loop"},
      {{"--loop", "--wav", "a.wav"}, "--loop"},
      {{"--verbose"}, "--verbose goes with --check-data"},
      {{"--frames", "d", "--at", "tunnel:999999"}, "scene 4 (tunnel) lasts"},
      {{"--frames", "d", "--at", "1:0,closing:100000"}, "scene 13 (closing) lasts"},
      // What fits together:
      {{"--headless", "--seconds", "10"}, nullptr},
      {{"--wav", "a.wav", "--until-scene", "3"}, nullptr},
      {{"--render-music", "a.s3m", "b.wav", "--seconds", "3"}, nullptr},
      {{"--bench", "--json", "out.json"}, nullptr},
      {{"--check-data", "--verbose"}, nullptr},
      {{"--windowed", "--loop"}, nullptr},
      {{"--nosound", "--frames", "d", "--every", "500"}, nullptr},
      {{"--frames", "d", "--at", "tunnel:100,60000"}, nullptr},
      {{"--help", "--windowed", "--fullscreen"}, nullptr},
  };
  for (const Case& c : cases) {
    app::Options o;
    std::string error;
    std::string named;
    // Builds the argument list as one spaced line for the failure messages.
    for (const std::string& a : c.args) named += a + " ";
    EXPECT_EQ(app::ParseOptions(c.args, &o, &error), c.says == nullptr) << named << error;
    if (c.says) {
      EXPECT_NE(error.find(c.says), std::string::npos) << named << "said: " << error;
      // Each refusal is one line: no newline anywhere in the error.
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
}

// --help names every option the parser takes, and says what --nosound does
// in a window (the real clock, no sound) rather than on the virtual clock.
TEST(OptionsTest, HelpNamesEveryOption) {
  const std::string help = app::UsageText();
  for (const char* option : {"--windowed", "--fullscreen", "--no-vsync", "--data", "--headless", "--fps", "--capture",
                             "--scale", "--fill", "--frames", "--at", "--every", "--wav", "--seconds", "--until-scene",
                             "--start", "--nosound", "--bench", "--json", "--check-data", "--render-music",
                             "--list-scenes", "--loop", "--verbose", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
    app::Options o;
    std::string error;
    // The result is ignored, because options that need a value may be refused when given alone;
    // the only check is that the refusal is not for an unknown option.
    app::ParseOptions({option}, &o, &error);
    EXPECT_EQ(error.find("unknown option"), std::string::npos) << option;
  }
  const size_t nosound = help.find("--nosound");
  // The --nosound entry runs from its match up to the next newline followed by two spaces and
  // "--", which starts the next option's entry. The length passed to substr is that position minus
  // the start.
  const std::string line = help.substr(nosound, help.find("\n  --", nosound + 1) - nosound);
  EXPECT_EQ(line.find("virtual clock"), std::string::npos) << line;
  EXPECT_NE(line.find("real clock"), std::string::npos) << line;
}

}  // namespace
