#pragma once
// The start scene's script. It makes sure the driver exists, registers the message handlers,
// finds a game server through the hosted address page, connects (retrying every 2 s without
// end), and then logs in with the stored login and opens the channel screen, or opens the title
// screen when there is no stored login or the server refuses it. The start scene is also where
// the driver sends the player whenever the connection is lost, except at a table with a way back
// due: there the same script runs under the outage cover over the table (m_InPlace), and the
// start scene opens only once the seat hold is over without a link.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "account/IntroTrust.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/components/Graphic.h"

namespace engine {
class HttpRequest;
class Scene;
}

namespace WebSockClient {
class GameClient;
class ClientObject;
}  // namespace WebSockClient

class Intro : public engine::Cloneable<Intro, engine::Behaviour> {
 public:
  static inline const std::string IntroScene{"0_Intro"};
  static inline const std::string TitleScene{"1_Title"};
  static inline const std::string ChannelScene{"2_1Channel"};
  // After a drop at the table the login leads to the room list, which takes the seat again.
  static inline const std::string LobbyScene{"3_LobbyHoldem"};
  static inline const std::string ReconnectingText{"Холболт тасарлаа. Дахин холбогдож байна…"};
  static inline const std::string LoginRoutineName{"LoginRoutine"};
  // While a way back is due, an "overlap" answer (the server still holds the dead link) is
  // retried this often until the seat hold would have ended.
  static constexpr double OverlapRetrySeconds = 3.0;
  static constexpr double SeatHoldSeconds = 60.0;
  static inline const std::string OverlapWaitText{"Өмнөх холболт хаагдахыг хүлээж байна…"};

  // The line chosen from the address page (host:port, or wss://host:port for an encrypted link);
  // empty until one is chosen.
  std::string m_IPPort;
  std::string m_GetURL;  // the address page (a setting)
  // Which addresses may carry the login (plain ws only to this machine and config.json's hosts).
  account::LinkTrust m_Trust;
  std::string m_CaFile;  // extra trusted CAs for wss; empty: the system's only
  // Optional: the scene's status line, told what the start scene is doing.
  engine::Ref<engine::Text> m_StatusText;
  // Optional: the banner shown while a link that was up is down (ReconnectingText).
  engine::Ref<engine::SceneObject> m_ReconnectBanner;
  // Handed to the driver: puts the outage cover over the table scene (see ClientObject).
  std::function<bool(engine::Scene&)> m_CoverOutage;
  // This script runs under the outage cover over the table rather than in the start scene.
  bool m_InPlace = false;
  // Picks the line of the address page; tests seed it.
  std::mt19937 m_Random{std::random_device{}()};

  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

  engine::Routine ConnectionWork();
  // Fetches the address page and picks one of its lines at random. m_IPPort stays empty when the
  // page cannot be fetched, is empty, or the chosen line is not a server address.
  engine::Routine GetIPPort();
  engine::Routine LoginRoutine();
  // `why`: a line for the title when an automatic login gave up (empty: nothing to say).
  // `keepWayBack`: the title is where the player logs in by hand to go back to his seat.
  void LoadTitleScene(const std::string& why = {}, bool keepWayBack = false);
  // True while connected. Otherwise starts the start scene over and stops the login routine;
  // the caller then ends at once.
  bool CheckConnect();

  // "host:port" with a non-empty host and a port 1..65535, and nothing that would turn the
  // ws:// address into something else (a path, a user part, blanks).
  static bool IsHostPort(std::string_view line);
  // The connection address of an address page line: "ws://" + host:port for a bare host:port,
  // the line itself for wss://host:port; empty for anything else.
  static std::string ServerAddress(std::string_view line);
  // The lines of a page split at LF, each without a trailing CR; a final line break ends the
  // last line rather than starting an empty one.
  static std::vector<std::string> PageLines(std::string_view body);

 private:
  engine::Routine StartRoutineWork();
  void ChooseIPPort(const engine::HttpRequest& page);
  void ShowStatus(const std::string& text);
  // After an attempt: remembers a wss server, or says why the link was refused.
  void AfterAttempt(const std::string& address);
  // `seconds`, or none at all while the way back to a table is due.
  double Paced(double seconds) const;

  WebSockClient::ClientObject* m_Driver = nullptr;
  bool m_HoldingBanner = false;  // the way back waits out an "overlap"
  double m_StartedAt = 0;        // engine time of Start
  WebSockClient::GameClient* m_Client = nullptr;
};
