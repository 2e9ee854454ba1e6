#pragma once
// The login kept between runs for the automatic login: the id as a plain setting ("LoginID"),
// the password only in the platform's credential store, never in a file or a log. The password's
// entry is named after the address page's host and the login id, so two installs or two accounts
// never overwrite each other's. Beside it: the servers this install has reached over wss.
// Also the protocol client a scene script talks through.

#include <string>
#include <string_view>

namespace WebSockClient {
class GameClient;
}

namespace account {

inline const std::string kLoginIDKey{"LoginID"};
// The entry of earlier versions, one per desktop session; read once and moved.
inline const std::string kLoginPassKey{"LoginPass"};
// The address page host the stored login belongs to (set by the start scene).
inline const std::string kLoginServerKey{"LoginServer"};
// The credential entry last written, so a log-out (which empties "LoginID") can drop it too.
inline const std::string kLoginPassEntryKey{"LoginPassEntry"};

struct StoredLogin {
  std::string id;    // empty when none
  std::string pass;  // empty when none or when the credential store has none
};

// The credential entry for `id` at the address page host `server`.
std::string PassEntry(std::string_view server, std::string_view id);

// Which address page the logins of this run belong to: its host.
void SetLoginServer(const std::string& addressPage);

// The login for the current server. An entry in the old shape is moved to the new one; with no
// id stored (a log-out), the entry last written is removed.
StoredLogin ReadStoredLogin();

// Keeps both after a successful login. Where no credential store is available the password is
// not kept at all (one log line says so); the next start then needs the title screen.
void KeepLogin(const std::string& id, const std::string& pass);

// Servers (by host) this install has spoken wss to: plain ws is never used for them again.
bool SpokeSecure(std::string_view host);
void RememberSecure(std::string_view host);

// The driver's client when the driver exists (tests hand it their own), else the program's.
WebSockClient::GameClient& SceneClient();

}  // namespace account
