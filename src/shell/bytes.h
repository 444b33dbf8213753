// Little-endian field access at any address. Data files put records at
// arbitrary offsets, so every multi-byte field goes through memcpy.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace shell {

inline uint16_t LoadU16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline int16_t LoadS16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t LoadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline int32_t LoadS32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void StoreU16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline void StoreS16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }
inline void StoreU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

static_assert(std::endian::native == std::endian::little, "the data formats are little-endian and read in place");

}  // namespace shell
