/*
 * Turns a hand record into a list of steps and plays them on a clock, keeping running figures for
 * chips, bets, pot and board. Play resets the figures and rebuilds the table; after that Update or
 * the next-step button calls Advance, which hands one event to Apply. Apply changes the figures
 * first, then has SetSeat, SetCards or SetBoard redraw the objects from them, finding each by
 * name. Index i is the same player in each per-seat list and in the object names.
 */
#include "scenes/HandReplay.h"

#include <algorithm>

#include "art/Art.h"
#include "cards/CardMgr.h"
#include "cards/TableArtNames.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "scenes/Build.h"
#include "scenes/HandReplayLayout.h"
#include "scenes/Menu.h"
#include "table/HandLogText.h"
#include "ui/TransformMoney.h"

namespace scenes {

namespace L = hand_replay_layout;
using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using Kind = table::HandEvent::Kind;
using namespace menu;

namespace {

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

engine::Image* ImageAt(SceneObject* root, const std::string& path) {
  SceneObject* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<engine::Image>() : nullptr;
}

engine::Text* TextAt(SceneObject* root, const std::string& path) {
  SceneObject* o = root ? root->Find(path) : nullptr;
  return o ? o->GetComponent<engine::Text>() : nullptr;
}

// Seat i of n: spread round the table from the bottom, as evenly as the places allow.
const L::SeatPlace& Place(std::size_t i, std::size_t n) {
  // Rounds i * 9 / n to the nearest place; adding n / 2 does the rounding. Two players get places
  // 0 and 5, three get 0, 3 and 6, and nine get one each. The test for n == 0 avoids a division by
  // zero.
  return L::kSeats[n == 0 ? 0 : (i * L::kSeats.size() + n / 2) / n % L::kSeats.size()];
}

}  // namespace

bool HandReplay::IsOpen() const { return m_View && m_View->activeSelf(); }

// Returns the number of seats when the player has none, so callers compare the result with that
// size before using it as an index.
std::size_t HandReplay::SeatOf(std::int32_t userIdx) const {
  for (std::size_t i = 0; i < m_Hand.seats.size(); ++i) {
    if (m_Hand.seats[i].userIdx == userIdx) return i;
  }
  return m_Hand.seats.size();
}

void HandReplay::Play(table::HandRecord hand) {
  // The record comes by value, so the pause button can pass m_Hand itself to start again. m_Steps
  // points into m_Hand.events, so it must be rebuilt after each assignment, and the events must
  // stay unchanged while the hand plays.
  m_Hand = std::move(hand);
  // The local player sits at the bottom, the others clockwise after him as at the table.
  const std::size_t me = SeatOf(m_Hand.myIdx);
  // Turning comes before the cut to nine seats, so the local player, now at index 0, is kept. If
  // he has no seat, the recorded order stays.
  if (me < m_Hand.seats.size()) std::rotate(m_Hand.seats.begin(), m_Hand.seats.begin() + static_cast<std::ptrdiff_t>(me), m_Hand.seats.end());
  if (m_Hand.seats.size() > L::kSeats.size()) m_Hand.seats.resize(L::kSeats.size());
  m_Steps.clear();
  for (const table::HandEvent& e : m_Hand.events) {
    if (e.kind != Kind::Start) m_Steps.push_back(&e);
  }
  m_Next = 0;
  m_Clock = 0;
  m_Paused = false;
  m_Pot = 0;
  m_Board.clear();
  const std::size_t n = m_Hand.seats.size();
  // These lists need one entry per seat before Build, because it calls SetSeat and SetCards, which
  // read them by index.
  m_Chips.assign(n, 0);
  m_Bets.assign(n, 0);
  m_Folded.assign(n, false);
  m_Shown.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) m_Chips[i] = m_Hand.seats[i].startChips;
  if (SceneObject* view = m_View.get()) view->SetActive(true);
  Build();
  if (m_Caption) m_Caption->SetText("Гар #" + std::to_string(m_Hand.id) + " · " + table::LocalTimeText(m_Hand.startTime).substr(11, 5) + " · хаалт " +
                                    TransformMoney::GroupedNumber(m_Hand.smallBlind) + "/" +
                                    TransformMoney::GroupedNumber(m_Hand.bigBlind));
  if (m_StepText) m_StepText->SetText("Хөзөр тараав");
  if (m_PauseText) m_PauseText->SetText(PauseLabel());
}

std::string HandReplay::PauseLabel() const {
  // The end is tested before the pause flag, so after the last step the button offers a replay
  // even when the replay is paused.
  if (m_Next >= m_Steps.size()) return "Дахин";
  return m_Paused ? "Үргэлжлүүлэх" : "Түр зогсоох";
}

void HandReplay::OnClick_Close() {
  if (SceneObject* view = m_View.get()) view->SetActive(false);
  m_Flights.clear();
}

void HandReplay::OnClick_Pause() {
  if (m_Next >= m_Steps.size()) {
    Play(m_Hand);  // from the start again
    return;
  }
  m_Paused = !m_Paused;
  if (m_PauseText) m_PauseText->SetText(PauseLabel());
}

void HandReplay::OnClick_Next() {
  m_Paused = true;
  Advance();
}

void HandReplay::Advance() {
  // Leftover time is dropped, not carried on, so a very long frame still shows just one step.
  m_Clock = 0;
  if (m_Next >= m_Steps.size()) return;
  const table::HandEvent& e = *m_Steps[m_Next++];
  Apply(e);
  if (m_StepText) m_StepText->SetText(table::Plain(table::EventText(m_Hand, e)));
  if (m_PauseText) m_PauseText->SetText(PauseLabel());
}

void HandReplay::Update() {
  if (!IsOpen()) return;
  const float dt = engine::Time::deltaTime();
  for (Flight& f : m_Flights) {
    // Chips keep flying during a pause, since only the step clock below stops. t is clamped at 1,
    // so a chip ends exactly on its target; with 0.4 s per flight, a frame of 0.1 s adds 0.25.
    f.t = std::min(1.0f, f.t + dt / L::kFlySeconds);
    if (SceneObject* chip = f.chip.get()) {
      chip->SetAnchoredPosition(Lerp(f.from, f.to, f.t));
      if (f.t >= 1) engine::Destroy(*chip);
    }
  }
  std::erase_if(m_Flights, [](const Flight& f) { return f.t >= 1; });
  if (m_Paused || m_Next >= m_Steps.size()) return;
  m_Clock += dt;
  if (m_Clock >= L::kStepSeconds) Advance();
}

void HandReplay::Fly(Vec2 from, Vec2 to) {
  SceneObject* table = m_Table.get();
  if (!table) return;
  engine::Image& chip = AddImage(*table, "Flying", cards::names::ChipSpriteName(2), from, L::kChip);
  chip.raycastTarget = false;
  m_Flights.push_back({&chip.object(), from, to, 0});
}

void HandReplay::Apply(const table::HandEvent& e) {
  const std::size_t i = SeatOf(e.userIdx);
  const bool seated = i < m_Hand.seats.size();
  // Sweeps the bets into the pot, one chip flying from each seat that has one. Folded players'
  // bets go too, since a fold leaves m_Bets alone. Bets of 200, 0 and 200 add 400; a second call
  // finds zeros and does nothing, so several events in a row can call it.
  auto collect = [&] {
    for (std::size_t k = 0; k < m_Bets.size(); ++k) {
      if (m_Bets[k] == 0) continue;
      Fly(Place(k, m_Hand.seats.size()).bet, L::kPotAt);
      m_Pot += m_Bets[k];
      m_Bets[k] = 0;
      SetSeat(k);
    }
  };
  switch (e.kind) {
    case Kind::SmallBlind:
    case Kind::BigBlind:
    case Kind::Call:
    case Kind::Bet:
    case Kind::Raise:
      if (!seated) break;
      // The amounts are unsigned, so no more is taken than the seat has: 300 chips less 500 gives
      // 0, not a huge number. e.money is added to the bet already in front, so it must be what
      // this action puts in, not the round's total.
      m_Chips[i] -= std::min(m_Chips[i], e.money);
      m_Bets[i] += e.money;
      Fly(Place(i, m_Hand.seats.size()).at, Place(i, m_Hand.seats.size()).bet);
      SetSeat(i);
      break;
    case Kind::Fold:
      if (!seated) break;
      m_Folded[i] = true;
      SetCards(i, false);
      break;
    case Kind::Flop:
    case Kind::Turn:
    case Kind::River:
      collect();
      m_Board.insert(m_Board.end(), e.cards.begin(), e.cards.end());
      SetBoard();
      break;
    case Kind::Returned:
      if (!seated) break;
      m_Bets[i] -= std::min(m_Bets[i], e.money);
      m_Chips[i] += e.money;
      Fly(Place(i, m_Hand.seats.size()).bet, Place(i, m_Hand.seats.size()).at);
      SetSeat(i);
      break;
    case Kind::Show:
      collect();
      if (!seated) break;
      m_Shown[i] = true;
      SetCards(i, true);
      break;
    case Kind::Win:
      collect();
      if (!seated) break;
      // A shared pot can be paid by several wins, each taking its part: 1000 pays 600, then 400,
      // and ends at 0.
      m_Pot -= std::min(m_Pot, e.money);
      m_Chips[i] += e.money;
      Fly(L::kPotAt, Place(i, m_Hand.seats.size()).at);
      SetSeat(i);
      break;
    case Kind::Jackpot:  // from the jackpot, not the pot
      collect();
      if (!seated) break;
      m_Chips[i] += e.money;
      Fly(L::kJackpotAt, Place(i, m_Hand.seats.size()).at);
      SetSeat(i);
      break;
    default: break;
  }
  if (engine::Text* pot = TextAt(m_Table.get(), "Pot")) pot->SetText("Пот " + TransformMoney::GroupedNumber(m_Pot));
}

void HandReplay::SetSeat(std::size_t i) {
  const std::string seat = "Seat" + std::to_string(i);
  if (engine::Text* chips = TextAt(m_Table.get(), seat + "/Plate/Chips")) chips->SetText(TransformMoney::GroupedNumber(m_Chips[i]));
  SceneObject* bet = m_Table ? m_Table->Find("Bet" + std::to_string(i)) : nullptr;
  if (bet) bet->SetActive(m_Bets[i] > 0);
  if (engine::Text* text = TextAt(m_Table.get(), "Bet" + std::to_string(i) + "/Amount")) text->SetText(TransformMoney::GroupedNumber(m_Bets[i]));
}

void HandReplay::SetCards(std::size_t i, bool shown) {
  const table::HandSeat& seat = m_Hand.seats[i];
  const bool fourColour = m_CardMgr && m_CardMgr->IsFourColour();
  engine::SpriteLibrary& sprites = engine::Engine::Current().sprites();
  for (int c = 0; c < 2; ++c) {
    engine::Image* card = ImageAt(m_Table.get(), "Seat" + std::to_string(i) + "/Card" + std::to_string(c));
    if (!card) continue;
    const std::uint8_t code = seat.holeCards[static_cast<std::size_t>(c)];
    // A code of 0 is an unknown card and stays face down whatever else holds. A fold passes shown
    // as false, yet cards already shown and the local player's own keep their faces. The sprite
    // name takes the high and low four bits separately: 0x2c gives 2 and 12.
    const bool face = code != 0 && (shown || m_Shown[i] || seat.userIdx == m_Hand.myIdx);
    card->sprite = sprites.Get(face ? cards::CardFaceSpriteName(cards::CardSet::Normal, code >> 4, code & 0x0f, fourColour)
                                    : std::string(cards::names::kCardBack));
    card->color = m_Folded[i] ? Color::Hex(0xffffff, 0.35f) : Color::White();
  }
}

void HandReplay::SetBoard() {
  const bool fourColour = m_CardMgr && m_CardMgr->IsFourColour();
  engine::SpriteLibrary& sprites = engine::Engine::Current().sprites();
  for (std::size_t k = 0; k < 5; ++k) {
    engine::Image* card = ImageAt(m_Table.get(), "Board/Card" + std::to_string(k));
    if (!card) continue;
    card->object().SetActive(k < m_Board.size());
    if (k < m_Board.size())
      card->sprite = sprites.Get(cards::CardFaceSpriteName(cards::CardSet::Large, m_Board[k] >> 4, m_Board[k] & 0x0f, fourColour));
  }
}

void HandReplay::Build() {
  SceneObject* table = m_Table.get();
  if (!table) return;
  for (const auto& child : table->children()) engine::Destroy(*child);
  m_Flights.clear();
  for (std::size_t i = 0; i < m_Hand.seats.size(); ++i) {
    const table::HandSeat& seat = m_Hand.seats[i];
    const L::SeatPlace& place = Place(i, m_Hand.seats.size());
    SceneObject& holder = AddObject(*table, "Seat" + std::to_string(i), place.at, L::kPlate);
    for (int c = 0; c < 2; ++c) {
      // Gives -25.9 and 25.9: the middles are 51.8 apart and the cards 74 wide, so the two
      // overlap.
      const float x = (static_cast<float>(c) - 0.5f) * L::kCard.x * L::kCardGap;
      AddImage(holder, "Card" + std::to_string(c), "", {x, L::kCardsAbove}, L::kCard).raycastTarget = false;
    }
    engine::Image& plate = AddImage(holder, "Plate", cards::names::kSeatFrame, {0, 0}, L::kPlate);
    plate.type = engine::Image::Type::Sliced;
    plate.raycastTarget = false;
    const std::string nick = m_Hand.Name(seat.userIdx) + (seat.userIdx == m_Hand.buttonIdx ? " (D)" : "");
    Label(plate.object(), "Name", nick, {0, 22}, {L::kPlate.x - 20, 40}, {28, true, kCream});
    Label(plate.object(), "Chips", "", {0, -22}, {L::kPlate.x - 20, 40}, {28, false, kGold});
    SceneObject& bet = AddObject(*table, "Bet" + std::to_string(i), place.bet, L::kBetText);
    AddImage(bet, "Chip", cards::names::ChipSpriteName(2), {-L::kBetText.x / 2 + L::kChip.x / 2, 0}, L::kChip).raycastTarget = false;
    Label(bet, "Amount", "", {L::kChip.x / 2, 0}, {L::kBetText.x - L::kChip.x, L::kBetText.y}, {28, true, kCream});
    // Comes after the seat's objects are added, as both calls find them by path. The bets are all
    // 0 now, so the bet marks start hidden.
    SetSeat(i);
    SetCards(i, false);
  }
  SceneObject& board = AddObject(*table, "Board", L::kBoardAt, {5 * L::kBoardGap, L::kBoardCard.y});
  for (int k = 0; k < 5; ++k) {
    AddImage(board, "Card" + std::to_string(k), "", {(static_cast<float>(k) - 2) * L::kBoardGap, 0}, L::kBoardCard)
        .raycastTarget = false;
  }
  SetBoard();
  engine::Image& pot = AddImage(*table, "PotPlate", cards::names::kPotPlate, L::kPotAt, L::kPot);
  pot.type = engine::Image::Type::Sliced;
  Label(*table, "Pot", "Пот 0", L::kPotAt, L::kPot, {32, true, kCream});
}

void HandReplay::RemapReferences(const engine::CloneMap& map) {
  // Each Ref that BuildHandReplay sets is passed through the map; a new one set there needs its
  // line here.
  m_View = map.Map(m_View);
  m_Table = map.Map(m_Table);
  m_Caption = map.Map(m_Caption);
  m_StepText = map.Map(m_StepText);
  m_PauseText = map.Map(m_PauseText);
  m_CardMgr = map.Map(m_CardMgr);
}

HandReplay& BuildHandReplay(SceneObject& parent, CardMgr& cards) {
  SceneObject& view = AddStretched(parent, "Replay");
  HandReplay& replay = view.AddComponent<HandReplay>();
  replay.m_View = &view;
  replay.m_CardMgr = &cards;
  // The felt takes every tap, so nothing under the replay is pressed through it.
  engine::Image& felt = AddImage(view, "Felt", cards::names::kFelt, {0, 0}, {1080, 1920});
  felt.raycastTarget = true;
  // Kept apart from the felt, the texts and the buttons, because Build destroys all children of
  // this object for each hand.
  replay.m_Table = &AddObject(view, "Table", {0, 0}, {1080, 1920});
  replay.m_Caption = &Label(view, "Caption", "", L::kCaptionAt, L::kCaption, {40, true, kGold});
  replay.m_StepText = &Label(view, "Step", "", L::kStepAt, L::kStep, {34, false, kCream});
  Wire(PillButton(view, "ReplayClose", "‹ Буцах", L::kCloseAt, L::kButton, 40), replay, &HandReplay::OnClick_Close);
  SceneObject& pause = Wire(GoldButton(view, "ReplayPause", "Түр зогсоох", L::kPauseAt, L::kButton, 36), replay,
                            &HandReplay::OnClick_Pause);
  replay.m_PauseText = pause.GetComponentInChildren<engine::Text>();
  Wire(PillButton(view, "ReplayNext", "Алхам ›", L::kNextAt, L::kButton, 40), replay, &HandReplay::OnClick_Next);
  view.SetActive(false);
  return replay;
}

}  // namespace scenes
