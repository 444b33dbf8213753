// effectview: a viewing aid, not a check. Writes each 2D pass, applied to a
// synthetic picture, as a PNG file into the folder given.
// Usage: effectview OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "png/png_encode.h"
#include "effects/columns.h"
#include "effects/fade.h"
#include "effects/overlay.h"
#include "effects/twirl.h"
#include "effects/wave.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/tables.h"

namespace {

using namespace effects;
using shell::FrameBuffer;

// Set by main before WritePreviews runs; every PNG path is joined onto it.
std::filesystem::path Folder;
// Set by any failed write; the remaining previews still run, and main returns 1 at the end.
bool Failed = false;

// The BGR rows, which may be padded to rowBytes, are turned into packed RGB before encoding; a
// failed write is reported but does not stop the program.
void WriteBgr(const std::string& name, const uint8_t* bgr, int width, int height, int rowBytes) {
  const std::string path = (Folder / (name + ".png")).string();
  const std::vector<uint8_t> rgb = png::BgrToRgb(bgr, width, height, rowBytes);
  if (png::WritePngFile(path, rgb.data(), width, height, 3, 3 * width)) return;
  std::fprintf(stderr, "effectview: cannot write %s\n", path.c_str());
  Failed = true;
}

void WriteFrame(const std::string& name) { WriteBgr(name, FrameBuffer, shell::kWidth, shell::kHeight, shell::kRowBytes); }

// Colour bars crossed by a checkerboard and a diagonal ramp.
void Synthetic() {
  // Overwrites the whole frame, so each pass that calls it first starts from the same picture.
  for (int y = 0; y < shell::kHeight; ++y)
    for (int x = 0; x < shell::kWidth; ++x) {
      uint8_t* p = FrameBuffer + y * shell::kRowBytes + x * 3;
      // Squares of 16 by 16 pixels.
      const bool check = ((x >> 4) ^ (y >> 4)) & 1;
      // Six vertical bars whose index bits 0, 1 and 2 choose the bright value of bytes 0, 1 and 2;
      // for example, bar 3 brightens bytes 0 and 1 and leaves byte 2 at 30.
      const int bar = x * 6 / shell::kWidth;
      p[0] = static_cast<uint8_t>((bar & 1) ? 220 : 40);
      p[1] = static_cast<uint8_t>((bar & 2) ? 200 : (x + y) / 2);
      p[2] = static_cast<uint8_t>((bar & 4) ? 230 : 30);
      // Checker squares halve all three bytes.
      if (check)
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] / 2);
    }
}

void WritePreviews() {
  shell::BuildMulTables();

  Synthetic();
  WriteFrame("00_source");
  // The saved copy is the untouched source that BlendSavedFrame mixes in later, so it must be
  // taken before any pass changes the frame.
  shell::SaveFrame();

  // Both fades use level 96; Synthetic runs between them because each fade changes the frame in
  // place.
  FadeLevel = 96;
  FadeFrameBlack();
  WriteFrame("01_fade_black_96");
  Synthetic();
  FadeFrameWhite();
  WriteFrame("02_fade_white_96");

  // Crossfade: the inverted picture over the saved one.
  Synthetic();
  for (int i = 0; i < shell::kFrameBytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(255 - FrameBuffer[i]);
  BlendWeight = 160;
  BlendSavedFrame();
  WriteFrame("03_blend_160");

  // Logo: a grey ellipse ring with a ramp.
  std::vector<uint8_t> logo(kLogoBytes);
  for (int y = 0; y < kLogoHeight; ++y)
    for (int x = 0; x < kLogoWidth; ++x) {
      // The ellipse is centred at (128, 27) with radii 120 and 24; only the ring between
      // normalised distance 0.6 and 1 is lit, and its brightness rises with x.
      const double dx = (x - 128) / 120.0, dy = (y - 27) / 24.0;
      const double d = std::sqrt(dx * dx + dy * dy);
      logo[y * kLogoWidth + x] = static_cast<uint8_t>(d < 1.0 && d > 0.6 ? 255 * x / kLogoWidth : 0);
    }
  Synthetic();
  LogoLevel = 200;
  AddLogo(logo, 32, 70);
  WriteFrame("04_logo_200");

  // Caption: block letters of values 0..7.
  std::vector<uint8_t> caption(kCaptionBytes, 0);
  for (int y = 4; y < 16; ++y)
    for (int x = 4; x < 88; ++x)
      if ((x / 6) % 2 == 0 && (y < 7 || y > 12 || x % 12 < 3)) caption[y * kCaptionWidth + x] = 7;
  std::memset(FrameBuffer, 0, shell::kFrameBytes);
  // The clock starts at zero and gains 20 ms per frame, so the saved frames 0, 10 and 29 are at
  // 20, 220 and 600 ms.
  shell::DemoClock.EffectMs = 0;
  for (int frame = 0; frame < 30; ++frame) {
    // The background is reset every frame, so the glow does not build up across frames.
    std::memset(FrameBuffer, 20, shell::kFrameBytes);
    shell::DemoClock.EffectMs += 20;
    DrawCaptionGlow(caption, 96, 90);
    if (frame == 0 || frame == 10 || frame == 29) WriteFrame("05_caption_glow_frame" + std::to_string(frame));
  }

  // Tunnel shading of a striped texture.
  std::vector<uint8_t> texture(kTextureBytes);
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) {
      uint8_t* t = texture.data() + (v * 256 + u) * 3;
      t[0] = static_cast<uint8_t>(((u >> 5) ^ (v >> 5)) & 1 ? 230 : 120);
      t[1] = static_cast<uint8_t>(180);
      t[2] = static_cast<uint8_t>(u);
    }
  // Two wave tables with different amplitudes are built before shading; the values set here are
  // used by BuildWaveTable.
  WaveAmplitude = 100;
  BuildWaveTable(WaveTableA);
  WaveAmplitude = 140;
  BuildWaveTable(WaveTableB);
  ShadeTunnelTexture(40, texture);
  WriteBgr("06_tunnel_shaded_phase40", TunnelShadedTexture, 256, 256, 768);

  // Twirl: a swirl map (rotation around the window centre growing inward).
  std::vector<uint8_t> map(kTwirlMapBytes);
  for (int r = 0; r < kTwirlSize; ++r)
    for (int j = 0; j < kTwirlSize; ++j) {
      const double x = j - 63.5, y = r - 63.5, d = std::sqrt(x * x + y * y);
      // The angle falls off quadratically from 1.2 radians at the centre to zero at distance 64;
      // at distance 32 it is 0.3.
      const double a = d < 64 ? 1.2 * (1 - d / 64) * (1 - d / 64) : 0;
      const double sx = x * std::cos(a) - y * std::sin(a), sy = x * std::sin(a) + y * std::cos(a);
      // Each entry holds the rotated-minus-original displacement, clamped to a signed byte; all x
      // displacements come first, followed by all y ones.
      map[r * kTwirlSize + j] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(sx - x, -128.0, 127.0))));
      map[kTwirlSize * kTwirlSize + r * kTwirlSize + j] =
          static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(sy - y, -128.0, 127.0))));
    }
  Synthetic();
  TwirlX = 96;
  TwirlY = 36;
  TwirlAmount = 220;
  TwirlWindow(map);
  WriteFrame("07_twirl_220");

  // Columns over a dark background.
  std::vector<uint8_t> heightBmp(kHeightBmpPixels + kColumnHeightBytes), colourBmp(kColourBmpPixels + kColumnColourBytes);
  for (int y = 0; y < kColumnMapHeight; ++y)
    for (int u = 0; u < kColumnMapWidth; ++u) {
      // Bands alternate every 8 columns and every 25 rows.
      heightBmp[kHeightBmpPixels + y * 128 + u] = static_cast<uint8_t>(((u / 8 + y / 25) % 2) ? 255 : 200);
      uint8_t* c = colourBmp.data() + kColourBmpPixels + (y * 128 + u) * 3;
      c[0] = static_cast<uint8_t>(u * 2);
      c[1] = static_cast<uint8_t>(y);
      c[2] = static_cast<uint8_t>(((u / 8 + y / 25) % 2) ? 240 : 90);
    }
  // The same map is passed as both blend inputs.
  MapBlend = 0;
  BlendColumnHeights(heightBmp, heightBmp);
  BlendColumnColours(colourBmp, colourBmp);
  WaveAmplitude = 40;
  BuildWaveTable(WaveTableA);
  WaveAmplitude = 180;
  BuildWaveTable(WaveTableB);
  std::memset(FrameBuffer, 25, shell::kFrameBytes);
  ColumnSpin = 20;
  ColumnTwist = 60;
  DrawColumns();
  WriteFrame("08_columns");
}

}  // namespace

int main(int argc, char** argv) {
  // The exit status is 2 for bad usage, 1 for a folder or write failure and 0 otherwise.
  if (argc != 2) {
    std::fprintf(stderr, "usage: effectview OUTPUT_FOLDER\n");
    return 2;
  }
  Folder = argv[1];
  std::error_code ec;
  // This overload reports failure through ec instead of throwing, and a folder that already exists
  // is not an error.
  std::filesystem::create_directories(Folder, ec);
  if (ec) {
    std::fprintf(stderr, "effectview: cannot make the folder %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  WritePreviews();
  return Failed ? 1 : 0;
}
