#pragma once
// Where everything of the table scene stands on the portrait canvas (1080 x 1920, centre origin,
// y up), and at the end the wide table's lines for the landscape one. Moving a seat, a card slot
// or a panel is a change here, not in the builder.

#include <array>
#include <string>

#include "cards/TableArtNames.h"
#include "engine/Math.h"
#include "engine/components/Layout.h"
#include "scenes/DialogLayout.h"
#include "scenes/HandLogLayout.h"

namespace scenes::table_layout {

using engine::Vec2;

inline constexpr int kSeatCount = 9;

// One on-screen seat. Seat 0 is the local player's, at the bottom; the others follow the table's
// order clockwise. Offsets are from the seat's centre (the avatar's middle).
struct SeatLayout {
  Vec2 center;
  Vec2 bet;          // the bet pile, toward the pot
  Vec2 cards;        // the middle of the two hand cards
  Vec2 marks;        // dealer and blind marks
  bool mine = false;
};

inline constexpr std::array<SeatLayout, kSeatCount> kSeats = {{
    {{0, -560}, {0, 195}, {175, 0}, {-150, 70}, true},
    {{-400, -480}, {200, 175}, {105, 50}, {150, -10}},
    {{-405, -200}, {265, 40}, {105, 50}, {190, 75}},
    {{-405, 330}, {205, -90}, {105, 50}, {-60, 150}},
    {{-200, 600}, {100, -228}, {105, 50}, {150, -55}},
    {{200, 600}, {-100, -228}, {-105, 50}, {-150, -55}},
    {{405, 330}, {-205, -90}, {-105, 50}, {60, 150}},
    {{405, -200}, {-265, 40}, {-105, 50}, {-190, 75}},
    {{400, -480}, {-200, 175}, {-105, 50}, {-150, -10}},
}};

// Inside every seat.
inline constexpr float kAvatar = 150;      // the picture; ring and frame around it
inline constexpr float kTurnRing = 196;
inline constexpr Vec2 kTimerBadge{76, 76};  // the seconds left, on the ring
inline constexpr float kTimerBadgeX = 92, kTimerBadgeY = -20;
inline constexpr Vec2 kPlate{230, 96};     // name and chips under the avatar
inline constexpr float kPlateY = -112;
inline constexpr Vec2 kSeatCard{70, 98};   // others' hand cards
inline constexpr Vec2 kMyCard{116, 162};   // the local player's
inline constexpr float kCardGap = 0.62f;   // second card offset, in card widths
inline constexpr float kSeatCardTilt = 6;  // others' cards fan out by this many degrees
inline constexpr Vec2 kAdminCard{49, 68.6f};       // the observer's view of a seat's cards
inline constexpr float kAdminCardsBelow = 0.8f;    // ... under the hand cards, in card heights
inline constexpr Vec2 kStateMark{150, 50};
inline constexpr float kStateMarkShift = 30;  // away from the seat's cards
inline constexpr float kStateMarkY = 92;
inline constexpr Vec2 kMark{54, 54};       // dealer / blind discs
inline constexpr Vec2 kChip{40, 40};
inline constexpr float kChipStackGap = 30;  // between the four stacks of a pile
inline constexpr Vec2 kBetBar{170, 44};     // the amount under a pile
// The result mark: the winnings across the avatar's lower half; the cards and the hand name
// beside the avatar, where the hand cards were.
inline constexpr Vec2 kResultPanel{250, 150};
inline constexpr Vec2 kResultCard{73.5f, 102.9f};
inline constexpr float kResultCardGap = 78.4f;  // between the result cards' middles
inline constexpr float kResultCardsY = -16;  // from the hand cards' place
inline constexpr float kResultRankY = -70;   // from the result cards
inline constexpr Vec2 kResultRank{200, 40};
inline constexpr float kResultMoneyY = -34;  // from the avatar's middle
inline constexpr Vec2 kResultMoney{180, 52};
inline constexpr Vec2 kRankLabel{220, 50};  // the local player's hand name, under his cards
inline constexpr Vec2 kRankLabelAt{230, -112};

// The parts of a seat that stand by its side of the table, from its line of the seat table:
// the builder puts them there, the wide table moves them there.
struct SeatPlaces {
  std::array<Vec2, 2> hand, admin, result;  // the hand cards, the observer's view, the result's
  Vec2 resultRank;
  Vec2 timer;   // the seconds left, on the ring's side away from the cards
  float stateX;  // the call/check/raise/fold marks, shifted away from the cards
};

inline constexpr std::array<Vec2, 2> Pair(Vec2 middle, float gap) {
  return {middle - Vec2{gap / 2, 0}, middle + Vec2{gap / 2, 0}};
}

inline constexpr SeatPlaces PlacesOf(const SeatLayout& at) {
  const Vec2 card = at.mine ? kMyCard : kSeatCard;
  const Vec2 result = at.cards + Vec2{0, kResultCardsY};
  const bool cardsRight = at.cards.x > 0;
  return {Pair(at.cards, card.x * kCardGap), Pair(at.cards + Vec2{0, -card.y * kAdminCardsBelow}, kAdminCard.x),
          Pair(result, kResultCardGap), result + Vec2{0, kResultRankY},
          Vec2{cardsRight ? -kTimerBadgeX : kTimerBadgeX, kTimerBadgeY}, cardsRight ? -kStateMarkShift : kStateMarkShift};
}

// A bet pile's chips: at most this many on one stack, each this much above the one under it.
inline constexpr int kPileChipsMost = 8;
inline constexpr float kChipStep = 6;

// The middle of the table.
inline constexpr Vec2 kPot{0, 180};         // the pot pile
inline constexpr Vec2 kPotText{0, 255};
// The caption over the amount, narrow enough that the bets of the upper side seats pass beside it.
inline constexpr Vec2 kPotPlate{190, 88};
inline constexpr Vec2 kPotCaptionAt{0, 25};
inline constexpr Vec2 kPotCaption{150, 30};
inline constexpr Vec2 kPotAmountAt{0, -12};
inline constexpr Vec2 kPotAmount{176, 52};
inline constexpr int kCommunityCount = 5;
inline constexpr float kCommunityY = 60;
inline constexpr float kCommunityStep = 132;
inline constexpr Vec2 kCommunityCard{122, 170};
// The flop lands one card after another; turn and river at once.
inline constexpr std::array<float, 5> kCommunityDelay = {0.0f, 0.15f, 0.3f, 0.0f, 0.0f};
inline constexpr float kObserverRowY = -90;
inline constexpr Vec2 kObserverCard{72, 100};
inline constexpr float kObserverStep = 80;

// The jackpot and money-event banners, over the community cards; the art's plate (where texts
// go) is the middle 84 % across and most of the height.
inline constexpr Vec2 kBannerAt{0, 110};
inline constexpr Vec2 kJackpotBanner{900, 300};
inline constexpr Vec2 kMoneyEventBanner{860, 286};
inline constexpr Vec2 kBannerPlate{0.84f, 0.66f};

// Along the top.
inline constexpr Vec2 kLeave{-425, 880};
inline constexpr Vec2 kTopButton{200, 88};
inline constexpr Vec2 kOptions{425, 880};
inline constexpr Vec2 kJackpot{0, 870};
inline constexpr Vec2 kJackpotPlate{470, 110};
inline constexpr int kJackpotDigits = 10;
inline constexpr Vec2 kJackpotDigit{38, 56};

// The betting panel along the bottom.
inline constexpr float kActionY = -868;
inline constexpr Vec2 kActionButton{336, 140};
inline constexpr std::array<float, 3> kActionX = {-360, 0, 360};  // fold, check or call, bet
// Pre-selections: two rows in the same place while it is not the player's turn.
inline constexpr Vec2 kToggle{336, 64};
inline constexpr std::array<float, 2> kToggleRowY = {-826, -906};
// Show my cards (left) and peel my cards (right), under the player's seat.
inline constexpr Vec2 kShowCardToggleAt{-330, -735};
inline constexpr Vec2 kFlipToggleAt{330, -735};
inline constexpr Vec2 kShowCardToggle{300, 60};

// The bet slider window, opened by the bet button, over the middle of the felt between the pot
// and the player's seat, so that his cards and every opponent's stack stay in view. Inside it:
// the track on the right between plus and minus; on the left the quick bets, the chips left, a
// field for a typed amount and the confirm button carrying the amount.
inline constexpr Vec2 kSliderWindow{440, 600};
inline constexpr Vec2 kSliderWindowAt{0, -90};
inline constexpr Vec2 kSliderTrack{56, 370};
inline constexpr Vec2 kSliderTrackAt{130, 20};
inline constexpr Vec2 kSliderHandle{104, 56};
inline constexpr Vec2 kStepButton{100, 76};
inline constexpr float kPlusY = 255;
inline constexpr float kMinusY = -215;
inline constexpr float kQuickX = -80;
inline constexpr Vec2 kQuickButton{200, 64};
inline constexpr std::array<float, 4> kQuickY = {245, 172, 99, 18};  // pot, 3/4, 1/2, all in
inline constexpr Vec2 kExtraMoneyAt{-80, -68};
inline constexpr Vec2 kBetAmountAt{-80, -150};
inline constexpr Vec2 kBetAmountField{200, 60};
inline constexpr Vec2 kConfirmAt{-80, -245};
inline constexpr Vec2 kConfirm{260, 96};

// The peel panel over the middle of the table: the two own cards, large.
inline constexpr Vec2 kPreviewAt{0, -120};
inline constexpr Vec2 kPreviewPanel{760, 560};
inline constexpr Vec2 kPreviewCard{300, 420};
inline constexpr float kPreviewGap = 340;

// The options window.
inline constexpr Vec2 kOptionsWindow{820, 800};
inline constexpr Vec2 kOptionRow{660, 90};
inline constexpr float kChipStackRise = 140;  // chips fly in from this far above a pile
inline constexpr std::array<float, 4> kOptionRowY = {205, 105, 5, -275};  // three toggles, then close
inline constexpr float kKeepDaysRowY = -130;  // the hand files' days, between the toggles and close
inline constexpr Vec2 kAllinConfirm{700, 420};
inline constexpr Vec2 kAllinConfirmAt{0, 80};

// --- the landscape canvas (1920 x 1080): the oval lies across; the seats go round it in the same
// order, the player's at the bottom centre, the side seats raised so that the bottom corners
// hold the controls: the betting panel on the right (its buttons along the foot, the slider
// window and the pre-selections above them), the show and peel toggles on the left.
// Seats are shrunk whole; their offsets are in the seat's own (unshrunk) terms.
inline constexpr float kWideSeatScale = 0.8f;
inline constexpr std::array<SeatLayout, kSeatCount> kWideSeats = {{
    {{0, -372}, {0, 200}, {175, 0}, {-150, 70}, true},
    {{-480, -300}, {190, 185}, {105, 50}, {-155, 10}},
    {{-800, 120}, {255, -10}, {105, 50}, {-140, -20}},
    {{-680, 330}, {250, -110}, {105, 50}, {-150, -20}},
    {{-300, 370}, {100, -232}, {105, 50}, {-175, -40}},
    {{300, 370}, {-100, -232}, {-105, 50}, {175, -40}},
    {{680, 330}, {-250, -110}, {-105, 50}, {150, -20}},
    {{800, 120}, {-255, -10}, {-105, 50}, {140, -20}},
    {{480, -300}, {-190, 185}, {-105, 50}, {155, 10}},
}};

inline constexpr Vec2 kWidePot{0, 150};
inline constexpr Vec2 kWidePotText{0, 262};
inline constexpr float kWideCommunityY = 20;
inline constexpr float kWideObserverRowY = -125;
inline constexpr Vec2 kWideBannerAt{0, 60};

inline constexpr float kWideTopY = 495;
inline constexpr Vec2 kWideLeave{-840, kWideTopY};
inline constexpr Vec2 kWideStakes{-620, kWideTopY};
inline constexpr Vec2 kWideHandLogButton{620, kWideTopY};
inline constexpr Vec2 kWideOptions{840, kWideTopY};
inline constexpr Vec2 kWideJackpot{0, 483};
inline constexpr float kWideJackpotScale = 0.7f;

inline constexpr float kWideActionY = -488;
inline constexpr std::array<float, 3> kWideActionX = {340, 580, 820};
inline constexpr float kWideActionScale = 0.68f;
// The slider window above the bet button; the pre-selections a column in its place while it is
// someone else's turn.
inline constexpr Vec2 kWideSliderWindow{800, -225};
inline constexpr float kWideSliderScale = 0.7f;
inline constexpr float kWideToggleX = 800;
inline constexpr float kWideToggleTop = -150, kWideToggleStep = 62;
inline constexpr float kWideToggleScale = 0.8f;
inline constexpr Vec2 kWideShowCardToggle{-330, -455};
inline constexpr Vec2 kWideFlipToggle{-330, -510};
inline constexpr Vec2 kWideRankLabel{-235, -20};  // in the player's seat, beside the avatar
inline constexpr Vec2 kWideWaiting{0, -232};
inline constexpr float kWideWaitingScale = 0.85f;
inline constexpr Vec2 kWidePreviewAt{0, -130};
inline constexpr float kWidePreviewScale = 0.62f;

// The wide table's lines for the seats, from the seat table through the builder's own places.
inline void WideSeats(engine::LayoutRules& rules) {
  for (int i = 0; i < kSeatCount; ++i) {
    const SeatLayout& at = kWideSeats[static_cast<size_t>(i)];
    const SeatPlaces places = PlacesOf(at);
    const std::string seat = "Seats/Seat" + std::to_string(i);
    auto place = [&](const std::string& part, Vec2 center) { rules.push_back({seat + "/" + part, center, std::nullopt, std::nullopt, {}}); };
    rules.push_back({seat, at.center, std::nullopt, kWideSeatScale, {}});
    place("BetPile", at.bet);
    place("UserBlindIcon", at.marks);
    place("TimerSeconds", places.timer);
    for (size_t c = 0; c < 2; ++c) {
      const std::string n = std::to_string(c + 1);
      place("HandCardObj" + n, places.hand[c]);
      place("AdminHandCard" + n, places.admin[c]);
      place("ResultMarkObj/ResultHandCard" + n, places.result[c]);
    }
    place("ResultMarkObj/RankPart", places.resultRank);
    for (const char* mark : {"CallState", "CheckState", "RaiseState", "FoldState"}) place(mark, {places.stateX, kStateMarkY});
    if (at.mine) place("RankOfCardObj", kWideRankLabel);
  }
}

inline engine::LayoutRules Wide() {
  engine::LayoutRules rules;
  auto at = [&](std::string path, Vec2 center, std::optional<float> scale = std::nullopt) {
    rules.push_back({std::move(path), center, std::nullopt, scale, {}});
  };
  // The felt covers the whole canvas: the room's background stays the portrait one, hidden.
  rules.push_back({"Felt", Vec2{0, 0}, Vec2{engine::kWideCanvasWidth, engine::kWideCanvasHeight}, std::nullopt, cards::names::kWideFelt});
  WideSeats(rules);

  at("Table/PotTarget", kWidePot);
  at("Table/PotChipObj", kWidePot);
  at("Table/ResultMoneyObj", kWidePot);
  for (int k = 0; k < 4; ++k) at("Table/ChipStart" + std::to_string(k), kWidePot + Vec2{0, kChipStackRise});
  at("Table/PotPlate", kWidePotText);
  at("Table/CommunityCard", {0, kWideCommunityY});
  at("Table/ComAdminCardPanel", {0, kWideObserverRowY});
  at("JackpotAni", kWideBannerAt);
  at("MoneyEventAni", kWideBannerAt);

  at("Top/RoomOut", kWideLeave);
  at("Top/Options", kWideOptions);
  at("Top/JackpotPlate", kWideJackpot, kWideJackpotScale);
  at("Top/HandLogBtn", kWideHandLogButton);
  at("TableInfo/Stakes", kWideStakes);
  at("TableInfo/WaitingForNextHand", kWideWaiting, kWideWaitingScale);

  const char* actions[][2] = {{"FoldBtn", nullptr}, {"CheckBtn", "CallBtn"}, {"BetBtn", nullptr}};
  for (size_t i = 0; i < 3; ++i) {
    for (const char* name : actions[i]) {
      if (name) at(std::string("BettingBtns/") + name, {kWideActionX[i], kWideActionY}, kWideActionScale);
    }
  }
  at("BettingBtns/BettingSliderPanel/SliderWindow", kWideSliderWindow, kWideSliderScale);
  const char* column[][2] = {{"CheckFold", nullptr}, {"CallAny", nullptr}, {"Fold", nullptr}, {"Call", "Check"}, {"Allin", nullptr}};
  for (size_t row = 0; row < 5; ++row) {
    for (const char* name : column[row]) {
      if (name) at(std::string("ReadyBettingToggle/") + name, {kWideToggleX, kWideToggleTop - kWideToggleStep * static_cast<float>(row)}, kWideToggleScale);
    }
  }
  at("ShowHandCard", kWideShowCardToggle, kWideToggleScale);
  at("FlipHandCard", kWideFlipToggle, kWideToggleScale);
  at("PreviewCards", kWidePreviewAt, kWidePreviewScale);
  at("MyHandCardPreviewPanel", kWidePreviewAt, kWidePreviewScale);

  dialog_layout::FitDialog(rules, "OptionsPanel", kOptionsWindow.y);
  dialog_layout::FitDialog(rules, "AllinConfirm", kAllinConfirm.y);
  hand_log_layout::WideTable(rules);  // the log and its replay in a column at the left edge
  return rules;
}

}  // namespace scenes::table_layout
