/*
 * Update turns the seconds left into the opacity of the listed elements, so ShowToast only has to
 * set the text and the time.
 */
#include "ui/SimpleToast.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace {
// At or below this opacity an element is switched off rather than drawn faintly.
constexpr float kVisibleAlpha = 0.1f;
}  // namespace

void SimpleToast::Awake() { ApplyOpacity(0); }

void SimpleToast::ShowToast(const std::string& text, float showTime) {
  m_ShowTime = showTime;
  if (engine::Text* t = m_Text.get()) t->SetText(text);
}

void SimpleToast::Update() {
  m_ShowTime = std::max(0.0f, m_ShowTime - engine::Time::deltaTime());
  // With 3 seconds left the opacity is capped at 1; with 0.4 left it is 0.4.
  ApplyOpacity(std::min(m_ShowTime, 1.0f));
}

void SimpleToast::ApplyOpacity(float alpha) {
  for (const auto& ref : m_Objects) {
    engine::Graphic* g = ref.get();
    if (!g) continue;
    g->color.a = alpha;
    // SetActive is called only when the state has to change, not on every frame.
    if (engine::SceneObject* o = g->gameObject(); o && o->activeSelf() != (alpha > kVisibleAlpha)) {
      o->SetActive(alpha > kVisibleAlpha);
    }
  }
}

void SimpleToast::RemapReferences(const engine::CloneMap& map) {
  for (auto& ref : m_Objects) ref = map.Map(ref);
  m_Text = map.Map(m_Text);
}
