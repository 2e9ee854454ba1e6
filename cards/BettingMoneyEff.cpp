/*
 * Runs a seat's bet pile through a betting round. BettingEff shows the pile and hands each stack a
 * chip count; BettingEndEff slides the pile to its target, hides it, puts it back and empties the
 * stacks. m_IsBettingEffPlaying links the two, since the slide waits until it is false. Both make
 * sure the pile has a resting place before they start their routine.
 */
#include "cards/BettingMoneyEff.h"

#include <algorithm>

#include "cards/BettingChipAni.h"
#include "cards/RestPlace.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "ui/SoundMgr.h"

namespace {

constexpr float kChipDelay = 0.1f;
// Indexed by stack in BettingEffRoutine, so it needs an entry for each element of
// m_BettingChipAni.
constexpr int kAllinPile[4] = {8, 3, 5, 7};

}  // namespace

RestingPlace* BettingMoneyEff::PileRest() {
  engine::SceneObject* pile = m_StartMoneyObj.get();
  if (!pile) return nullptr;
  if (RestingPlace* rest = pile->GetComponent<RestingPlace>()) return rest;
  RestingPlace& rest = pile->AddComponent<RestingPlace>();
  // The place is taken from the pile as it stands at the first call, so that call must come before
  // anything moves the pile.
  rest.rest.Take(*pile);
  return &rest;
}

int BettingMoneyEff::BetChipCount(std::uint64_t bettingMoney) {
  // The highest threshold met wins: 500'000 gives 4 chips, 199'999 gives 1.
  if (bettingMoney >= 800'000) return 8;
  if (bettingMoney >= 400'000) return 4;
  if (bettingMoney >= 200'000) return 2;
  return 1;
}

void BettingMoneyEff::BettingEff(std::uint64_t bettingMoney, std::uint64_t extraMoney) {
  PileRest();
  StartRoutine(BettingEffRoutine(bettingMoney, extraMoney), "BettingEff");
}

void BettingMoneyEff::BettingEndEff() {
  PileRest();
  // One slide at a time: a second end of round restarts it from the resting place.
  StopRoutine("BettingEndEff");
  StartRoutine(BettingEndEffRoutine(), "BettingEndEff");
}

void BettingMoneyEff::ResetBettingChips() {
  for (const auto& stack : m_BettingChipAni) {
    if (stack) stack->ResetChips();
  }
}

engine::Routine BettingMoneyEff::BettingEffRoutine(std::uint64_t bettingMoney, std::uint64_t extraMoney) {
  m_IsBettingEffPlaying = true;
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(SoundFXType::BettingChip);
  if (m_StartMoneyObj) m_StartMoneyObj->SetActive(true);
  if (bettingMoney != 0) {
    const bool allin = bettingMoney >= extraMoney;
    for (size_t i = 0; i < m_BettingChipAni.size(); ++i) {
      // Betting 300 while holding 300 is all in and gives 8, 3, 5 and 7 chips. In a smaller bet
      // only stack 0 gets chips; the count of 0 still empties the others.
      const int count = allin ? kAllinPile[i] : (i == 0 ? BetChipCount(bettingMoney) : 0);
      if (m_BettingChipAni[i]) m_BettingChipAni[i]->CreateChip(count, kChipDelay);
    }
  }
  co_await engine::NextFrame();
  m_IsBettingEffPlaying = false;
}

engine::Routine BettingMoneyEff::BettingEndEffRoutine() {
  co_await engine::WaitWhile([this] { return m_IsBettingEffPlaying; });
  // Both ends are read every frame: a layout applied during the slide moves them.
  float t = 0;
  while (m_StartMoneyObj) {
    engine::SceneObject& pile = *m_StartMoneyObj;
    const RestingPlace* rest = PileRest();
    const engine::Vec3 from = rest->rest.World(pile);
    // Without a target the pile stays at rest for the length of the slide, then hides as usual.
    const engine::Vec3 target = m_TargetMoneyObj ? m_TargetMoneyObj->position() : from;
    t += engine::Time::deltaTime() * kSlideSpeed;
    pile.SetPosition(from + (target - from) * std::min(t, 1.0f));
    if (t >= 1) {
      pile.SetActive(false);
      rest->rest.Return(pile);
      ResetBettingChips();
      break;
    }
    co_await engine::NextFrame();
  }
}

void BettingMoneyEff::RemapReferences(const engine::CloneMap& map) {
  m_StartMoneyObj = map.Map(m_StartMoneyObj);
  m_TargetMoneyObj = map.Map(m_TargetMoneyObj);
  for (auto& stack : m_BettingChipAni) stack = map.Map(stack);
}
