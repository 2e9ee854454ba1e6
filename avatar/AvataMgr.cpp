/*
 * Fills two picture lists from the sprite library and answers lookups by avatar number. Awake sets
 * the gender table and loads pictures only if the list is still empty, so pictures set by the
 * scene stay in place. The picture lookups share one fallback helper, while the gender lookup has
 * its own range check.
 */
#include "avatar/AvataMgr.h"

#include "avatar/AvatarSpriteNames.h"
#include "engine/Engine.h"

namespace {

// Avatars 0-4 speak with the male voice, 5-9 with the female one.
const std::vector<std::int32_t> kGenderTable = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};

engine::Sprite PickOrFirst(const std::vector<engine::Sprite>& list, int idx) {
  if (list.empty()) return {};
  if (idx < 0 || static_cast<size_t>(idx) >= list.size()) return list.front();
  return list[static_cast<size_t>(idx)];
}

}  // namespace

void AvataMgr::Awake() {
  m_AvataGender = kGenderTable;
  if (m_AvataSpriteList.empty()) LoadSprites(engine::Engine::Current().sprites());
}

// Both lists are cleared first, so a repeated call replaces the catalogue. They grow in step,
// which keeps one index valid for both.
void AvataMgr::LoadSprites(const engine::SpriteLibrary& library) {
  m_AvataSpriteList.clear();
  m_AvataBlackSpriteList.clear();
  for (int i = 0; i < avatar::kAvatarCount; ++i) {
    engine::Sprite picture = library.Get(avatar::AvatarSpriteName(i));
    if (!picture) break;  // the art is not loaded: leave the catalogue empty, not full of holes
    m_AvataSpriteList.push_back(picture);
    m_AvataBlackSpriteList.push_back(library.Get(avatar::AvatarDarkSpriteName(i)));
  }
  m_DefaultSprite = library.Get(avatar::kDefaultAvatarSpriteName);
}

engine::Sprite AvataMgr::GetAvataSprite(int idx) const { return PickOrFirst(m_AvataSpriteList, idx); }

engine::Sprite AvataMgr::GetAvataBlackSprite(int idx) const { return PickOrFirst(m_AvataBlackSpriteList, idx); }

std::int32_t AvataMgr::GetAvataGender(int idx) const {
  if (idx < 0 || static_cast<size_t>(idx) >= m_AvataGender.size()) return -1;
  return m_AvataGender[static_cast<size_t>(idx)];
}

void AvataMgr::StartDownload() { engine::Engine::Current().scenes().LoadScene("1_Title_wm"); }
