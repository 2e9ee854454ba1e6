/*
 * Builds the top bar on the canvas: the backing, an avatar in a ring, the nickname, and three
 * money rows made by one local helper. The texts and the avatar start empty. The builder only
 * hands their addresses to the UserInfoSet component, which it returns so that a scene can pass it
 * to its own scripts.
 */
#include "scenes/PlayerBar.h"

#include "account/UserInfoSet.h"
#include "art/Art.h"
#include "scenes/Menu.h"

namespace scenes {

using namespace menu;
using engine::Color;
using engine::SceneObject;
using engine::TextAnchor;

namespace {
const Color kBar = Color::Hex(0x0b2a1c, 0.82f);
}  // namespace

UserInfoSet& BuildPlayerBar(SceneObject& canvas) {
  SceneObject& bar = AddSliced(canvas, "TopBar", art::names::kRounded, {0, 800}, {1040, 280}, kBar).object();
  // Shifted left: the panel spans x -510 to 250 of a bar reaching 520, which leaves the right end
  // free for a scene's own button.
  SceneObject& panel = AddObject(bar, "UserInfo", {-130, 0}, {760, 260});
  UserInfoSet& info = panel.AddComponent<UserInfoSet>();

  AddImage(panel, "AvatarRing", art::names::kDot, {-270, 0}, {214, 214}, kGold);
  AddImage(panel, "AvatarBack", art::names::kDot, {-270, 0}, {200, 200}, Color::Hex(0x0b2a1c));
  engine::Image& avatar = AddImage(panel, "AvataImage", "", {-270, 0}, {188, 188});
  avatar.preserveAspect = true;

  engine::Text& name = Label(panel, "UserName", "", {110, 88}, {500, 70}, {50, true, kCream, TextAnchor::MiddleLeft});
  // `key` names the figure itself; the dot and caption add a suffix to it, so "UserMoney" also
  // yields "UserMoneyDot" and "UserMoneyCaption".
  auto row = [&](const char* key, const char* caption, float y, Color dot) -> engine::Text& {
    AddImage(panel, std::string(key) + "Dot", art::names::kDot, {-120, y}, {26, 26}, dot);
    Label(panel, std::string(key) + "Caption", caption, {-10, y}, {180, 50}, {32, false, kSoft, TextAnchor::MiddleLeft});
    return Label(panel, key, "", {215, y}, {290, 54}, {40, true, kGold, TextAnchor::MiddleRight});
  };
  engine::Text& money = row("UserMoney", "Хэтэвч", 18, kGold);
  engine::Text& bank = row("UserBankMoney", "Банк", -42, Color::Hex(0x7cc4ff));
  engine::Text& cash = row("UserCashMoney", "Кэш", -102, Color::Hex(0x8ef0a8));

  info.m_AvataImage = &avatar;
  info.m_UserName = &name;
  info.m_UserMoney = &money;
  info.m_UserBankMoney = &bank;
  info.m_UserCashMoney = &cash;

  // Under the bar's lower edge, so it covers none of the figures it qualifies.
  SceneObject& stale = AddSliced(bar, "StaleMark", art::names::kRounded, {-130, -165}, {700, 52}, Color::Hex(0x5a0c14, 0.9f)).object();
  Label(stale, "Text", UserInfoSet::StaleText, {0, 0}, {660, 44}, {30, false, kCream});
  // Hidden until a script that holds m_StaleMark turns it on.
  stale.SetActive(false);
  info.m_StaleMark = &stale;
  return info;
}

}  // namespace scenes
