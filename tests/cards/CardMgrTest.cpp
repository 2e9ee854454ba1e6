/*
 * Checks how a one-byte card code, or a suit type with an index, becomes a card picture, and how a
 * card object uses those pictures and its place in the scene. Lookups by code answer with a back
 * picture when the code is no card, while lookups by type and index can return an empty sprite,
 * which makes the card object keep what it shows. SetUp builds a fresh card for each CardMgrTest
 * case; the last test builds its own scene.
 */
#include <gtest/gtest.h>

#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "engine/components/Graphic.h"
#include "tests/cards/TableFixture.h"

namespace {

using cards_test::TableFixture;

struct CardMgrTest : TableFixture {
  CardObject* card = nullptr;
  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      engine::SceneObject& c = root.AddChild("Card");
      c.SetPosition({300, 400, 0});
      c.SetLocalScale({0.8f, 0.8f, 1});
      c.AddComponent<engine::Image>();
      card = &c.AddComponent<CardObject>();
    });
  }
  // An empty sprite reads as "", so a lookup that finds nothing can be told from one that answers
  // with the back.
  std::string Name(const engine::Sprite& s) const { return s ? s.name() : ""; }
};

TEST_F(CardMgrTest, TypeAndRankOfACode) {
  // A code is suit * 16 + rank: 30 is 0x1E, so suit 1 and rank 14. The halves are judged apart: 17
  // (0x11) and 31 (0x1F) keep suit 1 but give rank 0, because ranks run from 2 to 14. Suit 5, as
  // in 80 (0x50), gives 0 for both.
  struct Case { int code, type, num; };
  const Case cases[] = {
      {0, 0, 0},  {15, 0, 0}, {16, 1, 0}, {17, 1, 0}, {18, 1, 2}, {30, 1, 14}, {31, 1, 0},
      {50, 3, 2}, {78, 4, 14},     {79, 4, 0}, {80, 0, 0}, {255, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CardMgr::GetCardType(c.code), c.type) << c.code;
    EXPECT_EQ(CardMgr::GetCardNum(c.code), c.num) << c.code;
  }
}

TEST_F(CardMgrTest, LooksUpTheLargeFacesAndTheBack) {
  // The code stays an int here so that a failure prints a number; a uint8_t would be streamed as a
  // character.
  struct Case { int code; const char* sprite; };
  const Case cases[] = {
      {0, "card/back"},      {78, "card/l/s14"}, {18, "card/l/c2"}, {45, "card/l/d13"},
      {58, "card/l/h10"},    {17, "card/back"},  {31, "card/back"}, {80, "card/back"},
      {15, "card/back"},     {255, "card/back"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(cardMgr->GetCardImage(static_cast<std::uint8_t>(c.code))), c.sprite) << c.code;
  }
}

TEST_F(CardMgrTest, ShapeTypeLookupsOfBothSetsAndTheirLimits) {
  // Type 0 is the back whatever the index. Types 1 to 4 differ between the large and preview sets,
  // while the sideways ones, such as 6 with index 12, give the same picture from both.
  struct Case { int type, idx; const char* large; const char* preview; };
  const Case cases[] = {
      {0, -1, "card/back", "card/back"},  {0, 14, "card/back", "card/back"},
      {3, 15, "", ""},                    {9, 5, "", ""},
      {-1, 5, "", ""},                    {1, 2, "card/l/c2", "card/n/c2"},
      {4, 14, "card/l/s14", "card/n/s14"}, {6, 12, "card/r/d12", "card/r/d12"},
      {8, 14, "card/r/s14", "card/r/s14"}, {2, 0, "card/back", "card/back"},
      {2, 1, "", ""},  // entry 0 of a set is never a card
      {7, 0, "card/back_r", "card/back_r"},
  };
  for (const Case& c : cases) {
    const auto type = static_cast<CardShapeType>(c.type);
    EXPECT_EQ(Name(cardMgr->GetSpriteByShapeType(type, c.idx)), c.large) << c.type << "," << c.idx;
    EXPECT_EQ(Name(cardMgr->GetPreviewSpriteByShapeType(type, c.idx)), c.preview) << c.type << "," << c.idx;
  }
}

TEST_F(CardMgrTest, SidewaysPreviewOfACodeAndOfCodesOutsideTheDeck) {
  struct Case { int code; const char* sprite; };
  // 0x4e is suit 4, rank 14. Suit 0, suit 5 and rank 1 all end at the sideways back, not at an
  // empty sprite.
  for (const Case& c : {Case{0x4e, "card/r/s14"}, Case{0x12, "card/r/c2"}, Case{0, "card/back_r"},
                        Case{0x0e, "card/back_r"}, Case{0x5e, "card/back_r"}, Case{0x31, "card/back_r"}}) {
    EXPECT_EQ(Name(cardMgr->GetSidewaysPreviewImage(static_cast<std::uint8_t>(c.code))), c.sprite) << c.code;
  }
}

TEST_F(CardMgrTest, CardObjectShowsItsFaceAndFourColourRepaintsIt) {
  card->SetCardSprite(CardShapeType::Diamond, 11);
  EXPECT_EQ(Shown(*card->m_Img), "card/l/d11");
  // A picture given a face directly (a result mark) changes deck too; other pictures stay.
  auto& mark = card->object().AddChild("Mark").AddComponent<engine::Image>();
  mark.sprite = cardMgr->GetPreviewSpriteByShapeType(CardShapeType::Clover, 14);
  auto& other = card->object().AddChild("Other").AddComponent<engine::Image>();
  other.sprite = cardMgr->m_BackSprite;
  cardMgr->SetFourColour(true);
  EXPECT_EQ(Shown(*card->m_Img), "card4/l/d11");
  EXPECT_EQ(Shown(mark), "card4/n/c14");
  EXPECT_EQ(Shown(other), "card/back");
  // Must run while four colours are still on, or it would prove nothing about hearts.
  EXPECT_EQ(Name(cardMgr->GetCardImage(0x33)), "card/l/h3");  // hearts keep their red
  cardMgr->SetFourColour(false);
  EXPECT_EQ(Shown(*card->m_Img), "card/l/d11");

  // An unknown face keeps the picture instead of blanking the card.
  card->SetCardSprite(CardShapeType::Heart, 15);
  EXPECT_EQ(Shown(*card->m_Img), "card/l/d11");
  // Index -1 is valid here, unlike rank 15 above, so the picture does change.
  card->SetCardSprite(CardShapeType::Back, -1);
  EXPECT_EQ(Shown(*card->m_Img), "card/back");
}

TEST_F(CardMgrTest, CardObjectRestingPlaceStartPointAndCover) {
  EXPECT_EQ(card->RestPosition(), (engine::Vec3{300, 400, 0}));
  EXPECT_FLOAT_EQ(card->m_InitScale.x, 0.8f);
  card->SetCardMovingStartPos(1.2f);
  // The height is a multiple of 1920: 1.2 gives 2304, whatever place the card had before.
  EXPECT_EQ(card->object().position(), (engine::Vec3{540, 1920 * 1.2f, 0}));
  card->SetCardMovingStartScale(0.3f, 0.3f);
  // Only x and y are given; z stays 1.
  EXPECT_EQ(card->object().localScale(), (engine::Vec3{0.3f, 0.3f, 1}));

  card->SetCoverCard(true);  // no cover set: nothing to do
  engine::SceneObject& cover = card->object().AddChild("Cover");
  card->m_CoverImg = &cover.AddComponent<engine::Image>();
  card->SetCoverCard(false);
  EXPECT_FALSE(cover.activeSelf());
  card->SetCoverCard(true);
  EXPECT_TRUE(cover.activeSelf());
}

// Hand cards are built hidden and sent to the deal start point before they are first shown:
// they still rest where the scene put them. A copy rests where the copy is.
TEST_F(TableFixture, CardBuiltHiddenKeepsItsRestingPlaceAndACopyTakesItsOwn) {
  CardObject* hidden = nullptr;
  Build([&](engine::SceneObject& root) {
    engine::SceneObject& c = root.AddChild("HandCard");
    c.SetPosition({200, 300, 0});
    c.AddComponent<engine::Image>();
    hidden = &c.AddComponent<CardObject>();
    // Hidden while the scene is still being built, so the card is moved below before it has ever
    // been active.
    c.SetActive(false);
  });
  hidden->SetCardMovingStartPos(1.2f);
  hidden->object().SetActive(true);
  EXPECT_EQ(hidden->RestPosition(), (engine::Vec3{200, 300, 0}));
  // Showing the card does not pull it back to its resting place; it stays at the start point.
  EXPECT_EQ(hidden->object().position().y, 1920 * 1.2f);

  // Moves the original away from its own resting place (200, 300), so the copy's answer shows
  // which of the two it took.
  hidden->object().SetPosition({700, 800, 0});
  engine::SceneObject& copy = engine::Instantiate(hidden->object(), root);
  EXPECT_EQ(copy.GetComponent<CardObject>()->RestPosition(), (engine::Vec3{700, 800, 0}));
}

}  // namespace
