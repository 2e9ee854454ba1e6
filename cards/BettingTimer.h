#pragma once
// The turn ring on a seat: the part of the turn time left, drawn as a radial fill that glides
// toward the latest target at 8.5 % of the ring per second; beside it, when the scene gives a
// text, the seconds left, which turn into a warning (their own colour, pulsing) in the last five.
//
// The server sends only the part of the turn left, so the turn's length is measured: how fast
// the part fell between the first report of a turn and the latest one, on the engine clock. The
// seconds show once a turn has fallen by a measurable step (a few snapshots) and count down
// between reports; a later turn starts from the length measured before.

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"

namespace engine {
class Text;
}  // namespace engine

namespace UtilFunc {
// From src toward dst by at most moveLen, never past dst.
float MoveValue(float src, float dst, float moveLen);
}  // namespace UtilFunc

class BettingTimer : public engine::Cloneable<BettingTimer, engine::Behaviour> {
 public:
  static constexpr float kGlidePerSecond = 0.085f;
  static constexpr long kWarnSeconds = 5;
  static constexpr double kMeasureStep = 0.02;   // of the turn: the fall that gives a length
  static constexpr double kPulsePerSecond = 2;   // of the warning

  engine::Ref<engine::Image> m_TimerImage;  // the object's own image when not set
  float m_TargetPer = 0;
  // When set, the ring's colour runs from m_FullColour (half the time or more left) to
  // m_LowColour (none left), so a turn running out is seen at a glance.
  bool m_ColourByTime = false;
  engine::Color m_FullColour = engine::Color::Hex(0x7dffa8);
  engine::Color m_LowColour = engine::Color::Hex(0xff4a3d);
  // The seconds: a text, and the badge it sits on (shown with the number; tinted in a warning).
  engine::Ref<engine::Text> m_SecondsText;
  engine::Ref<engine::Image> m_SecondsBadge;
  engine::Color m_BadgeColour = engine::Color::Hex(0x0b1f16, 0.92f);
  engine::Color m_WarnColour = engine::Color::Hex(0xd7261e);
  engine::Color m_TextColour = engine::Color::Hex(0xfff6dc);

  // <= 0 empties and hides the ring; a positive target shows it, starting full at the target
  // when the previous one was <= 0 (a new turn does not sweep).
  void SetTimerPer(float targetPer);
  // The seconds left of the running turn; none while the ring is hidden or before the turn's
  // length is known.
  std::optional<double> SecondsLeft() const;
  // The whole seconds the badge reads (rounded up), and whether they are the last five.
  std::optional<long> ShownSeconds() const;
  bool Warning() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;  // the ring hidden by its seat takes the seconds with it
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowSeconds();
  double m_TurnStart = 0, m_StartPer = 0;  // the turn's first report
  double m_ReportTime = 0, m_ReportPer = 0;  // its latest
  double m_TurnSeconds = 0;                // measured; 0 while unknown
};
