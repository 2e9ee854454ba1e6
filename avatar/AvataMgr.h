#pragma once
// The avatar catalogue of a scene: the picture for an avatar number, its darkened form and the
// avatar's gender code (which picks the male or female action voices at the table).

#include <cstdint>
#include <string>
#include <vector>

#include "core/UtilSingleton.h"
#include "engine/Sprite.h"

class AvataMgr : public WebSockClient::UtilHalfSingleton<AvataMgr> {
 public:
  std::string m_LoginUserID;  // kept for the scenes that set it; the catalogue does not read it
  engine::Sprite m_DefaultSprite;  // for a negative avatar number (the caller decides)
  std::vector<engine::Sprite> m_AvataSpriteList;       // by avatar number
  std::vector<engine::Sprite> m_AvataBlackSpriteList;  // darkened, same numbers
  std::vector<std::int32_t> m_AvataGender;             // 0 male voice, 1 female voice

  // Sets the gender table, and takes the pictures from the engine's sprite library when the
  // scene gave none.
  void Awake() override;
  void LoadSprites(const engine::SpriteLibrary& library);

  // Out-of-range numbers give the first picture; an empty catalogue gives a null sprite.
  engine::Sprite GetAvataSprite(int idx) const;
  engine::Sprite GetAvataBlackSprite(int idx) const;
  // -1 outside the table.
  std::int32_t GetAvataGender(int idx) const;

  // Bound by a scene's button: goes to the download title scene.
  void StartDownload();
};
