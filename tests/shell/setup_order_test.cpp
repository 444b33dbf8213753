// The order in which SetUpDisplay drives a backend. Window systems with a
// fixed call order (a window class before the screen is measured, the client
// area before any surface) depend on it.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/window.h"

namespace {

using platform::DisplayBackend;
using platform::ScreenRect;
using namespace shell;

std::string Calls;
const char* FailAt = "";  // the step that reports failure, "" for none
ScreenRect OpenedWith;
bool OpenedFullScreen;
int AskAnswer = platform::kAnswerNo;          // what the system's message box gives
std::deque<platform::DisplayEvent> Messages;  // one per TakeMessage
int PicturesWithQuestion = 0;                 // presented pictures that hold the question
bool LastPictureBlack = false;

bool Step(const char* name) {
  Calls += name;
  Calls += ' ';
  return std::string(name) != FailAt;
}

bool Start(const char*, char*, int) { return Step("Start"); }
int Ask(const char*, const char*) {
  Step("Ask");
  return AskAnswer;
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
void TakeMessage(platform::DisplayEventHandler handler) {
  Step("TakeMessage");
  if (Messages.empty()) return;
  const platform::DisplayEvent e = Messages.front();
  Messages.pop_front();
  handler(e);
}
void Present(const uint8_t* picture, const ScreenRect&) {
  Step("Present");
  PicturesWithQuestion += picture[0] == 'Q';
  LastPictureBlack = true;
  for (int i = 0; i < kFrameBytes; ++i) LastPictureBlack &= picture[i] == 0;
}
uint32_t Milliseconds() {
  Step("Milliseconds");
  return 1234;
}
void SetFullScreen(bool, const ScreenRect&) { Step("SetFullScreen"); }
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
    AskAnswer = platform::kAnswerNo;
    Messages.clear();
    PicturesWithQuestion = 0;
    Display = {};
    DemoClock = {};
  }
  // The question "drawn": a mark the recorder can see in the picture.
  static void DrawQuestion(const char* question) {
    EXPECT_STREQ(question, "fullscreen?");
    FrameBuffer[0] = 'Q';
  }
  bool Run(int answer, bool canDraw = false) {
    DisplayOptions options;
    options.answer = answer;
    if (canDraw) options.drawQuestion = DrawQuestion;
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

// A desktop that cannot show the message box gets the question in the
// window, opened windowed for it: only its answer keys count, and Yes turns
// the window to full screen before the clock starts.
TEST_F(SetUpOrderTest, AnUnaskedQuestionIsAskedInTheWindow) {
  using K = platform::DisplayEventKind;
  struct Case {
    const char* what;
    std::vector<platform::DisplayEvent> messages;
    int answer;
    int quit;
  };
  const Case cases[] = {
      {"Y", {{K::KeyDown, 'Y', {}}}, platform::kAnswerYes, 0},
      {"Return", {{K::KeyDown, platform::kKeyReturn, {}}}, platform::kAnswerYes, 0},
      {"N", {{K::KeyDown, 'N', {}}}, platform::kAnswerNo, 0},
      {"Escape answers, it does not quit", {{K::KeyDown, platform::kKeyEscape, {}}}, platform::kAnswerNo, 0},
      {"closing the window", {{K::Close, 0, {}}}, platform::kAnswerNo, 1},
      {"other keys and Alt+Enter wait",
       {{K::KeyDown, 'A', {}}, {K::KeyDown, 0x141, {}}, {K::ToggleFullScreen, 0, {}}, {K::KeyDown, 'Y', {}}},
       platform::kAnswerYes, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    AskAnswer = platform::kAnswerUnasked;
    Messages.assign(c.messages.begin(), c.messages.end());
    ASSERT_TRUE(Run(0, true)) << c.what;
    EXPECT_FALSE(OpenedFullScreen) << c.what;
    EXPECT_EQ(Display.FullScreenAnswer, c.answer) << c.what;
    EXPECT_EQ(Display.QuitRequested, c.quit) << c.what;
    EXPECT_EQ(Display.LastLetterKey, 0) << c.what;
    EXPECT_EQ(PicturesWithQuestion, static_cast<int>(c.messages.size())) << c.what;
    EXPECT_TRUE(LastPictureBlack) << c.what;
    const std::string asked = "Start Ask Prepare ScreenSize Open ClientRect OpenSurfaces ";
    const std::string then =
        c.answer == platform::kAnswerYes ? "SetFullScreen Present Milliseconds " : "Present Milliseconds ";
    EXPECT_EQ(Calls.substr(0, asked.size()), asked) << c.what;
    EXPECT_EQ(Calls.substr(Calls.size() - then.size()), then) << c.what;
    if (c.answer == platform::kAnswerYes) {
      EXPECT_EQ(Display.PresentRect, (ScreenRect{96, 0, 1824, 1080})) << c.what;
    }
  }
  // Without a way to draw it, such a desktop gets No and a window.
  SetUp();
  AskAnswer = platform::kAnswerUnasked;
  ASSERT_TRUE(Run(0));
  EXPECT_EQ(Display.FullScreenAnswer, platform::kAnswerNo);
  EXPECT_EQ(Calls, "Start Ask Prepare ScreenSize Open ClientRect OpenSurfaces Milliseconds ");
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
