#include <gtest/gtest.h>

#include <vector>

#include "app/jump_picture.h"
#include "shell/buffers.h"

namespace {

// The bar fills from the left in proportion, and stays inside its frame
// whatever part it is given.
TEST(JumpPictureTest, TheBarShowsHowFarTheJumpHasCome) {
  std::vector<uint8_t> picture(shell::kFrameBytes);
  const auto lit = [&](int x) {
    const uint8_t* p = picture.data() + (app::kJumpBarY + app::kJumpBarHeight / 2) * shell::kRowBytes + x * 3;
    return p[0] + p[1] + p[2] > 0;
  };
  struct Case {
    double part;
    int filled;  // bar pixels lit
  };
  for (const Case c : {Case{0, 0}, Case{0.25, 50}, Case{0.5, 100}, Case{1, 200}, Case{-3, 0}, Case{7, 200}}) {
    app::DrawJumpPicture(picture.data(), 9, 4, c.part);
    int filled = 0;
    for (int x = app::kJumpBarX; x < app::kJumpBarX + app::kJumpBarWidth; ++x) filled += lit(x);
    EXPECT_EQ(filled, c.filled) << c.part;
    EXPECT_FALSE(lit(app::kJumpBarX - 1)) << "the frame's inner edge is black";
    EXPECT_FALSE(lit(app::kJumpBarX + app::kJumpBarWidth)) << c.part;
  }
}

}  // namespace
