#include <gtest/gtest.h>

#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/window.h"

namespace {

using platform::DisplayEvent;
using platform::DisplayEventKind;
using platform::ScreenRect;
using namespace shell;

TEST(PresentRectTest, FullScreenKeepsTheShape) {
  struct Case {
    int32_t w, h;
    ScreenRect expected;
  };
  const Case cases[] = {
      {1920, 1080, {96, 0, 1824, 1080}},  // bars left and right
      {1280, 1024, {0, 112, 1280, 912}},  // bars above and below
      {1280, 800, {0, 0, 1280, 800}},     // exact shape: no bars
      {320, 200, {0, 0, 320, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(FullScreenPresentRect(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// Each way of filling a full screen, on a wide, a tall-ish and a small screen:
// the rectangle keeps its shape (4:3, whole multiples) and sits centred.
TEST(PresentRectTest, FullScreenFillsTheWayAsked) {
  struct Case {
    ScreenFill fill;
    int32_t w, h;
    ScreenRect expected;
  };
  const Case cases[] = {
      {ScreenFill::Shape, 1920, 1080, {96, 0, 1824, 1080}},
      {ScreenFill::FourByThree, 1920, 1080, {240, 0, 1680, 1080}},   // 1440x1080
      {ScreenFill::FourByThree, 1280, 1024, {0, 32, 1280, 992}},     // 1280x960
      {ScreenFill::FourByThree, 1024, 768, {0, 0, 1024, 768}},       // exact: no bars
      {ScreenFill::Whole, 1920, 1080, {160, 40, 1760, 1040}},        // 5 x 320x200
      {ScreenFill::Whole, 1280, 1024, {0, 112, 1280, 912}},          // 4 times
      {ScreenFill::Whole, 639, 399, {159, 99, 479, 299}},            // only once fits
      {ScreenFill::Whole, 300, 150, FullScreenPresentRect(300, 150)},  // not even once: the shape
      {ScreenFill::Stretch, 1920, 1080, {0, 0, 1920, 1080}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FilledPresentRect(c.w, c.h, c.fill), c.expected) << static_cast<int>(c.fill) << " " << c.w << "x" << c.h;
  for (const Case& c : cases) {
    if (c.fill != ScreenFill::Whole || c.w < 320 || c.h < 200) continue;
    const ScreenRect r = FilledPresentRect(c.w, c.h, c.fill);
    EXPECT_EQ((r.right - r.left) % 320 + (r.bottom - r.top) % 200, 0) << "not a whole multiple at " << c.w;
  }
}

TEST(ClockTest, TicksAreWhole5MsStepsAndExactly5Waits) {
  DemoClock = {};
  AdvanceDemoClock(12);  // 12 ms from remainder 0: two ticks, 2 left
  EXPECT_EQ(DemoClock.ShowTicks, 2u);
  EXPECT_EQ(DemoClock.TickRemainder, 2u);
  DemoClock = {};
  AdvanceDemoClock(5);  // exactly 5 ms: no tick yet
  EXPECT_EQ(DemoClock.ShowTicks, 0u);
  EXPECT_EQ(DemoClock.TickRemainder, 5u);
  AdvanceDemoClock(6);  // one more ms: one tick, 1 left
  EXPECT_EQ(DemoClock.ShowTicks, 1u);
  EXPECT_EQ(DemoClock.SceneTicks, 1u);
  EXPECT_EQ(DemoClock.StepTicks, 1u);
  EXPECT_EQ(DemoClock.TickRemainder, 1u);
  EXPECT_EQ(DemoClock.EffectMs, 6u);
  EXPECT_EQ(DemoClock.SceneMs, 6u);
}

TEST(ClockTest, LongFramesAndWrappingTime) {
  DemoClock = {};
  DemoClock.LastTickCount = 0xFFFFFFF0u;
  AdvanceDemoClock(0x10);  // 32 ms across the wrap
  EXPECT_EQ(DemoClock.ShowTicks, 6u);
  EXPECT_EQ(DemoClock.TickRemainder, 2u);
  DemoClock = {};
  AdvanceDemoClock(600000);  // ten minutes in one frame
  EXPECT_EQ(DemoClock.ShowTicks, 119999u);
  EXPECT_EQ(DemoClock.TickRemainder, 5u);
}

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Display = {};
    Display.FullScreenAnswer = platform::kAnswerNo;
  }
  static void Key(uint32_t code) { HandleDisplayEvent({DisplayEventKind::KeyDown, code, {}}); }
};

TEST_F(EventTest, LettersAreStoredLowerCaseOthersIgnored) {
  Key('H');
  EXPECT_EQ(Display.LastLetterKey, 'h');
  Key('Z');
  EXPECT_EQ(Display.LastLetterKey, 'z');
  for (uint32_t ignored : {uint32_t{'5'}, uint32_t{'h'}, uint32_t{0x70}, uint32_t{0x141}, uint32_t{13}}) {
    Key(ignored);
    EXPECT_EQ(Display.LastLetterKey, 'z') << ignored;
  }
  EXPECT_EQ(Display.QuitRequested, 0);
}

TEST_F(EventTest, EscapeCloseAndDestroyQuit) {
  for (DisplayEvent e : {DisplayEvent{DisplayEventKind::KeyDown, 27, {}}, DisplayEvent{DisplayEventKind::Close, 0, {}},
                         DisplayEvent{DisplayEventKind::Destroyed, 0, {}}}) {
    Display.QuitRequested = 0;
    HandleDisplayEvent(e);
    EXPECT_EQ(Display.QuitRequested, 1);
  }
  // An Escape code that does not fit in a byte is not Escape.
  Display.QuitRequested = 0;
  Key(0x100 + 27);
  EXPECT_EQ(Display.QuitRequested, 0);
}

TEST_F(EventTest, EveryKeyDownIsCountedOtherEventsAreNot) {
  // Letters, digits, Escape and keys whose code does not fit in a byte all count.
  for (uint32_t code : {uint32_t{'A'}, uint32_t{'5'}, uint32_t{27}, uint32_t{0x141}}) Key(code);
  EXPECT_EQ(Display.KeyPresses, 4u);
  HandleDisplayEvent({DisplayEventKind::Resized, 0, ScreenRect{0, 0, 320, 200}});
  HandleDisplayEvent({DisplayEventKind::Close, 0, {}});
  EXPECT_EQ(Display.KeyPresses, 4u);
}

TEST_F(EventTest, MovesResizeThePictureOnlyWhenWindowed) {
  const ScreenRect client{10, 20, 650, 420};
  HandleDisplayEvent({DisplayEventKind::Resized, 0, client});
  EXPECT_EQ(Display.PresentRect, client);
  Display.FullScreenAnswer = platform::kAnswerYes;
  HandleDisplayEvent({DisplayEventKind::Moved, 0, ScreenRect{0, 0, 1, 1}});
  EXPECT_EQ(Display.PresentRect, client);
}

TEST(NullDisplayTest, PresentTakesOneMessagePerFrameAndAdvancesTheVirtualClock) {
  const auto& null = platform::NullDisplay();
  platform::NullDisplaySetStep(1000, 60);
  DisplayOptions options;
  options.answer = platform::kAnswerNo;
  char why[64];
  Display = {};
  DemoClock = {};
  ASSERT_TRUE(SetUpDisplay(null, options, why, sizeof why));
  platform::NullDisplayQueueEvent({DisplayEventKind::KeyDown, 'A', {}});
  platform::NullDisplayQueueEvent({DisplayEventKind::KeyDown, 27, {}});
  PresentFrame();
  EXPECT_EQ(Display.LastLetterKey, 'a');
  EXPECT_EQ(Display.QuitRequested, 0);  // the second message waits a frame
  PresentFrame();
  EXPECT_EQ(Display.QuitRequested, 1);
  for (int i = 0; i < 58; ++i) PresentFrame();
  EXPECT_EQ(DemoClock.ShowTicks, 199u);  // 1000 ms: the last 5 ms wait
  ShutDownDisplay();
}

}  // namespace
