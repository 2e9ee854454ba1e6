/*
 * Switches the visibility of three optional marks, skipping unset ones. No state is kept here, so
 * the latest call for a mark decides.
 */
#include "cards/UserBlindIcon.h"

#include "engine/SceneObject.h"

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void UserBlindIcon::IconInit() {
  Show(m_DL, false);
  UnactiveBlindIcon();
}

void UserBlindIcon::UnactiveBlindIcon() {
  Show(m_SB, false);
  Show(m_BB, false);
}

void UserBlindIcon::ActiveBlindIcon() {
  Show(m_SB, true);
  Show(m_BB, true);
}

// Changes one mark and leaves the others alone: moving from small to big blind takes a call to
// hide 1 and another to show 2.
void UserBlindIcon::SetActiveBlindIcon(int type, bool isActive) {
  switch (type) {
    case 0: Show(m_DL, isActive); break;
    case 1: Show(m_SB, isActive); break;
    case 2: Show(m_BB, isActive); break;
    default: break;
  }
}

void UserBlindIcon::RemapReferences(const engine::CloneMap& map) {
  m_DL = map.Map(m_DL);
  m_SB = map.Map(m_SB);
  m_BB = map.Map(m_BB);
}
