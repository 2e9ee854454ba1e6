#include "scenes/TableWidgets.h"

#include "cards/CardMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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

void SeatLook::LateUpdate() {
  const GamePlayerInfo* player = m_Player.get();
  const bool free = player && !player->IsOccupied();
  if (engine::SceneObject* o = m_Free.get(); o && o->activeSelf() != free) o->SetActive(free);
  if (engine::SceneObject* o = m_Plate.get(); o && o->activeSelf() == free) o->SetActive(!free);
}

void SeatLook::RemapReferences(const engine::CloneMap& map) {
  m_Player = map.Map(m_Player);
  m_Free = map.Map(m_Free);
  m_Plate = map.Map(m_Plate);
}

}  // namespace scenes
