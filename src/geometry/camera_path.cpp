#include "geometry/camera_path.h"

#include <algorithm>

#include "geometry/camera.h"
#include "geometry/easing.h"
#include "shell/clock.h"
#include "shell/fixed.h"

namespace geometry {

CameraPathState CameraPath;

namespace {

CameraKey ReadKey(const int32_t* keys, uint32_t index) {
  const int32_t* k = keys + static_cast<size_t>(index) * kCameraKeyWords;
  CameraKey key;
  key.time = static_cast<uint32_t>(k[0]);
  for (uint32_t i = 0; i < kCameraValues; ++i) key.value[i] = k[1 + i];
  key.easing = static_cast<uint32_t>(k[7]);
  return key;
}

// Copies key index and the one after it into the current segment. A path of
// a single key holds still on it.
void EnterSegment(uint32_t index) {
  CameraPath.keyIndex = index;
  CameraPath.current = ReadKey(CameraPath.keys, index);
  CameraPath.next = index < CameraPath.lastKey ? ReadKey(CameraPath.keys, index + 1) : CameraPath.current;
  CameraPath.segmentEnd = CameraPath.next.time;
}

int32_t* const kCameraOut[kCameraValues] = {&CamX, &CamY, &CamZ, &CamAngleX, &CamAngleY, &CamAngleZ};

}  // namespace

uint32_t SegmentFraction(uint32_t now, uint32_t t0, uint32_t t1) {
  const uint32_t span = t1 - t0 + 1;
  // Times never repeat in a path; a zero span (t1 just below t0) would divide
  // by zero, so such a segment stays at its start.
  const uint32_t f = span != 0 ? 0x10000000u / span : 0;
  return ((now - t0) * f) >> 16;
}

namespace {

// Keys a path block holds (0 when it holds none); the L it names is clamped
// to them.
uint32_t HeldKeys(std::span<const int32_t> path) {
  return path.empty() ? 0 : static_cast<uint32_t>((path.size() - 1) / kCameraKeyWords);
}

uint32_t LastKey(std::span<const int32_t> path) {
  return std::min(static_cast<uint32_t>(path[0]), HeldKeys(path) - 1);
}

}  // namespace

uint32_t CameraPathLength(std::span<const int32_t> path) {
  if (HeldKeys(path) == 0) return 0;
  return static_cast<uint32_t>(path[1 + LastKey(path) * kCameraKeyWords]);
}

uint32_t CameraPathStart(std::span<const int32_t> path) {
  // Nothing to play: the camera keeps its values.
  if (HeldKeys(path) == 0) return shell::DemoClock.ShowTicks;
  CameraPath.keys = path.data() + 1;
  CameraPath.lastKey = LastKey(path);
  EnterSegment(0);
  return CameraPathLength(path) + shell::DemoClock.ShowTicks;
}

void CameraPathUpdate() {
  if (CameraPath.keys == nullptr) return;
  const uint32_t now = shell::DemoClock.SceneTicks;
  // The last key's segment is never entered: once the path is past its end
  // the final segment runs on (the scene ends there anyway).
  if (now > CameraPath.segmentEnd && CameraPath.keyIndex + 1 < CameraPath.lastKey) EnterSegment(CameraPath.keyIndex + 1);

  uint32_t t = SegmentFraction(now, CameraPath.current.time, CameraPath.next.time);
  CameraPath.fraction = t;
  // While catching up the fraction runs past 4095: the curves stop at their
  // last entry, the linear kind extrapolates.
  const uint32_t entry = std::min(t, kLastEaseEntry);
  switch (static_cast<uint8_t>(CameraPath.current.easing)) {
    case kEaseInOut: t = static_cast<uint32_t>(EaseInOutTable[entry]); break;
    case kEaseOut: t = static_cast<uint32_t>(EaseOutTable[entry]); break;
    case kEaseIn: t = static_cast<uint32_t>(EaseInTable[entry]); break;
    default: break;
  }
  for (uint32_t i = 0; i < kCameraValues; ++i) {
    const int32_t a = CameraPath.current.value[i];
    const int32_t b = CameraPath.next.value[i];
    *kCameraOut[i] = fx::Add(a, fx::Sar(fx::Mul(fx::Sub(b, a), static_cast<int32_t>(t)), 12));
  }
}

}  // namespace geometry
