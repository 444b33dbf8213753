// Wrapping fixed-point arithmetic.
//
// The picture and music code is written for 32-bit registers: sums, differences
// and products wrap modulo 2^32 and right shifts of signed values are
// arithmetic. Signed overflow is undefined in C++, so every operation that may
// wrap goes through these helpers, which compute in uint32_t and convert back
// (a modular conversion since C++20).
#pragma once

#include <cstdint>

namespace fx {

constexpr int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
constexpr int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
constexpr int32_t Mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
constexpr int32_t Neg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

// Left shift that keeps the low 32 bits, as a register shift does.
constexpr int32_t Shl(int32_t a, unsigned n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31)); }
// Arithmetic right shift (well defined for negative values since C++20).
constexpr int32_t Sar(int32_t a, unsigned n) { return a >> (n & 31); }

// Integer part of a 16.16 value, signed and unsigned.
constexpr int32_t Hi(int32_t v) { return v >> 16; }
constexpr uint32_t HiU(int32_t v) { return static_cast<uint32_t>(v) >> 16; }

// Low 16 bits read as signed (what a 16-bit register holds after a store).
constexpr int32_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

// Signed 64-bit product narrowed to its low 32 bits.
constexpr int32_t MulWide(int64_t a, int64_t b) { return static_cast<int32_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }

}  // namespace fx
