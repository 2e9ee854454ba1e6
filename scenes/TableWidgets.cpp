/*
 * Runs the table's small behaviours and builds two of their widget groups. TableOptions loads its
 * settings in Start, and from then on toggles, the M key and the day buttons go through setters
 * that apply a choice, show it on the control and store it. BannerAnimation, FreeSeats and
 * TableInfo instead poll the table's state every frame and switch objects on or off to match.
 * PreviewDragArea passes drags on to the peel. The Build functions create the objects and fill in
 * the references which the behaviours read later, and each RemapReferences points those references
 * at a clone's own objects.
 */
#include "scenes/TableWidgets.h"

#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayMgrBetting.h"
#include "table/HoldemPlayMgrPreview.h"

#include <algorithm>
#include <cmath>

#include "cards/CardMgr.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Animator.h"
#include "engine/components/Layout.h"
#include "engine/SceneObject.h"
#include "engine/components/Selectable.h"
#include "art/Art.h"
#include "scenes/Menu.h"
#include "scenes/TableWidgetsLayout.h"
#include "table/HoldemPlayerMgr.h"
#include "table/UserSeat.h"
#include "ui/TransformMoney.h"
#include "table/GamePlayerInfo.h"
#include "table/HandLogFile.h"
#include "ui/SoundMgr.h"

namespace scenes {

namespace L = table_widgets_layout;

void TableOptions::Start() {
  // Puts a MutableAudio between the sound manager and its output, or the engine's output when the
  // manager has none set. The manager holds only a plain pointer while m_Audio owns the object.
  // This has to precede SetSound below, which can mute nothing while m_Audio is empty.
  if (SoundMgr* sound = m_SoundMgr.get()) {
    engine::AudioOut* out = sound->m_Audio ? sound->m_Audio : &engine::Engine::Current().audio();
    m_Audio = std::make_shared<MutableAudio>(out);
    sound->m_Audio = m_Audio.get();
  }
  // With nothing stored, the deck starts in two-colour mode, sound is on and all-ins are
  // confirmed. The setters also store what they apply, so these defaults are in the settings after
  // the first start.
  SetFourColour(Stored(kFourColourKey, false));
  SetSound(Stored(kSoundKey, true));
  SetConfirmAllin(Stored(kConfirmAllinKey, true));
  ShowKeepDays();
  if (engine::Toggle* t = m_ConfirmAllinToggle.get()) {
    // The listener keeps a Ref and checks it on each call, so it does nothing when the Ref no
    // longer yields the options.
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

// Only ctrl and alt rule the key out, so Shift+M also switches the sound. False means the key was
// not used here.
bool TableOptions::OnKey(engine::Key key, engine::KeyMods mods) {
  if (key != engine::Key::M || mods.ctrl || mods.alt) return false;
  SetSound(!SoundOn());
  return true;
}

// Each Ref the class holds needs a line here, including the plates inside m_KeepDaysChoices; one
// left out would go on pointing at the object it was cloned from.
void TableOptions::RemapReferences(const engine::CloneMap& map) {
  m_CardMgr = map.Map(m_CardMgr);
  m_SoundMgr = map.Map(m_SoundMgr);
  m_FourColourToggle = map.Map(m_FourColourToggle);
  m_SoundToggle = map.Map(m_SoundToggle);
  m_ConfirmAllinToggle = map.Map(m_ConfirmAllinToggle);
  m_Play = map.Map(m_Play);
  m_Panel = map.Map(m_Panel);
  for (KeepDaysChoice& choice : m_KeepDaysChoices) choice.plate = map.Map(choice.plate);
}

void TableOptions::OnClick_Open() {
  if (engine::SceneObject* panel = m_Panel.get()) panel->SetActive(true);
}

void TableOptions::OnClick_Close() {
  if (engine::SceneObject* panel = m_Panel.get()) panel->SetActive(false);
}

// Applies, shows and stores the choice. The toggle is set without notifying because its listener
// calls this same method.
void TableOptions::SetFourColour(bool on) {
  if (CardMgr* cards = m_CardMgr.get(); cards && cards->IsFourColour() != on) cards->SetFourColour(on);
  if (engine::Toggle* t = m_FourColourToggle.get()) t->SetIsOnWithoutNotify(on);
  Store(kFourColourKey, on);
}

void TableOptions::SetConfirmAllin(bool on) {
  // Without a play manager or its betting part nothing is applied, yet the choice is still shown
  // and stored.
  if (HoldemPlayMgr* play = m_Play.get(); play && play->m_Betting) play->m_Betting->m_ConfirmAllin = on;
  if (engine::Toggle* t = m_ConfirmAllinToggle.get()) t->SetIsOnWithoutNotify(on);
  Store(kConfirmAllinKey, on);
}

void TableOptions::SetSound(bool on) {
  if (m_Audio) {
    // muted is the opposite of on, so equal values mean a real change: muted true with on true is
    // an unmute and gets logged, while muted false with on true changes nothing.
    if (m_Audio->muted == on) engine::Log::Debug(on ? "Table sound on" : "Table sound off");
    m_Audio->muted = !on;
    // Muting only holds back new Play calls, so sounds already running have to be stopped as well.
    if (!on) m_Audio->StopAll();
  }
  if (engine::Toggle* t = m_SoundToggle.get()) t->SetIsOnWithoutNotify(on);
  Store(kSoundKey, on);
}

int TableOptions::KeepDays() const {
  return table::HandLogFiles::KeepDays(engine::Engine::Current().settings()).value_or(0);
}

// Negative days count as 0, which keeps all files: -5 is stored as "0". The settings are written
// only when the text differs, but the row is refreshed either way.
void TableOptions::SetKeepDays(int days) {
  engine::Settings& settings = engine::Engine::Current().settings();
  const std::string text = std::to_string(std::max(days, 0));
  if (settings.GetString(table::HandLogFiles::kKeepDaysKey) != text) settings.SetString(table::HandLogFiles::kKeepDaysKey, text);
  ShowKeepDays();
}

// The stored choice lit; a number of days set some other way lights none and stays as it is.
void TableOptions::ShowKeepDays() {
  const int days = KeepDays();
  for (const KeepDaysChoice& choice : m_KeepDaysChoices) {
    if (engine::Image* plate = choice.plate.get()) plate->color = choice.days == days ? menu::kGold : menu::kPill;
    // A choice remembers only its plate, so the label is looked up among the plate's children.
    if (engine::Text* text = choice.plate ? choice.plate->object().GetComponentInChildren<engine::Text>() : nullptr)
      text->color = choice.days == days ? menu::kInk : menu::kCream;
  }
}

// Adds its plates to options.m_KeepDaysChoices, all unlit. Run it before TableOptions::Start so
// that the ShowKeepDays call there can light the stored one.
void BuildKeepDaysRow(engine::SceneObject& window, TableOptions& options, engine::Vec2 at) {
  using engine::Vec2;
  const Vec2 kRow = L::kKeepDaysRow, kChoice = L::kKeepDaysChoice;
  engine::SceneObject& row = AddObject(window, "KeepDaysRow", at, kRow);
  menu::Label(row, "Caption", "Гарын файл хадгалах:", {0, L::kKeepDaysCaptionY}, {kRow.x, 44},
              {28, true, menu::kCream, engine::TextAnchor::MiddleLeft});
  const struct {
    int days;
    const char* text;
  } choices[] = {{0, "бүгд"}, {30, "30"}, {90, "90"}, {365, "365"}};
  // x is the centre of a plate, starting flush with the row's left edge: -330 + 59 = -271. Steps
  // of 128 then give -143, -15 and 113, leaving 10 pixels between plates 118 wide.
  float x = -kRow.x / 2 + kChoice.x / 2;
  for (const auto& c : choices) {
    engine::Image& plate = menu::AddSliced(row, "KeepDays" + std::to_string(c.days), art::names::kRounded, {x, L::kKeepDaysChoiceY}, kChoice, menu::kPill);
    menu::Label(plate.object(), "Text", c.text, {0, 0}, kChoice - Vec2{12, 8}, {28, true, menu::kCream});
    plate.object().AddComponent<engine::Button>().onClick.AddListener([ref = engine::Ref<TableOptions>(&options), days = c.days] {
      if (TableOptions* o = ref.get()) o->SetKeepDays(days);
    });
    options.m_KeepDaysChoices.push_back({c.days, &plate});
    x += L::kKeepDaysChoiceGap;
  }
  // After the loop x is one step past the last plate, at 241. The label's centre is 241 - 59 + 60
  // = 242, so its 120-wide box begins at 182, 10 pixels after the last plate ends.
  menu::Label(row, "Days", "хоног", {x - kChoice.x / 2 + 60, L::kKeepDaysChoiceY}, {120, 44}, {28, false, menu::kSoft, engine::TextAnchor::MiddleLeft});
}

// The fallback serves only when the key is absent. Stored text other than exactly "true" reads as
// false, even where the fallback is true.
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

// Works in three steps: read from the animator whether the banner is wanted, move m_Level towards
// that, then derive scale, alpha, sweep and rays from m_Level and m_Time. Without an animator the
// last wish stands.
void BannerAnimation::Update() {
  if (engine::Animator* animator = m_Animator.get()) {
    // A named flag takes precedence: it is copied every frame and the trigger names are then
    // ignored.
    if (!m_ShowBool.empty()) {
      m_Wanted = animator->GetBool(m_ShowBool);
    } else {
      // Triggers are taken once, as an animator state machine takes them.
      if (animator->IsTriggerSet(m_ShowTrigger)) {
        animator->ResetTrigger(m_ShowTrigger);
        m_Wanted = true;
        // A show trigger on a banner already up restarts the sweep and the rays but leaves the
        // fade level alone.
        m_Time = 0;
      }
      // Checked after the show trigger, so when both are set in one frame the banner is put away.
      if (!m_HideTrigger.empty() && animator->IsTriggerSet(m_HideTrigger)) {
        animator->ResetTrigger(m_HideTrigger);
        m_Wanted = false;
      }
    }
  }
  const float dt = engine::Time::deltaTime();
  const float before = m_Level;
  // The level moves linearly and turns round from wherever it is. With dt = 0.07 a frame adds 0.2,
  // so a full fade takes five frames.
  m_Level = m_Wanted ? std::min(1.0f, m_Level + dt / kFadeSeconds) : std::max(0.0f, m_Level - dt / kFadeSeconds);
  // Restarts the clock for a flag-driven banner too, which has no trigger to do it.
  if (m_Wanted && before == 0) m_Time = 0;
  engine::SceneObject* content = m_Content.get();
  if (!content) return;
  // Comes before the early return below, otherwise a banner that has just faded to 0 would stay
  // active.
  if (content->activeSelf() != (m_Level > 0)) content->SetActive(m_Level > 0);
  if (m_Level <= 0) return;
  m_Time += dt;
  // Grows from 70 % with a small overshoot, fades with it.
  const float k = m_Level;
  // The sine term is 0 at k = 0 and practically 0 at k = 1, so the ends stay at 0.7 and 1.0. In
  // between it runs ahead of the straight line: k = 0.5 gives 0.7 + 0.15 + 0.08 = 0.93.
  const float grow = 0.7f + 0.3f * k + 0.08f * std::sin(k * 3.14159265f);
  content->SetLocalScale({grow, grow, 1});
  if (engine::CanvasGroup* group = m_Group.get()) group->alpha = k;
  if (engine::SceneObject* sweep = m_Sweep.get()) {
    // Phase runs from 0 to 1 during the first 1.1 s of each 2.4 s, then the band is hidden for 1.3
    // s. At m_Time = 2.95 the remainder is 0.55, phase 0.5, and the band stands at the centre.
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

// A seat whose player reference is empty counts as not free, so it shows its plate. Exactly one of
// the two objects is wanted at a time.
void FreeSeats::LateUpdate() {
  for (const Seat& seat : m_Seats) {
    const GamePlayerInfo* player = seat.player.get();
    const bool free = player && !player->IsOccupied();
    if (engine::SceneObject* o = seat.free.get(); o && o->activeSelf() != free) o->SetActive(free);
    // The plate must be the opposite of free, so being equal to it is the wrong state that needs a
    // switch.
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

void TableInfo::LateUpdate() {
  HoldemPlayMgr* play = m_Play.get();
  if (!play) return;
  // The shown values start at 0, so the plate stays hidden until a blind arrives. Comparing first
  // avoids rebuilding the text every frame.
  if (play->m_SmallBlindMoney != m_ShownSmall || play->m_BigBlindMoney != m_ShownBig) {
    m_ShownSmall = play->m_SmallBlindMoney;
    m_ShownBig = play->m_BigBlindMoney;
    if (engine::Text* stakes = m_Stakes.get())
      stakes->SetText(TransformMoney::MoneyTransform(m_ShownSmall) + "/" + TransformMoney::MoneyTransform(m_ShownBig));
    if (engine::SceneObject* plate = m_StakesPlate.get()) plate->SetActive(m_ShownBig > 0);
  }
  const GamePlayerInfo* self = play->PlayerSelf();
  // Leaving the wait clears m_Marked, so the next wait marks its hand afresh. During a wait
  // MarkTheHand is tried each frame until it succeeds.
  const bool waiting = self && self->IsOccupied() && self->m_IsReadyUser;
  // Once a wait, as soon as the hand's seats are known (the first snapshot seats the table before
  // the manager has read the hand's indexes).
  if (!waiting) m_Marked = false;
  else if (!m_Marked) m_Marked = MarkTheHand();
  if (engine::SceneObject* line = m_Waiting.get(); line && line->activeSelf() != waiting) line->SetActive(waiting);
}

// The dealer is looked up before anything is marked, so a false result leaves no marks behind and
// can be retried. A blind without a seat is skipped and does not cause a retry.
bool TableInfo::MarkTheHand() const {
  const HoldemPlayMgr* play = m_Play.get();
  const HoldemPlayerMgr* players = play ? play->PlayerMgr() : nullptr;
  if (!players) return false;
  // Yields null for a negative index, an unknown player or a player without a seat.
  auto seatOf = [players](std::int32_t idx) -> UserSeat* {
    GamePlayerInfo* p = idx >= 0 ? players->GetExistPlayerFromIdx(idx) : nullptr;
    return p ? p->m_UserSeat.get() : nullptr;
  };
  UserSeat* dealer = seatOf(play->m_DealerIdx);
  if (!dealer) return false;
  dealer->SetActiveDLMark(true);
  if (UserSeat* seat = seatOf(play->m_SmallBlindIdx)) seat->SetBlindIcon(1);
  if (UserSeat* seat = seatOf(play->m_BigBlindIdx)) seat->SetBlindIcon(2);
  return true;
}

void TableInfo::RemapReferences(const engine::CloneMap& map) {
  m_Play = map.Map(m_Play);
  m_Stakes = map.Map(m_Stakes);
  m_StakesPlate = map.Map(m_StakesPlate);
  m_Waiting = map.Map(m_Waiting);
}

// The behaviour sits on the holder, not on the two plates it switches, so hiding a plate does not
// stop LateUpdate from bringing it back.
void BuildTableInfo(engine::SceneObject& canvas, HoldemPlayMgr& play) {
  engine::SceneObject& holder = AddObject(canvas, "TableInfo", {0, 0}, {0, 0});
  TableInfo& info = holder.AddComponent<TableInfo>();
  info.m_Play = &play;
  engine::Image& plate = menu::AddSliced(holder, "Stakes", art::names::kRounded, L::kStakesAt, L::kStakes,
                                         engine::Color::Hex(0x0b1f16, 0.86f));
  plate.raycastTarget = false;
  menu::Label(plate.object(), "Caption", "Хаалт", {0, 20}, {L::kStakes.x - 20, 30}, {24, false, menu::kSoft});
  info.m_Stakes = &menu::Label(plate.object(), "StakesText", "", {0, -14}, {L::kStakes.x - 20, 40}, {32, true, menu::kGold});
  plate.object().SetActive(false);
  info.m_StakesPlate = &plate.object();
  engine::Image& waiting = menu::AddSliced(holder, "WaitingForNextHand", art::names::kRounded, L::kWaitingAt, L::kWaiting,
                                           engine::Color::Hex(0x0b1f16, 0.9f));
  waiting.raycastTarget = false;
  menu::Label(waiting.object(), "Text", TableInfo::kWaitingText, {0, 0}, L::kWaiting - engine::Vec2{24, 10}, {30, true, menu::kCream});
  waiting.object().SetActive(false);
  info.m_Waiting = &waiting.object();
}

// Once isCardFlipDone is set, or while the area is disabled, the pointer is let through to what
// lies beneath.
bool PreviewDragArea::BlocksPointer() const {
  const HoldemPlayMgr* play = m_Play.get();
  return play && !play->isCardFlipDone && isActiveAndEnabled();
}

// Looked up anew for each drag event, so a peel that is replaced or gone is noticed; with none,
// the event is dropped.
PeelPreview* PreviewDragArea::Peel() const {
  HoldemPlayMgr* play = m_Play.get();
  return play ? play->m_Peel.get() : nullptr;
}

void PreviewDragArea::OnBeginDrag(const engine::PointerEvent& e) {
  if (PeelPreview* peel = Peel()) peel->onPreviewCardBeginDrag(e);
}

void PreviewDragArea::OnDrag(const engine::PointerEvent& e) {
  if (PeelPreview* peel = Peel()) peel->onPreviewCardDrag(e);
}

void PreviewDragArea::OnEndDrag(const engine::PointerEvent&) {
  if (PeelPreview* peel = Peel()) peel->onPreviewCardEndDrag();
}

void PreviewDragArea::RemapReferences(const engine::CloneMap& map) { m_Play = map.Map(m_Play); }

}  // namespace scenes
