// A stretch of the song written row by row in concert pitch, then cut into
// 64-row patterns. Notes are named ("d5", "bb3", "c#4"), phrases and drum
// lines are written as text, one token or letter per step.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "s3m_writer.h"
#include "synth.h"

namespace songgen {

// The parts as the composition names them. A melodic part plays on two to
// four channels of the module in turn: a new note starts on a free channel
// while the previous one fades out with a volume slide, so that no note is
// ever cut off while it sounds.
enum Channel : int {
  kChKick = 0,
  kChSnare,
  kChHat,
  kChPerc,
  kChBass,
  kChDrone,
  kChPadA,
  kChPadB,
  kChLead,
  kChEcho,
  kChBell,
  kChChoir,
  kChArp,
  kChFx,
  kChControlA,  // song commands: speed, tempo, breaks, loops, global volume
  kChControlB,
  kChannelCount
};

// Channels of the module: the parts' first channels keep the part numbers,
// the extra ones follow.
constexpr int kModuleChannels = 31;

// The module channels of each part and how fast a note of the part fades
// when it ends (volume steps per tick): quick for the bass, slow for pads.
struct PartVoices {
  int count;
  std::array<int, 4> channels;
  int release;
};
const PartVoices& VoicesOf(int part);

// Which channel each part sounds on and which channels are still fading;
// carried from section to section, so a note may fade into the next one.
struct VoiceState {
  std::array<int, kChannelCount> current;    // the part's sounding channel, -1 none
  std::array<int, kModuleChannels> fading{}; // rows of fade still to write
  std::array<int, kModuleChannels> rate{};   // its volume steps per tick
  std::array<bool, kModuleChannels> sounding{};
  // Panning and waveform settings of a part, still to be written on its
  // other channels before they play.
  std::array<std::vector<std::pair<uint8_t, uint8_t>>, kModuleChannels> pending;
  VoiceState() { current.fill(-1); }
};

// MIDI number of a note name such as "a4", "c#5" or "bb2".
int Midi(std::string_view name);

struct Cell {
  uint8_t note = s3m::kNoNote;
  uint8_t instrument = 0;
  uint8_t volume = s3m::kNoVolume;
  uint8_t command = 0;
  uint8_t info = 0;
  bool operator==(const Cell&) const = default;
};

class Section {
 public:
  // `seconds` is how long the section should last; the number of rows is
  // fitted to it at the given speed and tempo changes (row, tempo), which
  // are written into the section.
  Section(std::string name, double seconds, uint8_t speed, std::vector<std::pair<int, uint8_t>> tempi);

  const std::string& name() const { return name_; }
  // Scales every volume written after it: the section's loudness in the
  // song's arc, in decibels.
  void Loudness(double decibels) { gain_ = std::pow(10.0, decibels / 20); }
  int rows() const { return static_cast<int>(grid_.size()); }
  // The row playing `seconds` after the section starts, by its speed and
  // tempo changes (row delays and loops written into it not counted): how
  // a part lands on a moment of the picture.
  int RowAt(double seconds) const;
  // The row and the tick within it nearest to `seconds` after the start.
  struct Moment {
    int row, tick;
  };
  Moment MomentAt(double seconds) const;

  void Note(int row, int ch, Instrument in, int midi, int volume = -1);
  void Note(int row, int ch, Instrument in, std::string_view name, int volume = -1) { Note(row, ch, in, Midi(name), volume); }
  // A note that sounds `seconds` after the section starts, to the tick: on
  // its row, held back by a note delay (which takes the cell's command).
  void NoteAt(double seconds, int ch, Instrument in, std::string_view name, int volume = -1);
  void Off(int row, int ch);
  void Volume(int row, int ch, int volume);
  void Effect(int row, int ch, char letter, uint8_t info);
  // The effect on every row of [from, to) whose command is still free.
  void Hold(int from, int to, int ch, char letter, uint8_t info);
  // A song command on one of the two control channels.
  void Global(int row, char letter, uint8_t info);

  // A melody: whitespace-separated tokens, one per `step` rows. A note name
  // starts a note, "." holds, "=" stops the note; a note ending in "~"
  // glides there from the previous note (tone portamento at `glide`).
  // Returns the rows at which notes start.
  std::vector<int> Phrase(int row, int ch, Instrument in, int step, std::string_view text, int volume = -1,
                          uint8_t glide = 12);
  // A drum line, repeated over [from, to): 'x' a hit, 'o' a soft hit, 'f' a
  // hit delayed by three ticks, 'r' a hit retriggered every two ticks,
  // 'c' a short hit cut after two ticks, '.' nothing.
  void Rhythm(int from, int to, int ch, Instrument in, std::string_view line, int volume, int midi = 60);

  // Plays the rows of 64-row pattern `chunk` as one block of `blockRows`
  // rows repeated with a pattern loop (the rows must repeat exactly); the
  // loop commands go on `channel`, which must be free there.
  void LoopChunk(int chunk, int blockRows, int channel) { loops_.push_back({chunk, blockRows, channel}); }

  // Appends the patterns and their orders; the last pattern of the song
  // jumps back to the first order. The parts are laid onto the module's
  // channels here, continuing from `voices`.
  void Emit(s3m::Module& module, bool endOfSong, VoiceState& voices) const;

 private:
  Cell& At(int row, int ch);
  uint8_t Level(int volume) const;
  using Row = std::array<Cell, kModuleChannels>;
  std::vector<Row> Voice(VoiceState& voices) const;

  std::string name_;
  uint8_t speed_;
  double gain_ = 1.0;
  std::vector<std::array<Cell, kChannelCount>> grid_;
  std::vector<double> rowStart_;  // seconds from the section's start, and its end
  struct Loop {
    int chunk, blockRows, channel;
  };
  std::vector<Loop> loops_;
};

}  // namespace songgen
