/*
 * Tests app::ShowLoadFailure and MessageFor on the null display backend. The fixture sets up a
 * windowed display, hooks Capture to record every presented frame, and hands ShowLoadFailure a
 * temporary file as its error stream. Capture queues a test's afterFirst events once the first
 * frame is shown, so each test decides what ends the wait for a key. The tests count frames,
 * compare each frame with the message drawn directly into a zeroed frame buffer, check
 * QuitRequested, and check that the error text is one line naming the pack file, the folder and,
 * for a damaged pack, the entries.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/pack_failure.h"
#include "assets/load_failure.h"
#include "assets/message.h"
#include "assets/pack.h"
#include "shell/buffers.h"
#include "shell/window.h"

namespace {

using namespace assets;
using app::ShowLoadFailure;

struct Frames {
  std::vector<std::vector<uint8_t>> pictures;
  std::vector<platform::DisplayEvent> afterFirst;  // queued once the first frame is shown
};

// Copies kFrameBytes from each presented frame. The events are queued only when the count first
// reaches 1, so later frames do not queue them again.
void Capture(const uint8_t* picture, void* user) {
  auto* f = static_cast<Frames*>(user);
  f->pictures.emplace_back(picture, picture + shell::kFrameBytes);
  if (f->pictures.size() == 1)
    for (const auto& e : f->afterFirst) platform::NullDisplayQueueEvent(e);
}

// Rewinds first, since ShowLoadFailure leaves the position at the end of what it wrote, then reads
// byte by byte to EOF.
std::string ReadAll(std::FILE* f) {
  std::string text;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

class LoadFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the shared Display state and zeroes FrameBuffer, so the expected picture, also drawn
    // over zeros, can match byte for byte.
    shell::Display = {};
    std::memset(shell::FrameBuffer, 0, shell::kFrameBytes);
    char why[64];
    shell::DisplayOptions options;
    options.answer = platform::kAnswerNo;
    ASSERT_TRUE(shell::SetUpDisplay(platform::NullDisplay(), options, why, sizeof why));
    platform::NullDisplaySetFrameHook(Capture, &frames);
    err = std::tmpfile();
    ASSERT_NE(err, nullptr);
  }
  void TearDown() override {
    // The hook is removed before shutdown so no later present writes into this fixture's frames.
    platform::NullDisplaySetFrameHook(nullptr, nullptr);
    shell::ShutDownDisplay();
    std::fclose(err);
  }
  Frames frames;
  std::FILE* err = nullptr;
};

const PackResult kMissing{PackStatus::NotFound, -1, 0, {}};

TEST_F(LoadFailureTest, MissingPackShowsTheMessageOnceAndWaitsForAnyKey) {
  // A digit: not a letter, not Escape, and still a key.
  frames.afterFirst = {{platform::DisplayEventKind::Resized, 0, {0, 0, 320, 200}},
                       {platform::DisplayEventKind::KeyDown, '7', {}}};
  const int status = ShowLoadFailure(kMissing, "/some/folder", err, true);
  EXPECT_NE(status, 0);
  // The first frame, then one more per message until the key arrives.
  ASSERT_EQ(frames.pictures.size(), 3u);
  std::vector<uint8_t> expected(shell::kFrameBytes, 0);
  // Redraws the expected picture the same way: the message at (94, 130) over a zeroed buffer, then
  // copied out.
  std::memcpy(shell::FrameBuffer, expected.data(), expected.size());
  DrawMessage(kFileNotFound, 94, 130);
  expected.assign(shell::FrameBuffer, shell::FrameBuffer + shell::kFrameBytes);
  // The message is drawn once: every presented frame is the same picture.
  for (const auto& picture : frames.pictures) EXPECT_EQ(picture, expected);
  // A key ends the wait without setting QuitRequested; the Close test below expects it set to 1.
  EXPECT_EQ(shell::Display.QuitRequested, 0);

  const std::string text = ReadAll(err);
  // The first newline being the last character means the text is exactly one line.
  EXPECT_EQ(text.find('\n'), text.size() - 1) << text;  // exactly one line
  EXPECT_NE(text.find("hollowmr.dat"), std::string::npos) << text;
  EXPECT_NE(text.find("/some/folder"), std::string::npos) << text;
}

TEST_F(LoadFailureTest, ClosingTheWindowEndsTheWait) {
  frames.afterFirst = {{platform::DisplayEventKind::Close, 0, {}}};
  EXPECT_NE(ShowLoadFailure(kMissing, "", err, true), 0);
  EXPECT_EQ(frames.pictures.size(), 2u);
  EXPECT_EQ(shell::Display.QuitRequested, 1);
  // An empty folder is reported as ".".
  EXPECT_NE(ReadAll(err).find("in folder ."), std::string::npos);
}

TEST_F(LoadFailureTest, WithoutAViewerExactlyOneFrameIsPresented) {
  // With the last argument false no events are awaited, and one frame is presented.
  EXPECT_NE(ShowLoadFailure(kMissing, "x", err, false), 0);
  EXPECT_EQ(frames.pictures.size(), 1u);
}

TEST_F(LoadFailureTest, DamagedPackNamesTheEntryInThePictureAndOnStderr) {
  PackResult r{PackStatus::Damaged, static_cast<int32_t>(Entry::HeadB), 0, {}};
  r.problem.entry = r.entry;
  r.problem.fault = PackFault::ShapeDiffers;
  r.problem.other = static_cast<int32_t>(Entry::Head);
  const LoadFailureMessage m = MessageFor(r);
  // The message text carries its length in the first byte, followed by that many characters.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.text + 1), m.text[0]), "bad entry 135@");
  // Fourteen characters 8 pixels wide, centred on 320: (320 - 112) / 2 = 104.
  EXPECT_EQ(m.x, (320 - 8 * 14) / 2);
  EXPECT_EQ(m.y, 130);
  EXPECT_NE(ShowLoadFailure(r, "/d", err, false), 0);
  const std::string text = ReadAll(err);
  EXPECT_NE(text.find("entry 135 \"data\\head_b.wob\""), std::string::npos) << text;
  EXPECT_NE(text.find("data\\head.wob"), std::string::npos) << text;
  EXPECT_NE(text.find("/d"), std::string::npos) << text;
}

}  // namespace
