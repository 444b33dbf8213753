/*
 * Collects a section's notes and effects in a grid with one column per part, sized to a duration
 * in seconds by speed and tempo. Emit then hands the grid to Voice, which lays each part onto its
 * module channels. A new note takes a free channel while the old one fades with volume slides.
 * Emit then cuts the rows into 64-row patterns, folding looped chunks and adding breaks. Write
 * everything before Emit, and pass the same VoiceState to each section's Emit in song order so
 * fades and pending part settings carry across sections.
 */
#include "section.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "music/player.h"

namespace songgen {
namespace {

// A mistake in the note data stops the generator with a message rather
// than writing a wrong song.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "songgen: %s\n", what.c_str());
  // Exit status 2 ends the whole program, so no caller continues after a Fail.
  std::exit(2);
}

// Used only to turn tick frames into seconds when timing rows.
constexpr uint32_t kRate = 44100;

// Settings that belong to the part rather than to one note: panning and
// the vibrato and tremolo waveforms go to every channel of the part.
bool PartSetting(const Cell& c) {
  if (c.command == s3m::Command('X')) return true;
  // The high nibble of an S command's info selects its sub-command; only 3, 4 and 8 count as part
  // settings.
  const uint8_t hi = c.info >> 4;
  return c.command == s3m::Command('S') && (hi == 0x3 || hi == 0x4 || hi == 0x8);
}

bool Sounds(uint8_t note) { return note != s3m::kNoNote && note != s3m::kNoteOff; }

}  // namespace

const PartVoices& VoicesOf(int part) {
  // Indexed by part number, so part must lie in [0, kChannelCount). Each entry's first channel is
  // the part's own number; the others lie above the parts' channels.
  static const PartVoices kParts[kChannelCount] = {
      {1, {kChKick}, 6},         {1, {kChSnare}, 6},        {1, {kChHat}, 8},
      {1, {kChPerc}, 6},         {4, {kChBass, 16, 29, 30}, 4},   {2, {kChDrone, 17}, 1},
      {2, {kChPadA, 18}, 2},     {2, {kChPadB, 19}, 2},     {3, {kChLead, 20, 21}, 3},
      {3, {kChEcho, 22, 23}, 3}, {2, {kChBell, 24}, 2},     {2, {kChChoir, 25}, 2},
      {3, {kChArp, 26, 27}, 3},  {2, {kChFx, 28}, 2},       {1, {kChControlA}, 0},
      {1, {kChControlB}, 0},
  };
  return kParts[part];
}

int Midi(std::string_view name) {
  // Semitones above C for the letters a to g.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // a..g
  if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') Fail("bad note name " + std::string(name));
  int semitone = kSemitone[name[0] - 'a'];
  size_t i = 1;
  // 'b' after the letter is a flat only when more follows, so "b3" is the note b in octave 3.
  if (name[i] == '#') ++semitone, ++i;
  else if (name[i] == 'b' && i + 1 < name.size()) --semitone, ++i;
  if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) Fail("bad note name " + std::string(name));
  // Only one octave digit is read. "a4": 12 * 5 + 9 = 69; "bb3": 12 * 4 + 10 = 58; "c#5": 12 * 6 +
  // 1 = 73.
  return 12 * (name[i] - '0' + 1) + semitone;
}

Section::Section(std::string name, double seconds, uint8_t speed, std::vector<std::pair<int, uint8_t>> tempi)
    : name_(std::move(name)), speed_(speed) {
  // Changes are taken in order as rows are counted, so they must ascend by row; an entry whose row
  // has already passed never changes the timing.
  if (tempi.empty() || tempi[0].first != 0) Fail(name_ + ": the first tempo must be at row 0");
  double elapsed = 0;
  size_t next = 0;
  uint32_t frames = 0;
  int rows = 0;
  for (;;) {
    if (next < tempi.size() && tempi[next].first == rows) frames = static_cast<uint32_t>(music::TickFrames(kRate, tempi[next++].second));
    const double row = static_cast<double>(speed) * frames / kRate;
    // The section ends on the row boundary nearest `seconds`. With 0.125 s rows and 1.06 s, nine
    // rows would overshoot by more than half a row, so it keeps eight; with 1.07 s it keeps nine.
    if (elapsed + row / 2 > seconds) break;
    rowStart_.push_back(elapsed);
    elapsed += row;
    ++rows;
  }
  // The end time is stored too, so rowStart_ holds rows() + 1 entries.
  rowStart_.push_back(elapsed);
  grid_.resize(static_cast<size_t>(rows));
  // Speed goes on row 0, and each tempo change inside the section goes on its row. Each takes a
  // control channel, so a row with a third song command fails.
  Global(0, 'A', speed);
  for (const auto& [row, tempo] : tempi)
    if (row < rows) Global(row, 'T', tempo);
}

int Section::RowAt(double seconds) const {
  // The row whose start lies nearest: a part that lands on the picture's
  // moment is at most half a row early or late.
  const auto first = rowStart_.begin(), last = rowStart_.end() - 1;  // the end is no row
  // The first row start at or after `seconds`; the end entry is left out of the search.
  const auto after = std::lower_bound(first, last, seconds);
  if (after == first) return 0;
  if (after == last) return rows() - 1;
  const auto before = after - 1;
  // Ties go to the later row. With starts 0 and 0.125, 0.06 s gives row 0 and 0.07 s gives row 1.
  return static_cast<int>((seconds - *before < *after - seconds ? before : after) - first);
}

Section::Moment Section::MomentAt(double seconds) const {
  const auto first = rowStart_.begin(), last = rowStart_.end() - 1;
  if (rows() == 0 || seconds <= *first) return {0, 0};
  if (seconds >= *last) return {rows() - 1, speed_ - 1};
  // upper_bound finds the first start after `seconds`; the row before it contains that moment.
  const int row = static_cast<int>(std::upper_bound(first, last, seconds) - first) - 1;
  const double tick = (rowStart_[static_cast<size_t>(row) + 1] - rowStart_[static_cast<size_t>(row)]) / speed_;
  // Rounding can reach `speed_` ticks. For example, with a 0.125 s row at speed 6, 0.12 s gives
  // 5.76, which rounds to 6. That case becomes tick 0 of the next row.
  const int ticks = static_cast<int>(std::lround((seconds - rowStart_[static_cast<size_t>(row)]) / tick));
  if (ticks < speed_) return {row, ticks};
  // On the last row there is no next row, so it clamps to the final tick.
  return row + 1 < rows() ? Moment{row + 1, 0} : Moment{row, speed_ - 1};
}

void Section::NoteAt(double seconds, int ch, Instrument in, std::string_view name, int volume) {
  const Moment m = MomentAt(seconds);
  Note(m.row, ch, in, name, volume);
  // The note delay takes the cell's command slot, so any later command on that cell fails in
  // Effect.
  if (m.tick > 0) Effect(m.row, ch, 'S', static_cast<uint8_t>(0xD0 | m.tick));
}

Cell& Section::At(int row, int ch) {
  // Bounds are the part grid's, not the module's channels.
  if (row < 0 || row >= rows() || ch < 0 || ch >= kChannelCount)
    Fail(name_ + ": row " + std::to_string(row) + " channel " + std::to_string(ch) + " outside the section");
  return grid_[static_cast<size_t>(row)][static_cast<size_t>(ch)];
}

void Section::Note(int row, int ch, Instrument in, int midi, int volume) {
  // Example: a bass (base 36) at MIDI 40 gives 52 steps, so octave 4, semitone 4. The 96 steps
  // allowed are eight octaves.
  const int steps = midi - BaseMidi(in) + 48;  // note byte C-4 sounds at the base pitch
  if (steps < 0 || steps >= 96) Fail(name_ + ": note out of range");
  Cell& c = At(row, ch);
  c.note = s3m::Note(static_cast<uint8_t>(steps / 12), static_cast<uint8_t>(steps % 12));
  c.instrument = in;
  // A negative volume leaves the cell's volume column as it was.
  if (volume >= 0) c.volume = Level(volume);
}

void Section::Off(int row, int ch) {
  Cell& c = At(row, ch);
  c.note = s3m::kNoteOff;
  // The note-off cell carries no instrument; Voice turns it into a fade.
  c.instrument = 0;
}

void Section::Volume(int row, int ch, int volume) { At(row, ch).volume = Level(volume); }

// The parts are balanced against each other in the note data; this lifts
// the whole mix toward full scale (the player's mixer leaves room for 32
// loud voices; rarely more than 14 sound at once) and sets the section's
// place in the song's loudness.
uint8_t Section::Level(int volume) const {
  // gain_ is applied when a volume is written, so Loudness must come before the notes it should
  // scale. Volume 40 at 0 dB gives 64; at -6 dB, 40 * 1.6 * 0.501 gives 32.
  return static_cast<uint8_t>(std::clamp(static_cast<int>(std::lround(volume * 1.6 * gain_)), 0, 64));
}

void Section::Effect(int row, int ch, char letter, uint8_t info) {
  Cell& c = At(row, ch);
  // One command per cell; a glide, note delay or drum effect already there counts.
  if (c.command != 0)
    Fail(name_ + ": two commands at row " + std::to_string(row) + " channel " + std::to_string(ch));
  c.command = s3m::Command(letter);
  c.info = info;
}

void Section::Hold(int from, int to, int ch, char letter, uint8_t info) {
  // The range is clipped to the section, and rows already holding a command are skipped rather
  // than failing.
  for (int r = std::max(0, from); r < std::min(to, rows()); ++r)
    if (At(r, ch).command == 0) Effect(r, ch, letter, info);
}

void Section::Global(int row, char letter, uint8_t info) {
  // Control A is tried first, then B.
  for (int ch : {kChControlA, kChControlB}) {
    if (At(row, ch).command == 0) {
      Effect(row, ch, letter, info);
      return;
    }
  }
  Fail(name_ + ": more than two song commands at row " + std::to_string(row));
}

std::vector<int> Section::Phrase(int row, int ch, Instrument in, int step, std::string_view text, int volume,
                                 uint8_t glide) {
  std::vector<int> starts;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    std::string_view token = text.substr(i, j - i);
    i = j;
    // Tokens past the section's end are dropped.
    if (row >= rows()) break;
    if (token == "=") {
      Off(row, ch);
    } else if (token != ".") {
      const bool slide = token.back() == '~';
      if (slide) token.remove_suffix(1);
      // The note is written before its glide, so the glide lands on the same cell.
      Note(row, ch, in, Midi(token), volume);
      if (slide) Effect(row, ch, 'G', glide);
      starts.push_back(row);
    }
    // Every token, "." and "=" included, advances by `step`.
    row += step;
  }
  return starts;
}

void Section::Rhythm(int from, int to, int ch, Instrument in, std::string_view line, int volume, int midi) {
  for (int r = from; r < std::min(to, rows()); ++r) {
    // The pattern is counted from `from` and wraps, so it keeps its alignment however long the
    // range is.
    const char hit = line[static_cast<size_t>(r - from) % line.size()];
    if (hit == '.') continue;
    // Any character other than '.' is a hit; only 'o' halves the volume.
    Note(r, ch, in, midi, hit == 'o' ? volume / 2 : volume);
    // Each variant uses the hit's command slot: S D3 delays it, Q 02 retriggers it, S C2 cuts it.
    if (hit == 'f') Effect(r, ch, 'S', 0xD3);
    if (hit == 'r') Effect(r, ch, 'Q', 0x02);
    if (hit == 'c') Effect(r, ch, 'S', 0xC2);
  }
}

std::vector<Section::Row> Section::Voice(VoiceState& v) const {
  std::vector<Row> out(grid_.size());
  const auto fade = [&](int ch, int rate) {
    // Rows of a volume slide that bring a full volume to nothing.
    const int perRow = rate * std::max(1, speed_ - 1);
    // Rows needed to slide 64 down to 0, rounded up. For example, rate 3 at speed 6 slides 15 a
    // row, so it takes 5 rows.
    v.fading[static_cast<size_t>(ch)] = (64 + perRow - 1) / perRow;
    v.rate[static_cast<size_t>(ch)] = rate;
    v.sounding[static_cast<size_t>(ch)] = false;
  };
  for (size_t r = 0; r < grid_.size(); ++r) {
    Row& row = out[r];
    for (int part = 0; part < kChannelCount; ++part) {
      Cell cell = grid_[r][static_cast<size_t>(part)];
      const PartVoices& pv = VoicesOf(part);
      // Control channels keep their own column number in the module row.
      if (part == kChControlA || part == kChControlB) {
        row[static_cast<size_t>(part)] = cell;
        continue;
      }
      int& current = v.current[static_cast<size_t>(part)];
      // A setting is queued for every channel of the part, its own channel included, and removed
      // from the cell. Each channel then receives it in a free command slot.
      if (PartSetting(cell)) {
        for (int i = 0; i < pv.count; ++i)
          v.pending[static_cast<size_t>(pv.channels[static_cast<size_t>(i)])].push_back({cell.command, cell.info});
        cell.command = cell.info = 0;
      }
      const bool glide = cell.command == s3m::Command('G') || cell.command == s3m::Command('L');
      const bool sounding = current >= 0 && v.sounding[static_cast<size_t>(current)];
      if (glide && sounding) {
        // A glide goes on with the sounding note, at the volume it has come to.
        cell.volume = s3m::kNoVolume;
      }
      // A note starts on a channel unless a glide carries on the note already sounding.
      if (Sounds(cell.note) && !(glide && sounding)) {
        // A glide needs a sounding note to glide from: alone it starts one.
        if (glide) cell.command = cell.info = 0;
        int pick = pv.channels[0];
        if (pv.count > 1) {
          // The channel that has been quiet longest; the sounding one fades.
          int best = -1, bestLeft = 1 << 20;
          for (int i = 0; i < pv.count; ++i) {
            const int ch = pv.channels[static_cast<size_t>(i)];
            if (ch == current && sounding) continue;
            const int left = v.fading[static_cast<size_t>(ch)] + (v.sounding[static_cast<size_t>(ch)] ? 1000 : 0);
            if (left < bestLeft) best = ch, bestLeft = left;
          }
          pick = best;
        }
        if (sounding && current != pick) fade(current, pv.release);
        current = pick;
        v.sounding[static_cast<size_t>(pick)] = true;
        // Clearing the fade stops a channel that was still sliding from sliding down its new note.
        v.fading[static_cast<size_t>(pick)] = 0;
        row[static_cast<size_t>(pick)] = cell;
      } else if (cell.note == s3m::kNoteOff) {
        // A note ends by fading, never by a cut.
        if (sounding) fade(current, pv.release);
        current = -1;
      } else if (sounding) {
        // Volume and effects without a new note follow the sounding channel; with none sounding
        // they are dropped.
        row[static_cast<size_t>(current)] = cell;
      }
    }
    // Each module channel gets at most one fade step and then one pending setting per row, each
    // only where the command slot is free.
    for (int ch = 0; ch < kModuleChannels; ++ch) {
      Cell& c = row[static_cast<size_t>(ch)];
      int& left = v.fading[static_cast<size_t>(ch)];
      // An occupied slot postpones the fade; the count left is not decreased.
      if (left > 0 && c.command == 0) {
        c.command = s3m::Command('D');
        c.info = static_cast<uint8_t>(v.rate[static_cast<size_t>(ch)]);
        --left;
      }
      auto& pending = v.pending[static_cast<size_t>(ch)];
      if (!pending.empty() && c.command == 0) {
        c.command = pending.front().first;
        c.info = pending.front().second;
        pending.erase(pending.begin());
      }
      // A setting still queued where a note starts cannot reach the channel before that note.
      if (!pending.empty() && Sounds(c.note))
        Fail(name_ + ": no room for a part's setting before the note at row " + std::to_string(r));
    }
  }
  return out;
}

void Section::Emit(s3m::Module& module, bool endOfSong, VoiceState& voices) const {
  const std::vector<Row> voiced = Voice(voices);
  // Rows rounded up to whole patterns. For example, 150 rows make chunks of 64, 64 and 22.
  const int chunks = (rows() + 63) / 64;
  for (int chunk = 0; chunk < chunks; ++chunk) {
    const int first = chunk * 64;
    int stored = std::min(64, rows() - first);
    // From here the local `rows` hides the member rows().
    std::vector<Row> rows(voiced.begin() + first, voiced.begin() + first + stored);
    int loopRows = 0, loopChannel = 0;
    for (const Loop& l : loops_)
      if (l.chunk == chunk) loopRows = l.blockRows, loopChannel = l.channel;
    if (loopRows > 0) {
      if (stored % loopRows != 0) Fail(name_ + ": a looped pattern must hold whole blocks");
      // Speed and tempo on the first row replay harmlessly with the loop;
      // everything else must repeat exactly.
      const auto replays = [](const Cell& c) {
        return c == Cell{} || c.command == s3m::Command('A') || c.command == s3m::Command('T');
      };
      for (int r = loopRows; r < stored; ++r) {
        for (int ch = 0; ch < kModuleChannels; ++ch) {
          const Cell& a = rows[static_cast<size_t>(r)][static_cast<size_t>(ch)];
          const Cell& b = rows[static_cast<size_t>(r % loopRows)][static_cast<size_t>(ch)];
          const bool control = ch == kChControlA || ch == kChControlB;
          // Only a control channel at a block start may be empty where the first block has speed
          // or tempo (or nothing).
          if (a != b && !(control && r % loopRows == 0 && a == Cell{} && replays(b)))
            Fail(name_ + ": the looped rows do not repeat (row " + std::to_string(r) + ", channel " + std::to_string(ch) + ")");
        }
      }
      // For example, 64 rows in blocks of 16 make 4 passes.
      const int passes = stored / loopRows;
      rows.resize(static_cast<size_t>(loopRows));
      stored = loopRows;
      Cell& start = rows.front()[static_cast<size_t>(loopChannel)];
      Cell& end = rows.back()[static_cast<size_t>(loopChannel)];
      if (start != Cell{} || end != Cell{}) Fail(name_ + ": the pattern loop needs a free channel");
      start = Cell{.command = s3m::Command('S'), .info = 0xB0};
      // S B0 marks the loop start, and S Bx repeats x more times, so x is passes - 1.
      end = Cell{.command = s3m::Command('S'), .info = static_cast<uint8_t>(0xB0 | (passes - 1))};
    }
    const bool last = chunk == chunks - 1;
    // A short pattern ends with a break; the song's last one jumps home.
    if ((last && endOfSong) || stored < 64) {
      Cell* slot = nullptr;
      // Control B is tried first, then A.
      for (int ch : {kChControlB, kChControlA})
        if (!slot && rows.back()[static_cast<size_t>(ch)].command == 0) slot = &rows.back()[static_cast<size_t>(ch)];
      if (!slot) Fail(name_ + ": no room for the pattern's break");
      *slot = last && endOfSong ? Cell{.command = s3m::Command('B'), .info = 0}
                                : Cell{.command = s3m::Command('C'), .info = 0};
    }
    s3m::Pattern pattern;
    for (int r = 0; r < stored; ++r) {
      for (int ch = 0; ch < kModuleChannels; ++ch) {
        const Cell& c = rows[static_cast<size_t>(r)][static_cast<size_t>(ch)];
        // Empty cells are not stored as events.
        if (c == Cell{}) continue;
        pattern.rows[static_cast<size_t>(r)].push_back(s3m::Event{static_cast<uint8_t>(ch), c.note, c.instrument,
                                                                   c.volume, c.command, c.info});
      }
    }
    // The order entry takes the index the pattern is about to receive.
    module.orders.push_back(static_cast<uint8_t>(module.patterns.size()));
    module.patterns.push_back(std::move(pattern));
  }
}

}  // namespace songgen
