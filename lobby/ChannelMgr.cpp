/*
 * Opens the channel screen as one coroutine and then drives it from the frame clock. The opening
 * awaits the payment step, the notice page and the version page in turn, then shows either the
 * notice or the update panel. m_Version, filled by the version fetch, is what both the opening and
 * the version button compare the application's version with. The clock repeats the server requests
 * and keeps asking for payment settings until they are there. Work belonging to other modules runs
 * through optional hooks, and scene references are checked before use, so a missing panel or text
 * is skipped.
 */
#include "lobby/ChannelMgr.h"

#include "core/ClientObject.h"

#include <cstdio>

#include <cctype>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "account/LoginSession.h"
#include "account/UserInfoSet.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/services/Http.h"
#include "engine/services/Settings.h"
#include "lobby/Navigation.h"
#include "ui/AlertPanel.h"

namespace Tamblor {

namespace {

// Marks a version part that is not a number; IsVersionLater skips a position where either side
// holds it.
constexpr std::int32_t kUnreadable = -999;

// The cast is needed because isspace is undefined for negative values, which a plain char can hold
// for non-ASCII bytes.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal 32-bit number with blanks around it and an optional sign; none otherwise.
std::optional<std::int32_t> ParseVersionPart(std::string_view part) {
  part = Trimmed(part);
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  // Reached by a blank part and by a lone sign, so neither reads as 0.
  if (part.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked per digit so that a long run of digits cannot overflow the 64-bit value. The extra 1
    // lets 2147483648 through, because "-2147483648" is a valid number; without the minus sign the
    // range check below rejects it.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// Keeps empty parts: "1..2" gives "1", "" and "2", and a text without dots gives one part. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitDots(std::string_view v) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t dot = v.find('.');
    parts.push_back(v.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    v.remove_prefix(dot + 1);
  }
}

void SetActive(const engine::Ref<engine::SceneObject>& panel, bool active) {
  if (engine::SceneObject* p = panel.get()) p->SetActive(active);
}

}  // namespace

// The shorter version is padded with zeros, and the first differing position decides. For "1.10"
// against "1.9.5" the arrays are 1,10,0 and 1,9,5, and 9 < 10 at the second position returns true.
// For "1.x.3" against "1.5.4" the middle is skipped and 3 < 4 returns false.
bool ChannelMgr::IsVersionLater(std::string_view v1, std::string_view v2) {
  const std::vector<std::string_view> parts1 = SplitDots(v1), parts2 = SplitDots(v2);
  const size_t n = std::max(parts1.size(), parts2.size());
  std::vector<std::int32_t> a(n, 0), b(n, 0);
  for (size_t i = 0; i < parts1.size(); ++i) a[i] = ParseVersionPart(parts1[i]).value_or(kUnreadable);
  for (size_t i = 0; i < parts2.size(); ++i) b[i] = ParseVersionPart(parts2[i]).value_or(kUnreadable);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == kUnreadable || b[i] == kUnreadable) continue;
    if (a[i] < b[i]) return false;
    if (b[i] < a[i]) return true;
  }
  // No readable position differs, and equal versions count as not older.
  return true;
}

bool ChannelMgr::IsShippedPlayer(engine::RuntimePlatform platform) {
  using P = engine::RuntimePlatform;
  return platform == P::Android || platform == P::IPhonePlayer || platform == P::WindowsPlayer ||
         platform == P::LinuxPlayer;
}

// --- opening

void ChannelMgr::OnEnable() {
  if (!m_Client) m_Client = &WebSockClient::GameClient::Instance();
}

void ChannelMgr::Start() {
  GiveUpSeatLeftOffline();
  StartRoutine(OpeningWork(), "OpeningWork");
}

void ChannelMgr::GiveUpSeatLeftOffline() {
  WebSockClient::ClientObject* driver = engine::FindObjectOfType<WebSockClient::ClientObject>();
  if (!driver || !driver->m_WayBack.TakeLeave(driver->m_UserIdx)) return;
  engine::Log::Debug("Giving up the seat left while offline");
  WebSockClient::GameClient::Send_RoomOut();
}

// The order matters: the notice text must be in place before GetTamblorNoti takes its fingerprint,
// and m_Version must be set before it is compared. The unread-message step comes last and runs on
// every platform.
engine::Routine ChannelMgr::OpeningWork() {
  co_await LoadPaymentMethods();
  co_await GetMainNoti();
  co_await GetVersion();

  engine::Platform& platform = object().engine().platform();
  m_CVersion = platform.applicationVersion();
  if (engine::Text* t = m_VersionText.get()) t->SetText("V " + m_CVersion);
  if (engine::Text* t = m_LastVersionText.get()) t->SetText("Last Version : " + m_Version);

  if (IsShippedPlayer(platform.kind())) {
    if (IsVersionLater(m_CVersion, m_Version)) {
      GetTamblorNoti(true);
    } else {
      GetTamblorVerNoti(false);
    }
  }
  BeginUnreadMessageWork();
}

// Finishes without waiting. It runs in the opening and again from RetryPaymentSettings, so the
// hook can be called a second time once the settings have come.
engine::Routine ChannelMgr::LoadPaymentMethods() {
  m_PaymentSettingsLoaded = WebSockClient::PlayerInfo::DepositAccount.has_value();
  if (m_OnLoadPaymentMethods) m_OnLoadPaymentMethods();
  co_return;
}

void ChannelMgr::RetryPaymentSettings() {
  if (m_PaymentSettingsLoaded) return;
  // The login gave up waiting for them: asked again while the screen is open, and taken over
  // once they came.
  if (WebSockClient::PlayerInfo::DepositAccount) {
    StartRoutine(LoadPaymentMethods(), "LoadPaymentMethods");
  } else {
    WebSockClient::GameClient::Send_GetDepositAccount();
  }
}

void ChannelMgr::OneSecondWork() {
  if (m_OnOneSecondWork) m_OnOneSecondWork();
}

void ChannelMgr::UpdateAccountButtons() {
  if (m_OnUpdateAccountButtons) m_OnUpdateAccountButtons();
}

engine::Routine ChannelMgr::GetMainNoti() {
  std::shared_ptr<engine::HttpRequest> request = object().engine().http().Get(m_GetNotiURL, NoticeTimeout);
  // Capturing by reference is sound here: the request lives in the coroutine's frame, which lasts
  // across the wait.
  co_await engine::WaitUntil([&request] { return request->isDone(); });
  if (!request->ok()) {
    engine::Log::Debug("Notice page " + engine::UrlForLog(m_GetNotiURL) + " failed: " + request->error());
    co_return;
  }
  if (!request->body().empty()) {
    if (engine::Text* t = m_TamblorNotiText.get()) t->SetText(request->body());
  }
}

engine::Routine ChannelMgr::GetVersion() {
  std::shared_ptr<engine::HttpRequest> request = object().engine().http().Get(m_GetVerURL, VersionTimeout);
  co_await engine::WaitUntil([&request] { return request->isDone(); });
  if (request->ok()) {
    // The page is one line; its line break is not part of the version.
    m_Version = std::string(Trimmed(request->body()));
  } else {
    engine::Log::Debug("Version page " + engine::UrlForLog(m_GetVerURL) + " failed: " + request->error());
    // A failed fetch must not force an update: against 0.0.0 an ordinary version such as 1.2.0 is
    // not older.
    m_Version = FailedVersion;
  }
}

// --- clock

void ChannelMgr::Update() {
  const float dt = object().engine().deltaTime();
  m_TickTime += dt;
  if (m_TickTime > 1.0f) {
    // Subtracting keeps the remainder, so the ticks do not drift. After a 3.5 s frame 2.5 is left,
    // and the following frames catch up with one tick each.
    m_TickTime -= 1.0f;
    OneSecondWork();
  }
  m_ReflashUserInfoTime += dt;
  if (m_ReflashUserInfoTime > 3.0f) {
    // Reset rather than reduced: after a long frame the requests go out once, not in a burst.
    m_ReflashUserInfoTime = 0;
    WebSockClient::GameClient::Send_UserInfo();
    WebSockClient::GameClient::Send_CheckAccountRequest();
    RetryPaymentSettings();
  }
  UpdateAccountButtons();
}

// --- panels

void ChannelMgr::GetTamblorNoti(bool isStartScene) {
  if (isStartScene) {
    if (m_sFirstNoticeView) return;
    // Set before the fingerprint check, so a notice already seen also uses up this visit.
    m_sFirstNoticeView = true;
    // By itself a notice opens once: a new text opens it again, the same one does not.
    engine::Settings& settings = object().engine().settings();
    const std::string seen = NoticeFingerprint(m_TamblorNotiText ? m_TamblorNotiText->text : std::string());
    if (settings.GetString(NoticeSeenKey, "") == seen) {
      engine::Log::Debug("Notice already seen");
      return;
    }
    settings.SetString(NoticeSeenKey, seen);
  }
  SetActive(m_TamblorNotiPanel, true);
}

std::string ChannelMgr::NoticeFingerprint(std::string_view text) {
  // FNV-1a: the same text gives the same value in every build, unlike std::hash.
  std::uint64_t h = 14695981039346656037ull;
  for (const unsigned char c : text) {
    // The unsigned loop variable matters: a sign-extended byte above 127 would change the upper
    // bits of the hash. The multiplication wraps modulo 2^64, as the algorithm expects.
    h ^= c;
    h *= 1099511628211ull;
  }
  // Sixteen zero-padded hex digits and the terminator.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

void ChannelMgr::TamblorNotiClose() { SetActive(m_TamblorNotiPanel, false); }

// Sets both the button and the text each time, since OnClick_TamblorVerNoti may have left the
// panel in its up-to-date form.
void ChannelMgr::GetTamblorVerNoti(bool) {
  SetActive(m_TamblorNotiVerClose, false);
  if (engine::Text* t = m_TamblorNotiVerText.get()) t->SetText(AlertPanel::GetAlertTypeString(AlertType::VersionFail));
  SetActive(m_TamblorNotiVerPanel, true);
}

// Opens the panel in its forced form first and relaxes it only when the version is not older.
void ChannelMgr::OnClick_TamblorVerNoti() {
  GetTamblorVerNoti(false);
  if (!IsVersionLater(object().engine().platform().applicationVersion(), m_Version)) return;
  // Up to date: the player may still go to the download page, but nothing makes them.
  if (engine::Text* t = m_TamblorNotiVerText.get()) t->SetText(UpToDateText);
  SetActive(m_TamblorNotiVerClose, true);
}

void ChannelMgr::OnClick_TamblorVerNotiClose() { SetActive(m_TamblorNotiVerPanel, false); }

void ChannelMgr::TamblorVersionNotiClose() {
  engine::Platform& platform = object().engine().platform();
  using P = engine::RuntimePlatform;
  std::string page;
  switch (platform.kind()) {
    case P::WindowsPlayer:
    case P::LinuxPlayer:
    case P::IPhonePlayer:
      page = m_ProductURL;
      break;
    case P::Android:
      page = m_StoreURL;
      break;
    default:
      // Other platforms have no page; the empty string skips the opening, and the method goes on
      // to quit.
      break;
  }
  // Opened before the connection goes: a lost connection leaves this screen, and the player
  // must still be here to read the address when the page cannot be opened.
  if (!page.empty() && !platform.OpenURL(page)) {
    engine::Log::Debug("Cannot open the download page " + engine::UrlForLog(page));
    if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert(OpenFailedText + page);
    return;
  }
  SetActive(m_TamblorNotiVerPanel, false);
  ForgetLogin();
  LoginSession::Instance().Init();
  if (m_Client) m_Client->Disconnect();
  platform.Quit();
}

void ChannelMgr::OnClick_ExitPanel() { SetActive(m_ExitPanel, true); }
void ChannelMgr::OnClick_ExitPanelClose() { SetActive(m_ExitPanel, false); }
void ChannelMgr::OnClick_ExitGame() { object().engine().platform().Quit(); }

// --- navigation

bool ChannelMgr::LoadSceneIfAvailable(const std::string& name) { return lobby::LoadSceneIfAvailable(name); }

void ChannelMgr::OnClick_Holdem() { LoadSceneIfAvailable(HoldemScene); }

void ChannelMgr::OnClick_ItemShop() {
  // Checked first so that m_PrevScene stays unchanged when the shop cannot be entered.
  if (!engine::Engine::Current().scenes().IsRegistered(ShopScene)) {
    LoadSceneIfAvailable(ShopScene);  // logs that it is not there
    return;
  }
  // The shop goes back to the screen named here.
  LoginSession::Instance().m_PrevScene = "Channel";
  LoadSceneIfAvailable(ShopScene);
}

// --- leaving

void ChannelMgr::ForgetLogin() { lobby::ForgetStoredLogin(); }

void ChannelMgr::OnClick_Logout() { lobby::LogOut(m_Client); }

// Points a clone's references at the cloned counterparts. A new Ref member needs a line here too,
// or the clone would keep the original's object.
void ChannelMgr::RemapReferences(const engine::CloneMap& map) {
  m_UserInfo = map.Map(m_UserInfo);
  m_ExitPanel = map.Map(m_ExitPanel);
  m_TamblorNotiPanel = map.Map(m_TamblorNotiPanel);
  m_TamblorNotiText = map.Map(m_TamblorNotiText);
  m_TamblorNotiVerPanel = map.Map(m_TamblorNotiVerPanel);
  m_TamblorNotiVerText = map.Map(m_TamblorNotiVerText);
  m_TamblorNotiVerClose = map.Map(m_TamblorNotiVerClose);
  m_VersionText = map.Map(m_VersionText);
  m_LastVersionText = map.Map(m_LastVersionText);
}

}  // namespace Tamblor
