#pragma once
// The jackpot counter drawn with digit pictures, units place first. With a roll time set, a new
// amount rolls up (or down) from the one shown instead of jumping.
//
// The pool is shared by every table, so it changes whenever a hand ends anywhere. A roll therefore
// shows a new figure only m_RollSteps times a second, lands on time even when the amount moves
// again meanwhile, and then the counter rests for m_RestSeconds: an amount that arrives while it
// rests waits, and the latest one rolls in afterwards. A table where nothing else moves then
// redraws a few frames every several seconds instead of every frame.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/components/Graphic.h"

class JackpotMoney : public engine::Cloneable<JackpotMoney, engine::Behaviour> {
 public:
  std::vector<engine::Sprite> m_NumberSprites;            // entry d shows digit d
  std::vector<engine::Ref<engine::Image>> m_NumberImgs;   // entry 0 the units place, 1 the tens, ...
  float m_RollSeconds = 0;   // 0: every amount shows at once
  float m_RollSteps = 12;    // figures shown per second while rolling
  float m_RestSeconds = 4;   // after a roll lands, before the next one may start

  // Every place shows 0, then the digits of money from the units place up; digits without a
  // place are dropped, digits without a picture skipped.
  void SetJackpotMoney(std::uint64_t money);
  std::uint64_t ShownMoney() const { return m_Shown; }
  // Whether the counter will change on a later frame without a new amount (rolling, or an amount
  // waiting for the rest to end).
  bool Moving() const { return m_Rolling || m_Waiting.has_value(); }

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void StartRoll(std::uint64_t to);
  void Paint(std::uint64_t money);
  std::uint64_t m_Shown = 0, m_RollFrom = 0, m_RollTo = 0;
  std::optional<std::uint64_t> m_Waiting;  // arrived while resting
  float m_RollTime = 0, m_RestLeft = 0;
  bool m_HasShown = false, m_Rolling = false;
};

// The money event's banner at the result, one multiplication whose figures agree: the winner's
// gain before the event (his win less his own stake, divided by the event's factor, to the
// nearest chip), times the percentage, is the gain he was paid. Whole amounts, grouped: the
// thousands shorthand would truncate the two sides differently. None when the figures cannot
// make one (no percentage, a win not above the stake).
std::optional<std::string> MoneyEventExplanation(std::uint64_t win, std::uint64_t stake, std::uint64_t percent);
