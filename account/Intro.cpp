#include "account/Intro.h"

#include <charconv>
#include <exception>
#include <functional>
#include <memory>

#include "account/AfterLogin.h"
#include "account/StoredLogin.h"
#include "account/TitleFlags.h"
#include "core/ClientObject.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/ProtocolTag.h"
#include "core/ReplyWait.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/net/WebSocketClient.h"
#include "engine/services/Http.h"

using WebSockClient::ClientObject;
using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;
using WebSockClient::ProtocolTag;

namespace {

// The start screen shows for a moment, failed attempts stay 2 s apart, and the channel opens a
// second after the login so its status line can be read. Nothing else waits: the first attempt
// follows no failure, and every reply is waited for by itself.
constexpr double kStartDelay = 0.5;
constexpr double kRetryDelay = 2.0;
constexpr double kChannelDelay = 1.0;

// What the status line says; short, as it sits under the logo.
const std::string kConnectingText = "Сервертэй холбогдож байна…";
const std::string kLoggingInText = "Нэвтэрч байна…";
const std::string CertificateRefusedText = "Серверийн гэрчилгээг хүлээн авсангүй: ";

}  // namespace

void Intro::Start() {
  m_StartedAt = object().engine().time();
  StartRoutine(StartRoutineWork(), "StartRoutine");
}

void Intro::Update() {
  // Under the cover the table waits only as long as the server keeps the seat.
  if (m_InPlace && m_Client && !m_Client->IsConnect() && object().engine().time() - m_StartedAt >= SeatHoldSeconds) {
    engine::Log::Debug("No link within the seat hold: to the start scene");
    m_InPlace = false;
    object().engine().scenes().LoadScene(IntroScene);
  }
  if (engine::SceneObject* banner = m_ReconnectBanner.get()) {
    const bool lost = m_HoldingBanner || (m_Driver && m_Driver->LinkLost());
    if (banner->activeSelf() != lost) banner->SetActive(lost);
  }
}

void Intro::RemapReferences(const engine::CloneMap& map) {
  m_StatusText = map.Map(m_StatusText);
  m_ReconnectBanner = map.Map(m_ReconnectBanner);
}

void Intro::ShowStatus(const std::string& text) {
  if (engine::Text* t = m_StatusText.get()) t->SetText(text);
}

engine::Routine Intro::StartRoutineWork() {
  engine::Engine& e = object().engine();
  e.platform().SetKeepAwake(true);
  m_Driver = ClientObject::Instance();
  if (m_Driver && m_CoverOutage) m_Driver->m_CoverOutage = m_CoverOutage;
  m_Client = m_Driver && m_Driver->m_Client ? m_Driver->m_Client : &GameClient::Instance();
  m_Client->Init();
  m_Client->ClearRecvData();
  account::SetLoginServer(m_GetURL);
  engine::net::WebSocketClientOptions socket;
  socket.caFile = m_CaFile;
  // A link that went silent (no FIN, no RST) is given up after twice this: soon enough to be
  // back at the table within the seat hold.
  socket.pingInterval = std::chrono::seconds(10);
  m_Client->SetSocketOptions(socket);
  co_await engine::WaitSeconds(Paced(kStartDelay));

  while (!m_Client->IsConnect()) {
    ShowStatus(kConnectingText);
    co_await ConnectionWork();
    engine::Log::Debug("Connect dealy");
    // ConnectionWork ends connected: nothing to pace.
    if (!m_Client->IsConnect()) co_await engine::WaitSeconds(kRetryDelay);
    engine::Log::Debug(std::string("Connect dealy end - connect : ") + (m_Client->IsConnect() ? "True" : "False"));
  }
  StartRoutine(LoginRoutine(), LoginRoutineName);
}

engine::Routine Intro::ConnectionWork() {
  bool first = true;
  while (!m_Client->IsConnect()) {
    // Failed attempts stay 2 s apart, also on the way back; the first follows no failure.
    if (!first) co_await engine::WaitSeconds(kRetryDelay);
    first = false;
    engine::Log::Debug("Connect Work Intro");
    engine::Log::Debug("GetIPPort");
    co_await GetIPPort();
    if (m_IPPort.empty()) continue;  // no usable address this time: the next attempt fetches again

    engine::Log::Debug("Connect");
    const std::string address = ServerAddress(m_IPPort);
    try {
      co_await m_Client->Connect(address);
    } catch (const std::exception& ex) {
      engine::Log::Debug(std::string("Connect failed: ") + ex.what());
    }
    AfterAttempt(address);
    engine::Log::Debug("connect e");
  }
}

engine::Routine Intro::GetIPPort() {
  m_IPPort.clear();
  co_await engine::NextFrame();
  std::shared_ptr<engine::HttpRequest> page = object().engine().http().Get(m_GetURL, engine::Http::kDefaultTimeout);
  // By reference: GCC 12 destroys a lambda's by-value captures twice inside a co_await
  // expression, which would release the request under our feet.
  co_await engine::WaitUntil([&page] { return page->isDone(); });
  ChooseIPPort(*page);
}

// Outside the routine: the reading of the page has no wait in it.
void Intro::ChooseIPPort(const engine::HttpRequest& page) {
  const std::string where = "Address page " + engine::UrlForLog(m_GetURL);
  if (!page.ok()) {
    engine::Log::Debug(where + " failed: " + page.error());
    return;
  }
  const std::vector<std::string> lines = PageLines(page.body());
  if (lines.empty()) {
    engine::Log::Debug(where + " is empty");
    return;
  }
  const size_t index = std::uniform_int_distribution<size_t>(0, lines.size() - 1)(m_Random);
  const std::string address = ServerAddress(lines[index]);
  if (address.empty()) {
    engine::Log::Debug(where + ": line " + std::to_string(index + 1) + " is not host:port or wss://host:port");
    return;
  }
  const auto url = engine::net::WebSocketUrl::Parse(address);
  if (const account::LinkTrust::Verdict verdict = m_Trust.Check(*url); verdict != account::LinkTrust::Verdict::Allowed) {
    engine::Log::Error(where + ": " + account::LinkTrust::LogText(verdict, lines[index]));
    ShowStatus(account::LinkTrust::ScreenText(verdict, url->host));
    return;
  }
  m_IPPort = lines[index];
}

void Intro::AfterAttempt(const std::string& address) {
  const auto url = engine::net::WebSocketUrl::Parse(address);
  if (!url) return;
  if (m_Client->IsConnect()) {
    if (url->secure) account::RememberSecure(url->host);
    return;
  }
  const auto sock = m_Client->Sock();
  const std::optional<std::string> error = sock ? sock->error() : std::nullopt;
  if (!error || error->find("TLS handshake") == std::string::npos) return;
  // The socket's text ends with OpenSSL's reason in brackets: the part a person can act on.
  std::string reason = *error;
  if (const size_t open = reason.rfind(" ("); open != std::string::npos && reason.back() == ')') {
    reason = reason.substr(open + 2, reason.size() - open - 3);
  }
  ShowStatus(CertificateRefusedText + reason);
}

engine::Routine Intro::LoginRoutine() {
  engine::Log::Debug("LoginRoutine Work Intro");
  co_await engine::WaitUntil([this] { return m_Client->IsConnect(); });

  const account::StoredLogin login = account::ReadStoredLogin();
  if (login.id.empty() || login.pass.empty()) {
    // With the id known the player can log in by hand and still go back to his seat.
    LoadTitleScene(login.id.empty() ? std::string() : TitleFlags::NoStoredPasswordText, !login.id.empty());
    co_return;
  }

  std::function<bool()> stillOn = [this] { return CheckConnect(); };
  GameClient::DefRecvData result;
  double overlapSince = -1;  // engine time of the first "overlap" answer on this way back
  while (true) {
    ShowStatus(kLoggingInText);
    engine::Log::Debug("로그인 시도중");
    if (!GameClient::Send_Login(login.id, login.pass)) {
      // A stored value the request refuses can never log in: let the player type a new one.
      LoadTitleScene(TitleFlags::AutoLoginRefusedText);
      co_return;
    }
    std::optional<GameClient::RecvNode> reply;
    WebSockClient::WaitResult waited;
    co_await WebSockClient::WaitForReply(*m_Client, ProtocolTag::Login, reply, waited, stillOn);
    if (waited == WebSockClient::WaitResult::Stopped) co_return;
    if (waited == WebSockClient::WaitResult::TimedOut) {
      // Not a refusal: the stored login is kept and the title says the server did not answer.
      LoadTitleScene(TitleFlags::AutoLoginNoAnswerText);
      co_return;
    }
    try {
      result = GameClient::sOnLogin(*reply->data);
    } catch (const std::exception& ex) {
      result = {false, std::string("unreadable reply: ") + ex.what()};
    }
    if (result.success && PlayerInfo::Player) break;
    const double now = object().engine().time();
    if (result.result == "overlap" && overlapSince < 0) overlapSince = now;
    // The server still holds the link that died under the player: it lets go of it before the
    // seat hold ends, so the way back keeps asking until then.
    const bool retry = result.result == "overlap" && m_Driver && m_Driver->m_WayBack.IsDue() &&
                       now + OverlapRetrySeconds < overlapSince + SeatHoldSeconds;
    engine::Log::Debug("login result=" + result.result.value_or(""));
    if (!retry) {
      // The stored login is kept: a refusal may be passing (already logged in elsewhere).
      LoadTitleScene(result.result == "overlap" ? TitleFlags::AutoLoginOverlapText : TitleFlags::AutoLoginRefusedText);
      co_return;
    }
    m_HoldingBanner = true;
    ShowStatus(OverlapWaitText);
    co_await engine::WaitSeconds(OverlapRetrySeconds);
    m_HoldingBanner = false;
    if (!CheckConnect()) co_return;
  }
  engine::Log::Debug("로그인성공");
  const std::int32_t userIdx = PlayerInfo::Player->UserIdx;

  bool loaded = false;
  co_await account::LoadPlayerAfterLogin(*m_Client, userIdx, stillOn, loaded);
  if (!loaded) co_return;

  co_await engine::WaitSeconds(Paced(kChannelDelay));
  if (m_Driver) m_Driver->m_UserIdx = userIdx;
  const bool backToTable = m_Driver && m_Driver->m_WayBack.IsDue();
  if (backToTable) engine::Log::Debug("Back to room " + std::to_string(m_Driver->m_WayBack.room()->roomIdx));
  object().engine().scenes().LoadScene(backToTable ? LobbyScene : ChannelScene);
}

double Intro::Paced(double seconds) const {
  // The pauses of a cold start are for the eye; a player thrown off his table wants it back.
  return m_Driver && m_Driver->m_WayBack.IsDue() ? 0.0 : seconds;
}

void Intro::LoadTitleScene(const std::string& why, bool keepWayBack) {
  // The login by hand decides whether the way back goes on (the same account) or ends.
  if (m_Driver && !keepWayBack) m_Driver->m_WayBack.Clear();
  TitleFlags::m_sAutoLoginNote = why;
  object().engine().scenes().LoadSceneAsync(TitleScene);
}

bool Intro::CheckConnect() {
  if (m_Client->IsConnect()) return true;
  StopRoutine(LoginRoutineName);
  if (m_InPlace) {
    StartRoutine(StartRoutineWork(), "StartRoutine");  // the cover stays; connect again from here
  } else {
    object().engine().scenes().LoadScene(IntroScene);
  }
  return false;
}

bool Intro::IsHostPort(std::string_view line) {
  const size_t colon = line.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view port = line.substr(colon + 1);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  if (port.empty() || ec != std::errc{} || end != port.data() + port.size() || value == 0 || value > 65535) {
    return false;
  }
  if (line.find_first_of("/?#@ \t") != std::string_view::npos) return false;
  // The same parser the connection uses has the last word (IPv6 brackets, odd characters).
  const auto url = engine::net::WebSocketUrl::Parse("ws://" + std::string(line));
  return url && !url->host.empty() && url->target == "/";
}

std::string Intro::ServerAddress(std::string_view line) {
  static constexpr std::string_view kSecure = "wss://";
  // The certificate is verified by the socket as for every wss address.
  if (line.starts_with(kSecure)) return IsHostPort(line.substr(kSecure.size())) ? std::string(line) : std::string();
  return IsHostPort(line) ? "ws://" + std::string(line) : std::string();
}

std::vector<std::string> Intro::PageLines(std::string_view body) {
  std::vector<std::string> lines;
  while (!body.empty()) {
    const size_t lf = body.find('\n');
    std::string_view line = body.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    body.remove_prefix(lf + 1);
  }
  return lines;
}
