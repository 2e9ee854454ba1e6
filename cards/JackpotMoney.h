#pragma once
// The jackpot counter drawn with digit pictures, units place first. With a roll time set, a new
// amount rolls up (or down) from the one shown instead of jumping.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/components/Graphic.h"

class JackpotMoney : public engine::Cloneable<JackpotMoney, engine::Behaviour> {
 public:
  std::vector<engine::Sprite> m_NumberSprites;            // entry d shows digit d
  std::vector<engine::Ref<engine::Image>> m_NumberImgs;   // entry 0 the units place, 1 the tens, ...
  float m_RollSeconds = 0;  // 0: every amount shows at once

  // Every place shows 0, then the digits of money from the units place up; digits without a
  // place are dropped, digits without a picture skipped.
  void SetJackpotMoney(std::uint64_t money);
  std::uint64_t ShownMoney() const { return m_Shown; }

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void Paint(std::uint64_t money);
  std::uint64_t m_Shown = 0, m_RollFrom = 0, m_RollTo = 0;
  float m_RollTime = 0;
  bool m_HasShown = false, m_Rolling = false;
};
