// Additive grey overlays on a finished frame: the logo, faded by a level, and
// the spoken-word captions drawn as a glow that smears sideways and back.
// Both add to blue, green and red alike and clamp each byte at 255.
#pragma once

#include <cstdint>
#include <span>

namespace effects {

constexpr int kLogoWidth = 256;
constexpr int kLogoHeight = 54;
constexpr int kLogoBytes = kLogoWidth * kLogoHeight;

constexpr int kCaptionWidth = 92;
constexpr int kCaptionHeight = 20;
constexpr int kCaptionBytes = kCaptionWidth * kCaptionHeight;

constexpr int kGlowWidth = 128;
constexpr int kGlowHeight = kCaptionHeight;
constexpr int kGlowCentre = 18;        // buffer column of an unshifted copy
constexpr int kGlowRadiusTop = 25;     // the radius breathes between 0 and this
constexpr int kGlowSharpRadius = 8;    // at or below, all copies coincide
constexpr int kGlowStepMs = 33;

extern uint8_t LogoLevel;  // 0..255

extern uint8_t CaptionGlowBuffer[kGlowWidth * kGlowHeight];  // accumulated glow, 0..224
extern int32_t GlowRadius;                                   // 0..25
extern int32_t GlowStep;                                     // +1 or -1

// Adds logo (256 x 54 grey bytes) x LogoLevel / 256 with its top-left pixel
// at (x, y); parts outside the picture are skipped. A logo shorter than its
// size draws nothing.
void AddLogo(std::span<const uint8_t> logo, int x, int y);

// Draws the glow of caption (92 x 20 values of 0..7) into the 128 x 20 area
// whose top-left pixel is (x, y). A caption other than the one drawn last
// restarts the glow. Consumes EffectMs in 33 ms steps of the radius.
void DrawCaptionGlow(std::span<const uint8_t> caption, int x, int y);

}  // namespace effects
