// The native sink on SDL's dummy driver, which pulls buffers at the real
// rate without a sound card: completions must keep the output thread going.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "music_fixture.h"
#include "platform/audio.h"

namespace {

using musictest::AddEvent;
using musictest::BasicSong;

class NativeAudioTest : public musictest::MusicTest {
 protected:
  void TearDown() override {
    MusicTest::TearDown();
    music::SetAudioBackend(nullptr);
  }
};

TEST_F(NativeAudioTest, CompletionsKeepTheSongMoving) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  s3m::Module m = BasicSong();
  AddEvent(m, 0, 0, {0, s3m::Note(4, 0), 1, 40});
  bytes_ = s3m::Write(m);
  music::SetAudioBackend(&platform::NativeAudio());
  if (!music::MusicInit(bytes_.data(), static_cast<uint32_t>(bytes_.size()), 1, 44100))
    GTEST_SKIP() << "no SDL audio driver";
  // Two buffers (8192 frames, 9 ticks) go out before the first completion;
  // only completions let the song go past row 1. At the device's pace it
  // plays about five rows in 0.6 s; give a loaded machine more time (the
  // pattern's 64 rows last far longer).
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  music::MusicStop();
  EXPECT_GE(music::Song.row, 3);
  // And the device opens again after a stop.
  ASSERT_TRUE(music::MusicInit(bytes_.data(), static_cast<uint32_t>(bytes_.size()), 1, 44100));
  music::MusicStop();
}

}  // namespace
