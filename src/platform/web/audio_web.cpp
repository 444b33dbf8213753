// Sound in a browser: a Web Audio processing node on the page's one thread
// pulls from the written buffers in order, as a wave-out device plays them.
// When it has taken the last sample of a buffer, the completion handler runs
// right there, inside the audio callback; with no thread to wake, the handler
// itself renders the next buffer and writes it. With nothing written the node
// plays silence.
//
// The page makes the audio context in its start click, since the browser
// lets sound begin only in answer to one; Open fails without it.
#include <emscripten.h>

#include "platform/audio.h"
#include "platform/web/web.h"

// clang-format off
EM_JS(int, web_audio_open, (uint32_t rate, uint32_t bufferFrames), {
  var context = Module.audioContext;
  if (!context || context.sampleRate != rate) return 0;
  var state = {slots: [null, null], queue: [], headFrame: 0, node: null};
  // The node's block is one buffer long, so that each callback finishes
  // exactly one written buffer when the song keeps up.
  var node = context.createScriptProcessor(bufferFrames, 0, 2);
  node.onaudioprocess = function(event) {
    var left = event.outputBuffer.getChannelData(0);
    var right = event.outputBuffer.getChannelData(1);
    var at = 0;
    Module.audioCallbacks = (Module.audioCallbacks | 0) + 1;
    while (at < left.length) {
      if (state.queue.length == 0) {
        left.fill(0, at);
        right.fill(0, at);
        return;
      }
      var slot = state.slots[state.queue[0]];
      var take = Math.min(slot.frames - state.headFrame, left.length - at);
      var base = (slot.samples >> 1) + state.headFrame * 2, peak = Module.audioPeak | 0;
      for (var i = 0; i < take; ++i) {
        var l = HEAP16[base + 2 * i], r = HEAP16[base + 2 * i + 1];
        left[at + i] = l / 32768;
        right[at + i] = r / 32768;
        peak = Math.max(peak, l, -l, r, -r);
      }
      // The loudest sample so far: the page's test checks that music came out.
      Module.audioPeak = peak;
      at += take;
      state.headFrame += take;
      if (state.headFrame >= slot.frames) {
        state.headFrame = 0;
        state.queue.shift();
        Module._WebAudioBufferDone();
      }
    }
  };
  node.connect(context.destination);
  state.node = node;
  Module.webAudio = state;
  if (context.state != "running") context.resume();
  return 1;
});

EM_JS(void, web_audio_prepare, (uint32_t slot, int16_t* samples, uint32_t frames), {
  Module.webAudio.slots[slot] = {samples: samples, frames: frames};
});

EM_JS(void, web_audio_write, (uint32_t slot), {
  Module.webAudio.queue.push(slot);
});

EM_JS(void, web_audio_reset, (), {
  if (!Module.webAudio) return;
  Module.webAudio.queue = [];
  Module.webAudio.headFrame = 0;
});

EM_JS(void, web_audio_unprepare, (uint32_t slot), {
  if (Module.webAudio) Module.webAudio.slots[slot] = null;
});

EM_JS(void, web_audio_close, (), {
  if (!Module.webAudio) return;
  Module.webAudio.node.onaudioprocess = null;
  Module.webAudio.node.disconnect();
  Module.webAudio = null;
});
// clang-format on

namespace platform {
namespace {

AudioDoneHandler Done = nullptr;
void* DoneUser = nullptr;
uint64_t Played = 0;

bool Open(uint32_t rate, AudioDoneHandler done, void* user) {
  Done = done;
  DoneUser = user;
  if (web_audio_open(rate, kAudioBufferFrames)) return true;
  Done = nullptr;
  return false;
}

bool Prepare(uint32_t slot, int16_t* samples, uint32_t frames) {
  if (slot >= kAudioBufferSlots || !samples || frames == 0) return false;
  web_audio_prepare(slot, samples, frames);
  return true;
}

void Write(uint32_t slot) { web_audio_write(slot); }
void Reset() { web_audio_reset(); }
void Unprepare(uint32_t slot) { web_audio_unprepare(slot); }

void Close() {
  web_audio_close();
  Done = nullptr;
}

void RaiseThreadPriority() {}

constexpr AudioBackend kWebAudio{.name = "web",
                                 .Open = Open,
                                 .Prepare = Prepare,
                                 .Write = Write,
                                 .Reset = Reset,
                                 .Unprepare = Unprepare,
                                 .Close = Close,
                                 .RaiseThreadPriority = RaiseThreadPriority};

}  // namespace

const AudioBackend& NativeAudio() { return kWebAudio; }

uint64_t WebAudioBuffersPlayed() { return Played; }

}  // namespace platform

// Called by the audio node for each finished buffer.
extern "C" EMSCRIPTEN_KEEPALIVE void WebAudioBufferDone() {
  ++platform::Played;
  if (platform::Done) platform::Done(platform::DoneUser);
}
