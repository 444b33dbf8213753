// The picture in a browser: a 320x200 canvas that the page scales with crisp
// pixels and the 320:200 shape, keys from the document, and the question as
// two buttons of the page. The page (index.html) owns the elements; this side
// only calls the small hooks it sets on Module.
//
// There are no threads and nothing here waits: the program returns to the
// browser after each frame from the frame loop of the app (web.h), and asks
// the question before the display is set up.
#include <emscripten.h>

#include <cstring>

#include "platform/display.h"
#include "platform/web/web.h"

// clang-format off
EM_JS(int, web_display_start, (), {
  return Module.canvas && Module.canvas.getContext ? 1 : 0;
});

EM_JS(void, web_ask_begin, (const char* text, const char* caption), {
  Module.webAnswer = 0;
  Module.page.ask(UTF8ToString(text), UTF8ToString(caption), function(yes) { Module.webAnswer = yes ? 6 : 7; });
});

EM_JS(int, web_ask_answer, (), {
  return Module.webAnswer | 0;
});

EM_JS(void, web_viewport, (int32_t* width, int32_t* height), {
  var box = Module.canvas.parentNode.getBoundingClientRect();
  HEAP32[width >> 2] = Math.round(box.width) | 0;
  HEAP32[height >> 2] = Math.round(box.height) | 0;
});

EM_JS(void, web_open, (const char* title), {
  document.title = UTF8ToString(title);
  Module.webEvents = Module.webEvents || [];
  Module.webContext = Module.canvas.getContext("2d", {alpha: false});
  Module.webContext.imageSmoothingEnabled = false;
});

EM_JS(void, web_blank, (), {
  Module.webContext.fillStyle = "#000";
  Module.webContext.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
});

EM_JS(int, web_take_event, (int32_t* kind, int32_t* key), {
  var events = Module.webEvents;
  if (!events || events.length == 0) return 0;
  var e = events.shift();
  HEAP32[kind >> 2] = e.kind;
  HEAP32[key >> 2] = e.key;
  return 1;
});

EM_JS(void, web_present, (const uint8_t* rgba), {
  // A fresh view every time: the memory may have grown since the last frame.
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4);
  Module.webContext.putImageData(new ImageData(pixels, 320, 200), 0, 0);
  if (Module.page.presented) Module.page.presented();
});

EM_JS(uint32_t, web_milliseconds, (), {
  return Math.floor(performance.now()) >>> 0;
});

EM_JS(void, web_set_full_screen, (int on), {
  Module.page.setFullScreen(on != 0);
});

EM_JS(void, web_shutdown, (), {
  Module.webEvents = [];
  if (Module.webContext) {
    Module.webContext.fillStyle = "#000";
    Module.webContext.fillRect(0, 0, Module.canvas.width, Module.canvas.height);
  }
  Module.page.ended();
});
// clang-format on

namespace platform {
namespace {

// The picture as the canvas takes it: red, green, blue, opaque.
uint8_t Rgba[320 * 200 * 4];

bool Start(const char*, char* why, int whySize) {
  if (web_display_start()) return true;
  std::strncpy(why, "the page has no canvas to draw in", static_cast<size_t>(whySize));
  if (whySize > 0) why[whySize - 1] = '\0';
  return false;
}

// The page has asked already (WebAskBegin) and the set-up waited for the
// click; an answer not yet given counts as No.
int Ask(const char*, const char*) {
  const int answer = web_ask_answer();
  return answer ? answer : kAnswerNo;
}

bool Prepare(char*, int) { return true; }

void ScreenSize(int32_t* width, int32_t* height) {
  web_viewport(width, height);
  if (*width <= 0) *width = 320;
  if (*height <= 0) *height = 200;
}

bool Open(bool, const ScreenRect&, const char* title, const DisplaySettings&, char*, int) {
  web_open(title);
  return true;
}

// The page scales the canvas itself, so the client area is the canvas box.
ScreenRect ClientRect() {
  int32_t w = 0, h = 0;
  ScreenSize(&w, &h);
  return {0, 0, w, h};
}

bool OpenSurfaces(char*, int) {
  web_blank();
  return true;
}

void TakeMessage(DisplayEventHandler handler) {
  int32_t kind = 0, key = 0;
  if (!web_take_event(&kind, &key)) return;
  DisplayEvent e{};
  e.kind = static_cast<DisplayEventKind>(kind);
  e.key = static_cast<uint32_t>(key);
  e.client = ClientRect();
  handler(e);
}

// The destination rectangle is the page's business (CSS keeps the shape and
// the pixels crisp); the canvas always takes the whole 320x200 picture.
void Present(const uint8_t* picture, const ScreenRect&) {
  const uint8_t* in = picture;
  uint8_t* out = Rgba;
  for (int i = 0; i < 320 * 200; ++i, in += 3, out += 4) {
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    out[3] = 0xFF;
  }
  web_present(Rgba);
}

uint32_t Milliseconds() { return web_milliseconds(); }

void SetFullScreen(bool fullScreen, const ScreenRect&) { web_set_full_screen(fullScreen ? 1 : 0); }

void Shutdown() { web_shutdown(); }

constexpr DisplayBackend kWeb{.name = "web",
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

}  // namespace

const DisplayBackend& NativeDisplay() { return kWeb; }

void WebAskBegin(const char* text, const char* caption) { web_ask_begin(text, caption); }

int WebAskAnswer() { return web_ask_answer(); }

}  // namespace platform
