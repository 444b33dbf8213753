// packview: a look at the generated content without the renderer. Writes
// every texture, picture, caption set and map of the pack as PNG files,
// top views of the scene layouts, and wireframes seen through the camera
// paths' keys, into the folder given.
// Usage: packview OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "png/png_encode.h"
#include "content.h"
#include "shell/bytes.h"
#include "view_render.h"
#include "view_scenes.h"

namespace packgen {
namespace {

// Converts the BGR rows, read `stride` bytes apart, into tightly packed RGB rows of 3 * w bytes
// for the PNG. A failed write is only reported on stderr and never stops the run.
void WriteBgr(const std::string& path, int w, int h, const uint8_t* bgr, int stride) {
  const std::vector<uint8_t> rgb = png::BgrToRgb(bgr, w, h, stride);
  if (!png::WritePngFile(path, rgb.data(), w, h, 3, 3 * w)) std::fprintf(stderr, "packview: cannot write %s\n", path.c_str());
}

// Multiplies each level by `scale` and caps it at 255, so scale 2 turns 100 into 200 and 140 into
// 255.
void WriteGrey(const std::string& path, int w, int h, const uint8_t* grey, int scale) {
  std::vector<uint8_t> shown(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < shown.size(); ++i) {
    const int v = grey[i] * scale;
    shown[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
  }
  if (!png::WritePngFile(path, shown.data(), w, h, 1, w)) std::fprintf(stderr, "packview: cannot write %s\n", path.c_str());
}

// Keeps the part after the last backslash, up to its first dot: "data\\wall.bmp" gives "wall".
std::string Stem(const char* name) {
  std::string s = name;
  const size_t slash = s.find_last_of('\\');
  if (slash != std::string::npos) s = s.substr(slash + 1);
  return s.substr(0, s.find('.'));
}

}  // namespace
}  // namespace packgen

int main(int argc, char** argv) {
  using namespace packgen;
  // Returns 2 without building anything unless exactly one folder is given.
  if (argc != 2) {
    std::fprintf(stderr, "usage: packview OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  const Content c = BuildContent();
  for (size_t i = 0; i < assets::kEntryCount; ++i) {
    const assets::EntryInfo& e = assets::kEntries[i];
    const Bytes& b = c.entries[i];
    const std::string out = dir + "/" + Stem(e.name);
    switch (e.slot) {
      case assets::Slot::Texture:
        // Textures of the BMP kind are stored packed and are expanded to the full 256x256 BGR
        // layout first. Any other texture is written from its bytes as they are.
        if (e.kind == assets::kBmpTexture) {
          std::vector<uint8_t> tex(assets::kTextureBytes);
          assets::ExpandBmpTexture(b.data(), tex.data());
          WriteBgr(out + ".png", 256, 256, tex.data(), 768);
        } else {
          WriteBgr(out + ".png", 256, 256, b.data(), 768);
        }
        break;
      case assets::Slot::Picture: WriteBgr(out + ".png", 320, 200, b.data(), 960); break;
      case assets::Slot::LogoPicture: WriteBgr(out + ".png", 320, 64, b.data(), 960); break;
      case assets::Slot::ClosingPicture: WriteBgr(out + ".png", 240, 36, b.data(), 720); break;
      case assets::Slot::Logo: WriteGrey(out + ".png", 256, 54, b.data(), 1); break;
      case assets::Slot::Caption:
        // A caption entry can hold several captions back to back. Only then are they named hun0,
        // hun1 and so on; a lone caption keeps the entry's stem.
        for (size_t k = 0; k < b.size() / assets::kCaptionBytes; ++k) {
          const std::string name = b.size() > assets::kCaptionBytes ? "hun" + std::to_string(k) : Stem(e.name);
          // As the glow shows a settled caption: level / 32, sixteen copies.
          std::vector<uint8_t> shown(assets::kCaptionBytes);
          // A byte of 200 becomes 200 >> 5 = 6, times 16 is 96, and WriteGrey's scale of 2 shows
          // it as 192.
          for (size_t p = 0; p < shown.size(); ++p) shown[p] = static_cast<uint8_t>((b[k * assets::kCaptionBytes + p] >> 5) * 16);
          WriteGrey(dir + "/cap_" + name + ".png", 92, 20, shown.data(), 2);
        }
        break;
      case assets::Slot::BmpFile: {
        // Reads the BMP header's bits-per-pixel field. Eight-bit data starts after the 256-entry
        // palette and is shown as grey indices; other data starts after the 54-byte header.
        const uint32_t bits = shell::LoadU16(b.data() + 28);
        if (bits == 8) {
          WriteGrey(out + ".png", 128, 200, b.data() + 1078, 1);
        } else {
          WriteBgr(out + ".png", 128, 200, b.data() + 54, 384);
        }
        break;
      }
      case assets::Slot::Displacement: {
        std::vector<uint8_t> vis(128 * 128 * 3);
        for (int k = 0; k < 128 * 128; ++k) {
          // The x offset goes to red and the y offset to green, around a mid grey of 128. An x
          // offset of -10 shows as 88.
          vis[3 * k + 2] = static_cast<uint8_t>(128 + 4 * static_cast<int8_t>(b[k]));
          vis[3 * k + 1] = static_cast<uint8_t>(128 + 4 * static_cast<int8_t>(b[16384 + k]));
          vis[3 * k] = 128;
        }
        WriteBgr(out + ".png", 128, 128, vis.data(), 384);
        break;
      }
      default: break;
    }
  }
  WriteSceneViews(c, dir);
  WriteScenePreviews(c, dir);
  return 0;
}
