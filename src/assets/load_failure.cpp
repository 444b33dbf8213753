/*
 * Turns a failed PackResult into two things: a short message drawn into the picture and a one-line
 * description for stderr. MessageFor chooses the text and its position, and DrawLoadFailure passes
 * them straight to DrawMessage. DescribeLoadFailure works on its own and fills a caller's buffer
 * from the same result.
 */
#include "assets/load_failure.h"

#include <cstdio>
#include <cstring>

#include "assets/message.h"
#include "assets/pack_check.h"
#include "shell/buffers.h"

namespace assets {
namespace {

// Builds a length-prefixed message centred across the picture on the "file not found" row. The
// characters are copied without a terminator, because DrawMessage reads the length byte instead.
LoadFailureMessage Centred(const char* chars) {
  LoadFailureMessage m{};
  const size_t length = std::strlen(chars);
  m.text[0] = static_cast<uint8_t>(length);
  std::memcpy(m.text + 1, chars, length);
  m.x = (shell::kWidth - kGlyphWidth * static_cast<int>(length)) / 2;
  m.y = kFileNotFoundY;
  return m;
}

}  // namespace

LoadFailureMessage MessageFor(const PackResult& result) {
  switch (result.status) {
    case PackStatus::NotFound: {
      LoadFailureMessage m{};
      // Copies the length byte and all 15 characters (16 bytes) together, at the fixed position
      // given for that message.
      std::memcpy(m.text, kFileNotFound, sizeof kFileNotFound);
      m.x = kFileNotFoundX;
      m.y = kFileNotFoundY;
      return m;
    }
    case PackStatus::TooShort: return Centred("file too short@");
    // Damaged results and any other status land here. Rows are numbered from 1, so a fault in row
    // 0 reads "bad entry 1@".
    default: {
      char text[32];
      std::snprintf(text, sizeof text, "bad entry %d@", result.entry + 1);
      return Centred(text);
    }
  }
}

void DescribeLoadFailure(const PackResult& r, const char* folderShown, char* out, uint32_t outSize) {
  // A null or empty folder is shown as ".", the current folder.
  const char* folder = folderShown && *folderShown ? folderShown : ".";
  switch (r.status) {
    case PackStatus::Loaded:
      std::snprintf(out, outSize, "%s in %s is whole", kPackFileName, folder);
      break;
    case PackStatus::NotFound:
      // The picture says "file not found" whatever the reason; the line
      // says what stands in the way when the file is there.
      if (r.openFault == shell::FileFault::Missing)
        std::snprintf(out, outSize, "file not found: %s in folder %s", kPackFileName, folder);
      else
        std::snprintf(out, outSize, "cannot read %s in folder %s: %s", kPackFileName, folder,
                      shell::FileFaultText(r.openFault));
      break;
    case PackStatus::TooShort:
      // r.entry indexes kEntries here, so a TooShort result must carry a valid row.
      std::snprintf(out, outSize, "%s in folder %s ends inside entry %d \"%s\" after %llu bytes (a pack is %u)",
                    kPackFileName, folder, r.entry + 1, kEntries[r.entry].name,
                    static_cast<unsigned long long>(r.bytes), kPackBytes);
      break;
    case PackStatus::Damaged: {
      char what[256];
      DescribeProblem(r.problem, what, sizeof what);
      std::snprintf(out, outSize, "%s in folder %s: %s", kPackFileName, folder, what);
      break;
    }
  }
}

void DrawLoadFailure(const PackResult& result) {
  const LoadFailureMessage m = MessageFor(result);
  DrawMessage(m.text, m.x, m.y);
}

}  // namespace assets
