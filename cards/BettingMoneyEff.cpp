/*
 * Runs a bet pile through two routines: one shows it and starts its chip stacks, the other slides
 * it away, hides it and puts it back. They share m_IsBettingEffPlaying, which holds the slide
 * until the bet has started its stacks, and the resting place, from which each slide is measured.
 */
#include "cards/BettingMoneyEff.h"

#include <algorithm>

#include "cards/BettingChipAni.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "ui/SoundMgr.h"

namespace {

constexpr float kChipDelay = 0.1f;
constexpr int kAllinPile[4] = {8, 3, 5, 7};

}  // namespace

void BettingMoneyEff::Awake() { TakeInitPos(); }

void BettingMoneyEff::TakeInitPos() {
  // The object is tested first, so Take() is not called while there is no position to read.
  // Reading the position again during a slide would make a halfway point the resting place.
  if (!m_StartMoneyObj || !m_InitPosTaken.Take()) return;
  m_TargetMoneyInitPos = m_StartMoneyObj->position();
}

int BettingMoneyEff::BetChipCount(std::uint64_t bettingMoney) {
  // Lower bounds tested from the top: 500000 gives 4 chips, 150000 gives 1.
  if (bettingMoney >= 800'000) return 8;
  if (bettingMoney >= 400'000) return 4;
  if (bettingMoney >= 200'000) return 2;
  return 1;
}

void BettingMoneyEff::BettingEff(std::uint64_t bettingMoney, std::uint64_t extraMoney) {
  TakeInitPos();
  StartRoutine(BettingEffRoutine(bettingMoney, extraMoney), "BettingEff");
}

void BettingMoneyEff::BettingEndEff() {
  TakeInitPos();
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
      // All in fills the four stacks; otherwise stacks 1 to 3 get a count of 0, which still
      // empties them of an earlier all-in pile.
      const int count = allin ? kAllinPile[i] : (i == 0 ? BetChipCount(bettingMoney) : 0);
      if (m_BettingChipAni[i]) m_BettingChipAni[i]->CreateChip(count, kChipDelay);
    }
  }
  co_await engine::NextFrame();
  m_IsBettingEffPlaying = false;
}

engine::Routine BettingMoneyEff::BettingEndEffRoutine() {
  co_await engine::WaitWhile([this] { return m_IsBettingEffPlaying; });
  if (!m_StartMoneyObj) co_return;
  const engine::Vec3 target = m_TargetMoneyObj ? m_TargetMoneyObj->position() : m_TargetMoneyInitPos;
  float t = 0;
  while (m_StartMoneyObj) {
    t += engine::Time::deltaTime() * kSlideSpeed;
    m_StartMoneyObj->SetPosition(m_TargetMoneyInitPos + (target - m_TargetMoneyInitPos) * std::min(t, 1.0f));
    if (t >= 1) {
      // Hidden before it moves back, so the pile is not seen jumping to the seat.
      m_StartMoneyObj->SetActive(false);
      m_StartMoneyObj->SetPosition(m_TargetMoneyInitPos);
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
