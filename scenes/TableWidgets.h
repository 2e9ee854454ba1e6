#pragma once
// The table scene's own small behaviours: the options (four-colour deck, sound on or off, kept in
// the settings and switched with M anywhere at the table), the bet slider's window, which the bet
// button opens and which closes again whenever the betting panel goes away, and the look of a
// free seat.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/services/AudioOut.h"

namespace engine {
class SceneObject;
class Toggle;
}  // namespace engine
class CardMgr;
class GamePlayerInfo;
class SoundMgr;

namespace scenes {

// Passes sounds on to the engine's output unless muted.
class MutableAudio : public engine::AudioOut {
 public:
  explicit MutableAudio(engine::AudioOut* out) : m_Out(out) {}
  void Play(const std::shared_ptr<const engine::AudioClip>& clip, float volume) override {
    if (!muted && m_Out) m_Out->Play(clip, volume);
  }
  void StopAll() override {
    if (m_Out) m_Out->StopAll();
  }
  bool muted = false;

 private:
  engine::AudioOut* m_Out;
};

class TableOptions : public engine::Cloneable<TableOptions, engine::Behaviour>, public engine::KeyHandler {
 public:
  // Settings keys; the values are "true" and "false".
  static inline const std::string kFourColourKey = "FourColourDeck";
  static inline const std::string kSoundKey = "TableSound";

  engine::Ref<CardMgr> m_CardMgr;
  engine::Ref<SoundMgr> m_SoundMgr;
  engine::Ref<engine::Toggle> m_FourColourToggle, m_SoundToggle;
  engine::Ref<engine::SceneObject> m_Panel;

  void Start() override;
  bool OnKey(engine::Key key, engine::KeyMods mods) override;
  void RemapReferences(const engine::CloneMap& map) override;

  void OnClick_Open();
  void OnClick_Close();
  void SetFourColour(bool on);
  void SetSound(bool on);
  bool SoundOn() const { return !m_Audio || !m_Audio->muted; }

 private:
  bool Stored(const std::string& key, bool fallback) const;
  void Store(const std::string& key, bool value);

  std::shared_ptr<MutableAudio> m_Audio;
};

// On the betting panel: the slider window inside it is closed whenever the panel is hidden, so
// that a new turn starts with the action buttons only.
class SliderWindow : public engine::Cloneable<SliderWindow, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_Window;

  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void Open();
  void Close();
};

// On a seat: a free seat shows a dim "free" disc in place of its plate, so it does not read as a
// broken one.
class SeatLook : public engine::Cloneable<SeatLook, engine::Behaviour> {
 public:
  engine::Ref<GamePlayerInfo> m_Player;
  engine::Ref<engine::SceneObject> m_Free, m_Plate;

  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace scenes
