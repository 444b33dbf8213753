// The order in which SetUpDisplay drives a backend. Window systems with a
// fixed call order (a window class before the screen is measured, the client
// area before any surface) depend on it.
#include <gtest/gtest.h>

#include <string>

#include "shell/clock.h"
#include "shell/display.h"

namespace {

using platform::DisplayBackend;
using platform::ScreenRect;
using namespace shell;

std::string Calls;
const char* FailAt = "";  // the step that reports failure, "" for none
ScreenRect OpenedWith;
bool OpenedFullScreen;

bool Step(const char* name) {
  Calls += name;
  Calls += ' ';
  return std::string(name) != FailAt;
}

bool Start(char*, int) { return Step("Start"); }
int Ask(const char*, const char*) {
  Step("Ask");
  return platform::kAnswerNo;
}
bool Prepare(char* why, int) {
  why[0] = 'P';
  why[1] = 0;
  return Step("Prepare");
}
void ScreenSize(int32_t* w, int32_t* h) {
  Step("ScreenSize");
  *w = 1920;
  *h = 1080;
}
bool Open(bool fullScreen, const ScreenRect& rect, const char*, const platform::DisplaySettings&, char*, int) {
  OpenedWith = rect;
  OpenedFullScreen = fullScreen;
  return Step("Open");
}
ScreenRect ClientRect() {
  Step("ClientRect");
  return {800, 440, 1120, 640};
}
bool OpenSurfaces(char*, int) { return Step("OpenSurfaces"); }
void TakeMessage(platform::DisplayEventHandler) { Step("TakeMessage"); }
void Present(const uint8_t*, const ScreenRect&) { Step("Present"); }
uint32_t Milliseconds() {
  Step("Milliseconds");
  return 1234;
}
void SetFullScreen(bool) { Step("SetFullScreen"); }
void Shutdown() { Step("Shutdown"); }

constexpr DisplayBackend kRecorder{.name = "recorder",
                                   .Start = Start,
                                   .Ask = Ask,
                                   .Prepare = Prepare,
                                   .ScreenSize = ScreenSize,
                                   .Open = Open,
                                   .ClientRect = ClientRect,
                                   .OpenSurfaces = OpenSurfaces,
                                   .TakeMessage = TakeMessage,
                                   .Present = Present,
                                   .Milliseconds = Milliseconds,
                                   .SetFullScreen = SetFullScreen,
                                   .Shutdown = Shutdown};

class SetUpOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls.clear();
    FailAt = "";
    Display = {};
    DemoClock = {};
  }
  bool Run(int answer) {
    DisplayOptions options;
    options.answer = answer;
    return SetUpDisplay(kRecorder, options, why, sizeof why);
  }
  char why[32] = "";
};

TEST_F(SetUpOrderTest, WindowedMeasuresTheClientAreaBeforeTheSurfaces) {
  ASSERT_TRUE(Run(0));
  EXPECT_EQ(Calls, "Start Ask Prepare ScreenSize Open ClientRect OpenSurfaces Milliseconds ");
  EXPECT_FALSE(OpenedFullScreen);
  EXPECT_EQ(OpenedWith, (ScreenRect{800, 440, 1120, 640}));
  EXPECT_EQ(Display.PresentRect, (ScreenRect{800, 440, 1120, 640}));
  EXPECT_EQ(DemoClock.LastTickCount, 1234u);
}

TEST_F(SetUpOrderTest, FullScreenComputesThePictureWithoutAskingTheWindow) {
  ASSERT_TRUE(Run(platform::kAnswerYes));
  EXPECT_EQ(Calls, "Start Prepare ScreenSize Open OpenSurfaces Milliseconds ");
  EXPECT_TRUE(OpenedFullScreen);
  EXPECT_EQ(OpenedWith, (ScreenRect{0, 0, 1920, 1080}));
  EXPECT_EQ(Display.PresentRect, (ScreenRect{96, 0, 1824, 1080}));
}

TEST_F(SetUpOrderTest, AFailedStepShutsDownAndStopsThere) {
  struct Case {
    const char* failAt;
    const char* calls;
  };
  const Case cases[] = {
      {"Prepare", "Start Prepare Shutdown "},
      {"Open", "Start Prepare ScreenSize Open Shutdown "},
      {"OpenSurfaces", "Start Prepare ScreenSize Open ClientRect OpenSurfaces Shutdown "},
  };
  for (const Case& c : cases) {
    Calls.clear();
    FailAt = c.failAt;
    EXPECT_FALSE(Run(platform::kAnswerNo)) << c.failAt;
    EXPECT_EQ(Calls, c.calls);
  }
  // The reason the backend gave reaches the caller.
  FailAt = "Prepare";
  EXPECT_FALSE(Run(platform::kAnswerNo));
  EXPECT_STREQ(why, "P");
}

}  // namespace
