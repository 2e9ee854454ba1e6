// The start scene "0_Intro": the artwork and the start-up script Intro. It finds a server and
// logs in without a screen of its own, so all it shows is the title and what it is doing.
//
// Paths, for automation:
//   Canvas/StatusText     what the start scene is doing (connecting, logging in)
//   Canvas/Offline        shown after 10 s without a connection: Canvas/Offline/{Text,ExitGame}
//   Canvas/Reconnecting   shown while a link that was up is down: Canvas/Reconnecting/Text
//   Canvas/Scripts        the Intro and OfflineNotice scripts
//   Canvas/FileNotice     one line when config.json could not be used or settings were set aside
//
// The outage cover, put over the table scene when its link drops while the way back is due:
//   OutageCover                 the dimming over the whole table (takes every key and press)
//   OutageCover/Reconnecting    the banner: OutageCover/Reconnecting/Text
//   OutageCover/StatusText      what the reconnection is doing
//   OutageCover/Scripts         the Intro script, working in place
//   OutageCover/RoomOut         the table's leave button, over the table's own: the one control
//                               that works offline (to the start scene, the seat given up later)

#include <filesystem>
#include <string>

#include "account/Intro.h"
#include "account/OfflineNotice.h"
#include "core/ClientObject.h"
#include "art/Art.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "scenes/Build.h"
#include "scenes/IntroLayout.h"
#include "scenes/IntroLogo.h"
#include "scenes/Menu.h"
#include "scenes/Scenes.h"
#include "scenes/TableLayout.h"
#include "scenes/Widgets.h"

namespace scenes {

namespace {
const std::string kSettingsSetAsideText = "Гэмтсэн тохиргоог хадгалав: ";
}  // namespace

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;
namespace L = intro_layout;

namespace {

// The script that finds a server and logs in, as the config says.
Intro& AddIntro(engine::SceneObject& scripts, const WebSockClient::Config& config, engine::Text& status,
                engine::SceneObject& banner) {
  Intro& intro = scripts.AddComponent<Intro>();
  intro.m_GetURL = config.addressPage;
  intro.m_Trust = account::LinkTrust::FromConfig(config);
  intro.m_CaFile = config.caFile;
  intro.m_StatusText = &status;
  intro.m_ReconnectBanner = &banner;
  intro.m_CoverOutage = [config](engine::Scene& table) { return CoverOutage(table, config); };
  return intro;
}

engine::SceneObject& ReconnectingBanner(engine::SceneObject& parent) {
  engine::SceneObject& banner =
      AddImage(parent, "Reconnecting", "", L::kReconnecting.center, L::kReconnecting.size, Color::Hex(0x5a0c14, 0.85f))
          .object();
  AddText(banner, "Text", Intro::ReconnectingText, {0, 0}, L::kReconnectingText, {40, true, Color::Hex(0xfff6dc)});
  banner.SetActive(false);
  return banner;
}

// Leaving the table while the link is down: no way back, the start scene (which logs in again
// and lands on the channel, where the held seat is given up), nothing sent now.
void LeaveOffline(engine::Engine& engine) {
  if (auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>()) driver->m_WayBack.LeaveAfterLogin();
  engine.scenes().LoadScene(kStartScene);
}

// The cover's copy of the table's leave button, in its place and with its label, so the one way
// off the table stays where the player knows it; the table's own stays under the cover.
// Its places are the table's own (built tall, laid out wide by the cover's table below), so the
// copy stays over the button in either layout whichever was in force when the link dropped.
void AddLeaveButton(engine::SceneObject& cover) {
  namespace T = table_layout;
  engine::SceneObject& leave = menu::PillButton(cover, "RoomOut", "Гарах", T::kLeave, T::kTopButton, 36);
  leave.AddComponent<engine::Button>().onClick.AddListener([&engine = cover.engine()] { LeaveOffline(engine); });
  menu::ApplyLooks(leave);
}

}  // namespace

bool CoverOutage(engine::Scene& table, const WebSockClient::Config& config) {
  if (table.Find(kOutageCover)) return true;
  engine::SceneObject& cover = table.CreateRoot(kOutageCover);
  cover.Stretch();
  cover.AddComponent<engine::Image>().color = Color{0, 0, 0, 0.6f};  // takes the presses too
  cover.AddComponent<engine::Modal>();                                // and the keys
  engine::SceneObject& banner = ReconnectingBanner(cover);
  banner.SetAnchoredPosition(L::kCoverBannerAt);
  // Below the board and left of the seats' plates, so the cards and stacks stay readable.
  AddImage(cover, "Spinner", art::names::kSpinner, L::kCoverSpinner.center, L::kCoverSpinner.size,
           Color::Hex(0xe8f7ee, 0.9f))
      .object()
      .AddComponent<StepSpinner>();
  engine::Text& status =
      AddText(cover, "StatusText", "", L::kCoverStatus.center, L::kCoverStatus.size, {34, false, Color::Hex(0xdcefe3)});
  engine::SceneObject& scripts = AddObject(cover, "Scripts", {0, 0}, {0, 0});
  AddIntro(scripts, config, status, banner).m_InPlace = true;
  AddLeaveButton(cover);
  engine::UseLayouts(cover, L::WideCover());
  return true;
}

void BuildIntro(engine::Scene& scene, const WebSockClient::Config& config) {
  engine::SceneObject& canvas = MakeCanvas(scene);
  AddStretched(canvas, "Background").AddComponent<engine::Image>().sprite =
      scene.engine().sprites().Get(art::names::kBackground);
  AddImage(canvas, "Glow", art::names::kGlow, L::kGlow.center, L::kGlow.size, Color::Hex(0xb6ffd2, 0.2f));
  BuildLogo(canvas, L::kLogoAt);

  AddImage(canvas, "Spinner", art::names::kSpinner, L::kSpinner.center, L::kSpinner.size, Color::Hex(0xe8f7ee, 0.9f))
      .object()
      .AddComponent<StepSpinner>();
  engine::Text& status = AddText(canvas, "StatusText", "Сервертэй холбогдож байна…", L::kStatus.center, L::kStatus.size,
                                 {40, false, Color::Hex(0xdcefe3, 0.9f)});
  BuildVersionText(canvas, "v" + scene.engine().platform().applicationVersion());

  // What went wrong with the player's own files at start-up; the log has the details.
  std::string fileNotice = config.problem;
  if (const auto aside = scene.engine().settings().setAside()) {
    if (!fileNotice.empty()) fileNotice += "\n";
    fileNotice += kSettingsSetAsideText + std::filesystem::path(*aside).filename().string();
  }
  if (!fileNotice.empty()) {
    // At the top, clear of the reconnecting banner and of the offline notice at the bottom.
    AddText(canvas, "FileNotice", fileNotice, L::kFileNotice.center, L::kFileNotice.size, {28, false, Color::Hex(0xffd27a)});
  }

  engine::SceneObject& reconnecting = ReconnectingBanner(canvas);
  engine::SceneObject& scripts = AddObject(canvas, "Scripts", {0, 0}, {0, 0});
  AddIntro(scripts, config, status, reconnecting);

  OfflineNotice& offline = scripts.AddComponent<OfflineNotice>();
  engine::SceneObject& notice = AddObject(canvas, "Offline", L::kOffline.center, L::kOffline.size);
  menu::Label(notice, "Text", OfflineNotice::Text, L::kOfflineText.center, L::kOfflineText.size,
              {36, false, Color::Hex(0xffd27a)});
  menu::Wire(menu::PillButton(notice, "ExitGame", "Гарах", L::kOfflineExit.center, L::kOfflineExit.size), offline,
             &OfflineNotice::OnClick_ExitGame);
  notice.SetActive(false);
  offline.m_Notice = &notice;
  engine::UseLayouts(canvas, intro_layout::Wide());
}

engine::SceneObject& BuildLogo(engine::SceneObject& canvas, Vec2 center) {
  const Color gold = Color::Hex(0xf3d27a);
  engine::SceneObject& logo = AddObject(canvas, "Logo", center, L::kLogo);
  AddImage(logo, "Emblem", art::names::kIntroEmblem, L::kEmblem.center, L::kEmblem.size);
  engine::SceneObject& banner = AddImage(logo, "Banner", art::names::kIntroBanner, L::kBanner.center, L::kBanner.size).object();
  AddText(banner, "TitleShadow", "Tamblor", L::kBannerShadow.center, L::kBannerShadow.size,
          {118, true, Color::Hex(0x2a0006, 0.6f)});
  AddText(banner, "Title", "Tamblor", L::kBannerTitle.center, L::kBannerTitle.size, {118, true, Color::Hex(0xfff6dc)});
  AddText(logo, "Subtitle", "ТЕХАС ХОЛДЕМ ПОКЕР", L::kSubtitle.center, L::kSubtitle.size, {42, true, gold});
  AddImage(logo, "DividerLeft", "", {-L::kDividerX, L::kDividerY}, L::kDivider, Color::Hex(0xf3d27a, 0.45f));
  AddImage(logo, "DividerRight", "", {L::kDividerX, L::kDividerY}, L::kDivider, Color::Hex(0xf3d27a, 0.45f));
  AddImage(logo, "DividerDot", art::names::kDot, {0, L::kDividerY}, L::kDividerDot, Color::Hex(0xf3d27a, 0.8f));
  return logo;
}

void BuildVersionText(engine::SceneObject& canvas, const std::string& version) {
  engine::Text& text =
      AddText(canvas, "VersionText", version, {0, 0}, L::kVersion, {28, false, Color::Hex(0xffffff, 0.45f), TextAnchor::LowerRight});
  engine::SceneObject& v = text.object();
  v.SetAnchors({1, 0}, {1, 0});
  v.SetPivot({1, 0});
  v.SetAnchoredPosition(L::kVersionInset);
}

}  // namespace scenes
