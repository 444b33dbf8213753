#include "app/png_file.h"

#include <cstddef>
#include <cstdio>
#include <vector>

#include "app/media_files.h"

#ifdef HOLLOWMOOR_LIBPNG
#include <png.h>

#include <csetjmp>
#endif

namespace app {
namespace {

// Rows of RGB bytes, stretched by nearest neighbour from the BGR picture.
void StretchRow(const uint8_t* picture, int width, int height, int outWidth, int outHeight, int y, uint8_t* row) {
  const uint8_t* src = picture + static_cast<size_t>(NearestSource(y, outHeight, height)) * width * 3;
  for (int x = 0; x < outWidth; ++x) {
    const uint8_t* p = src + NearestSource(x, outWidth, width) * 3;
    row[3 * x] = p[2];
    row[3 * x + 1] = p[1];
    row[3 * x + 2] = p[0];
  }
}

}  // namespace

#ifdef HOLLOWMOOR_LIBPNG
bool WritePng(const std::string& path, const uint8_t* picture, int width, int height, int outWidth, int outHeight) {
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return false;
  // Written under a temporary name: a full disk leaves no truncated PNG.
  OutputFile out;
  if (!out.Open(path)) return false;
  std::FILE* file = out.File();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // The row is built before libpng can jump out, so nothing needs unwinding
  // but the library's own state and the file.
  std::vector<uint8_t> row(static_cast<size_t>(outWidth) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.Discard();
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(outWidth), static_cast<png_uint_32>(outHeight), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < outHeight; ++y) {
    StretchRow(picture, width, height, outWidth, outHeight, y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return !std::ferror(file) && out.Commit();
}
#else
namespace {

uint32_t Crc(const uint8_t* p, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Put32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

// Deflate's stored blocks: no compression, nothing to get wrong.
bool WritePng(const std::string& path, const uint8_t* picture, int width, int height, int outWidth, int outHeight) {
  if (width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return false;
  std::vector<uint8_t> raw;
  std::vector<uint8_t> row(static_cast<size_t>(outWidth) * 3);
  for (int y = 0; y < outHeight; ++y) {
    raw.push_back(0);  // filter: none
    StretchRow(picture, width, height, outWidth, outHeight, y, row.data());
    raw.insert(raw.end(), row.begin(), row.end());
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at), raw.begin() + static_cast<ptrdiff_t>(at + n));
    if (raw.empty()) break;
  }
  Put32(z, (b << 16) | a);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(outWidth));
  Put32(header, static_cast<uint32_t>(outHeight));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  // Written under a temporary name: a full disk leaves no truncated PNG.
  OutputFile file;
  if (!file.Open(path)) return false;
  return std::fwrite(out.data(), 1, out.size(), file.File()) == out.size() && file.Commit();
}
#endif

}  // namespace app
