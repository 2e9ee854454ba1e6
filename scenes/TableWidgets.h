#pragma once
// The table scene's own small behaviours: the options (four-colour deck, sound on or off, kept in
// the settings and switched with M anywhere at the table; how many days of hand files to keep),
// the bet slider's window, which the bet
// button opens and which closes again whenever the betting panel goes away, and the look of a
// free seat.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/services/AudioOut.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine
class CardMgr;
class GamePlayerInfo;
class HoldemPlayMgr;
class PeelPreview;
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
  static inline const std::string kConfirmAllinKey = "ConfirmAllin";

  engine::Ref<CardMgr> m_CardMgr;
  engine::Ref<SoundMgr> m_SoundMgr;
  engine::Ref<engine::Toggle> m_FourColourToggle, m_SoundToggle, m_ConfirmAllinToggle;
  engine::Ref<HoldemPlayMgr> m_Play;  // asks before an all in unless turned off
  engine::Ref<engine::SceneObject> m_Panel;
  // The hand files' days to keep, one button a choice (0: all); the chosen one is lit. Files
  // past the days go when the table next opens.
  struct KeepDaysChoice {
    int days = 0;
    engine::Ref<engine::Image> plate;
  };
  std::vector<KeepDaysChoice> m_KeepDaysChoices;

  void Start() override;
  bool OnKey(engine::Key key, engine::KeyMods mods) override;
  void RemapReferences(const engine::CloneMap& map) override;

  void OnClick_Open();
  void OnClick_Close();
  void SetFourColour(bool on);
  void SetSound(bool on);
  void SetConfirmAllin(bool on);
  void SetKeepDays(int days);
  // As stored: 0 when every file is kept.
  int KeepDays() const;
  bool SoundOn() const { return !m_Audio || !m_Audio->muted; }

 private:
  bool Stored(const std::string& key, bool fallback) const;
  void Store(const std::string& key, bool value);
  void ShowKeepDays();

  std::shared_ptr<MutableAudio> m_Audio;
};

// The options' row for the hand files: its caption and the choices all / 30 / 90 / 365 days,
// centred at `at` of the options window.
void BuildKeepDaysRow(engine::SceneObject& window, TableOptions& options, engine::Vec2 at);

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

// The peel's drag area, over both peel cards: a drag anywhere in it goes to the table's peel,
// whose halves choose the card (so a half whose card is home peels the other one). It takes the
// pointer only while the peel is running; taps still reach the cards.
class PreviewDragArea : public engine::Cloneable<PreviewDragArea, engine::Behaviour>, public engine::PointerHandler {
 public:
  engine::Ref<HoldemPlayMgr> m_Play;

  bool BlocksPointer() const override;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnEndDrag(const engine::PointerEvent& e) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  PeelPreview* Peel() const;
};

// A banner driven by its animator, as the table manager drives it: shown by a trigger (and put
// away by another) or for as long as a flag is on. It grows in and fades in, a light band sweeps
// over it, rays turn behind it; it fades out again.
class BannerAnimation : public engine::Cloneable<BannerAnimation, engine::Behaviour> {
 public:
  static constexpr float kFadeSeconds = 0.35f;
  static constexpr float kSweepSeconds = 1.1f;   // one pass of the light band
  static constexpr float kSweepEvery = 2.4f;
  static constexpr float kRaysDegreesPerSecond = 18;

  engine::Ref<engine::Animator> m_Animator;
  std::string m_ShowTrigger, m_HideTrigger;  // a trigger pair ...
  std::string m_ShowBool;                    // ... or a flag
  engine::Ref<engine::SceneObject> m_Content;  // hidden while the banner is away
  engine::Ref<engine::CanvasGroup> m_Group;    // on the content
  engine::Ref<engine::SceneObject> m_Sweep;    // the light band, inside a mask of the banner's size
  float m_SweepTravel = 0;                     // from -travel to +travel
  engine::Ref<engine::SceneObject> m_Rays;     // optional

  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;
  bool Shown() const { return m_Wanted; }

 private:
  bool m_Wanted = false;
  float m_Level = 0;  // 0 away .. 1 fully shown
  float m_Time = 0;   // since it was last raised
};

// What the table says of itself: its stakes, from the latest snapshot's blinds; and for a player
// who sits out the hand under way (he came in during it) a line saying he waits for the next one,
// with the dealer button and the blinds of that hand marked, which he never saw being set. The
// next hand's own marks replace them.
class TableInfo : public engine::Cloneable<TableInfo, engine::Behaviour> {
 public:
  static inline const std::string kWaitingText = "Дараагийн гарыг хүлээж байна…";

  engine::Ref<HoldemPlayMgr> m_Play;
  engine::Ref<engine::Text> m_Stakes;
  engine::Ref<engine::SceneObject> m_StakesPlate;  // hidden until blinds are known
  engine::Ref<engine::SceneObject> m_Waiting;

  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // The hand's dealer and blinds marked; false while the dealer's seat is not known yet.
  bool MarkTheHand() const;
  std::uint64_t m_ShownSmall = 0, m_ShownBig = 0;
  bool m_Marked = false;  // in this wait
};

// The stakes plate in the top bar and the waiting line over the local seat.
void BuildTableInfo(engine::SceneObject& canvas, HoldemPlayMgr& play);

// A free seat shows a dim "free" disc in place of its plate, so it does not read as a broken one.
// One behaviour looks after every seat.
class FreeSeats : public engine::Cloneable<FreeSeats, engine::Behaviour> {
 public:
  struct Seat {
    engine::Ref<GamePlayerInfo> player;
    engine::Ref<engine::SceneObject> free, plate;
  };
  std::vector<Seat> m_Seats;

  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace scenes
