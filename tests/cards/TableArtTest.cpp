/*
 * Draws the table art once and checks the pixels: each listed picture exists with enough content,
 * card faces differ from one another, and suits carry the right colours. The sprites go into a map
 * by name that all tests share and only read. Names come from the same helpers and constants in
 * TableArtNames.h, so a name that the drawing code doesn't produce shows up as a missing entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "art/Art.h"
#include "cards/TableArtNames.h"

namespace {

using cards::CardFaceSpriteName;
using cards::CardSet;

struct TableArtTest : ::testing::Test {
  // Runs once before the first test, as drawing everything again for each test would be wasted
  // work. The map's key is built before the sprite is moved in, so the name is still whole when it
  // is copied.
  static void SetUpTestSuite() {
    for (auto& s : art::DrawTable()) sprites.emplace(s.name, std::move(s));
  }
  static inline std::map<std::string, engine::SpriteData> sprites;

  // Gives null for an unknown name, so a test that isn't sure of it must check before using the
  // result.
  static const engine::SpriteData* Get(const std::string& name) {
    auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
  }
  // Share of the visible pixels whose colour is mostly `channel` (16 red, 8 green, 0 blue).
  static float ShareOf(const engine::SpriteData& d, int channel) {
    size_t hits = 0, seen = 0;
    for (std::uint32_t px : d.pixels) {
      if ((px >> 24) < 200) continue;
      const int c = (px >> channel) & 255;
      int others = 0;
      for (int ch : {16, 8, 0}) {
        if (ch != channel) others = std::max(others, static_cast<int>((px >> ch) & 255));
      }
      ++seen;
      if (c > 120 && c > others + 60) ++hits;
    }
    return seen ? static_cast<float>(hits) / seen : 0;
  }
};

TEST_F(TableArtTest, EveryNamedPictureIsDrawnWithContent) {
  std::vector<std::string> names{cards::names::kCardBack, cards::names::kCardBackSideways, cards::names::kCardCover, cards::names::kPeelShadow,
                                 cards::names::kDealerMark, cards::names::kSmallBlindMark, cards::names::kBigBlindMark,
                                 cards::names::kFelt, cards::names::kSeatFrame, cards::names::kAvatarFrame, cards::names::kSeatEmpty,
                                 cards::names::kTurnRing, cards::names::kPotPlate, cards::names::kJackpotPlate,
                                 cards::names::kFoldButton, cards::names::kCallButton, cards::names::kBetButton,
                                 cards::names::kStepButton, cards::names::kSliderTrack, cards::names::kSliderFill,
                                 cards::names::kSliderHandle, cards::names::kToggleBox, cards::names::kToggleCheck,
                                 cards::names::kJackpotBanner, cards::names::kMoneyEventBanner, cards::names::kLightSweep,
                                 cards::names::kRays, cards::names::kSparkle};
  for (int k = 0; k < cards::names::kChipKinds; ++k) names.push_back(cards::names::ChipSpriteName(k));
  for (int d = 0; d < 10; ++d) names.push_back(cards::names::JackpotDigitSpriteName(d));
  for (const std::string& name : names) {
    const engine::SpriteData* d = Get(name);
    // Must stop the test, since the pointer is used right below.
    ASSERT_NE(d, nullptr) << name;
    ASSERT_EQ(d->pixels.size(), static_cast<size_t>(d->width) * d->height) << name;
    // Opposite borders together must stay smaller than the picture, so that a middle part is left
    // between them to stretch.
    EXPECT_LT(d->border[0] + d->border[2], d->width) << name;
    EXPECT_LT(d->border[1] + d->border[3], d->height) << name;
    size_t visible = 0;
    for (auto px : d->pixels) visible += (px >> 24) != 0;
    // More than a twentieth must be visible: for a face of 120 by 168, or 20,160 pixels, that
    // would be over 1,008.
    EXPECT_GT(visible, d->pixels.size() / 20) << name << ": almost nothing drawn";
  }
  EXPECT_EQ(Get(cards::names::kFelt)->width, 1080);
  EXPECT_EQ(Get(cards::names::kFelt)->height, 1920);
}

// Every face of every set exists at its size, no two faces look the same, and the sideways set
// is the seat face turned a quarter.
TEST_F(TableArtTest, EveryFaceOfEverySetIsItsOwnPicture) {
  struct Set { CardSet set; int w, h; };
  for (const Set& s : {Set{CardSet::Normal, 120, 168}, Set{CardSet::Large, 180, 252}, Set{CardSet::Sideways, 168, 120}}) {
    for (bool four : {false, true}) {
      // Started afresh for each set and deck, because hearts and spades are the same pictures in
      // both decks and would clash in a shared one. Each round compares 52 faces.
      std::set<std::vector<std::uint32_t>> distinct;
      for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 2; rank <= 14; ++rank) {
          const std::string name = CardFaceSpriteName(s.set, suit, rank, four);
          const engine::SpriteData* d = Get(name);
          ASSERT_NE(d, nullptr) << name;
          EXPECT_EQ(d->width, s.w) << name;
          EXPECT_EQ(d->height, s.h) << name;
          EXPECT_TRUE(distinct.insert(d->pixels).second) << name << " looks like another face";
        }
      }
    }
  }
  const engine::SpriteData& up = *Get(CardFaceSpriteName(CardSet::Normal, 4, 12));
  const engine::SpriteData& side = *Get(CardFaceSpriteName(CardSet::Sideways, 4, 12));
  // A point (x, y) of the upright face moves to row x and column width - 1 - y of the sideways
  // one. For (20, 30) that is row 20, column 168 - 1 - 30 = 137. Three points off the centre are
  // enough to tell this turn from one the other way.
  for (auto [x, y] : {std::pair{20, 30}, std::pair{60, 120}, std::pair{100, 10}}) {
    EXPECT_EQ(up.pixels[y * up.width + x], side.pixels[x * side.width + (side.width - 1 - y)]);
  }
}

TEST_F(TableArtTest, SuitColoursOfBothDecks) {
  // Red suits carry red ink, black ones none; the four-colour deck has green clubs and blue
  // diamonds and keeps hearts and spades.
  struct Case { int suit; bool four; int channel; bool expected; };
  // Suits 1 to 4 are clubs, diamonds, hearts and spades. The false rows matter as much as the true
  // ones: diamonds of the four-colour deck must have lost their red, and clubs of the plain deck
  // must not be green.
  const Case cases[] = {
      {3, false, 16, true}, {2, false, 16, true}, {1, false, 16, false}, {4, false, 16, false},
      {1, true, 8, true},   {2, true, 0, true},   {2, true, 16, false},  {1, false, 8, false},
  };
  for (const Case& c : cases) {
    for (CardSet set : {CardSet::Normal, CardSet::Large}) {
      const engine::SpriteData& d = *Get(CardFaceSpriteName(set, c.suit, 7, c.four));
      // A twentieth of the visible pixels is enough, since most of a face is background.
      EXPECT_EQ(ShareOf(d, c.channel) > 0.05f, c.expected) << d.name << " channel " << c.channel;
    }
  }
  // Hearts share one name between the decks, so a single picture serves both.
  EXPECT_EQ(CardFaceSpriteName(CardSet::Large, 3, 5, true), CardFaceSpriteName(CardSet::Large, 3, 5, false));
  // Suits run from 1 to 4 and ranks from 2 to 14. The ace is 14 here, so rank 1 has no face of its
  // own.
  EXPECT_EQ(CardFaceSpriteName(CardSet::Large, 5, 5), "");
  EXPECT_EQ(CardFaceSpriteName(CardSet::Large, 1, 1), "");
}

}  // namespace
