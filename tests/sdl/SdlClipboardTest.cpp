#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/sdl/SdlClipboard.h"

namespace {

// SDL's clipboard lives in its video part; the dummy driver keeps the text inside SDL.
struct DummyVideo : ::testing::Test {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }
};

TEST_F(DummyVideo, TextGoesThroughAndAHugeClipboardIsCutAtACharacterBoundary) {
  engine::SdlClipboard clipboard;
  clipboard.SetText("Сайн уу");
  EXPECT_EQ(clipboard.GetText(), "Сайн уу");

  // One byte short of the cap, then two-byte letters: the cut falls inside the last letter.
  const std::string huge = std::string(engine::SdlClipboard::kMaxBytes - 1, 'a') + "бвг";
  clipboard.SetText(huge);
  const std::string got = clipboard.GetText();
  EXPECT_EQ(got, std::string(engine::SdlClipboard::kMaxBytes - 1, 'a'));

  // Cut exactly after a whole letter: it stays.
  const std::string even = std::string(engine::SdlClipboard::kMaxBytes - 2, 'a') + "бвг";
  clipboard.SetText(even);
  EXPECT_EQ(clipboard.GetText(), std::string(engine::SdlClipboard::kMaxBytes - 2, 'a') + "б");
}

}  // namespace
