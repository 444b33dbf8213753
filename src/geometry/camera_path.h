// Keyed camera flights.
//
// A CameraPath is a block of 32-bit words: the index L of its last key, then
// L + 1 CameraKeys of eight words each (time in SceneTicks, x, y, z, angle
// about x, y, z, and the easing kind of the segment that starts at the key).
// Times start at 0 and increase. One path plays at a time.
#pragma once

#include <cstdint>
#include <span>

namespace geometry {

constexpr uint32_t kCameraKeyWords = 8;
constexpr uint32_t kCameraValues = 6;

// Easing kinds (low byte of a key's last word); any other value is linear.
enum EaseKind : uint8_t { kEaseLinear = 0, kEaseInOut = 1, kEaseOut = 2, kEaseIn = 3 };

struct CameraKey {
  uint32_t time;                  // SceneTicks
  int32_t value[kCameraValues];   // CamX, CamY, CamZ, CamAngleX, CamAngleY, CamAngleZ
  uint32_t easing;                // only the low byte counts
};

struct CameraPathState {
  const int32_t* keys;   // key 0 of the playing path
  uint32_t lastKey;      // L, limited to the keys the block holds
  uint32_t keyIndex;     // current key, 0..L-1
  uint32_t segmentEnd;   // time of the next key
  CameraKey current;     // copy of the current key
  CameraKey next;        // time and six values of the next key (easing unused)
  uint32_t fraction;     // t of the last update: 0..4095 inside the segment, more while catching up
};

extern CameraPathState CameraPath;

// Makes path the playing one and returns the ShowTicks value at which it
// ends (last key's time plus ShowTicks now). A block too short for the L it
// names plays the keys it holds.
uint32_t CameraPathStart(std::span<const int32_t> path);
// The ticks from a path's start to its end (what CameraPathStart adds to
// ShowTicks), without playing it.
uint32_t CameraPathLength(std::span<const int32_t> path);

// Sets CamX..CamAngleZ from the playing path at the current SceneTicks.
// Advances at most one key per call.
void CameraPathUpdate();

// The segment fraction for a time inside [t0, t1]: 4096 (now - t0)/(t1 - t0 + 1)
// in the fixed-point form the motion code shares (low 32 bits of the product).
uint32_t SegmentFraction(uint32_t now, uint32_t t0, uint32_t t1);

}  // namespace geometry
