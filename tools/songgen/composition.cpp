#include "composition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "section.h"
#include "synth.h"
#include "timing.h"

namespace songgen {
namespace {

// --- harmony: D minor ------------------------------------------------------

struct Chord {
  int root;                  // bass note
  std::array<int, 3> tones;  // close voicing around the third octave
  bool major;                // for the arpeggio command
};

const Chord kDm{38, {50, 53, 57}, false};  // D2 | D3 F3 A3
const Chord kBb{34, {50, 53, 58}, true};   // Bb1 | D3 F3 Bb3
const Chord kGm{31, {50, 55, 58}, false};  // G1 | D3 G3 Bb3
const Chord kA{33, {49, 52, 57}, true};    // A1 | C#3 E3 A3
const Chord kEb{39, {51, 55, 58}, true};   // Eb2 | Eb3 G3 Bb3: the dark neighbour
const Chord kF{41, {48, 53, 57}, true};    // F2 | C3 F3 A3
const Chord kC{36, {48, 52, 55}, true};    // C2 | C3 E3 G3

using Progression = std::vector<Chord>;
const Progression kMain{kDm, kBb, kGm, kA};
const Progression kLab{kDm, kEb};
const Progression kDungeon{kDm, kDm, kEb, kA};
const Progression kRise{kDm, kEb, kF, kA};
const Progression kColumn{kDm, kC, kBb, kA};

const Chord& ChordAt(const Progression& p, int chordRows, int row) {
  return p[static_cast<size_t>(row / chordRows) % p.size()];
}

// The theme: one pass of kMain at 16 rows a chord, a token every 2 rows.
constexpr const char* kThemeA =
    "a4 . d5 . . . f5 e5   d5 . . . c5 . bb4 a4   bb4 . . . g4 . a4 bb4   a4 . . . . . = .";
constexpr const char* kThemeB =
    "a4 . d5 . . . f5 g5   f5 . . . e5 . d5 c5   d5 . . . bb4 . c5 d5   c#5 . . . e5~ . . .";

// The picture's clock: ShowTicks are 1/200 s from the forest walk's
// start, which comes after the opening's 1282 ticks.
double ShowSeconds(uint32_t showTicks) { return (1282 + showTicks) / 200.0; }

// --- parts -------------------------------------------------------------------

// One chord tone per chord on a sustained instrument; `voice` 0..2 picks
// the tone, `octave` shifts it.
void Pad(Section& s, int from, int to, const Progression& p, int chordRows, int ch, Instrument in, int voice,
         int octave, int volume) {
  for (int r = from; r < std::min(to, s.rows()); ++r)
    if (r % chordRows == 0 || r == from)
      s.Note(r, ch, in, ChordAt(p, chordRows, r).tones[static_cast<size_t>(voice)] + 12 * octave, volume);
}

// A bass line repeated on every chord: 'x' root, 'o' root an octave up,
// '5' the fifth, '=' stop, '.' hold.
void Bass(Section& s, int from, int to, const Progression& p, int chordRows, std::string_view line, int volume) {
  for (int r = from; r < std::min(to, s.rows()); ++r) {
    const char c = line[static_cast<size_t>(r % chordRows) % line.size()];
    const int root = ChordAt(p, chordRows, r).root;
    if (c == 'x') s.Note(r, kChBass, kBass, root, volume);
    if (c == 'o') s.Note(r, kChBass, kBass, root + 12, volume * 3 / 4);
    if (c == '5') s.Note(r, kChBass, kBass, root + 7, volume * 7 / 8);
    if (c == '=') s.Off(r, kChBass);
  }
}

// Copies a phrase onto a second channel, later and quieter: a tape echo.
void Echo(Section& s, int row, int step, std::string_view text, int delay, int volume, Instrument in = kLead) {
  s.Phrase(row + delay, kChEcho, in, step, text, volume);
}

// --- the sections, one per scene -------------------------------------------

// 1 opening logo: a low drone swells, distant bells.
void Opening(Section& s) {
  s.Loudness(-1.0);
  s.Global(1, 'V', 0x40);  // full global volume again after the closing fade
  // The parts that carry the weight sit dead centre, which none of the
  // channels' sixteen pan positions is; set again at every repeat.
  for (int ch : {kChKick, kChSnare, kChBass, kChDrone, kChLead, kChChoir}) s.Effect(0, ch, 'X', 0x40);
  s.Note(0, kChDrone, kDrone, "d2", 8);
  s.Hold(1, 44, kChDrone, 'D', 0x1F);  // fine slide up, one step a row
  s.Note(0, kChFx, kWind, "g3", 20);
  s.Effect(0, kChFx, 'X', 0x40);
  s.Note(4, kChBell, kBell, "d5", 40);
  s.Effect(4, kChBell, 'X', 0x30);
  s.Note(20, kChBell, kBell, "a4", 30);
  s.Effect(20, kChBell, 'X', 0x58);
  s.Note(36, kChBell, kBell, "f5", 26);
  s.Effect(36, kChBell, 'X', 0x40);
  s.Note(44, kChBell, kBell, "e5", 18);
}

// 2 forest walk: the pulse begins, soft kick and bass.
void Forest(Section& s) {
  s.Loudness(-3.0);
  s.Volume(0, kChDrone, 40);
  s.Hold(1, 16, kChDrone, 'D', 0xF1);  // and back down a little
  // The drone leans a little left and the bass a little right, so the
  // low end has some breadth without either side growing louder.
  s.Effect(0, kChDrone, 'X', 0x2C);
  s.Effect(0, kChBass, 'X', 0x44);
  Bass(s, 0, s.rows(), kMain, 32, "x.....o.x.......x.....o.x...5...", 40);
  s.Rhythm(32, s.rows(), kChKick, kKick, "x.......", 36);
  s.Rhythm(64, s.rows(), kChHat, kHat, "..c...c...c...c.", 14);
  for (int r : {40, 104, 168}) s.Note(r, kChBell, kBell, r == 104 ? "f5" : "a4", 26);
  // Plucked chord tones, a little late now and then, on the left, and
  // their echo three rows later on the right: the walk opens out.
  for (int r = 96; r < s.rows(); r += 4) {
    const Chord& c = ChordAt(kMain, 32, r);
    const int tone = c.tones[static_cast<size_t>((r / 4) % 3)] + 24;
    s.Note(r, kChArp, kPluck, tone, 20);
    if (r % 12 == 8) s.Effect(r, kChArp, 'S', 0xD2);
    if (r + 3 < s.rows() - 4) s.Note(r + 3, kChEcho, kPluck, tone, 13);
  }
  s.Effect(0, kChArp, 'X', 0x28);
  s.Effect(0, kChEcho, 'X', 0x60);
  s.Off(s.rows() - 1, kChEcho);
  // The wind drifts over to the left, the bells answer from the right.
  s.Volume(0, kChFx, 16);
  s.Effect(0, kChFx, 'X', 0x24);
  s.Effect(0, kChBell, 'X', 0x5C);
}

// 3 forest graves: strings enter, tension grows, a sweep leads down.
void Graves(Section& s) {
  s.Loudness(-1.0);
  const int n = s.rows();
  s.Off(0, kChArp);
  // The forest's parts back where they sat before it spread them out.
  s.Effect(0, kChArp, 'X', 0x4C);
  s.Effect(0, kChBell, 'X', 0x40);
  s.Effect(0, kChFx, 'X', 0x40);
  Bass(s, 0, n - 8, kMain, 32, "x.....o.x.......x.....o.x...5...", 42);
  s.Effect(n - 8, kChBass, 'E', 0x06);  // the bass falls away into the tunnel
  s.Hold(n - 7, n, kChBass, 'E', 0x06);
  s.Rhythm(0, 96, kChKick, kKick, "x.......", 40);
  s.Rhythm(96, n - 16, kChKick, kKick, "x...", 42);
  s.Rhythm(0, n - 16, kChHat, kHat, "..c...c...c...c.", 16);
  s.Note(60, kChSnare, kSnare, "c4", 30);
  s.Note(124, kChSnare, kSnare, "c4", 34);
  // A snare roll that speeds up.
  for (int r = n - 16, v = 16; r < n; ++r, v += 2) {
    s.Note(r, kChSnare, kSnare, "c4", v);
    s.Effect(r, kChSnare, 'Q', r < n - 6 ? 0x03 : 0x01);
  }
  Pad(s, 0, n, kMain, 32, kChPadA, kStrings, 2, 0, 34);
  Pad(s, 0, n, kMain, 32, kChPadB, kStrings, 0, 0, 30);
  s.Effect(0, kChPadA, 'X', 0x18);
  s.Effect(0, kChPadB, 'X', 0x68);
  // Trembling strings in the last stretch.
  s.Hold(n - 40, n, kChPadA, 'R', 0x84);
  s.Hold(n - 40, n, kChPadB, 'R', 0x64);
  s.Volume(0, kChDrone, 26);
  s.Off(n - 2, kChDrone);
  // The sweep peaks 2.2 s after it starts: on the tunnel's first frame,
  // its white flash.
  s.Note(n - 19, kChFx, kSweep, "c4", 44);
}

// 4 tunnel: the full beat and the theme; choir and bell under the logo glow.
void Tunnel(Section& s, double startSeconds) {
  s.Loudness(2.0);
  const int n = s.rows();
  const int glowFrom = static_cast<int>((57.6 - startSeconds) / 0.12);
  const int glowTo = static_cast<int>((69.1 - startSeconds) / 0.12);
  s.Note(0, kChKick, kKick, "c4", 64);
  s.Note(0, kChBell, kBell, "d5", 50);
  s.Off(0, kChFx);
  // The full beat stands on a centred low end again.
  s.Effect(0, kChDrone, 'X', 0x40);
  s.Effect(0, kChBass, 'X', 0x40);
  // As the title goes, the drums drop out for four bars, the walk going on
  // in the bass and the strings alone, then come back in on a snare fill.
  const int breakFrom = (glowTo / 16 + 1) * 16, breakTo = std::min(breakFrom + 64, n - 24);
  for (const auto& [from, to] : {std::pair{4, breakFrom}, std::pair{breakTo, n - 8}}) {
    s.Rhythm(from, to, kChKick, kKick, "x...x...x...x...", 64);
    s.Rhythm(std::max(from, 16), to, kChSnare, kSnare, "....x.......x...", 58);
    s.Rhythm(std::max(from, 8), to, kChHat, kHat, "x.o.x.o.x.o.x.or", 30);
    for (int r = std::max(from, 8); r < to; r += 16) s.Hold(r, r + 1, kChHat, 'S', (r / 16) % 2 ? 0x8B : 0x84);
  }
  for (int r = breakTo - 8, v = 24; r < breakTo; ++r, v += 4) s.Note(r, kChSnare, kSnare, "c4", v);
  // In the break a plucked arpeggio climbs through each chord, growing
  // toward the fill, and carries on over the returning beat.
  for (int r = breakFrom; r < n - 16; r += 2) {
    const Chord& c = ChordAt(kMain, 16, r);
    const int step = (r - breakFrom) / 2 % 8;
    const int tone = c.tones[static_cast<size_t>(step % 3)] + 12 * (1 + step / 3);
    s.Note(r, kChArp, kPluck, tone, std::min(14 + (r - breakFrom) / 4, 22));
  }
  s.Effect(breakFrom, kChArp, 'X', 0x30);
  Bass(s, 0, n - 4, kMain, 16, "x.x.o.x.x.x.o.x.", 56);
  s.Off(n - 4, kChBass);
  Pad(s, 0, n - 16, kMain, 16, kChPadA, kStrings, 2, 0, 32);
  Pad(s, 0, n - 16, kMain, 16, kChPadB, kStrings, 1, 0, 30);
  s.Hold(n - 16, n, kChPadA, 'D', 0x02);
  s.Hold(n - 16, n, kChPadB, 'D', 0x02);
  // The theme twice, then its answer, echoed from the other side.
  const char* passes[] = {kThemeA, kThemeB, kThemeA, kThemeB};
  for (int i = 0; i < 4; ++i) {
    const int at = 32 + 64 * i;
    if (at >= n - 16) break;
    s.Phrase(at, kChLead, kLead, 2, passes[i], 50);
    Echo(s, at, 2, passes[i], 3, 22);
  }
  // The last glide of the theme rises and fades away into the laboratory.
  s.Hold(32, n - 12, kChLead, 'H', 0x41);
  s.Hold(32, n - 12, kChEcho, 'H', 0x31);
  s.Hold(n - 12, n, kChLead, 'K', 0x01);
  s.Hold(n - 12, n, kChEcho, 'K', 0x01);
  s.Effect(0, kChLead, 'X', 0x40);
  s.Effect(0, kChEcho, 'X', 0x50);
  // The logo glow: a choir swells and a bell marks it.
  s.Note(glowFrom, kChBell, kBell, "a5", 40);
  s.Note(glowFrom, kChChoir, kChoir, "a4", 8);
  s.Hold(glowFrom + 1, glowFrom + 12, kChChoir, 'D', 0x20);
  s.Hold(glowFrom + 12, glowTo - 16, kChChoir, 'U', 0x46);
  s.Hold(glowTo - 16, glowTo, kChChoir, 'D', 0x01);
  s.Off(glowTo, kChChoir);
  s.Note(n - 32, kChFx, kSweep, "c4", 34);
  s.Off(n - 1, kChLead);
  s.Off(n - 1, kChEcho);
}

// 5 laboratory: slower, eerie, metallic percussion; fades at the end.
void Laboratory(Section& s) {
  s.Loudness(-1.0);
  const int n = s.rows();
  s.Off(0, kChFx);
  s.Note(0, kChDrone, kDrone, "d2", 30);
  s.Hold(1, 96, kChDrone, 'E', 0xE1);       // a sickly sag...
  s.Hold(160, 256, kChDrone, 'F', 0xE1);    // ...and back
  // Clanks: off the grid, wandering from side to side.
  const char* clanks = "x.....o...f...x.......x.....f...";
  s.Rhythm(16, n - 32, kChPerc, kMetal, clanks, 40, 60);
  for (int r = 16; r < n - 32; r += 8) s.Hold(r, r + 1, kChPerc, 'S', (r / 8) % 2 ? 0x82 : 0x8D);
  // Over the bare drone the ticks die away on their own and softly: a cut
  // ends them on an edge as hard as any start.
  s.Rhythm(0, n - 32, kChHat, kHat, "x.......", 9);
  s.Rhythm(0, n, kChKick, kKick, "o...............................", 40, 48);
  // Tritone plucks.
  for (int r = 40; r < n - 48; r += 24) {
    s.Note(r, kChArp, kPluck, (r / 24) % 2 ? "g#4" : "d4", 22);
    s.Note(r + 6, kChArp, kPluck, (r / 24) % 2 ? "d5" : "g#5", 16);
    s.Effect(r + 6, kChArp, 'S', 0xC8);
  }
  // A choir that hardly moves, with a fine vibrato.
  s.Phrase(64, kChChoir, kChoir, 32, "d4 . eb4 . d4 . c#4 . d4", 30);
  s.Hold(64, n - 48, kChChoir, 'U', 0x54);
  s.Hold(n - 48, n, kChChoir, 'D', 0xF1);
  // Strings with a square tremolo: a flicker like a failing lamp.
  s.Effect(126, kChPadA, 'S', 0x42);
  s.Effect(126, kChPadB, 'S', 0x42);
  Pad(s, 128, n - 48, kLab, 64, kChPadA, kStrings, 2, 0, 28);
  Pad(s, 128, n - 48, kLab, 64, kChPadB, kStrings, 0, 0, 24);
  s.Hold(128, n - 48, kChPadA, 'R', 0x46);
  s.Hold(128, n - 48, kChPadB, 'R', 0x34);
  s.Hold(n - 48, n, kChPadA, 'D', 0xF1);
  s.Hold(n - 48, n, kChPadB, 'D', 0xF1);
  // Deep roots.
  for (int r = 0; r < n - 32; r += 64) s.Note(r, kChBass, kBass, ChordAt(kLab, 64, r).root, 36);
  s.Hold(n - 32, n, kChBass, 'D', 0xF1);
  // A machine whistle, switched on and off by tremor.
  s.Note(256, kChLead, kLead, "a5", 6);  // soft: every switch is a step
  s.Hold(256, 296, kChLead, 'I', 0x31);
  s.Off(296, kChLead);
  s.Note(192, kChFx, kSweep, "g3", 30);
  s.Hold(193, 230, kChFx, 'E', 0x02);
  // At g3 the sweep peaks 2.9 s (20 rows) after it starts: on the white
  // flash that opens the dungeon.
  s.Note(n - 20, kChFx, kSweep, "g3", 34);
  s.Hold(n - 40, n, kChDrone, 'D', 0xF1);
}

// 6 dungeon: heavy and low, the beat returns.
void Dungeon(Section& s) {
  s.Loudness(1.5);
  const int n = s.rows();
  s.Note(0, kChDrone, kDrone, "d2", 34);
  const int half = n > 288 ? 256 : n - 16;
  s.Rhythm(0, half, kChKick, kKick, "x.....x...x.....", 64, 57);
  s.Rhythm(16, n - 16, kChSnare, kSnare, "........x.......", 56, 55);
  s.Rhythm(0, half, kChHat, kHat, "..c...c...c...cr", 14);
  Bass(s, 0, n - 16, kDungeon, 16, "x..x..x.x..x..o.", 60);
  for (int r = 60; r < n - 16; r += 64) s.Hold(r, r + 4, kChBass, 'E', 0x08);  // drops at the phrase ends
  // The vault's two pads stand apart: the low strings on the left, the
  // choir on the right.
  Pad(s, 0, n - 16, kDungeon, 16, kChChoir, kChoir, 0, 0, 26);
  Pad(s, 0, n - 16, kDungeon, 16, kChPadA, kStrings, 2, -1, 24);
  s.Effect(0, kChPadA, 'X', 0x1C);
  s.Effect(0, kChChoir, 'X', 0x58);
  // Drips: high plucks on the left, each answered from across the vault.
  for (int r = 8; r < n - 16; r += 20) {
    const char* drip = (r / 20) % 3 == 0 ? "a5" : (r / 20) % 3 == 1 ? "d6" : "f5";
    s.Note(r, kChArp, kPluck, drip, 18);
    s.Note(r + 3, kChEcho, kPluck, drip, 10);
    s.Effect(r + 3, kChEcho, 'S', 0xD2);
  }
  s.Effect(0, kChArp, 'X', 0x30);
  s.Effect(0, kChEcho, 'X', 0x64);
  s.Off(n - 1, kChEcho);
  // The theme, low, with vibrato and fading notes.
  if (n > 192) {
    s.Phrase(128, kChLead, kLead, 2, "d4 . . . f4 . e4 . d4 . . . c4 . a3 . bb3 . . . g3 . a3 bb3 a3 . . . . . = .", 34);
    s.Hold(128, 192, kChLead, 'K', 0x01);
    s.Phrase(192, kChLead, kLead, 2, kThemeB, 30);
    s.Hold(192, 256, kChLead, 'H', 0x32);
  }
  // The second half climbs: the lead's line rises an octave higher over
  // the last chords, the hats double and the kick pushes, all under the
  // level of the first half's theme.
  // The line's last note starts 52 rows in and fades with the others.
  if (half + 52 < n - 16) {
    s.Phrase(half, kChLead, kLead, 4, "d5 . . . f5 . a5 . g5 . f5 g5 bb5 a5", 24);
    s.Hold(half, n - 16, kChLead, 'H', 0x42);
  }
  s.Rhythm(half, n - 16, kChKick, kKick, "x.....x...x...o.", 60, 57);
  s.Rhythm(half, n - 16, kChHat, kHat, "..c.c.c...c.c.cr", 14);
  s.Off(n - 16, kChLead);
  s.Hold(n - 16, n, kChDrone, 'D', 0x02);
  s.Note(n - 16, kChFx, kSweep, "c4", 28);
  s.Off(n - 1, kChChoir);
  s.Off(n - 1, kChPadA);
  s.Off(n - 1, kChBass);
}

// 7-8 picture and twirls: the breakdown, pads only at first, then a voice
// and a layer more with each swirl that joins, building toward the chair.
void Picture(Section& s, double start) {
  s.Loudness(5.0);
  const int n = s.rows();
  // The breath at row 96 plays that row four times: later moments come
  // three rows earlier in the note data.
  constexpr int kBreath = 96, kBreathRows = 3;
  const auto at = [&](uint32_t showTicks) {
    const int r = s.RowAt(ShowSeconds(showTicks) - start);
    return r > kBreath + kBreathRows ? r - kBreathRows : r;
  };
  // The twirls begin at ShowTicks 36337 with one swirl; the others join.
  const int twirl1 = at(36337), twirl2 = at(38400), twirl3 = at(39040), twirl4 = at(39680);
  s.Off(0, kChFx);
  s.Off(0, kChDrone);
  s.Effect(0, kChChoir, 'X', 0x40);  // back to the middle after the dungeon
  for (int r = 0; r < n; r += 32) {
    const Chord& c = ChordAt(kMain, 32, r);
    s.Note(r, kChPadA, kStrings, c.tones[2], 12);
    s.Note(r, kChPadB, kStrings, c.tones[0], 12);
    s.Note(r, kChChoir, kChoir, c.tones[1] + 12, 10);
    for (int ch : {kChPadA, kChPadB, kChChoir}) {
      s.Hold(r + 1, r + 4, ch, 'D', 0x10);    // swell in...
      s.Hold(r + 20, r + 32, ch, 'D', 0xF1);  // ...and ebb
    }
  }
  s.Effect(0, kChPadA, 'X', 0x10);
  s.Effect(0, kChPadB, 'X', 0x70);
  s.Global(kBreath, 'S', 0xE3);  // hold a breath: the row plays four times
  s.Off(n - 1, kChChoir);
  // The first swirl: a glass voice takes up the theme, slowly, and a low
  // root under each chord gives the pads a floor.
  s.Phrase(twirl1, kChLead, kGlass, 4, "a4 . d5 . . . f5 e5 d5 . . . c5 . bb4 a4", 9);
  s.Hold(twirl1, twirl2, kChLead, 'H', 0x21);
  s.Effect(0, kChLead, 'X', 0x40);
  // The floor rises a little with every swirl.
  for (int r = twirl1; r < n - 4; r += 16) {
    const int swirls = 1 + (r >= twirl2) + (r >= twirl3) + (r >= twirl4);
    s.Note(r, kChBass, kBass, ChordAt(kMain, 32, r).root, 4 + 2 * swirls - (r / 16) % 2);
  }
  s.Effect(0, kChBass, 'X', 0x40);
  s.Off(n - 4, kChBass);
  // A bell as each new swirl joins.
  s.Note(twirl1, kChBell, kBell, "a5", 20);
  s.Note(twirl2, kChBell, kBell, "d5", 22);
  s.Note(twirl3, kChBell, kBell, "f5", 24);
  s.Note(twirl4, kChBell, kBell, "a5", 26);
  s.Effect(0, kChBell, 'X', 0x40);
  // The second: plucked chord tones join, growing, and the glass voice
  // answers with the theme's turn.
  for (int r = twirl2, v = 10; r < n - 2; r += 4, v = std::min(v + 1, 24)) {
    const Chord& c = ChordAt(kMain, 32, r);
    s.Note(r, kChArp, kPluck, c.tones[static_cast<size_t>((r / 4) % 3)] + 24, v);
  }
  s.Effect(twirl2, kChArp, 'X', 0x30);
  s.Phrase(twirl2 + 8, kChLead, kGlass, 4, "f5 . . e5 . d5 c5", 11);
  // The third: soft ticks, and the plucks' echo from the right.
  s.Rhythm(twirl3, n - 2, kChHat, kHat, "..c...c.", 10);
  s.Effect(0, kChEcho, 'X', 0x58);
  for (int r = twirl3 + 2; r < n - 4; r += 4)
    s.Note(r, kChEcho, kPluck, ChordAt(kMain, 32, r).tones[static_cast<size_t>((r / 4) % 3)] + 24, 8);
  // The fourth: a soft pulse and the glass voice climbing to the flash.
  s.Rhythm(twirl4, n - 2, kChKick, kKick, "x.......", 26);
  s.Phrase(twirl4, kChLead, kGlass, 4, "d5 . . . e5 . . . f5 . . . g5 . . . a5", 14);
  s.Hold(twirl4, n - 1, kChLead, 'H', 0x31);
  s.Off(n - 1, kChLead);
  s.Off(n - 1, kChEcho);
  // A sweep that peaks on the chair's white flash (its rise is 2.21 s, 14
  // rows at this speed).
  s.Note(n - 14, kChFx, kSweep, "c4", 30);
}

// 9 chair: rising, urgent; the tempo climbs. The dialogue's captions
// build it a layer at a time, the plea takes the beat away, and the order
// to begin brings it all back.
void Chair(Section& s, double start) {
  s.Loudness(2.0);
  const int n = s.rows();
  const auto when = [&](uint32_t showTicks) { return ShowSeconds(showTicks) - start; };
  const int sitStill = s.RowAt(when(41620)), brother = s.RowAt(when(42260)), closer = s.RowAt(when(42900)),
            please = s.RowAt(when(43540)), begin = s.RowAt(when(44820));
  // The white flash, and the order to begin, each struck with a deep hit
  // and a bell.
  for (const uint32_t hit : {40961u, 44820u}) {
    s.NoteAt(when(hit), kChKick, kKick, "c4", 64);
    s.NoteAt(when(hit), kChPerc, kKick, "g3", 60);
    s.NoteAt(when(hit), kChBell, kBell, hit == 40961 ? "d5" : "a5", 40);
  }
  for (const auto& [from, to] : {std::pair{s.RowAt(when(40961)) + 4, please}, std::pair{begin + 4, n}})
    s.Rhythm(from, to, kChKick, kKick, "x...x...x...x...", 60);
  s.Rhythm(brother, please, kChSnare, kSnare, "....x.......x...", 30);
  s.Rhythm(begin + 4, n - 32, kChSnare, kSnare, "....x.......x...", 52);
  for (int r = n - 32, v = 20; r < n; r += 2, v += 2) {
    s.Note(r, kChSnare, kSnare, "c4", v);
    s.Effect(r, kChSnare, 'Q', r < n - 12 ? 0x02 : 0x01);
  }
  s.Rhythm(0, please, kChHat, kHat, "cccc", 12);
  s.Rhythm(begin, n, kChHat, kHat, "cccc", 13);
  Bass(s, 0, please, kRise, 16, "xxoxxxoxxxoxx5ox", 48);
  Bass(s, begin, n, kRise, 16, "xxoxxxoxxxoxx5ox", 48);
  // Under the plea only a heartbeat and the bass's held root.
  for (int r = please; r + 3 < begin; r += 8) {
    s.Note(r, kChKick, kHeart, "g3", 44);
    s.Note(r + 3, kChKick, kHeart, "f3", 30);
  }
  Pad(s, 0, n, kRise, 16, kChPadA, kStrings, 2, 0, 26);
  Pad(s, 0, n, kRise, 16, kChPadB, kStrings, 0, 0, 22);
  for (int r = 8; r < n; r += 16) {
    s.Hold(r, r + 8, kChPadA, 'F', 0xF2);  // each chord strains upward
    s.Hold(r, r + 8, kChPadB, 'F', 0xF2);
  }
  // The riff comes in with the keeper's first answer.
  const char* riff = "d5 . a4 . d5 . bb4 . d5 . a4 . f5 . e5 .";
  for (int r = sitStill; r + 16 <= please; r += 16) s.Phrase(r, kChLead, kLead, 1, riff, 28);
  for (int r = begin; r + 16 <= n; r += 16) s.Phrase(r, kChLead, kLead, 1, riff, 44);
  s.Hold(sitStill, n, kChLead, 'H', 0x61);
  s.Effect(0, kChLead, 'X', 0x40);
  s.Off(please, kChLead);
  // Plucked chord tones with the question, high and on the left; the
  // keeper's voice from the right with his riddle, held into the plea.
  for (int r = brother; r < please; r += 2)
    s.Note(r, kChArp, kPluck, ChordAt(kRise, 16, r).tones[static_cast<size_t>((r / 2) % 3)] + 24, r % 4 ? 18 : 26);
  s.Effect(brother, kChArp, 'X', 0x30);
  s.Off(please + 4, kChArp);
  s.Effect(closer, kChChoir, 'X', 0x40);
  for (int r = closer; r < begin; r += 16)
    s.Note(r, kChChoir, kChoir, ChordAt(kRise, 16, r).tones[2] + 12, r == closer ? 24 : 18);
  s.Off(begin, kChChoir);
  s.Off(n - 1, kChPadA);
  s.Off(n - 1, kChPadB);
  s.Off(n - 1, kChLead);
}

// 10 column: hypnotic arpeggios, a layer more or less with each of the
// column's six parts.
void Column(Section& s, double start) {
  s.Loudness(0.0);
  const int n = s.rows();
  // The parts change at these scene ticks: the plates begin to wave, turn
  // to flesh and eyes, straighten, flush red, and wave again.
  constexpr uint32_t kScene = 45762;  // the column's first ShowTick
  const auto part = [&](uint32_t sceneTicks) { return ShowSeconds(kScene + sceneTicks) - start; };
  const int waves = s.RowAt(part(768)), flesh = s.RowAt(part(1536)), eyes = s.RowAt(part(2047)),
            red = s.RowAt(part(3200)), again = s.RowAt(part(3455)), end = n - 8;
  s.Off(0, kChFx);
  // The pulse: a kick a bar on the bare plates, two when they wave, a push
  // at the end of the bar once they have eyes; nothing while they flush
  // red but one deep hit; then back with the push.
  s.Rhythm(0, waves, kChKick, kKick, "x...............", 40);
  s.Rhythm(waves, eyes, kChKick, kKick, "x.......x.......", 42);
  s.Rhythm(eyes, red, kChKick, kKick, "x.......x.....o.", 44);
  s.NoteAt(part(3200), kChKick, kKick, "g3", 56);
  s.Rhythm(again, n, kChKick, kKick, "x.......x.....o.", 46);
  for (const auto& [from, to] : {std::pair{waves, red}, std::pair{again, end}}) {
    s.Rhythm(from, to, kChHat, kHat, "..x...x...x...x.", 14);
    for (int r = from + 2; r < to; r += 4) s.Hold(r, r + 1, kChHat, 'S', (r / 4) % 2 ? 0x83 : 0x8C);
  }
  // A soft snare on the off-beat once the eyes are open.
  s.Rhythm(eyes + 8, red, kChSnare, kSnare, "........x.......", 22);
  s.Rhythm(again + 8, n - 16, kChSnare, kSnare, "........x.......", 26);
  // The bass comes in with the waving and holds its note through the
  // flush, where the plucks stop too.
  Bass(s, waves, red, kColumn, 32, "x.......x...o...x.......x...5...", 40);
  Bass(s, again, end, kColumn, 32, "x.......x...o...x.......x...5...", 40);
  for (int r = 0; r < end; r += 2) {
    if (r >= red && r < again) continue;
    const Chord& c = ChordAt(kColumn, 32, r);
    // Plain plucks: the chord is already broken note by note, and a
    // tick-fast arpeggio on every pluck as well turned the line into a buzz.
    // From the flesh on the line turns and reaches an octave higher.
    const int step = r / 2;
    const int tone = r < flesh ? c.tones[static_cast<size_t>(step % 3)] + 12
                               : std::array{c.tones[0] + 12, c.tones[1] + 12, c.tones[2] + 12, c.tones[0] + 24}
                                     [static_cast<size_t>(step % 4)];
    s.Note(r, kChArp, kPluck, tone, step % 4 == 0 ? 24 : 16);
  }
  // A held glass tone shimmering through the chord's arpeggio: soft-edged
  // and without upper harmonics, so that 25 s of it lull rather than buzz.
  for (int r = waves; r < end; r += 32) {
    const Chord& c = ChordAt(kColumn, 32, r);
    s.Note(r, kChLead, kGlass, c.tones[0] + 24, 20);
    s.Hold(r, std::min(r + 32, end), kChLead, 'J', c.major ? 0x47 : 0x37);
  }
  Pad(s, 0, end, kColumn, 32, kChPadA, kStrings, 1, 0, 20);
  s.Effect(0, kChPadA, 'X', 0x28);
  // The flesh brings a voice, swelling in on each chord; the red flush
  // lifts it an octave for a moment.
  s.Effect(flesh, kChChoir, 'X', 0x40);
  for (int r = flesh; r < n - 16; r += 32) {
    const Chord& c = ChordAt(kColumn, 32, r);
    s.Note(r, kChChoir, kChoir, c.tones[2] + 12, 8);
    s.Hold(r + 1, r + 5, kChChoir, 'D', 0x10);
  }
  s.Note(red, kChChoir, kChoir, ChordAt(kColumn, 32, red).tones[2] + 24, 8);
  s.Hold(red + 1, red + 7, kChChoir, 'D', 0x10);
  s.Note(again, kChChoir, kChoir, ChordAt(kColumn, 32, again).tones[2] + 12, 22);
  s.Off(n - 16, kChChoir);
  // A bell on each new part.
  s.Effect(0, kChBell, 'X', 0x40);
  for (const auto& [ticks, note] : {std::pair{768u, "e5"}, std::pair{1536u, "d5"}, std::pair{2047u, "f5"},
                                    std::pair{3200u, "a5"}, std::pair{3455u, "d5"}})
    s.NoteAt(part(ticks), kChBell, kBell, note, ticks == 3200 ? 34 : 26);
  // Everything has faded before the heartbeat's pattern loop begins, but
  // for a sweep that rises under the last kicks and peaks on the head's
  // white flash.
  for (int ch : {kChLead, kChPadA, kChArp, kChBass, kChHat}) s.Off(end, ch);
  s.Note(n - 19, kChFx, kSweep, "c4", 36);
  // A deep hit and a bell on the white flash itself, to the tick: the
  // section ends just after it. The parts' earlier voices are let go
  // first, so that their fades end here and none runs on into the
  // heartbeat's pattern loop.
  const double flash = ShowSeconds(50883) - start;
  s.Off(n - 16, kChSnare);
  s.Off(n - 16, kChBell);
  s.NoteAt(flash, kChSnare, kKick, "g3", 60);
  s.NoteAt(flash, kChBell, kBell, "d5", 36);
  // A low drone, begun here so that it holds under the heartbeat's pattern
  // loop without a note inside it: the head must not open on silence.
  s.Note(n - 6, kChDrone, kDrone, "d2", 26);
  // Out of the flash's hit grow a voice and a string tone, both held on
  // through the heartbeat's loop, where slides carry them on pass by pass:
  // the voice swells and the strings climb.
  s.Effect(n - 6, kChChoir, 'X', 0x52);  // the voice on the right, the strings on the left
  s.NoteAt(flash, kChChoir, kChoir, "d4", 8);
  s.NoteAt(flash, kChPadA, kStrings, "d3", 20);
}

// 11 head: quiet, a voice-like pad and a heartbeat.
void Head(Section& s) {
  s.Loudness(2.0);
  const int n = s.rows();
  // The last beat has died away (half a second) before the fog's first
  // kick takes its channel.
  for (int r = 0; r + 3 + 5 < n; r += 16) {
    s.Note(r, kChKick, kHeart, "g3", 60);      // lub
    s.Note(r + 3, kChKick, kHeart, "f3", 40);  // dub
  }
  s.LoopChunk(0, 16, kChPerc);  // the first pattern is the heartbeat alone
  // The voice and the strings begun on the flash: the voice swells a step
  // every other row, the strings rise four units of period a row, a fifth
  // from d3 to a3 over the loop's four passes, where the pad takes it up.
  for (int r = 0; r < 64; r += 2) s.Effect(r, kChChoir, 'D', 0x1F);
  s.Hold(0, 64, kChPadA, 'F', 0xE4);
  s.Note(64, kChDrone, kDrone, "d2", 24);
  s.Note(64, kChPadA, kStrings, "a3", 14);
  // The voice: slow, gliding between notes, trembling, on the right; its
  // faint echo answers from the left, where the strings sit.
  constexpr const char* kVoice = "d4 . f4~ . e4~ . d4 . c#4~ . d4 . f4 . e4~ a3~";
  s.Phrase(72, kChChoir, kChoir, 16, kVoice, 28, 3);
  s.Hold(72, n - 16, kChChoir, 'H', 0x22);
  s.Phrase(78, kChEcho, kChoir, 16, kVoice, 12, 3);
  s.Hold(78, n - 16, kChEcho, 'H', 0x22);
  s.Effect(64, kChEcho, 'X', 0x20);
  s.Hold(n - 16, n, kChEcho, 'L', 0x01);
  s.Off(n - 1, kChEcho);
  for (int r : {96, 176, 256})
    if (r < n) s.Note(r, kChBell, kBell, r == 176 ? "c#5" : "d5", 18);
  s.Hold(n - 16, n, kChChoir, 'L', 0x01);
  // Gone before the fog swings the pads out to the sides.
  s.Off(n - 16, kChPadA);
}

// 12 fog graveyard: the theme, slow and wide.
void Fog(Section& s) {
  s.Loudness(-1.0);
  const int n = s.rows();
  s.Note(0, kChFx, kWind, "g3", 26);
  s.Effect(0, kChFx, 'X', 0x40);
  // The fog dissolves in from the head: its first beat is the head's
  // heart, a muffled thump that swells in, and the kick's knock waits for
  // the next bar.
  s.Note(0, kChKick, kHeart, "g3", 44);
  s.Rhythm(16, n - 16, kChKick, kKick, "x...............", 30);
  Bass(s, 0, n - 16, kMain, 32, "x...............x.......5.......", 32);
  Pad(s, 0, n - 16, kMain, 32, kChPadA, kStrings, 2, 0, 22);
  Pad(s, 0, n - 16, kMain, 32, kChPadB, kStrings, 0, 0, 20);
  s.Effect(0, kChPadA, 'X', 0x00);  // hard left
  s.Effect(0, kChPadB, 'X', 0x7F);  // hard right
  Pad(s, 0, n - 16, kMain, 32, kChChoir, kChoir, 1, 1, 18);
  s.Effect(0, kChChoir, 'X', 0x40);
  // The theme at half speed, with a long echo, on the soft glass voice:
  // the lead's bright edge stood out of the fog's quiet at every note's
  // start, a step in the highs after each rest.
  for (int at = 32; at + 64 <= n; at += 128) {
    s.Phrase(at, kChLead, kGlass, 4, at % 256 == 32 ? kThemeA : kThemeB, 40);
    Echo(s, at, 4, at % 256 == 32 ? kThemeA : kThemeB, 6, 15, kGlass);
  }
  s.Hold(32, n - 16, kChLead, 'H', 0x31);
  s.Hold(32, n - 16, kChEcho, 'H', 0x21);
  s.Effect(0, kChLead, 'X', 0x40);
  s.Effect(0, kChEcho, 'X', 0x50);
  for (int r = 16; r < n; r += 64) s.Note(r, kChBell, kBell, (r / 64) % 2 ? "a4" : "d5", 20);
  // The fog draws back in its last two seconds, under a sweep that peaks
  // on the closing's white flash, so that the flash's hit stands out.
  for (int ch : {kChPadA, kChPadB, kChChoir, kChBass}) s.Hold(n - 16, n, ch, 'D', 0xF3);
  for (int ch : {kChLead, kChEcho}) s.Hold(n - 16, n, ch, 'D', 0xF2);
  s.Note(n - 18, kChFx, kSweep, "c4", 30);
  s.Off(n - 1, kChLead);
  s.Off(n - 1, kChEcho);
}

// 13 closing: the final chord thins out and dies away with the picture's
// fade to black; the rest of the song is silence, then it starts again.
void Closing(Section& s, double startSeconds) {
  const int n = s.rows();
  // The picture fades from 342.95 s to the show's end at 345.55 s (the
  // section plays 0.12 s a row).
  const int fadeFrom = static_cast<int>((342.95 - startSeconds) / 0.12);
  const int fadeTo = static_cast<int>((345.5 - startSeconds) / 0.12);
  // A deep hit on the white flash: the kick and a lower one under it, and
  // the chord struck louder than the fog it ends.
  s.Loudness(2.0);
  const double flash = ShowSeconds(65885) - startSeconds;
  s.NoteAt(flash, kChKick, kKick, "g3", 64);
  s.NoteAt(flash, kChSnare, kKick, "d3", 64);
  s.NoteAt(flash, kChDrone, kDrone, "d2", 40);
  s.NoteAt(flash, kChBass, kBass, "d2", 28);
  s.NoteAt(flash, kChPadA, kStrings, "a3", 34);
  s.NoteAt(flash, kChPadB, kStrings, "d3", 32);
  s.NoteAt(flash, kChChoir, kChoir, "f4", 28);
  s.NoteAt(flash, kChBell, kBell, "d5", 40);
  s.Note(24, kChBell, kBell, "a5", 18);
  s.NoteAt(flash, kChLead, kLead, "e5", 16);  // the added ninth, fading first
  s.Hold(1, n, kChLead, 'D', 0x01);
  // The chord thins out slowly, one step every other row...
  // (the strings twice as fast at first: their slow beating with the drone
  // would otherwise swell above the flash a few seconds after it)
  for (int ch : {kChDrone, kChBass, kChPadA, kChPadB, kChChoir, kChFx})
    for (int r = 6; r < fadeFrom; ++r)
      if (r % 2 == 0 || ((ch == kChPadA || ch == kChPadB) && r < 32)) s.Effect(r, ch, 'D', 0xF1);
  // ...and goes down with the picture, one small step of the song's volume
  // a row, to nothing as the show ends. A voice takes up the song's volume
  // only when its own volume is set, so the parts slide gently all along.
  for (int r = fadeFrom + 1; r <= fadeTo; ++r) {
    s.Global(r, 'V', static_cast<uint8_t>((64 * (fadeTo - r) + (fadeTo - fadeFrom) / 2) / (fadeTo - fadeFrom)));
    for (int ch : {kChDrone, kChBass, kChPadA, kChPadB, kChChoir, kChFx}) s.Effect(r, ch, 'D', 0xF1);
  }
  for (int ch : {kChDrone, kChBass, kChPadA, kChPadB, kChChoir, kChFx, kChKick, kChLead}) s.Off(fadeTo + 1, ch);
  // Every part has faded out by now: full global volume again, so the
  // repeat starts exactly as the song did.
  s.Global(n - 1, 'V', 0x40);
}

}  // namespace

Song Compose() {
  Song song;
  s3m::Module& m = song.module;
  m.title = "hollowmoor";
  m.sampleFormat = 2;  // unsigned samples, as the trackers store them
  m.speed = 6;
  m.tempo = 125;
  m.globalVolume = 64;
  m.masterVolume = 0xB0;
  m.defaultPanning = 252;
  // Where each channel sits, 0 (left) .. 15 (right).
  const uint8_t pan[kChannelCount] = {7, 8, 11, 4, 7, 8, 3, 12, 5, 10, 13, 6, 9, 2, 7, 8};
  // A part's channels all sit where the part does.
  std::array<int, kModuleChannels> partOf{};
  for (int part = 0; part < kChannelCount; ++part) {
    const PartVoices& voices = VoicesOf(part);
    for (int i = 0; i < voices.count; ++i) partOf[static_cast<size_t>(voices.channels[static_cast<size_t>(i)])] = part;
  }
  for (int ch = 0; ch < 32; ++ch) {
    if (ch < kModuleChannels) {
      const uint8_t p = pan[partOf[static_cast<size_t>(ch)]];
      m.channelSettings[static_cast<size_t>(ch)] = static_cast<uint8_t>(p < 8 ? ch % 8 : 8 + ch % 8);
      m.channelPanning[static_cast<size_t>(ch)] = static_cast<uint8_t>(0x20 | p);
    } else {
      m.channelSettings[static_cast<size_t>(ch)] = 255;
      m.channelPanning[static_cast<size_t>(ch)] = 0;
    }
  }
  m.instruments = MakeInstruments();

  struct Plan {
    const char* name;
    double start;  // music seconds at which the scene begins
    uint8_t speed;
    std::vector<std::pair<int, uint8_t>> tempi;
  };
  const std::vector<Plan> plans = {
      {"opening", 0.0, 6, {{0, 125}}},
      {"forest walk", 6.4, 6, {{0, 125}}},
      {"forest graves", 29.4, 6, {{0, 125}}},
      {"tunnel", 48.5, 6, {{0, 125}}},
      {"laboratory", 82.9, 6, {{0, 100}}},
      {"dungeon", 140.5, 6, {{0, 110}}},
      {"picture", 185.5, 8, {{0, 125}}},
      {"chair", 211.2, 6, {{0, 136}, {64, 142}, {128, 150}}},
      {"column", 235.2, 6, {{0, 125}}},
      // The column ends a few ticks after the head's white flash, which
      // its last row strikes.
      {"head", 260.9, 6, {{0, 125}}},
      {"fog graveyard", 295.8, 6, {{0, 125}}},
      {"closing", 335.8, 6, {{0, 125}}},
  };
  constexpr double kSongEnd = 350.0;
  const auto write = [](size_t i, Section& s, double now) {
    switch (i) {
      case 0: Opening(s); break;
      case 1: Forest(s); break;
      case 2: Graves(s); break;
      case 3: Tunnel(s, now); break;
      case 4: Laboratory(s); break;
      case 5: Dungeon(s); break;
      case 6: Picture(s, now); break;
      case 7: Chair(s, now); break;
      case 8: Column(s, now); break;
      case 9: Head(s); break;
      case 10: Fog(s); break;
      default: Closing(s, now); break;
    }
  };
  VoiceState voices;
  for (size_t i = 0; i < plans.size(); ++i) {
    const Plan& p = plans[i];
    const bool last = i + 1 == plans.size();
    const double now = MeasureSong(m).seconds;
    const double end = last ? kSongEnd : plans[i + 1].start;
    // Pattern delays and loops lengthen a section beyond its rows: measure
    // a first draft and fit the rows again by the difference.
    double seconds = end - now;
    for (int draft = 0; draft < 2; ++draft) {
      Section s(p.name, seconds, p.speed, p.tempi);
      write(i, s, now);
      s3m::Module trial = m;
      VoiceState trialVoices = voices;
      s.Emit(trial, last, trialVoices);
      const double overshoot = MeasureSong(trial).seconds - end;
      if (draft == 1 || std::abs(overshoot) < 0.1) {
        song.sections.push_back({p.name, m.orders.size(), p.start});
        m = std::move(trial);
        voices = std::move(trialVoices);
        break;
      }
      seconds -= overshoot;
    }
  }
  m.orders.push_back(s3m::kOrderEnd);
  // Trackers expect an even order count.
  if (m.orders.size() % 2) m.orders.push_back(s3m::kOrderEnd);
  return song;
}

std::vector<uint8_t> SongBytes() { return s3m::Write(Compose().module); }

}  // namespace songgen
