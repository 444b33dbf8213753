#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/message.h"
#include "shell/buffers.h"

namespace {

using namespace assets;
using shell::FrameBuffer;

uint8_t* At(int x, int y) { return FrameBuffer + y * shell::kRowBytes + x * 3; }

bool Ink(char ch, int row, int column) {
  const int glyph = ch - kFirstGlyph;
  return MessageFont[static_cast<size_t>((glyph * kGlyphHeight + row) * kGlyphWidth + column)] == 255;
}

TEST(MessageFontTest, GlyphsFromTheirRowBytes) {
  // Only 0 and 255, and a few rows checked against their row bytes.
  for (uint8_t b : MessageFont) ASSERT_TRUE(b == 0 || b == 255);
  // 'A' row 2 is 7E: columns 1 to 6.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(Ink('A', 2, c), c >= 1 && c <= 6) << c;
  // The '@' slot holds '!': 38 20 38 ... 00 38: a bar with a gap, then a dot.
  EXPECT_TRUE(Ink('@', 2, 2) && Ink('@', 2, 4) && !Ink('@', 2, 5));
  EXPECT_TRUE(Ink('@', 3, 2) && !Ink('@', 3, 3));
  EXPECT_FALSE(Ink('@', 12, 3));
  EXPECT_TRUE(Ink('@', 13, 3));
  // 'Y' row 2 is E6: the leftmost column too.
  EXPECT_TRUE(Ink('Y', 2, 0));
  // The apostrophe: rows 2 to 4 only.
  EXPECT_TRUE(Ink('\'', 4, 3) && !Ink('\'', 5, 3));
}

TEST(DrawMessageTest, FileNotFoundCoversItsStripAndNothingElse) {
  std::memset(FrameBuffer, 200, shell::kFrameBytes);
  DrawMessage(kFileNotFound, kFileNotFoundX, kFileNotFoundY);
  const char* shown = "FILE NOT FOUND@";
  for (int y = 0; y < shell::kHeight; ++y)
    for (int x = 0; x < shell::kWidth; ++x) {
      const uint8_t* p = At(x, y);
      const bool strip = y >= 130 && y <= 145 && x >= 92 && x <= 215;
      uint8_t expected = 200;
      if (strip) {
        expected = 100;
        const int i = (x - 94) / 8, column = (x - 94) % 8;
        if (x >= 94 && i < 15 && shown[i] != ' ' && Ink(shown[i], y - 130, column)) expected = 227;
      }
      ASSERT_TRUE(p[0] == expected && p[1] == expected && p[2] == expected) << x << "," << y;
    }
  // The exclamation mark, from the '@' slot, starts at x = 206.
  EXPECT_EQ(At(208, 132)[0], 227);
  EXPECT_EQ(At(206, 132)[0], 100);
  EXPECT_EQ(At(209, 143)[0], 227);
}

TEST(DrawMessageTest, WhiteBecomes254UnderInkAnd127Around) {
  std::memset(FrameBuffer, 255, shell::kFrameBytes);
  DrawMessage(kFileNotFound, kFileNotFoundX, kFileNotFoundY);
  // 'F' row 2 is 7E: (95, 132) is ink, (94, 132) is not.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(At(95, 132)[k], 254);
    EXPECT_EQ(At(94, 132)[k], 127);
    EXPECT_EQ(At(92, 145)[k], 127);
    EXPECT_EQ(At(91, 145)[k], 255);
    EXPECT_EQ(At(216, 130)[k], 255);
  }
}

TEST(DrawMessageTest, EmptyTextDarkensFourColumns) {
  std::memset(FrameBuffer, 90, shell::kFrameBytes);
  const uint8_t empty[] = {0};
  DrawMessage(empty, 50, 20);
  int darkened = 0;
  for (int y = 0; y < shell::kHeight; ++y)
    for (int x = 0; x < shell::kWidth; ++x)
      if (At(x, y)[1] == 45) {
        ++darkened;
        EXPECT_TRUE(x >= 48 && x <= 51 && y >= 20 && y <= 35) << x << "," << y;
      }
  EXPECT_EQ(darkened, 4 * 16);
}

TEST(DrawMessageTest, LowerCaseUsesCapitalsOtherCodesDrawNothing) {
  std::memset(FrameBuffer, 60, shell::kFrameBytes);
  const uint8_t lower[] = {3, 'a', 'z', 'q'};
  DrawMessage(lower, 10, 10);
  std::vector<uint8_t> first(FrameBuffer, FrameBuffer + shell::kFrameBytes);
  std::memset(FrameBuffer, 60, shell::kFrameBytes);
  const uint8_t upper[] = {3, 'A', 'Z', 'Q'};
  DrawMessage(upper, 10, 10);
  EXPECT_EQ(0, std::memcmp(first.data(), FrameBuffer, shell::kFrameBytes));

  // A space, '#', '[' and a byte above 127 only darken.
  std::memset(FrameBuffer, 60, shell::kFrameBytes);
  const uint8_t blank[] = {4, ' ', '#', '[', 200};
  DrawMessage(blank, 10, 10);
  for (int y = 10; y < 26; ++y)
    for (int x = 8; x <= 10 + 32 + 1; ++x) ASSERT_EQ(At(x, y)[2], 30) << x << "," << y;
}

TEST(DrawMessageTest, StripsOverTheEdgesStayInsideThePicture) {
  // The picture follows the depth buffer in memory: nothing may spill into it.
  std::memset(shell::DepthBuffer, 0x5C, shell::kFrameBytes);
  std::memset(FrameBuffer, 100, shell::kFrameBytes);
  DrawMessage(kFileNotFound, -40, -7);
  DrawMessage(kFileNotFound, 250, 190);
  for (int i = 0; i < shell::kFrameBytes; ++i) ASSERT_EQ(shell::DepthBuffer[i], 0x5C) << i;
  // The corners inside the strips are halved (50), or halved and inked (177).
  for (uint8_t v : {At(0, 0)[0], At(319, 199)[0]}) EXPECT_TRUE(v == 50 || v == 177) << int{v};
  // Rows do not wrap: the row before the second strip's first row is untouched at its end.
  EXPECT_EQ(At(319, 189)[0], 100);
  EXPECT_EQ(At(0, 190)[0], 100);
}

}  // namespace
