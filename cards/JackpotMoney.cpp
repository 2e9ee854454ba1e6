#include "cards/JackpotMoney.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "ui/TransformMoney.h"

void JackpotMoney::SetJackpotMoney(std::uint64_t money) {
  if (m_RollSeconds <= 0 || !m_HasShown) {
    m_Rolling = false;
    m_Waiting.reset();
    Paint(money);
    return;
  }
  if (m_Rolling) {
    m_RollTo = money;  // retarget: the roll still lands when it was due
    return;
  }
  if (money == m_Shown) {
    m_Waiting.reset();
    return;
  }
  if (m_RestLeft > 0) {
    m_Waiting = money;
    return;
  }
  StartRoll(money);
}

void JackpotMoney::StartRoll(std::uint64_t to) {
  m_RollFrom = m_Shown;
  m_RollTo = to;
  m_RollTime = 0;
  m_Rolling = true;
  m_Waiting.reset();
}

void JackpotMoney::Update() {
  const float dt = engine::Time::deltaTime();
  if (!m_Rolling) {
    if (m_RestLeft <= 0) return;
    m_RestLeft -= dt;
    if (m_RestLeft <= 0 && m_Waiting) StartRoll(*m_Waiting);
    return;
  }
  m_RollTime += dt;
  if (m_RollTime >= m_RollSeconds) {
    m_Rolling = false;
    m_RestLeft = m_RestSeconds;
    Paint(m_RollTo);
    return;
  }
  // The roll's clock read in whole steps, so the figure changes a few times a second, not every
  // frame.
  const double steps = std::max(1.0, static_cast<double>(m_RollSteps));
  const double shownTime = std::floor(static_cast<double>(m_RollTime) * steps) / steps;
  const double k = std::min(1.0, shownTime / m_RollSeconds);
  // Ease out: the counter races first and settles on the amount.
  const double eased = 1 - (1 - k) * (1 - k);
  // The distance in unsigned arithmetic, so amounts near the top of the range cannot wrap.
  const bool up = m_RollTo >= m_RollFrom;
  const std::uint64_t span = up ? m_RollTo - m_RollFrom : m_RollFrom - m_RollTo;
  const double d = static_cast<double>(span) * eased;
  const std::uint64_t step = d >= 18446744073709551615.0 ? span : std::min(span, static_cast<std::uint64_t>(d));
  const std::uint64_t shown = up ? m_RollFrom + step : m_RollFrom - step;
  if (shown != m_Shown) Paint(shown);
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

std::optional<std::string> MoneyEventExplanation(std::uint64_t win, std::uint64_t stake, std::uint64_t percent) {
  if (percent == 0 || win <= stake) return std::nullopt;
  const std::uint64_t paid = win - stake;
  // paid * 100 / percent to the nearest chip, in two parts so that nothing overflows.
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  if (percent > kMax / 200 || paid / percent > kMax / 100 - 1) return std::nullopt;
  const std::uint64_t before = paid / percent * 100 + (paid % percent * 100 + percent / 2) / percent;
  return TransformMoney::GroupedNumber(before) + " x " + std::to_string(percent) + "%\n= " +
         TransformMoney::GroupedNumber(paid);
}
