#include "scenes/TableWidgets.h"

#include "table/HoldemPlayMgr.h"

#include <algorithm>
#include <cmath>

#include "cards/CardMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Animator.h"
#include "engine/components/Layout.h"
#include "engine/SceneObject.h"
#include "engine/components/Selectable.h"
#include "table/GamePlayerInfo.h"
#include "ui/SoundMgr.h"

namespace scenes {

void TableOptions::Start() {
  if (SoundMgr* sound = m_SoundMgr.get()) {
    engine::AudioOut* out = sound->m_Audio ? sound->m_Audio : &engine::Engine::Current().audio();
    m_Audio = std::make_shared<MutableAudio>(out);
    sound->m_Audio = m_Audio.get();
  }
  SetFourColour(Stored(kFourColourKey, false));
  SetSound(Stored(kSoundKey, true));
  SetConfirmAllin(Stored(kConfirmAllinKey, true));
  if (engine::Toggle* t = m_ConfirmAllinToggle.get()) {
    t->onValueChanged.AddListener([ref = engine::Ref<TableOptions>(this)](bool on) {
      if (TableOptions* self = ref.get()) self->SetConfirmAllin(on);
    });
  }
  if (engine::Toggle* t = m_FourColourToggle.get()) {
    t->onValueChanged.AddListener([ref = engine::Ref<TableOptions>(this)](bool on) {
      if (TableOptions* self = ref.get()) self->SetFourColour(on);
    });
  }
  if (engine::Toggle* t = m_SoundToggle.get()) {
    t->onValueChanged.AddListener([ref = engine::Ref<TableOptions>(this)](bool on) {
      if (TableOptions* self = ref.get()) self->SetSound(on);
    });
  }
}

bool TableOptions::OnKey(engine::Key key, engine::KeyMods mods) {
  if (key != engine::Key::M || mods.ctrl || mods.alt) return false;
  SetSound(!SoundOn());
  return true;
}

void TableOptions::RemapReferences(const engine::CloneMap& map) {
  m_CardMgr = map.Map(m_CardMgr);
  m_SoundMgr = map.Map(m_SoundMgr);
  m_FourColourToggle = map.Map(m_FourColourToggle);
  m_SoundToggle = map.Map(m_SoundToggle);
  m_ConfirmAllinToggle = map.Map(m_ConfirmAllinToggle);
  m_Play = map.Map(m_Play);
  m_Panel = map.Map(m_Panel);
}

void TableOptions::OnClick_Open() {
  if (engine::SceneObject* panel = m_Panel.get()) panel->SetActive(true);
}

void TableOptions::OnClick_Close() {
  if (engine::SceneObject* panel = m_Panel.get()) panel->SetActive(false);
}

void TableOptions::SetFourColour(bool on) {
  if (CardMgr* cards = m_CardMgr.get(); cards && cards->IsFourColour() != on) cards->SetFourColour(on);
  if (engine::Toggle* t = m_FourColourToggle.get()) t->SetIsOnWithoutNotify(on);
  Store(kFourColourKey, on);
}

void TableOptions::SetConfirmAllin(bool on) {
  if (HoldemPlayMgr* play = m_Play.get()) play->m_ConfirmAllin = on;
  if (engine::Toggle* t = m_ConfirmAllinToggle.get()) t->SetIsOnWithoutNotify(on);
  Store(kConfirmAllinKey, on);
}

void TableOptions::SetSound(bool on) {
  if (m_Audio) {
    if (m_Audio->muted == on) engine::Log::Debug(on ? "Table sound on" : "Table sound off");
    m_Audio->muted = !on;
    if (!on) m_Audio->StopAll();
  }
  if (engine::Toggle* t = m_SoundToggle.get()) t->SetIsOnWithoutNotify(on);
  Store(kSoundKey, on);
}

bool TableOptions::Stored(const std::string& key, bool fallback) const {
  const auto value = engine::Engine::Current().settings().GetString(key);
  if (!value) return fallback;
  return *value == "true";
}

void TableOptions::Store(const std::string& key, bool value) {
  engine::Settings& settings = engine::Engine::Current().settings();
  const std::string text = value ? "true" : "false";
  if (settings.GetString(key) != text) settings.SetString(key, text);
}

void SliderWindow::OnDisable() { Close(); }

void SliderWindow::RemapReferences(const engine::CloneMap& map) { m_Window = map.Map(m_Window); }

void SliderWindow::Open() {
  if (engine::SceneObject* w = m_Window.get()) w->SetActive(true);
}

void SliderWindow::Close() {
  if (engine::SceneObject* w = m_Window.get()) w->SetActive(false);
}

void BannerAnimation::Update() {
  if (engine::Animator* animator = m_Animator.get()) {
    if (!m_ShowBool.empty()) {
      m_Wanted = animator->GetBool(m_ShowBool);
    } else {
      // Triggers are taken once, as an animator state machine takes them.
      if (animator->IsTriggerSet(m_ShowTrigger)) {
        animator->ResetTrigger(m_ShowTrigger);
        m_Wanted = true;
        m_Time = 0;
      }
      if (!m_HideTrigger.empty() && animator->IsTriggerSet(m_HideTrigger)) {
        animator->ResetTrigger(m_HideTrigger);
        m_Wanted = false;
      }
    }
  }
  const float dt = engine::Time::deltaTime();
  const float before = m_Level;
  m_Level = m_Wanted ? std::min(1.0f, m_Level + dt / kFadeSeconds) : std::max(0.0f, m_Level - dt / kFadeSeconds);
  if (m_Wanted && before == 0) m_Time = 0;
  engine::SceneObject* content = m_Content.get();
  if (!content) return;
  if (content->activeSelf() != (m_Level > 0)) content->SetActive(m_Level > 0);
  if (m_Level <= 0) return;
  m_Time += dt;
  // Grows from 70 % with a small overshoot, fades with it.
  const float k = m_Level;
  const float grow = 0.7f + 0.3f * k + 0.08f * std::sin(k * 3.14159265f);
  content->SetLocalScale({grow, grow, 1});
  if (engine::CanvasGroup* group = m_Group.get()) group->alpha = k;
  if (engine::SceneObject* sweep = m_Sweep.get()) {
    const float phase = std::fmod(m_Time, kSweepEvery) / kSweepSeconds;
    sweep->SetActive(phase < 1);
    sweep->SetAnchoredPosition({-m_SweepTravel + 2 * m_SweepTravel * std::min(phase, 1.0f), 0});
  }
  if (engine::SceneObject* rays = m_Rays.get()) rays->SetLocalRotation(std::fmod(m_Time * kRaysDegreesPerSecond, 360.0f));
}

void BannerAnimation::RemapReferences(const engine::CloneMap& map) {
  m_Animator = map.Map(m_Animator);
  m_Content = map.Map(m_Content);
  m_Group = map.Map(m_Group);
  m_Sweep = map.Map(m_Sweep);
  m_Rays = map.Map(m_Rays);
}

void FreeSeats::LateUpdate() {
  for (const Seat& seat : m_Seats) {
    const GamePlayerInfo* player = seat.player.get();
    const bool free = player && !player->IsOccupied();
    if (engine::SceneObject* o = seat.free.get(); o && o->activeSelf() != free) o->SetActive(free);
    if (engine::SceneObject* o = seat.plate.get(); o && o->activeSelf() == free) o->SetActive(!free);
  }
}

void FreeSeats::RemapReferences(const engine::CloneMap& map) {
  for (Seat& seat : m_Seats) {
    seat.player = map.Map(seat.player);
    seat.free = map.Map(seat.free);
    seat.plate = map.Map(seat.plate);
  }
}

bool PreviewDragArea::BlocksPointer() const {
  const HoldemPlayMgr* play = m_Play.get();
  return play && !play->isCardFlipDone && isActiveAndEnabled();
}

void PreviewDragArea::OnBeginDrag(const engine::PointerEvent& e) {
  if (HoldemPlayMgr* play = m_Play.get()) play->onPreviewCardBeginDrag(e);
}

void PreviewDragArea::OnDrag(const engine::PointerEvent& e) {
  if (HoldemPlayMgr* play = m_Play.get()) play->onPreviewCardDrag(e);
}

void PreviewDragArea::OnEndDrag(const engine::PointerEvent&) {
  if (HoldemPlayMgr* play = m_Play.get()) play->onPreviewCardEndDrag();
}

void PreviewDragArea::RemapReferences(const engine::CloneMap& map) { m_Play = map.Map(m_Play); }

}  // namespace scenes
