/*
 * Splits an amount into decimal digits and puts one sprite per digit into the place images.
 * SetJackpotMoney either paints at once or starts a roll, which Update then advances frame by
 * frame; both paths end in Paint, which records the amount in m_Shown, the start of the next roll.
 */
#include "cards/JackpotMoney.h"

#include <algorithm>

#include "engine/Engine.h"

void JackpotMoney::SetJackpotMoney(std::uint64_t money) {
  // While rolling, the new amount is compared with the target, not the passing value. A changed
  // target restarts from m_Shown, so the counter never jumps.
  if (m_RollSeconds > 0 && m_HasShown && money != (m_Rolling ? m_RollTo : m_Shown)) {
    m_RollFrom = m_Shown;
    m_RollTo = money;
    m_RollTime = 0;
    m_Rolling = true;
    return;
  }
  if (m_Rolling && money == m_RollTo) return;  // the same amount again: let the roll finish
  m_Rolling = false;
  Paint(money);
}

void JackpotMoney::Update() {
  if (!m_Rolling) return;
  m_RollTime += engine::Time::deltaTime();
  const double k = std::min(1.0, static_cast<double>(m_RollTime) / m_RollSeconds);
  // Ease out: the counter races first and settles on the amount.
  const double eased = 1 - (1 - k) * (1 - k);
  if (k >= 1) {
    m_Rolling = false;
    Paint(m_RollTo);
    return;
  }
  // The distance in unsigned arithmetic, so amounts near the top of the range cannot wrap.
  const bool up = m_RollTo >= m_RollFrom;
  const std::uint64_t span = up ? m_RollTo - m_RollFrom : m_RollFrom - m_RollTo;
  const double d = static_cast<double>(span) * eased;
  // A span near the top of the range can round up to 2^64 as a double, which does not fit the
  // cast.
  const std::uint64_t step = d >= 18446744073709551615.0 ? span : std::min(span, static_cast<std::uint64_t>(d));
  Paint(up ? m_RollFrom + step : m_RollFrom - step);
}

void JackpotMoney::Paint(std::uint64_t money) {
  m_Shown = money;
  m_HasShown = true;
  auto show = [&](size_t place, size_t digit) {
    engine::Image* img = m_NumberImgs[place].get();
    if (!img || digit >= m_NumberSprites.size() || !m_NumberSprites[digit]) return;
    img->sprite = m_NumberSprites[digit];
  };
  // Clears old high digits: 42 followed by 7 would otherwise read 47.
  for (size_t place = 0; place < m_NumberImgs.size(); ++place) show(place, 0);
  for (size_t place = 0; money > 0 && place < m_NumberImgs.size(); ++place, money /= 10) {
    show(place, static_cast<size_t>(money % 10));
  }
}

void JackpotMoney::RemapReferences(const engine::CloneMap& map) {
  for (auto& img : m_NumberImgs) img = map.Map(img);
}
