// Sound in a browser: a Web Audio node plays the written buffers in order, as
// a wave-out device plays them. When it has played the last sample of a
// buffer, the completion handler runs on the page's thread; with no thread to
// wake, the handler itself renders the next buffer and writes it. With
// nothing written the node plays silence.
//
// The page makes the audio context in its start click, since the browser
// lets sound begin only in answer to one; Open fails without it.
#include <emscripten.h>

#include "platform/audio.h"
#include "platform/web/web.h"

// clang-format off
// Where the browser has it, an AudioWorklet plays the buffers on the audio
// thread: each written buffer is copied and posted to it, and it posts back
// the slot of each buffer it has played. Without it (older browsers), a
// ScriptProcessor node does the same on the page's thread. Either way the
// page keeps no threads of its own.
EM_JS(int, web_audio_open, (uint32_t rate, uint32_t bufferFrames), {
  var context = Module.audioContext;
  if (!context || context.sampleRate != rate) return 0;
  var state = {slots: [null, null], queue: [], headFrame: 0, node: null, worklet: false, waiting: []};
  Module.webAudio = state;
  function finished() {
    Module.audioCallbacks = (Module.audioCallbacks | 0) + 1;
    Module._WebAudioBufferDone();
  }
  if (context.audioWorklet && Module.audioWorkletModule) {
    state.worklet = true;
    // The module is added at the click that made the context; it may still be
    // on its way, so the buffers written meanwhile wait for the node.
    Module.audioWorkletModule.then(function() {
      if (Module.webAudio !== state) return;
      var node = new AudioWorkletNode(context, "hollowmoor-out", {numberOfInputs: 0, outputChannelCount: [2]});
      node.port.onmessage = function() { if (Module.webAudio === state) finished(); };
      node.connect(context.destination);
      state.node = node;
      state.waiting.forEach(function(m) { node.port.postMessage(m, m.samples ? [m.samples.buffer] : []); });
      state.waiting = [];
    }, function() {
      Module.printErr("hollowmoor: the audio worklet did not start; the show goes on silent");
    });
    if (context.state != "running") context.resume();
    return 1;
  }
  // The node's block is one buffer long, so that each callback finishes
  // exactly one written buffer when the song keeps up.
  var node = context.createScriptProcessor(bufferFrames, 0, 2);
  node.onaudioprocess = function(event) {
    var left = event.outputBuffer.getChannelData(0);
    var right = event.outputBuffer.getChannelData(1);
    var at = 0;
    while (at < left.length) {
      if (state.queue.length == 0) {
        left.fill(0, at);
        right.fill(0, at);
        return;
      }
      var slot = state.slots[state.queue[0]];
      var take = Math.min(slot.frames - state.headFrame, left.length - at);
      var base = (slot.samples >> 1) + state.headFrame * 2;
      for (var i = 0; i < take; ++i) {
        left[at + i] = HEAP16[base + 2 * i] / 32768;
        right[at + i] = HEAP16[base + 2 * i + 1] / 32768;
      }
      at += take;
      state.headFrame += take;
      if (state.headFrame >= slot.frames) {
        state.headFrame = 0;
        state.queue.shift();
        finished();
      }
    }
  };
  node.connect(context.destination);
  state.node = node;
  if (context.state != "running") context.resume();
  return 1;
});

EM_JS(void, web_audio_prepare, (uint32_t slot, int16_t* samples, uint32_t frames), {
  Module.webAudio.slots[slot] = {samples: samples, frames: frames};
});

EM_JS(void, web_audio_write, (uint32_t slot), {
  var state = Module.webAudio;
  var s = state.slots[slot];
  var base = s.samples >> 1;
  // The loudest sample so far: the page's test checks that music came out.
  var peak = Module.audioPeak | 0;
  for (var i = 0; i < s.frames * 2; ++i) peak = Math.max(peak, HEAP16[base + i], -HEAP16[base + i]);
  Module.audioPeak = peak;
  if (!state.worklet) {
    state.queue.push(slot);
    return;
  }
  var message = {slot: slot, samples: HEAP16.slice(base, base + s.frames * 2)};
  if (state.node) state.node.port.postMessage(message, [message.samples.buffer]);
  else state.waiting.push(message);
});

EM_JS(void, web_audio_reset, (), {
  var state = Module.webAudio;
  if (!state) return;
  state.queue = [];
  state.headFrame = 0;
  state.waiting = [];
  if (state.worklet && state.node) state.node.port.postMessage({reset: true});
});

EM_JS(void, web_audio_unprepare, (uint32_t slot), {
  if (Module.webAudio) Module.webAudio.slots[slot] = null;
});

// The context is held where it stands: nothing more is pulled, so the song
// goes on from the same sample.
EM_JS(void, web_audio_pause, (int paused), {
  var context = Module.audioContext;
  if (!context) return;
  if (paused) context.suspend(); else context.resume();
});

EM_JS(void, web_audio_close, (), {
  var state = Module.webAudio;
  if (!state) return;
  if (state.node) {
    if (state.worklet) state.node.port.onmessage = null; else state.node.onaudioprocess = null;
    state.node.disconnect();
  }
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
void Pause(bool paused) { web_audio_pause(paused ? 1 : 0); }

constexpr AudioBackend kWebAudio{.name = "web",
                                 .Open = Open,
                                 .Prepare = Prepare,
                                 .Write = Write,
                                 .Reset = Reset,
                                 .Unprepare = Unprepare,
                                 .Close = Close,
                                 .RaiseThreadPriority = RaiseThreadPriority,
                                 .Pause = Pause};

}  // namespace

const AudioBackend& NativeAudio() { return kWebAudio; }

uint64_t WebAudioBuffersPlayed() { return Played; }

}  // namespace platform

// Called by the audio node for each finished buffer.
extern "C" EMSCRIPTEN_KEEPALIVE void WebAudioBufferDone() {
  ++platform::Played;
  if (platform::Done) platform::Done(platform::DoneUser);
}
