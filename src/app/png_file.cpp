/*
 * Writes a blue, green, red picture as an RGB PNG, stretched by nearest neighbour: WritePng fills
 * one RGB buffer row by row through StretchRow, hands it to the PNG encoder, then writes the bytes
 * through an OutputFile and commits it, passing the file's error text back on failure.
 */
#include "app/png_file.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "app/media_files.h"
#include "png/png_encode.h"

namespace app {
namespace {

// Rows of RGB bytes, stretched by nearest neighbour from the BGR picture.
void StretchRow(const uint8_t* picture, int width, int height, int outWidth, int outHeight, int y, uint8_t* row) {
  // The source row is y * height / outHeight; stretching 200 rows to 600 gives source rows 0, 0,
  // 0, 1, 1, 1 and so on.
  const uint8_t* src = picture + static_cast<size_t>(NearestSource(y, outHeight, height)) * width * 3;
  for (int x = 0; x < outWidth; ++x) {
    const uint8_t* p = src + NearestSource(x, outWidth, width) * 3;
    // The bytes are swapped because the source is stored blue first and PNG takes red first.
    row[3 * x] = p[2];
    row[3 * x + 1] = p[1];
    row[3 * x + 2] = p[0];
  }
}

}  // namespace

bool WritePng(const std::string& path, const uint8_t* picture, int width, int height, int outWidth, int outHeight,
              std::string* error) {
  // Bad sizes return false before anything is opened, leaving *error untouched.
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(outWidth) * outHeight * 3);
  for (int y = 0; y < outHeight; ++y)
    StretchRow(picture, width, height, outWidth, outHeight, y, rgb.data() + static_cast<size_t>(y) * outWidth * 3);
  const std::vector<uint8_t> encoded = png::EncodePng(rgb.data(), outWidth, outHeight, 3, outWidth * 3);
  if (encoded.empty()) return false;
  // Written under a temporary name: a full disk leaves no truncated PNG.
  OutputFile file;
  bool ok = file.Open(path);
  errno = 0;
  // errno is cleared first so that a short write with no system reason is reported as EIO.
  if (ok && std::fwrite(encoded.data(), 1, encoded.size(), file.File()) != encoded.size()) {
    file.Note(SystemReason(errno != 0 ? errno : EIO));
    ok = false;
  }
  ok = ok && file.Commit();
  if (!ok && error) *error = file.Error();
  return ok;
}

}  // namespace app
