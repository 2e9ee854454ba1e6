/*
 * Checks the avatar catalogue: the gender rule, picture lookup by number, the art itself and the
 * jump to the title scene. The fixture registers the art and two scenes, loads the lobby, and
 * reaches the manager through its static Instance. One test builds a bare engine instead, to see
 * the catalogue with no art registered.
 */
#include <gtest/gtest.h>

#include <set>

#include "art/Avatars.h"
#include "avatar/AvataMgr.h"
#include "avatar/AvatarSpriteNames.h"
#include "engine/Engine.h"

namespace {

// Averages red + green + blue per pixel, so the result runs from 0 to 765 for white. Alpha is
// ignored, and the sprite must hold at least one pixel.
double MeanBrightness(const engine::Sprite& sprite) {
  double sum = 0;
  for (std::uint32_t p : sprite.data()->pixels) sum += ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff);
  return sum / static_cast<double>(sprite.data()->pixels.size());
}

struct AvataMgrTest : ::testing::Test {
  engine::Engine engine;
  AvataMgr* avatars = nullptr;

  void SetUp() override {
    // The art has to be registered before the lobby loads, since the tests expect the manager's
    // lists to be filled once SetUp ends.
    art::RegisterAvatars(engine.sprites());
    engine.scenes().Register("Lobby", [](engine::Scene& s) { s.CreateRoot("Avatars").AddComponent<AvataMgr>(); });
    engine.scenes().Register("1_Title_wm", [](engine::Scene& s) { s.CreateRoot("Title"); });
    engine.scenes().LoadSceneNow("Lobby");
    avatars = AvataMgr::Instance();
    ASSERT_NE(avatars, nullptr);
  }
};

TEST_F(AvataMgrTest, GenderTableIsMaleForTheFirstFiveAndFemaleForTheRest) {
  // The pairs sit on both sides of each limit: 4 and 5 where the gender changes, 9 and 10 where
  // the table ends. Numbers outside 0 to 9 give -1.
  const std::pair<int, int> cases[] = {{-3, -1}, {-1, -1}, {0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, -1}, {57, -1}};
  for (auto [idx, gender] : cases) EXPECT_EQ(avatars->GetAvataGender(idx), gender) << "avatar " << idx;
}

TEST_F(AvataMgrTest, PicturesByNumberWithTheFirstForAnyNumberOutOfRange) {
  ASSERT_EQ(avatars->m_AvataSpriteList.size(), 10u);
  ASSERT_EQ(avatars->m_AvataBlackSpriteList.size(), 10u);
  EXPECT_EQ(avatars->GetAvataSprite(3).name(), "avatar/3");
  EXPECT_EQ(avatars->GetAvataBlackSprite(3).name(), "avatar/3_dark");
  for (int idx : {-1, 10, 57}) {
    EXPECT_EQ(avatars->GetAvataSprite(idx), avatars->GetAvataSprite(0)) << idx;
    EXPECT_EQ(avatars->GetAvataBlackSprite(idx), avatars->GetAvataBlackSprite(0)) << idx;
  }
  EXPECT_EQ(avatars->m_DefaultSprite.name(), avatar::kDefaultAvatarSpriteName);
}

TEST_F(AvataMgrTest, TheArtIsTenDistinctFacesEachWithADarkerTwin) {
  // Whole pixel buffers go into the set and equal ones collapse, so ten entries remain only if
  // every face differs from the others.
  std::set<std::vector<std::uint32_t>> distinct;
  for (int i = 0; i < avatar::kAvatarCount; ++i) {
    const engine::Sprite picture = avatars->GetAvataSprite(i), dark = avatars->GetAvataBlackSprite(i);
    // These three are ASSERTs because the corner and centre reads below index straight into the
    // buffer, row * width + column.
    ASSERT_EQ(picture.data()->width, art::kAvatarSize);
    ASSERT_EQ(picture.data()->height, art::kAvatarSize);
    ASSERT_EQ(picture.data()->pixels.size(), static_cast<size_t>(art::kAvatarSize * art::kAvatarSize));
    EXPECT_LT(MeanBrightness(dark), MeanBrightness(picture) * 0.5) << i;
    // A round badge: the corners are clear, the middle is opaque.
    EXPECT_EQ(picture.data()->pixels.front() >> 24, 0u);
    EXPECT_EQ(picture.data()->pixels[128 * art::kAvatarSize + 128] >> 24, 0xffu);
    distinct.insert(picture.data()->pixels);
  }
  EXPECT_EQ(distinct.size(), 10u);
}

TEST(AvataMgrEmpty, WithoutArtTheCatalogueIsEmptyAndGivesNullPictures) {
  engine::Engine engine;
  engine.scenes().Register("S", [](engine::Scene& s) { s.CreateRoot("Avatars").AddComponent<AvataMgr>(); });
  engine.scenes().LoadSceneNow("S");
  AvataMgr* avatars = AvataMgr::Instance();
  ASSERT_NE(avatars, nullptr);
  EXPECT_TRUE(avatars->m_AvataSpriteList.empty());
  EXPECT_FALSE(avatars->GetAvataSprite(0));
  // With an empty list there is no first picture to fall back on, so a bad number must give a null
  // sprite.
  EXPECT_FALSE(avatars->GetAvataBlackSprite(-1));
  // Gender comes from the number alone and works without pictures.
  EXPECT_EQ(avatars->GetAvataGender(7), 1);
}

TEST_F(AvataMgrTest, StartDownloadGoesToTheDownloadTitle) {
  avatars->StartDownload();
  // The active scene is checked after a frame has run, not straight after the request.
  engine.Step(0.1);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "1_Title_wm");
}

}  // namespace
