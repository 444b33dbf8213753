/*
 * Runs app::RunInWindow on the null display over a temporary folder that holds a built pack. Each
 * case adds a good, empty, junk or no music file, and uses either the null audio backend or one
 * whose Open refuses. Each case checks that the show still returns 0. It then checks that stderr
 * holds exactly one line saying why the show is silent, or nothing when both music and device
 * work. EscapeAtOnce is the frame hook, so every run queues Escape on its first presented frame
 * and ends there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/show.h"
#include "music/music.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "shell/clock.h"
#include "shell/random.h"
#include "shell/window.h"
#include "support/pack_builder.h"
#include "support/s3m_songs.h"

namespace {

// Refuses every open, so the backend behaves as a machine with no sound device.
bool RefuseOpen(uint32_t, platform::AudioDoneHandler, void*) { return false; }

// A machine without a sound device.
platform::AudioBackend NoDevice() {
  // Starts from NullAudio and replaces only the name and Open.
  platform::AudioBackend b = platform::NullAudio();
  b.name = "none";
  b.Open = RefuseOpen;
  return b;
}

void EscapeAtOnce(const uint8_t*, void*) {
  platform::NullDisplayQueueEvent({platform::DisplayEventKind::KeyDown, platform::kKeyEscape, {}});
}

// A show that runs without music says why from its first scene, once, and
// still ends as a show does.
TEST(SilentShowTest, TheWindowedShowSaysWhyItIsSilent) {
  const std::vector<uint8_t> pack = test::BuildPack();
  const std::vector<uint8_t> song = s3m::Write(s3m::DemoSong());
  const platform::AudioBackend none = NoDevice();
  struct Case {
    const char* what;
    const std::vector<uint8_t>* music;  // null: no music file
    const platform::AudioBackend* sound;
    const char* says;                   // "" : nothing
  };
  // A zero-length file and 3000 bytes of 0x55 serve as the empty file and the file that is not a
  // module.
  const std::vector<uint8_t> empty, junk(3000, 0x55);
  const Case cases[] = {
      {"no sound device", &song, &none, "hollowmoor: no sound device; the show goes on silent\n"},
      {"no music file", nullptr, &platform::NullAudio(), "cannot read hollowmr.s3m in folder "},
      {"an empty music file", &empty, &platform::NullAudio(), "is empty; the show goes on without music"},
      {"not a module", &junk, &platform::NullAudio(), "not an S3M module this player can load"},
      {"music and a device", &song, &platform::NullAudio(), ""},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so a music file written for one case is not still there in the
    // next.
    const std::string folder = test::MakeTempFolder("silent");
    test::WriteFile(folder, "hollowmr.dat", pack);
    if (c.music) test::WriteFile(folder, music::kMusicFileName, *c.music);
    // Resets the shared display, clock and random state, so every case starts from the same point.
    shell::Display = {};
    shell::DemoClock = {};
    shell::Random16 = {33797, 0, 0};
    platform::NullDisplaySetStep(1000, 60);
    platform::NullDisplaySetFrameHook(EscapeAtOnce, nullptr);
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseOptions({"--windowed", "--data", folder}, &o, &error));
    testing::internal::CaptureStderr();
    const int status = app::RunInWindow(o, platform::NullDisplay(), *c.sound);
    const std::string err = testing::internal::GetCapturedStderr();
    platform::NullDisplaySetFrameHook(nullptr, nullptr);
    EXPECT_EQ(status, 0) << c.what;
    // An empty `says` means stderr must be empty; otherwise it must contain the phrase and end at
    // its only newline.
    if (*c.says) {
      EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
      EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": one line, " << err;
    } else {
      EXPECT_EQ(err, "") << c.what;
    }
  }
}

}  // namespace
