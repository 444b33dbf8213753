// The soundtrack's instruments, synthesised from oscillators, envelopes,
// filters and noise: nothing is read from sample files.
#pragma once

#include <cstdint>
#include <vector>

#include "s3m_writer.h"

namespace songgen {

// Instrument numbers as the patterns name them (slot i + 1).
enum Instrument : uint8_t {
  kKick = 1,
  kSnare,
  kHat,
  kMetal,    // inharmonic clank: the laboratory's percussion
  kBass,     // deep filtered saw with a sub sine
  kStrings,  // detuned saw ensemble, slow attack
  kLead,     // square and saw, the theme
  kBell,     // inharmonic partials, long decay
  kChoir,    // formant-shaped voices ("ah")
  kSweep,    // resonant noise rising
  kWind,     // dark looped noise
  kDrone,    // low fifths beating slowly
  kPluck,    // plucked string for the arpeggios
  kHeart,    // soft low thump: the head's heartbeat, heard bare
  kGlass,    // near-sine with a slow swell: the column's held arpeggio
  kInstrumentCount = kGlass
};

// Sounding pitch (MIDI number) of each instrument at note byte C-4, so that
// the composition can be written in concert pitch.
int BaseMidi(Instrument instrument);

// All instruments in slot order, ready for the writer.
std::vector<s3m::Instrument> MakeInstruments();

}  // namespace songgen
