#include "app/start_question.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

#include "assets/message.h"
#include "shell/buffers.h"

namespace app {
namespace {

// One centred line: the message font takes a length byte before the text.
void DrawCentred(const char* text, int y) {
  uint8_t line[41] = {};
  const size_t length = std::min<size_t>(std::strlen(text), sizeof line - 1);
  line[0] = static_cast<uint8_t>(length);
  std::memcpy(line + 1, text, length);
  assets::DrawMessage(line, (shell::kWidth - assets::kGlyphWidth * static_cast<int>(length)) / 2, y);
}

}  // namespace

void DrawStartQuestion(const char* question) {
  DrawCentred(question, 80);
  DrawCentred("y: yes   n: no", 104);
}

}  // namespace app
