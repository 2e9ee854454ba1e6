// The table scene "4_HoldemPlay": builds the object tree from the layout table and wires the
// managers (table/) to the cards, chips and controls (cards/). Every object a manager refers to
// is named after the field without "m_".

#include "scenes/Table.h"

#include <array>
#include <string>
#include <vector>

#include "art/Art.h"
#include "avatar/AvataMgr.h"
#include "cards/BettingButtons.h"
#include "cards/BettingChipAni.h"
#include "cards/BettingKeys.h"
#include "cards/BettingMoneyEff.h"
#include "cards/BettingSlider.h"
#include "cards/BettingTimer.h"
#include "cards/CardFlip.h"
#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "cards/CommunityCard.h"
#include "cards/CommunityCardMgr.h"
#include "cards/JackpotMoney.h"
#include "cards/PotChipObject.h"
#include "cards/RestPlace.h"
#include "cards/ReadyBettingToggle.h"
#include "cards/TableArtNames.h"
#include "cards/UserBlindIcon.h"
#include "engine/Engine.h"
#include "engine/components/Animator.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "scenes/Build.h"
#include "scenes/HandLogPanel.h"
#include "scenes/Menu.h"
#include "scenes/TableLayout.h"
#include "scenes/TableWidgets.h"
#include "table/GamePlayerInfo.h"
#include "table/HandLogFile.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayMgrBetting.h"
#include "table/HoldemPlayMgrPreview.h"
#include "table/HoldemPlayerMgr.h"
#include "table/THLogic.h"
#include "table/UserSeat.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/UiBuilders.h"

namespace scenes {

namespace {

using namespace menu;
using namespace table_layout;
namespace tn = cards::names;

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

const Color kPlateColor = Color::Hex(0x0b1f16, 0.86f);
const Color kHintColor = Color::Hex(0x000000, 0.55f);
const Color kChipsColor = Color::Hex(0xf3d27a);
const Color kAmountColor = Color::Hex(0xffe9a8);

Image& Picture(SceneObject& parent, std::string name, const char* sprite, Vec2 center, Vec2 size,
               Color color = Color::White(), bool sliced = false) {
  Image& image = AddImage(parent, std::move(name), sprite ? sprite : "", center, size, color);
  if (sliced) image.type = Image::Type::Sliced;
  return image;
}

// A picture that only decorates: the pointer passes through to what is below.
Image& Decor(SceneObject& parent, std::string name, const char* sprite, Vec2 center, Vec2 size,
             Color color = Color::White(), bool sliced = false) {
  Image& image = Picture(parent, std::move(name), sprite, center, size, color, sliced);
  image.raycastTarget = false;
  return image;
}

float HintWidth(const std::string& key) { return key.size() > 3 ? 92 : 44; }

// The key that presses a control, in a small dark badge: at the control's upper right corner, or
// beside it on the left for a control too small to carry it.
void KeyHint(SceneObject& control, const std::string& key, Vec2 controlSize, bool beside = false) {
  const float width = HintWidth(key);
  const Vec2 at = beside ? Vec2{-controlSize.x / 2 - width / 2 - 8, 0}
                         : Vec2{controlSize.x / 2 - width / 2 - 10, controlSize.y / 2 - 24};
  SceneObject& badge = Decor(control, "KeyHint", art::names::kRounded, at, {width, 36}, kHintColor, true).object();
  Label(badge, "Text", key, {0, 0}, {width - 8, 32}, {24, true, Color::Hex(0xffffff, 0.9f)});
}

// A table button: its sprite, a bold label (clear of the key hint), and the key hint.
SceneObject& TableButton(SceneObject& parent, std::string name, const char* sprite, std::string text, Vec2 center,
                         Vec2 size, int fontSize, const std::string& key, Color textColor = kCream,
                         bool hintBeside = false) {
  SceneObject& o = Picture(parent, std::move(name), sprite, center, size, Color::White(), true).object();
  const float room = key.empty() || hintBeside ? 0 : HintWidth(key);
  Label(o, "Text", std::move(text), {-room / 2, 0}, {size.x - 40 - room, size.y - 30}, {fontSize, true, textColor});
  if (!key.empty()) KeyHint(o, key, size, hintBeside);
  return o;
}

template <class T, class F>
void OnClick(SceneObject& button, T& target, F&& call) {
  auto* b = button.GetComponent<engine::Button>();
  if (!b) b = &button.AddComponent<engine::Button>();
  b->onClick.AddListener([ref = engine::Ref<T>(&target), call] {
    if (T* t = ref.get()) call(*t);
  });
}

// A card picture resting where it is placed, face down until someone shows a face.
CardObject& AddCard(SceneObject& parent, std::string name, Vec2 center, Vec2 size, float rotation = 0) {
  SceneObject& o = AddObject(parent, std::move(name), center, size);
  o.SetLocalRotation(rotation);
  Image& image = o.AddComponent<Image>();
  image.sprite = parent.engine().sprites().Get(tn::kCardBack);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return o.AddComponent<CardObject>();
}

// Two cards of one seat side by side: the hand cards, the observer's view of them, the result's.
std::array<CardObject*, 2> AddCardPair(SceneObject& parent, const std::string& name, const std::array<Vec2, 2>& at,
                                       Vec2 size, float tilt = 0) {
  return {&AddCard(parent, name + "1", at[0], size, tilt), &AddCard(parent, name + "2", at[1], size, -tilt)};
}

// A row of `count` cards named `name`0.., `step` apart, centred on the row.
std::vector<CardObject*> AddCardRow(SceneObject& row, const std::string& name, int count, float step, Vec2 size) {
  std::vector<CardObject*> cards;
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * step;
    cards.push_back(&AddCard(row, name + std::to_string(i), {x, 0}, size));
  }
  return cards;
}

// One chip stack of a pile: chips copied from an inactive template fly from `from` (a point of
// `fromParent`, usually the seat's avatar) onto the base at `base` in the pile.
BettingChipAni& AddChipStack(SceneObject& pile, int kind, Vec2 base, SceneObject& fromParent, Vec2 from) {
  const std::string n = std::to_string(kind);
  SceneObject& stack = AddObject(pile, "ChipStack" + n, base, kChip);
  SceneObject& holder = AddObject(stack, "Holder", {0, 0}, kChip);
  Image& chip = Decor(stack, "ChipTemplate", tn::ChipSpriteName(kind).c_str(), {0, 0}, kChip);
  chip.preserveAspect = true;
  chip.object().SetActive(false);
  SceneObject& start = AddObject(fromParent, "ChipStart" + n, from, kChip);
  BettingChipAni& ani = stack.AddComponent<BettingChipAni>();
  ani.m_StepY = kChipStep;
  ani.m_ChipRespawnLimit = kPileChipsMost;
  ani.m_ChipAniObj = &chip.object();
  ani.m_ChipAniStartPosObj = &start;
  ani.m_ChipAniHolder = &holder;
  return ani;
}

// The four stacks of a pile, side by side.
template <class Owner>
void AddChipStacks(Owner& owner, SceneObject& pile, SceneObject& fromParent, Vec2 from) {
  for (int k = 0; k < 4; ++k) {
    const Vec2 base{(static_cast<float>(k) - 1.5f) * kChipStackGap, 0};
    owner.m_BettingChipAni[static_cast<size_t>(k)] = &AddChipStack(pile, k, base, fromParent, from);
  }
}

SceneObject& StateMark(SceneObject& seat, std::string name, std::string text, Color color, float x) {
  SceneObject& mark = Decor(seat, std::move(name), art::names::kRounded, {x, kStateMarkY}, kStateMark, color, true).object();
  Label(mark, "Text", std::move(text), {0, 0}, {kStateMark.x - 16, kStateMark.y - 8}, {30, true, Color::White()});
  mark.SetActive(false);
  return mark;
}

struct TableRefs {
  engine::Ref<SceneObject> potTarget;  // where every bet pile slides at the end of a round
};

GamePlayerInfo& BuildSeat(SceneObject& seats, int index, const SeatLayout& at, const TableRefs& refs,
                          FreeSeats& freeSeats) {
  const SeatPlaces places = PlacesOf(at);
  SceneObject& seat = AddObject(seats, "Seat" + std::to_string(index), at.center, {kPlate.x, 300});
  UserSeat& view = seat.AddComponent<UserSeat>();
  view.m_IsMySeat = at.mine;

  // The bet pile first, so that cards and avatar stay on top of chips flying past.
  SceneObject& pile = AddObject(seat, "BetPile", at.bet, {kBetBar.x, 90});
  pile.AddComponent<RestingPlace>();  // it slides to the pot and back
  BettingMoneyEff& eff = seat.AddComponent<BettingMoneyEff>();
  AddChipStacks(eff, pile, seat, Vec2{0, 0});
  SceneObject& bar = Decor(pile, "BetMoneyBar", art::names::kRounded, {0, -44}, kBetBar, kPlateColor, true).object();
  Text& betText = Label(bar, "BetMoneyText", "", {0, 0}, {kBetBar.x - 20, kBetBar.y - 6}, {30, true, kAmountColor});
  bar.SetActive(false);
  pile.SetActive(false);
  eff.m_StartMoneyObj = &pile;
  eff.m_TargetMoneyObj = refs.potTarget;
  view.m_BettingMoneyEff = &eff;
  view.m_BetMoneyBar = &bar;
  view.m_BetMoneyText = &betText;

  // The turn ring behind the avatar, sweeping down as the time runs out.
  Image& ring = Decor(seat, "BettingTimer", tn::kTurnRing, {0, 0}, {kTurnRing, kTurnRing}, Color::Hex(0x7dffa8));
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillOrigin = 2;
  ring.fillAmount = 0;
  BettingTimer& timer = ring.object().AddComponent<BettingTimer>();
  timer.m_ColourByTime = true;  // green while there is time, red as it runs out
  view.m_BettingTimer = &timer;
  ring.object().SetActive(false);

  // The gold rim is the avatar's backdrop: shown with the picture, so an empty seat is only its
  // plate.
  Image& avatar = Decor(seat, "Avata", nullptr, {0, 0}, {kAvatar, kAvatar});
  avatar.preserveAspect = true;
  avatar.object().SetActive(false);
  SceneObject& cover = Decor(seat, "AvataCover", art::names::kDot, {0, 0}, {kAvatar, kAvatar}, Color::Hex(0x000000, 0.62f)).object();
  cover.SetActive(false);
  SceneObject& back = Decor(seat, "AvataBack", tn::kAvatarFrame, {0, 0}, {kAvatar + 22, kAvatar + 22}).object();
  back.SetActive(false);
  view.m_Avata = &avatar;
  view.m_AvataBack = &back;
  view.m_AvataCover = &cover;
  // The seconds left, over the ring's edge on the side away from the seat's cards.
  Image& badge = Decor(seat, "TimerSeconds", art::names::kDot, places.timer, kTimerBadge, Color::Hex(0x0b1f16, 0.92f));
  timer.m_SecondsText = &Label(badge.object(), "Text", "", {0, 0}, kTimerBadge, {42, true, kCream});
  timer.m_SecondsBadge = &badge;
  badge.object().SetActive(false);

  // Name and chips on a plate under the avatar.
  SceneObject& plate = Decor(seat, "Plate", tn::kSeatFrame, {0, kPlateY}, kPlate, kPlateColor, true).object();
  view.m_UserNameText = &Label(plate, "UserNameText", "", {0, 22}, {kPlate.x - 24, 40}, {30, false, kCream});
  view.m_UserMoneyText = &Label(plate, "UserMoneyText", "", {0, -20}, {kPlate.x - 24, 42}, {34, true, kChipsColor});

  // Hand cards beside the avatar: large for the local player, fanned small for the others.
  const Vec2 cardSize = at.mine ? kMyCard : kSeatCard;
  const auto hand = AddCardPair(seat, "HandCardObj", places.hand, cardSize, at.mine ? 0 : kSeatCardTilt);
  view.m_HandCardObj1 = hand[0];
  view.m_HandCardObj2 = hand[1];
  // Left shown: a card takes its resting place when it first wakes, so it must wake here; the
  // seat's first InitData hides it before anything is drawn.
  const auto admin = AddCardPair(seat, "AdminHandCard", places.admin, kAdminCard);
  view.m_AdminHandCard1 = admin[0];
  view.m_AdminHandCard2 = admin[1];
  for (CardObject* card : admin) card->object().SetActive(false);

  const float markX = places.stateX;
  view.m_CallState = &StateMark(seat, "CallState", "Дагав", Color::Hex(0x1f8f4e), markX);
  view.m_CheckState = &StateMark(seat, "CheckState", "Шалгав", Color::Hex(0x2a6fb0), markX);
  view.m_RaiseState = &StateMark(seat, "RaiseState", "Өсгөв", Color::Hex(0xc7861a), markX);
  view.m_FoldState = &StateMark(seat, "FoldState", "Хаясан", Color::Hex(0x6b6b6b), markX);

  Image& allin = Decor(seat, "AllinMark", art::names::kRounded, {0, -52}, {150, 46}, Color::Hex(0xc0262e), true);
  Label(allin.object(), "Text", "ALL IN", {0, 0}, {140, 40}, {30, true, Color::White()});
  allin.object().SetActive(false);
  view.m_AllinMark = &allin;

  // Dealer and blind marks on the table side of the seat.
  SceneObject& marks = AddObject(seat, "UserBlindIcon", at.marks, {kMark.x * 2, kMark.y});
  UserBlindIcon& icons = marks.AddComponent<UserBlindIcon>();
  icons.m_DL = &Decor(marks, "DL", tn::kDealerMark, {0, kMark.y * 0.9f}, kMark).object();
  icons.m_SB = &Decor(marks, "SB", tn::kSmallBlindMark, {0, 0}, kMark).object();
  icons.m_BB = &Decor(marks, "BB", tn::kBigBlindMark, {0, 0}, kMark).object();
  for (auto* m : {icons.m_DL.get(), icons.m_SB.get(), icons.m_BB.get()}) m->SetActive(false);
  view.m_UserBlindIcon = &icons;

  SceneObject& leaving = Decor(seat, "ExitWaitingBar", art::names::kRounded, {0, -kAvatar / 2 + 6}, {140, 36},
                               Color::Hex(0x4a2b8f, 0.92f), true).object();
  Label(leaving, "Text", "Гарна", {0, 0}, {130, 32}, {24, true, Color::White()});
  leaving.SetActive(false);
  view.m_ExitWaitingBar = &leaving;

  // The hand name over the local player's avatar.
  SceneObject& rank = Decor(seat, "RankOfCardObj", art::names::kRounded, at.mine ? kRankLabelAt : Vec2{0, kStateMarkY}, kRankLabel,
                            Color::Hex(0x0b1f16, 0.9f), true).object();
  view.m_RankOfCardText = &Label(rank, "RankOfCardText", "", {0, 0}, kRankLabel - Vec2{20, 8}, {32, true, kGold});
  rank.SetActive(false);
  view.m_RankOfCardObj = &rank;

  // The result mark: a glow behind the avatar, the winnings across its lower half, the cards
  // where the hand cards were (they are put away at the result) with the hand name under them.
  // Seats stand one above the other at the sides, so nothing of it reaches above or below.
  SceneObject& result = AddObject(seat, "ResultMarkObj", {0, 0}, kResultPanel);
  SceneObject& glow = Decor(result, "ResultAni", art::names::kGlow, {0, 0}, {kTurnRing * 1.5f, kTurnRing * 1.5f},
                            Color::Hex(0xffd75e, 0.75f)).object();
  glow.AddComponent<engine::Animator>();
  view.m_ResultAni = &glow;
  const auto shown = AddCardPair(result, "ResultHandCard", places.result, kResultCard);
  view.m_ResultHandCard1 = shown[0];
  view.m_ResultHandCard2 = shown[1];
  SceneObject& rankPart = Decor(result, "RankPart", art::names::kRounded, places.resultRank,
                                kResultRank, Color::Hex(0x0b1f16, 0.94f), true).object();
  view.m_ResultRank = &Label(rankPart, "ResultRank", "", {0, 0}, kResultRank - Vec2{16, 6}, {26, true, kCream});
  SceneObject& moneyPart = Decor(result, "MoneyPart", art::names::kRounded, {0, kResultMoneyY}, kResultMoney,
                                 Color::Hex(0x8a5d0c, 0.96f), true).object();
  view.m_ResultMoney = &Label(moneyPart, "ResultMoney", "", {0, 0}, kResultMoney - Vec2{20, 8}, {36, true, kAmountColor});
  result.SetActive(false);
  view.m_ResultMarkObj = &result;

  GamePlayerInfo& player = seat.AddComponent<GamePlayerInfo>();
  player.m_UserSeat = &view;
  view.m_Player = &player;

  // A free seat: a dim disc saying so, in place of the plate.
  SceneObject& free = Decor(seat, "Free", tn::kSeatEmpty, {0, 0}, {kAvatar + 22, kAvatar + 22}).object();
  Label(free, "Text", "Сул", {0, 0}, {kAvatar - 20, 50}, {34, true, Color::Hex(0xffffff, 0.55f)});
  free.SetActive(false);
  freeSeats.m_Seats.push_back({&player, &free, &plate});
  return player;
}

// The pot pile and amount, the community row and the observer row.
void BuildMiddle(SceneObject& canvas, HoldemPlayMgr& play, THLogic& logic, TableRefs& refs) {
  SceneObject& middle = AddStretched(canvas, "Table");

  SceneObject& potTarget = AddObject(middle, "PotTarget", kPot, kChip);
  refs.potTarget = &potTarget;

  SceneObject& pot = AddObject(middle, "PotChipObj", kPot, {kChipStackGap * 4, 90});
  PotChipObject& potChips = pot.AddComponent<PotChipObject>();
  AddChipStacks(potChips, pot, middle, kPot + Vec2{0, kChipStackRise});
  play.m_PotChipObj = &potChips;

  // The pile that flies to a winner: a copy of this template is made at the pot.
  SceneObject& result = AddObject(middle, "ResultMoneyObj", kPot, {kChipStackGap * 4, 90});
  PotChipObject& resultChips = result.AddComponent<PotChipObject>();
  // Its chips stack as the pot's do: from a point above the pile, one step a chip.
  AddChipStacks(resultChips, result, result, Vec2{0, kChipStackRise});
  result.AddComponent<engine::CanvasGroup>();
  result.SetActive(false);
  play.m_ResultMoneyObj = &result;

  SceneObject& plate = Decor(middle, "PotPlate", tn::kPotPlate, kPotText, kPotPlate, kPlateColor, true).object();
  Label(plate, "Caption", "ПОТ", kPotCaptionAt, kPotCaption, {24, true, Color::Hex(0xffffff, 0.7f)});
  play.m_PotMoneyText = &Label(plate, "PotMoneyText", "0", kPotAmountAt, kPotAmount, {42, true, kChipsColor});

  // One object per slot: the node flies and opens it, the manager's own row is the same card.
  SceneObject& row = AddObject(middle, "CommunityCard", {0, kCommunityY}, {kCommunityStep * kCommunityCount, kCommunityCard.y});
  CommunityCard& community = row.AddComponent<CommunityCard>();
  CommunityCardMgr& nodes = row.AddComponent<CommunityCardMgr>();
  const auto open = AddCardRow(row, "Card", kCommunityCount, kCommunityStep, kCommunityCard);
  for (size_t i = 0; i < open.size(); ++i) {
    CommunityCardNode& node = open[i]->object().AddComponent<CommunityCardNode>();
    node.m_DelayTime = kCommunityDelay[i];
    nodes.m_Cards.emplace_back(&node);
    community.m_ComCards.emplace_back(open[i]);
  }
  SceneObject& observer = AddObject(middle, "ComAdminCardPanel", {0, kObserverRowY}, {kObserverCard.x * 6, kObserverCard.y});
  for (CardObject* card : AddCardRow(observer, "AdminCard", kCommunityCount, kObserverStep, kObserverCard)) {
    community.m_ComAdminCards.emplace_back(card);
  }
  observer.SetActive(false);
  community.m_ComAdminCardPanel = &observer;
  play.m_CommunityCard = &community;
  logic.m_CommuMgr = &nodes;
}

void BuildTop(SceneObject& canvas, HoldemPlayMgr& play, TableOptions& options) {
  SceneObject& top = AddStretched(canvas, "Top");
  SceneObject& leave = PillButton(top, "RoomOut", "Гарах", kLeave, kTopButton, 36);
  Wire(leave, play, &HoldemPlayMgr::OnClick_RoomOut);
  Wire(PillButton(top, "Options", "Тохиргоо", kOptions, kTopButton, 30), options, &TableOptions::OnClick_Open);

  SceneObject& plate = Decor(top, "JackpotPlate", tn::kJackpotPlate, kJackpot, kJackpotPlate, Color::White(), true).object();
  Label(plate, "Caption", "JACKPOT", {0, 36}, {300, 30}, {24, true, kGold});
  SceneObject& digits = AddObject(plate, "JackpotMoney", {0, -14}, {kJackpotDigit.x * kJackpotDigits, kJackpotDigit.y});
  JackpotMoney& jackpot = digits.AddComponent<JackpotMoney>();
  jackpot.m_RollSeconds = 1.2f;
  for (int d = 0; d < 10; ++d) {
    jackpot.m_NumberSprites.push_back(canvas.engine().sprites().Get(tn::JackpotDigitSpriteName(d)));
  }
  for (int place = 0; place < kJackpotDigits; ++place) {
    const float x = (static_cast<float>(kJackpotDigits - 1) / 2 - static_cast<float>(place)) * kJackpotDigit.x;
    Image& digit = Decor(digits, "Digit" + std::to_string(place), nullptr, {x, 0}, kJackpotDigit, kGold);
    digit.preserveAspect = true;
    jackpot.m_NumberImgs.emplace_back(&digit);
  }
  play.m_JackpotMoney = &jackpot;
}

// A banner over the middle of the table, away until its animator raises it: rays behind (when
// given), the banner art, a light band sweeping over it inside a mask, and room for texts.
BannerAnimation& AddBanner(SceneObject& canvas, std::string name, const char* sprite, Vec2 at, Vec2 size,
                           const char* rays) {
  SceneObject& root = AddObject(canvas, std::move(name), at, size);
  BannerAnimation& banner = root.AddComponent<BannerAnimation>();
  banner.m_Animator = &root.AddComponent<engine::Animator>();
  SceneObject& content = AddStretched(root, "Content");
  engine::CanvasGroup& group = content.AddComponent<engine::CanvasGroup>();
  group.blocksRaycasts = false;
  if (rays) banner.m_Rays = &Decor(content, "Rays", rays, {0, 0}, {size.x, size.x}, Color::Hex(0xffd75e, 0.45f)).object();
  Decor(content, "Banner", sprite, {0, 0}, size);
  SceneObject& shine = AddObject(content, "Shine", {0, 0}, size * kBannerPlate);
  shine.AddComponent<engine::Mask>().showMaskGraphic = false;
  banner.m_Sweep = &Decor(shine, "Sweep", tn::kLightSweep, {0, 0}, {size.y * 0.4f, size.y}, Color::Hex(0xffffff, 0.35f)).object();
  banner.m_SweepTravel = size.x * kBannerPlate.x / 2;
  content.SetActive(false);
  banner.m_Content = &content;
  banner.m_Group = &group;
  return banner;
}

// The jackpot winners' banner and the money event's, both over the community cards.
void BuildBanners(SceneObject& canvas, HoldemPlayMgr& play) {
  BannerAnimation& jackpot = AddBanner(canvas, "JackpotAni", tn::kJackpotBanner, kBannerAt, kJackpotBanner, tn::kRays);
  jackpot.m_ShowTrigger = "JackpotPlay";
  jackpot.m_HideTrigger = "JackpotIdle";
  SceneObject& jc = *jackpot.m_Content;
  Label(jc, "Caption", "JACKPOT", {0, kJackpotBanner.y * 0.27f}, {500, 56}, {44, true, kGold});
  play.m_JackpotEventName = &Label(jc, "JackpotEventName", "", {0, 0}, {kJackpotBanner.x * 0.78f, 60}, {40, true, kCream});
  play.m_JackpotEventMoney =
      &Label(jc, "JackpotEventMoney", "", {0, -kJackpotBanner.y * 0.22f}, {kJackpotBanner.x * 0.7f, 70}, {58, true, kAmountColor});
  play.m_JackpotAni = jackpot.m_Animator;

  BannerAnimation& event = AddBanner(canvas, "MoneyEventAni", tn::kMoneyEventBanner, kBannerAt, kMoneyEventBanner, nullptr);
  event.m_ShowBool = "MoneyEvent";
  SceneObject& ec = *event.m_Content;
  // Dark ink: the caption sits on the light upper half of the art.
  Label(ec, "Caption", "Money Event", {0, kMoneyEventBanner.y * 0.26f}, {500, 52}, {40, true, Color::Hex(0x0c1a44)});
  Text& eventText = Label(ec, "MoneyEventName", "", {0, -kMoneyEventBanner.y * 0.1f}, {kMoneyEventBanner.x * 0.78f, kMoneyEventBanner.y * 0.42f},
                          {44, true, kCream});
  eventText.lineSpacing = 1.1f;
  play.m_MoneyEventName = &eventText;
  play.m_MoneyEventAni = event.m_Animator;
}

engine::Toggle& AddToggle(SceneObject& parent, std::string name, std::string text, Vec2 center, Vec2 size) {
  SceneObject& o = Picture(parent, std::move(name), art::names::kRounded, center, size, Color::Hex(0x0b1f16, 0.88f), true).object();
  Decor(o, "Box", tn::kToggleBox, {-size.x / 2 + 36, 0}, {40, 40});
  SceneObject& tick = Decor(o, "Checkmark", tn::kToggleCheck, {-size.x / 2 + 36, 0}, {40, 40}, kGold).object();
  Label(o, "Label", std::move(text), {22, 0}, {size.x - 84, size.y - 12}, {28, true, kCream, TextAnchor::MiddleLeft});
  engine::Toggle& toggle = o.AddComponent<engine::Toggle>();
  toggle.graphic = &tick;
  tick.SetActive(false);
  return toggle;
}

// A small field for a whole amount: a dark well with a gold caret, a hint while empty.
engine::InputField& AmountField(SceneObject& parent, std::string name, Vec2 at, Vec2 size) {
  SceneObject& o = Picture(parent, std::move(name), art::names::kRounded, at, size, Color::Hex(0x12382a), true).object();
  SceneObject& area = AddObject(o, "TextArea", {0, 0}, size - Vec2{24, 10});
  area.AddComponent<engine::Mask>();
  Text& text = Label(area, "Text", "", {0, 0}, size - Vec2{24, 10}, {34, true, kCream});
  text.wrap = false;
  Text& hint = Label(area, "Placeholder", "Дүн", {0, 0}, size - Vec2{24, 10}, {28, false, kSoft});
  Image& caret = AddImage(area, "Caret", "", {0, 0}, {3, size.y - 24}, kGold);
  caret.raycastTarget = false;
  caret.object().SetActive(false);
  engine::InputField& field = o.AddComponent<engine::InputField>();
  field.contentType = engine::InputField::ContentType::IntegerNumber;
  field.characterLimit = 15;
  field.textComponent = &text;
  field.placeholder = &hint;
  field.caret = &caret;
  return field;
}

// Fold, check or call, bet along the foot; the slider window above bet; the pre-selections in
// the same place while it is someone else's turn.
void BuildBetting(SceneObject& canvas, BettingPanel& betting, HoldemPlayMgr& play) {
  SceneObject& panel = AddStretched(canvas, "BettingBtns");
  BettingButtons& buttons = panel.AddComponent<BettingButtons>();
  BettingKeys& keys = panel.AddComponent<BettingKeys>();

  SceneObject& fold = TableButton(panel, "FoldBtn", tn::kFoldButton, "Хаях", {kActionX[0], kActionY}, kActionButton, 48, "F");
  OnClick(fold, betting, [](BettingPanel& m) { m.OnClick_Fold(); });
  SceneObject& check = TableButton(panel, "CheckBtn", tn::kCallButton, "Шалгах", {kActionX[1], kActionY}, kActionButton, 48, "C");
  OnClick(check, betting, [](BettingPanel& m) { m.OnClick_Check(); });
  SceneObject& call = TableButton(panel, "CallBtn", tn::kCallButton, "Дагах", {kActionX[1], kActionY}, kActionButton, 40, "C");
  call.Find("Text")->SetAnchoredPosition({0, 26});
  Text& callMoney = Label(call, "CallMoney", "", {0, -28}, {kActionButton.x - 50, 48}, {38, true, kAmountColor});
  OnClick(call, betting, [](BettingPanel& m) { m.OnClick_Call(); });
  SceneObject& bet = TableButton(panel, "BetBtn", tn::kBetButton, "Өсгөх", {kActionX[2], kActionY}, kActionButton, 48, "B", kInk);
  for (auto* b : {&fold, &check, &call, &bet}) b->SetActive(false);

  // The slider window: the track with its plus and minus, the quick bets, the chips left, and
  // the confirm button carrying the amount.
  SceneObject& sliderPanel = AddStretched(panel, "BettingSliderPanel");
  SliderWindow& windowSwitch = sliderPanel.AddComponent<SliderWindow>();
  // Opaque, so that the seats behind it do not show through the controls.
  SceneObject& window = Picture(sliderPanel, "SliderWindow", art::names::kRounded, kSliderWindowAt, kSliderWindow,
                                Color::Hex(0x0a1a12, 0.98f), true).object();
  Decor(window, "Frame", art::names::kPanel, {0, 0}, kSliderWindow, Color::White(), true);
  windowSwitch.m_Window = &window;
  OnClick(bet, windowSwitch, [](SliderWindow& w) { w.Open(); });
  OnClick(bet, betting, [](BettingPanel& m) { m.OnClick_Betting(); });

  SceneObject& track = AddObject(window, "BettingSlider", kSliderTrackAt, kSliderTrack + Vec2{60, 0});
  Picture(track, "Track", tn::kSliderTrack, {0, 0}, kSliderTrack, Color::White(), true);
  Image& fill = Decor(track, "Fill", tn::kSliderFill, {0, 0}, kSliderTrack, kGold, true);
  SceneObject& mark = Decor(track, "BettingMark", art::names::kRounded, {-kSliderTrack.x - 14, -kSliderTrack.y / 2},
                            {24, 8}, kGold, true).object();
  SceneObject& handle = Decor(track, "Handle", tn::kSliderHandle, {0, -kSliderTrack.y / 2}, kSliderHandle).object();
  BettingSlider& slider = track.AddComponent<BettingSlider>();
  slider.m_FillImage = &fill;
  slider.m_Handle = &handle;
  slider.m_BettingMark = &mark;

  SceneObject& plus = TableButton(window, "PlusBtn", tn::kStepButton, "+", {kSliderTrackAt.x, kPlusY}, kStepButton, 52, "↑",
                                kCream, true);
  OnClick(plus, betting, [](BettingPanel& m) { m.OnClick_BettingSlidePlus(); });
  SceneObject& minus = TableButton(window, "MinusBtn", tn::kStepButton, "−", {kSliderTrackAt.x, kMinusY}, kStepButton, 52, "↓",
                                 kCream, true);
  OnClick(minus, betting, [](BettingPanel& m) { m.OnClick_BettingSlideMinus(); });
  slider.m_PlusBtn = plus.GetComponent<engine::Button>();
  slider.m_MinusBtn = minus.GetComponent<engine::Button>();

  const struct {
    const char* name;
    const char* text;
    double share;
  } quick[] = {{"QuickPot", "Пот", 1.0}, {"QuickThreeQuarters", "¾ пот", 0.75}, {"QuickHalf", "½ пот", 0.5}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& q = quick[i];
    SceneObject& b = TableButton(window, q.name, art::names::kRounded, q.text, {kQuickX, kQuickY[i]}, kQuickButton, 34, "");
    b.GetComponent<Image>()->color = Color::Hex(0x1d4a34);
    OnClick(b, betting, [share = q.share](BettingPanel& m) { m.OnClick_QuickBet(share); });
    buttons.m_WindowBtns.push_back(b.GetComponent<engine::Button>());
  }
  SceneObject& allin = TableButton(window, "AllinBtn", tn::kFoldButton, "ALL IN", {kQuickX, kQuickY[3]}, kQuickButton, 34, "A");
  OnClick(allin, betting, [](BettingPanel& m) { m.BettingAllin(); });
  OnClick(allin, windowSwitch, [](SliderWindow& w) { w.Close(); });

  // An amount typed in: rounded to the small blind and kept within the bet's bounds as it is typed.
  engine::InputField& typed = AmountField(window, "BetAmountField", kBetAmountAt, kBetAmountField);
  typed.onValueChanged.AddListener([ref = engine::Ref<BettingPanel>(&betting)](const std::string& text) {
    if (BettingPanel* m = ref.get()) m->OnTypedBet(text);
  });
  betting.m_BetAmountField = &typed;

  Label(window, "ExtraCaption", "Үлдэгдэл", kExtraMoneyAt + Vec2{0, 26}, {180, 36}, {26, false, kSoft});
  slider.m_ExtraMoney = &Label(window, "ExtraMoney", "", kExtraMoneyAt - Vec2{0, 18}, {180, 44}, {32, true, kChipsColor});

  // The confirm button carries the amount, large, under its small caption.
  SceneObject& confirm = TableButton(window, "ConfirmBtn", tn::kBetButton, "Өсгөх", kConfirmAt, kConfirm, 26, "Enter", kInk);
  confirm.Find("Text")->SetAnchoredPosition({-40, 26});  // clear of the key hint in the corner
  confirm.Find("Text")->SetSizeDelta({200, 34});
  betting.m_MyBetMoneyText = &Label(confirm, "MyBetMoneyText", "", {0, -16}, {kConfirm.x - 60, 56}, {46, true, kInk});
  OnClick(confirm, betting, [](BettingPanel& m) { m.OnClick_BettingConfirm(); });
  OnClick(confirm, windowSwitch, [](SliderWindow& w) { w.Close(); });
  window.SetActive(false);
  sliderPanel.SetActive(false);

  buttons.m_FoldBtn = fold.GetComponent<engine::Button>();
  buttons.m_CheckBtn = check.GetComponent<engine::Button>();
  buttons.m_CallBtn = call.GetComponent<engine::Button>();
  buttons.m_BetBtn = bet.GetComponent<engine::Button>();
  buttons.m_CallBtn_CallMoney = &callMoney;
  for (SceneObject* b : {&plus, &minus, &allin, &confirm}) buttons.m_WindowBtns.push_back(b->GetComponent<engine::Button>());
  buttons.m_BettingSliderPanel = &sliderPanel;
  keys.m_Buttons = &buttons;
  keys.m_Slider = &slider;
  keys.m_ConfirmBtn = confirm.GetComponent<engine::Button>();
  keys.m_AllinBtn = allin.GetComponent<engine::Button>();
  betting.m_BettingBtns = &buttons;
  betting.m_BettingSlider = &slider;

  SceneObject& ready = AddStretched(canvas, "ReadyBettingToggle");
  ReadyBettingToggle& toggles = ready.AddComponent<ReadyBettingToggle>();
  // Call and check share a place: the one that applies is shown.
  const struct {
    engine::Ref<engine::Toggle>* toggle;
    const char* name;
    const char* text;
    size_t column, row;
  } choices[] = {{&toggles.m_CheckFold, "CheckFold", "Шалгах / Хаях", 0, 0}, {&toggles.m_CallAny, "CallAny", "Дурын дагах", 1, 0},
                 {&toggles.m_Fold, "Fold", "Хаях", 2, 0},                   {&toggles.m_Call, "Call", "Дагах", 0, 1},
                 {&toggles.m_Check, "Check", "Шалгах", 0, 1},               {&toggles.m_Allin, "Allin", "ALL IN", 1, 1}};
  for (const auto& c : choices) {
    *c.toggle = &AddToggle(ready, c.name, c.text, {kActionX[c.column], kToggleRowY[c.row]}, kToggle);
  }
  toggles.m_Call->object().SetActive(false);
  ready.SetActive(false);
  betting.m_ReadyBettingToggle = &toggles;

  // Lets the others see the player's cards (after a hand won without a showdown, say).
  engine::Toggle& show = AddToggle(canvas, "ShowHandCard", "Картаа харуулах", kShowCardToggleAt, kShowCardToggle);
  show.onValueChanged.AddListener([ref = engine::Ref<HoldemPlayMgr>(&play)](bool) {
    if (HoldemPlayMgr* m = ref.get()) m->OnClick_ShowHandCard();
  });
  play.m_ShowHandCard = &show;
}

// One peel card: the card's panel with its pages (the resting card first, then the mask whose edge
// is the fold, the lying page, the folded-over page and the shadow), all the card's size.
// The face page is set per hand; the back is the table's own card back, upright or lying.
CardFlip& AddPeelCard(SceneObject& canvas, SceneObject& parent, std::string name, Vec2 at, Vec2 size, const char* back) {
  SceneObject& panel = AddObject(parent, std::move(name), at, size);
  CardFlip& flip = panel.AddComponent<CardFlip>();
  flip.BookPanel = &panel;
  flip.canvas = &canvas;
  flip.bookPages[0] = parent.engine().sprites().Get(back);
  auto page = [&](const char* pageName) -> engine::Image& {
    // The pages take the pointer for the card: it reaches the peel on their parent.
    return AddObject(panel, pageName, {0, 0}, size).AddComponent<Image>();
  };
  flip.RightNext = &page("RightNext");
  engine::Image& mask = page("ClippingPlane");
  mask.object().AddComponent<engine::Mask>().showMaskGraphic = false;
  mask.raycastTarget = false;  // it grows past the card while peeling: the other card stays reachable
  flip.ClippingPlane = &mask;
  flip.Left = &page("Left");
  flip.Right = &page("Right");
  flip.Shadow = &page("Shadow");
  flip.Shadow->raycastTarget = false;
  flip.Shadow->sprite = parent.engine().sprites().Get(tn::kPeelShadow);
  panel.SetActive(false);
  return flip;
}

// The own cards' peel: with the toggle on, a hand is dealt into the preview panel; then the
// panel goes and the two peel cards lie in its place, large, for the player to peel up with the
// pointer (a tap lays a card sideways). Opened, each card flies home to the seat.
void BuildPreview(SceneObject& canvas, PeelPreview& preview, HoldemPlayMgr& play) {
  const Vec2 left{-kPreviewGap / 2, 0}, right{kPreviewGap / 2, 0};
  // The drag area holds the peel cards: every drag in it goes to the manager, which chooses the
  // card by the half it starts in.
  SceneObject& peel = AddObject(canvas, "PreviewCards", kPreviewAt, kPreviewPanel);
  peel.AddComponent<PreviewDragArea>().m_Play = &play;
  preview.m_PreviewCardDragPanel = &peel;
  const Vec2 sideways{kPreviewCard.y, kPreviewCard.x};
  const struct {
    engine::Ref<CardFlip>* card;
    const char* name;
    Vec2 at, size;
    const char* back;
  } cards[] = {{&preview.m_PreviewCard1, "PreviewCard1", left, kPreviewCard, tn::kCardBack},
               {&preview.m_PreviewCard2, "PreviewCard2", right, kPreviewCard, tn::kCardBack},
               {&preview.m_PreviewCard3, "PreviewCard3", left, sideways, tn::kCardBackSideways},
               {&preview.m_PreviewCard4, "PreviewCard4", right, sideways, tn::kCardBackSideways}};
  for (const auto& c : cards) {
    CardFlip& flip = AddPeelCard(canvas, peel, c.name, c.at, c.size, c.back);
    flip.m_TakesDrag = false;
    *c.card = &flip;
  }

  SceneObject& panel = Picture(canvas, "MyHandCardPreviewPanel", art::names::kRounded, kPreviewAt, kPreviewPanel,
                               Color::Hex(0x000000, 0.55f), true).object();
  OnClick(panel, preview, [](PeelPreview& m) { m.OnClick_PreviewHandCardObj(); });
  preview.m_MyHandCardPreviewObj1 = &AddCard(panel, "MyHandCardPreviewObj1", left, kPreviewCard);
  preview.m_MyHandCardPreviewObj2 = &AddCard(panel, "MyHandCardPreviewObj2", right, kPreviewCard);
  panel.SetActive(false);
  preview.m_MyHandCardPreviewPanel = &panel;

  engine::Toggle& flip = AddToggle(canvas, "FlipHandCard", "Картаа өөрөө нээх", kFlipToggleAt, kShowCardToggle);
  preview.m_FlipHandCard = &flip;
}

// The question before an all in by its button or key: yes sends every chip, no goes back to the
// turn. Over the table's middle, so the cards and the stacks stay in view around it.
void BuildAllinConfirm(SceneObject& canvas, BettingPanel& betting, BettingKeys& keys) {
  SceneObject& window = Dialog(canvas, "AllinConfirm", "ALL IN", kAllinConfirmAt, kAllinConfirm);
  Label(window, "Question", "Бүх чипээ тавих уу?", {0, -20}, {kAllinConfirm.x - 60, 70}, {40, true, kCream});
  SceneObject& yes = TableButton(window, "AllinYes", tn::kFoldButton, "Тийм", {-150, -120}, {250, 100}, 40, "Enter");
  OnClick(yes, betting, [](BettingPanel& m) { m.OnClick_AllinConfirm(); });
  SceneObject& no = TableButton(window, "AllinNo", tn::kCallButton, "Үгүй", {150, -120}, {250, 100}, 40, "Esc");
  OnClick(no, betting, [](BettingPanel& m) { m.OnClick_AllinCancel(); });
  keys.m_AllinYesBtn = yes.GetComponent<engine::Button>();
  keys.m_AllinNoBtn = no.GetComponent<engine::Button>();
  DialogServedBy(window, keys);  // Enter, A and Escape answer it through the table's keys
  betting.m_AllinConfirmPanel = window.parent();
}

void BuildOptions(SceneObject& canvas, TableOptions& options) {
  SceneObject& window = Dialog(canvas, "OptionsPanel", "Тохиргоо", {0, 60}, kOptionsWindow);
  options.m_FourColourToggle = &AddToggle(window, "FourColourToggle", "Дөрвөн өнгийн хөзөр", {0, kOptionRowY[0]}, kOptionRow);
  options.m_SoundToggle = &AddToggle(window, "SoundToggle", "Дуу (M)", {0, kOptionRowY[1]}, kOptionRow);
  options.m_ConfirmAllinToggle = &AddToggle(window, "ConfirmAllinToggle", "ALL IN-ийг асууж батлах", {0, kOptionRowY[2]}, kOptionRow);
  BuildKeepDaysRow(window, options, {0, kKeepDaysRowY});
  SceneObject& close = GoldButton(window, "OptionsClose", "Хаах", {0, kOptionRowY[3]}, {360, 110}, 46);
  Wire(close, options, &TableOptions::OnClick_Close);
  DialogKeys(window, nullptr, &close);
  DialogServedBy(window, options);  // M still turns the sound while the options are open
  options.m_Panel = window.parent();
}

}  // namespace

void BuildTable(engine::Scene& scene, const std::string& handsDir) {
  engine::Engine& engine = scene.engine();
  SceneObject& canvas = MakeCanvas(scene);
  SceneObject& felt = AddStretched(canvas, "Background");
  felt.AddComponent<Image>().sprite = engine.sprites().Get(art::names::kBackground);
  Image& table = Decor(canvas, "Felt", tn::kFelt, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
  table.color = engine.sprites().Get(tn::kFelt) ? Color::White() : Color::Clear();

  // The scene's scripts: the root and logic, both managers, the pictures, sounds and options.
  SceneObject& scripts = AddObject(canvas, "Scripts", {0, 0}, {0, 0});
  HoldemLogic& root = scripts.AddComponent<HoldemLogic>();
  THLogic& logic = scripts.AddComponent<THLogic>();
  HoldemPlayerMgr& players = scripts.AddComponent<HoldemPlayerMgr>();
  HoldemPlayMgr& play = scripts.AddComponent<HoldemPlayMgr>();
  BettingPanel& betting = scripts.AddComponent<BettingPanel>();
  PeelPreview& peel = scripts.AddComponent<PeelPreview>();
  CardMgr& cardMgr = scripts.AddComponent<CardMgr>();
  AvataMgr& avatars = scripts.AddComponent<AvataMgr>();
  SoundMgr& sound = scripts.AddComponent<SoundMgr>();
  TableOptions& options = scripts.AddComponent<TableOptions>();
  root.m_PlayerMgr = &players;
  root.m_PlayMgr = &play;
  logic.m_Logic = &root;
  players.m_Logic = &root;
  play.m_Logic = &root;
  play.m_Betting = &betting;
  play.m_Peel = &peel;
  betting.m_Logic = &root;
  betting.m_Play = &play;
  betting.m_Peel = &peel;
  peel.m_Play = &play;
  options.m_CardMgr = &cardMgr;
  options.m_SoundMgr = &sound;
  options.m_Play = &play;
  players.m_GetAvataSprite = [ref = engine::Ref<AvataMgr>(&avatars)](int idx) {
    return ref ? ref->GetAvataSprite(idx) : engine::Sprite();
  };
  players.m_GetAvataGender = [ref = engine::Ref<AvataMgr>(&avatars)](int idx) {
    return ref ? ref->GetAvataGender(idx) : -1;
  };

  TableRefs refs;
  BuildMiddle(canvas, play, logic, refs);
  SceneObject& seats = AddStretched(canvas, "Seats");
  FreeSeats& freeSeats = seats.AddComponent<FreeSeats>();
  for (int i = 0; i < kSeatCount; ++i) {
    players.m_Players.emplace_back(&BuildSeat(seats, i, kSeats[static_cast<size_t>(i)], refs, freeSeats));
  }
  BuildTop(canvas, play, options);
  BuildTableInfo(canvas, play);  // under the banners and every window
  BuildBanners(canvas, play);
  BuildPreview(canvas, peel, play);
  BuildBetting(canvas, betting, play);
  BuildOptions(canvas, options);
  BuildAllinConfirm(canvas, betting, *canvas.Find("BettingBtns")->GetComponent<BettingKeys>());
  BuildHandLog(canvas, *canvas.Find("Top"), logic, cardMgr);
  if (!handsDir.empty()) {
    logic.m_HandLog.m_OnFinished = [files = table::HandLogFiles(handsDir)](const table::HandRecord& hand) {
      files.Append(hand);
    };
  }
  ui::BuildAlertPanel(canvas);
  engine::UseLayouts(canvas, table_layout::Wide());
}

}  // namespace scenes
